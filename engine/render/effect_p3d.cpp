// Reading and writing effects as the p3d container's effect messages (effect.proto): the
// enumeration maps between the two, colours as packed 32-bit words, materials, and the choice
// of effect class by the parts a message has.
#include "core/debug.h"
#include "render/effect.h"
#include "render/effect.pb.h"
#include "render/effect_3d.h"
#include "render/effect_toon.h"
#include "render/p3d_color.h"

namespace CV50 {

namespace {

// One enumeration: p3d values and effect values side by side. A p3d value missing from the
// table reads as -1; an effect value missing from it writes as 1 ("other").
struct TEnumPair {
    // The p3d side of the tables starts at 2, which leaves 1 free for "other".
    int mP3d;
    int mEffect;
};

// Scans the table from the front. No table repeats a value on either side, so the order of the
// pairs does not matter.
template <size_t N>
int FromP3d(const TEnumPair (&table)[N], int value)
{
    for (const TEnumPair& pair : table)
        if (pair.mP3d == value)
            return pair.mEffect;
    return -1;
}

// The reverse lookup. A p3d value of 1 is read as -1, and -1 is in no table, so it is written as 1
// again.
template <size_t N>
int ToP3d(const TEnumPair (&table)[N], int value)
{
    for (const TEnumPair& pair : table)
        if (pair.mEffect == value)
            return pair.mP3d;
    return 1;
}

// The distance between the two sides differs by table: 2 for blend, filtering and map modes (p3d 3
// is effect 1), but 1 for cull and shade modes (p3d 3 is effect 2).
constexpr TEnumPair kBlendModes[] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}};
constexpr TEnumPair kCullModes[] = {{2, 1}, {3, 2}, {4, 3}};
constexpr TEnumPair kFilteringModes[] = {{2, 0}, {3, 1}};
constexpr TEnumPair kMapModes[] = {{2, 0}, {3, 1}, {4, 2}};
constexpr TEnumPair kShadeModes[] = {{2, 1}, {3, 2}};

// Every cull mode above 2 culls with clockwise front faces, and below 1 means none.
int CullToP3d(int mode)
{
    // Tested before the table, which lists 3 but nothing higher: 3 and 7 both become 4.
    if (mode > 2)
        return 4;
    return mode < 1 ? 1 : ToP3d(kCullModes, mode);
}

} // namespace

// Picks the class from the most derived part present, creates it and lets it read the message. The
// order of the tests matters because a written effect also carries the parts of its base classes:
// a 3D effect has effect3d, basiceffect and abstracteffect, so testing basiceffect first would
// refuse it. Returns null when no class fits.
std::shared_ptr<TEffect> TEffect::Create(const str& fileName, const CvProtoBuf::Effect& message)
{
    std::shared_ptr<TEffect> effect;
    // An inking effect is also a 3D effect: its part is looked at first.
    if (message.has_inkingeffect()) {
        if (!msInkingEffectMaker) {
            qnWriteDbg(str("ERROR: TEffect::Create: no maker of inking effects is installed"));
            return {};
        }
        effect = msInkingEffectMaker();
    } else if (message.has_tooneffect()) {
        effect = TToonShadingEffect::Create();
    } else if (message.has_effect3d()) {
        effect = T3dEffect::Create();
    } else if (message.has_effect2d()) {
        effect = T2dEffect::Create();
    } else if (message.has_basiceffect()) {
        // Reached only when no part of a more derived class was found, so the basic part stands
        // alone.
        qnWriteDbg(str("An un-subclassed TBasicEffect was found in the p3d file.  TBasicEffects cannot be instantiated."));
        return {};
    } else if (message.has_abstracteffect()) {
        effect = TEffect::Create();
    } else {
        return {};
    }
    // A virtual call: the class chosen above reads its own part and passes the message on to its
    // base class.
    effect->SerializeFromP3d(fileName, message);
    return effect;
}

void TEffect::SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message)
{
    // Presence is not tested: protobuf returns a default instance for an absent part, so its
    // default values are then stored.
    const CvProtoBuf::AbstractEffect& part = message.abstracteffect();
    Update(mZWrite, part.depthwrite());
    Update(mZTest, part.depthtest());
    Update(mColorWrite, part.colorwrite());
    // Stored as read: the alpha test keeps its value.
    Update(mBlendMode, EBlendMode(FromP3d(kBlendModes, part.blendmode())));
    Update(mCullMode, ECullMode(FromP3d(kCullModes, part.cullmode())));
    // Create and this method call each other, one level of nesting per effect, until a message has
    // no next effect. Without one, the present chain is left alone.
    if (message.has_nexteffect())
        SetNext(Create(fileName, message.nexteffect()));
}

