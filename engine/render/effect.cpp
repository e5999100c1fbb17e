// The 2D render effects: state setters, dirty tracking and commits to the back end.
#include "render/effect.h"

#include "render/gl/gl_renderer_impl.h"

namespace CV50 {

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
    return reinterpret_cast<TClassId>(&T2dEffect::Create);
}

void TEffect::SetBlendMode(EBlendMode mode)
{
    Update(mBlendMode, mode);
    const uint8_t reference = (mode == kBlendOpaque || mode == kBlendCopy) ? 0 : 1;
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
    return TEffect::Commit(impl, data);
}

std::shared_ptr<T2dEffect> T2dEffect::Create()
{
    return std::make_shared<T2dEffect>();
}

} // namespace CV50
