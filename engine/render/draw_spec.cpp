// TDrawSpec construction and composition.
#include "render/draw_spec.h"

namespace CV50 {

TDrawSpec::TDrawSpec(const TVec2& position, float alpha, float scale, uint32_t flags)
    : mAlpha(alpha), mFlags(flags)
{
    if (scale != 1)
        mMatrix.Scale(scale);
    // Points are row vectors, so the translation sits in the third row; set after scaling, it
    // stays unscaled.
    mMatrix.m[2][0] = position.x;
    mMatrix.m[2][1] = position.y;
    mMatrix.m[2][2] = 1;
}

TDrawSpec TDrawSpec::GetRelative(const TDrawSpec& parent) const
{
    TDrawSpec result = *this;
    result.mMatrix = mMatrix * parent.mMatrix;
    result.mAlpha = mAlpha * parent.mAlpha;
    // Two mirrors on the same axis cancel out, while kDrawStill, once set on a parent, reaches its
    // whole subtree. Other parent flags are not passed down.
    result.mFlags = (mFlags ^ (parent.mFlags & (kDrawMirrorX | kDrawMirrorY))) | (parent.mFlags & kDrawStill);
    if (mBlendMode == kBlendInherit)
        result.mBlendMode = parent.mBlendMode;
    return result;
}

} // namespace CV50
