// The COLLADA materials: images found in the document's texture folder, "profile_COMMON"
// effects with their surfaces and samplers made into lit 3D effects, and materials naming
// effects. Read once, on the first lookup a model makes.
#include "model3d/dae_model_parser.h"
#include "model3d/dae_text.h"
#include "render/effect_3d.h"
#include "render/texture.h"

#include <map>
#include <string>

namespace CV50 {

using namespace dae;

namespace {

// The text of a child element; empty when there is none.
std::string_view ChildText(const TiXmlElement& element, const char* name)
{
    const TiXmlElement* child = element.FirstChildElement(name);
    return child ? Text(*child) : std::string_view();
}

// Sampler filter names; any other name filters linearly.
EFilteringMode NameToFilterMode(std::string_view name)
{
    static const std::map<std::string_view, EFilteringMode> modes = {
        {"NONE", kFilterNearest},
        {"NEAREST", kFilterNearest},
        {"LINEAR", kFilterLinear},
        {"NEAREST_MIPMAP_NEAREST", kFilterNearest},
        {"LINEAR_MIPMAP_NEAREST", kFilterLinear},
        {"NEAREST_MIPMAP_LINEAR", kFilterLinear},
        {"LINEAR_MIPMAP_LINEAR", kFilterLinear},
    };
    const auto found = modes.find(name);
    return found == modes.end() ? kFilterLinear : found->second;
}

// Sampler wrap names; any other name repeats.
ETextureMapMode NameToMapMode(std::string_view name)
{
    static const std::map<std::string_view, ETextureMapMode> modes = {
        {"WRAP", kTexMapWrap}, {"MIRROR", kTexMapMirror}, {"CLAMP", kTexMapClamp},
        {"BORDER", kTexMapClamp}, {"NONE", kTexMapClamp},
    };
    const auto found = modes.find(name);
    return found == modes.end() ? kTexMapWrap : found->second;
}

// Up to `count` numbers of an element's text; the rest stay 0.
void ReadFloats(const TiXmlElement* element, float* values, size_t count)
{
    if (!element)
        return;
    const std::vector<std::string_view> words = SplitWords(Text(*element));
    for (size_t i = 0; i < count && i < words.size(); ++i)
        if (!ParseNumber(words[i], values[i]))
            values[i] = 0;
}

// The "color" of a shading element's child; (0, 0, 0, 0) when absent.
TColor ParseColor(const TiXmlElement* element)
{
    float rgba[4] = {0, 0, 0, 0};
    ReadFloats(Child(element, "color"), rgba, 4);
    return TColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

float ParseFloat(const TiXmlElement* element)
{
    float value = 0;
    ReadFloats(Child(element, "float"), &value, 1);
    return value;
}

} // namespace

std::shared_ptr<TEffect> TDAEModelParser::FindMaterial(const str& materialId)
{
    if (!mLibrariesRead) {
        mLibrariesRead = true;
        ReadMaterialLibraries();
    }
    const auto found = mEffects.find(materialId);
    return found == mEffects.end() ? nullptr : found->second;
}

void TDAEModelParser::ReadMaterialLibraries()
{
    for (const TiXmlElement* library = mRoot.FirstChildElement("library_images"); library;
         library = library->NextSiblingElement("library_images"))
        for (const TiXmlElement* image = library->FirstChildElement("image"); image; image = image->NextSiblingElement("image"))
            AddImage(*image);
    for (const TiXmlElement* library = mRoot.FirstChildElement("library_effects"); library;
         library = library->NextSiblingElement("library_effects"))
        for (const TiXmlElement* effect = library->FirstChildElement("effect"); effect;
             effect = effect->NextSiblingElement("effect"))
            AddEffect(*effect);
    for (const TiXmlElement* library = mRoot.FirstChildElement("library_materials"); library;
         library = library->NextSiblingElement("library_materials"))
        for (const TiXmlElement* material = library->FirstChildElement("material"); material;
             material = material->NextSiblingElement("material"))
            AddMaterial(*material);
}

void TDAEModelParser::AddImage(const TiXmlElement& image)
{
    const TiXmlElement* from = image.FirstChildElement("init_from");
    if (!from)
        return;
    // Only the file name counts (the folders are those of the machine that wrote the file):
    // the picture is looked for in the texture folder.
    std::string path(Text(*from));
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    mImages[str(Attribute(image, "id"))] = file.empty() ? nullptr : TTexture::Get(mTextureFolder + str("/") + str(file));
}

void TDAEModelParser::AddEffect(const TiXmlElement& effect)
{
    for (const TiXmlElement* image = effect.FirstChildElement("image"); image; image = image->NextSiblingElement("image"))
        AddImage(*image);
    const TiXmlElement* profile = effect.FirstChildElement("profile_COMMON");
    if (!profile)
        return;
    for (const TiXmlElement* image = profile->FirstChildElement("image"); image; image = image->NextSiblingElement("image"))
        AddImage(*image);
    for (const TiXmlElement* param = profile->FirstChildElement("newparam"); param;
         param = param->NextSiblingElement("newparam")) {
        const str sid(Attribute(*param, "sid"));
        // A surface names an image; a sampler names a surface.
        if (const TiXmlElement* surface = param->FirstChildElement("surface"))
            mImages[sid] = mImages[str(ChildText(*surface, "init_from"))];
        if (const TiXmlElement* sampler = param->FirstChildElement("sampler2D")) {
            TTextureSampler& made = mSamplers[sid];
            made.mTexture = mImages[str(ChildText(*sampler, "source"))];
            made.mFiltering = NameToFilterMode(ChildText(*sampler, "magfilter"));
            made.mMapU = NameToMapMode(ChildText(*sampler, "wrap_s"));
            made.mMapV = NameToMapMode(ChildText(*sampler, "wrap_t"));
        }
    }
    const TiXmlElement* technique = profile->FirstChildElement("technique");
    const TiXmlElement* shading = nullptr;
    for (const char* name : {"lambert", "constant", "phong", "blinn"})
        if (!shading)
            shading = Child(technique, name);
    if (!shading)
        return; // no shading this reader knows: no effect
    std::shared_ptr<T3dEffect> made = T3dEffect::Create();
    made->SetShadeMode(std::string_view(shading->Value()) == "constant" ? T3dEffect::kShadeFlat : T3dEffect::kShadeSmooth);
    ReadEffect(*shading, *made);
    made->SetCullMode(kCullNone);
    mEffects[str(Attribute(effect, "id"))] = made;
}

void TDAEModelParser::ReadEffect(const TiXmlElement& shading, T3dEffect& effect)
{
    TMaterial material;
    material.mEmission = ParseColor(shading.FirstChildElement("emission"));
    material.mAmbient = ParseColor(shading.FirstChildElement("ambient"));
    material.mSpecular = ParseColor(shading.FirstChildElement("specular"));
    material.mShininess = ParseFloat(shading.FirstChildElement("shininess"));
    const TiXmlElement* diffuse = shading.FirstChildElement("diffuse");
    if (const TiXmlElement* texture = Child(diffuse, "texture")) {
        // A textured diffuse colour is white, modulated by the sampler's picture. A name that
        // is no sampler gives no picture and leaves the effect's sampling as it was.
        material.mDiffuse = TColor(1, 1, 1, 1);
        const auto sampler = mSamplers.find(str(Attribute(*texture, "texture")));
        if (sampler != mSamplers.end()) {
            effect.SetTexture(sampler->second.mTexture);
            effect.SetFilteringMode(sampler->second.mFiltering);
            effect.SetTextureMapMode(sampler->second.mMapU, sampler->second.mMapV);
        }
    } else {
        material.mDiffuse = ParseColor(diffuse);
    }
    effect.SetMaterial(material);
}

void TDAEModelParser::AddMaterial(const TiXmlElement& material)
{
    const TiXmlElement* instance = material.FirstChildElement("instance_effect");
    if (!instance)
        return;
    mEffects[str(Attribute(material, "id"))] = mEffects[str(Reference(*instance, "url"))];
}

} // namespace CV50