void TEffect::CopyToP3dEffect(CvProtoBuf::Effect& message) const
{
    CvProtoBuf::AbstractEffect& part = *message.mutable_abstracteffect();
    part.set_depthwrite(mZWrite);
    part.set_depthtest(mZTest);
    part.set_colorwrite(mColorWrite);
    part.set_blendmode(CvProtoBuf::AbstractEffect::BlendMode(ToP3d(kBlendModes, mBlendMode)));
    part.set_cullmode(CvProtoBuf::AbstractEffect::CullMode(CullToP3d(mCullMode)));
    // Tested first because mutable_nexteffect creates the part, and a reader would take an empty
    // one for a further effect. The call is virtual, so each effect in the chain writes its own
    // kind.
    if (mNext)
        mNext->CopyToP3dEffect(*message.mutable_nexteffect());
}

void TBasicEffect::SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message)
{
    const CvProtoBuf::BasicEffect& part = message.basiceffect();
    SetFilteringMode(EFilteringMode(FromP3d(kFilteringModes, part.filteringmode())));
    SetTextureMapMode(ETextureMapMode(FromP3d(kMapModes, part.mapmodeu())),
                      ETextureMapMode(FromP3d(kMapModes, part.mapmodev())));
    if (part.has_texturename()) {
        const str name(part.texturename().c_str());
        // The search runs from the end, so only the file's own name is cut off: for
        // "models/fish/a.p3d" and the texture "skin.png", "models/fish/skin.png" is tried first.
        const int slash = fileName.find('/', str::kBackwards);
        const str folder = slash >= 0 ? fileName.substr(0, slash) : str();
        std::shared_ptr<TTexture> texture = TTexture::Get(folder + str("/") + name);
        // The bare name is looked up only when the file's folder gave no texture.
        SetTexture(texture ? texture : TTexture::Get(name));
    }
    TEffect::SerializeFromP3d(fileName, message);
}

void TBasicEffect::CopyToP3dEffect(CvProtoBuf::Effect& message) const
{
    CvProtoBuf::BasicEffect& part = *message.mutable_basiceffect();
    part.set_filteringmode(CvProtoBuf::BasicEffect::FilteringMode(ToP3d(kFilteringModes, mFiltering)));
    part.set_mapmodeu(CvProtoBuf::BasicEffect::TextureMapMode(ToP3d(kMapModes, mMapU)));
    part.set_mapmodev(CvProtoBuf::BasicEffect::TextureMapMode(ToP3d(kMapModes, mMapV)));
    // With no texture the field stays unset, and reading the message back then skips the lookup.
    if (mTexture)
        part.set_texturename(mTexture->GetName().get_utf8());
    TEffect::CopyToP3dEffect(message);
}

void T2dEffect::CopyToP3dEffect(CvProtoBuf::Effect& message) const
{
    // Called only for its side effect: it makes the empty part present, and without it Create
    // would find a bare basic effect and refuse it.
    message.mutable_effect2d();
    TBasicEffect::CopyToP3dEffect(message);
}

void T3dEffect::SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message)
{
    TBasicEffect::SerializeFromP3d(fileName, message);
    const CvProtoBuf::Effect3d& part = message.effect3d();
    TMaterial material;
    ReadMaterialFromProto(part.material(), material);
    SetMaterial(material);
    // The flag is taken from the message, so the colour below goes through UpdateAmbientColor;
    // SetAmbientColor would turn the flag on every time.
    Update(mOwnAmbient, part.ownambientcolor());
    mShadeMode = EShadeMode(FromP3d(kShadeModes, part.shademode()));
    TColor ambient;
    ReadColorFromProto(part.ambientcolor(), ambient);
    UpdateAmbientColor(ambient);
}

void T3dEffect::CopyToP3dEffect(CvProtoBuf::Effect& message) const
{
    TBasicEffect::CopyToP3dEffect(message);
    CvProtoBuf::Effect3d& part = *message.mutable_effect3d();
    WriteMaterialToProto(mMaterial, *part.mutable_material());
    part.set_ownambientcolor(mOwnAmbient);
    part.set_shademode(CvProtoBuf::Effect3d::ShadeMode(ToP3d(kShadeModes, mShadeMode)));
    // Written whether or not the colour is the effect's own, so the flag and the colour both
    // survive a save and load.
    WriteColorToProto(mAmbientColor, *part.mutable_ambientcolor());
}

} // namespace CV50
