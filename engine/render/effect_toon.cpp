// The toon shading effect: its commit and its p3d form.
#include "render/effect_toon.h"
#include "render/effect.pb.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/p3d_color.h"
#include "render/renderer.h"

namespace CV50 {

// Keeps the state of a toon-shaded pass, sends it to the back end and converts it to and from its
// p3d message. Setters and SerializeFromP3d fill the same fields, which Commit passes on before
// the plain effect's state. The class derives from TEffect, not from T3dEffect, so it handles its
// lights, material and ambient colour itself.
TClassId TToonShadingEffect::ClassId()
{
    return reinterpret_cast<TClassId>(&TToonShadingEffect::ClassId);
}

TToonShadingEffect::TToonShadingEffect()
{
    // Lights start enabled by default; left so, the three own ones would take every slot from the
    // renderer's lights.
    for (TLight& light : mLights)
        light.mEnabled = false;
    Set3dDefaults();
}

std::shared_ptr<TToonShadingEffect> TToonShadingEffect::Create()
{
    return std::shared_ptr<TToonShadingEffect>(new TToonShadingEffect());
}

std::shared_ptr<TEffect> TToonShadingEffect::Clone() const
{
    return std::shared_ptr<TToonShadingEffect>(new TToonShadingEffect(*this));
}

void TToonShadingEffect::SetLight(int slot, const TLight& light)
{
    // An index outside 0 to 2 is ignored. It names a place in mLights, not the back end's slot,
    // which Commit assigns.
    if (slot >= 0 && slot < kLights) {
        mLights[size_t(slot)] = light;
        MarkDirty();
    }
}

void TToonShadingEffect::UpdateAmbientColor(const TColor& color)
{
    const TColor& old = mAmbientColor;
    if (old.r != color.r || old.g != color.g || old.b != color.b || old.a != color.a) {
        mAmbientColor = color;
        MarkDirty();
    }
}

void TToonShadingEffect::SetAmbientColor(const TColor& color)
{
    UpdateAmbientColor(color);
    Update(mOwnAmbient, true);
}

bool TToonShadingEffect::Commit(TRendererImpl* impl, TRendererData* data)
{
    // The texture itself is bound by the renderer before each pass's commit (GetTexture).
    impl->SetToonEffectTexture(mLuminanceTexture);
    unsigned slot = 0;
    // Needs no slot test, as the array holds just kLights lights. Disabled ones leave no gap: own
    // lights 0 and 2 go to slots 0 and 1, and the renderer's first enabled light gets slot 2.
    for (const TLight& light : mLights)
        if (light.mEnabled)
            impl->SetLight(slot++, light);
    for (const TLight& light : data->mLights)
        if (light.mEnabled && slot < kLights)
            impl->SetLight(slot++, light);
    // Without an own colour no ambient call is made here, whereas T3dEffect passes on the render
    // state's colour.
    if (mOwnAmbient)
        impl->SetAmbientColor(mAmbientColor);
    impl->SetMaterial(mMaterial);
    impl->SetShadeMode(kShadeToon);
    return TEffect::Commit(impl, data);
}

void TToonShadingEffect::SerializeFromP3d(const str& fileName, const CvProtoBuf::Effect& message)
{
    const CvProtoBuf::ToonShadingEffect& part = message.tooneffect();
    if (part.has_texturename())
        mTexture = TTexture::Get(str(part.texturename().c_str()));
    if (part.has_luminancetexturename())
        mLuminanceTexture = TTexture::Get(str(part.luminancetexturename().c_str()));
    Update(mOwnAmbient, part.ownambientcolor());
    TColor ambient;
    ReadColorFromProto(part.ambientcolor(), ambient);
    // Not SetAmbientColor, which would overwrite the flag just read.
    UpdateAmbientColor(ambient);
    TMaterial material;
    ReadMaterialFromProto(part.material(), material);
    SetMaterial(material);
    TEffect::SerializeFromP3d(fileName, message);
}

void TToonShadingEffect::CopyToP3dEffect(CvProtoBuf::Effect& message) const
{
    // Creating this part is what lets TEffect::Create choose the toon class on loading.
    CvProtoBuf::ToonShadingEffect& part = *message.mutable_tooneffect();
    if (mTexture)
        part.set_texturename(mTexture->GetName().get_utf8());
    if (mLuminanceTexture)
        part.set_luminancetexturename(mLuminanceTexture->GetName().get_utf8());
    part.set_ownambientcolor(mOwnAmbient);
    WriteColorToProto(mAmbientColor, *part.mutable_ambientcolor());
    WriteMaterialToProto(mMaterial, *part.mutable_material());
    TEffect::CopyToP3dEffect(message);
}

} // namespace CV50
