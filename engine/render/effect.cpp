// The render effects: state setters, dirty tracking, clones and commits to the back end.
#include "render/effect.h"

#include "render/gl/gl_renderer_impl.h"

namespace CV50 {

TEffect::TMaker TEffect::msInkingEffectMaker = nullptr;

TClassId TEffect::ClassId()
{
    return reinterpret_cast<TClassId>(&TEffect::ClassId);
}

TClassId TBasicEffect::ClassId()
{
    return reinterpret_cast<TClassId>(&TBasicEffect::ClassId);
}

TClassId T2dEffect::ClassId()
{
    // The address of Create is the id here, so comparisons should go through ClassId().
    return reinterpret_cast<TClassId>(&T2dEffect::Create);
}

std::shared_ptr<TEffect> TEffect::Create()
{
    // The constructor is protected, which std::make_shared could not call.
    return std::shared_ptr<TEffect>(new TEffect());
}

std::shared_ptr<TEffect> TEffect::Clone() const
{
    return std::shared_ptr<TEffect>(new TEffect(*this));
}

std::shared_ptr<TEffect> T2dEffect::Clone() const
{
    return std::make_shared<T2dEffect>(*this);
}

void TEffect::Set3dDefaults()
{
    // The setters mark the effect dirty only if a value really changes.
    SetCullMode(kCullCW);
    SetZBufferTest(true);
    SetZBufferWrite(true);
}

void TBasicEffect::Set3dDefaults()
{
    SetTextureMapMode(kTexMapWrap, kTexMapWrap);
    TEffect::Set3dDefaults();
}

void TEffect::SetBlendMode(EBlendMode mode)
{
    Update(mBlendMode, mode);
    const uint8_t reference = (mode == kBlendOpaque || mode == kBlendCopy) ? 0 : 1;
    // This replaces an earlier SetAlphaTest, so a custom reference has to be set after the blend
    // mode.
    Update(mAlphaTest, reference);
}

bool TEffect::Commit(TRendererImpl* impl, TRendererData*)
{
    impl->SetBlendMode(mBlendMode);
    impl->SetColorWrite(mColorWrite);
    impl->SetAlphaWrite(mAlphaWrite);
    impl->SetAlphaTest(mAlphaTest);
    impl->SetCullMode(mCullMode);
    impl->SetZBufferTest(mZTest);
    impl->SetZBufferWrite(mZWrite);
    return true;
}

bool TEffect::CheckDirty()
{
    // Only the first dirty effect found is cleared: if two in a chain changed, two calls answer
    // true and the third false. The walk ends at an empty mNext, so a chain must not loop.
    if (mDirty) {
        mDirty = false;
        return true;
    }
    return mNext ? mNext->CheckDirty() : false;
}

bool TBasicEffect::Commit(TRendererImpl* impl, TRendererData* data)
{
    impl->SetFilteringMode(mFiltering);
    impl->SetTextureMapMode(mMapU, mMapV, 0);
    // The base sends the shared state, and its result tells the renderer to draw the geometry.
    return TEffect::Commit(impl, data);
}

std::shared_ptr<T2dEffect> T2dEffect::Create()
{
    return std::make_shared<T2dEffect>();
}

} // namespace CV50
