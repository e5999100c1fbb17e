// The 3D effect: its lights, material and ambient colour, and its commit.
#include "render/effect_3d.h"

#include "render/gl/gl_renderer_impl.h"
#include "render/renderer.h"

namespace CV50 {

namespace {

// Holds the lighting state of a 3D pass and hands it to the back end. The light and ambient
// setters store a value and mark the effect dirty; Commit later sends the stored state after the
// basic effect's own. Colours are compared exactly, float by float.
bool SameColor(const TColor& a, const TColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

bool operator==(const TMaterial& a, const TMaterial& b)
{
    return SameColor(a.mDiffuse, b.mDiffuse) && SameColor(a.mAmbient, b.mAmbient) &&
           SameColor(a.mSpecular, b.mSpecular) && SameColor(a.mEmission, b.mEmission) && a.mShininess == b.mShininess;
}

TClassId T3dEffect::ClassId()
{
    return reinterpret_cast<TClassId>(static_cast<std::shared_ptr<T3dEffect> (*)()>(&T3dEffect::Create));
}

T3dEffect::T3dEffect()
{
    // A TLight starts enabled, so without this loop four default lights would fill all the slots
    // and shut out the renderer's.
    for (TLight& light : mLights)
        light.mEnabled = false;
    Set3dDefaults();
}

std::shared_ptr<T3dEffect> T3dEffect::Create()
{
    return std::shared_ptr<T3dEffect>(new T3dEffect());
}

std::shared_ptr<TEffect> T3dEffect::Clone() const
{
    return std::shared_ptr<T3dEffect>(new T3dEffect(*this));
}

void T3dEffect::UpdateAmbientColor(const TColor& color)
{
    if (!SameColor(mAmbientColor, color)) {
        mAmbientColor = color;
        MarkDirty();
    }
}

void T3dEffect::SetAmbientColor(const TColor& color)
{
    UpdateAmbientColor(color);
    // Set even when the colour is unchanged: this flag makes Commit prefer it to the render
    // state's.
    Update(mOwnAmbient, true);
}

void T3dEffect::SetLight(int slot, const TLight& light)
{
    if (slot >= 0 && slot < kLights) {
        mLights[size_t(slot)] = light;
        MarkDirty();
    }
}

bool T3dEffect::Commit(TRendererImpl* impl, TRendererData* data)
{
    const bool drawGeometry = TBasicEffect::Commit(impl, data);
    impl->SetMaterial(mMaterial);
    impl->SetShadeMode(mShadeMode);
    const TColor ambient = mOwnAmbient ? mAmbientColor : data->mRenderState.mAmbientColor;
    impl->SetAmbientColor(ambient);
    unsigned slot = 0;
    for (const TLight& light : mLights)
        if (light.mEnabled && slot < kLights)
            impl->SetLight(slot++, light);
    // Slots continue from the own lights: with two of those enabled, the renderer's first two
    // enabled lights get 2 and 3, and later ones are dropped.
    for (const TLight& light : data->mLights)
        if (light.mEnabled && slot < kLights)
            impl->SetLight(slot++, light);
    return drawGeometry;
}

} // namespace CV50
