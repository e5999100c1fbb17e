// TDrawSpec: where and how one image is drawn (transform, anchor, tint, opacity, source
// rectangle, mirroring, blend mode), composed down the sprite tree. Also the blend modes and
// draw types that the renderer, the effects and the OpenGL back end share.
#pragma once
#include <cstdint>

#include "core/color.h"
#include "core/mat.h"
#include "core/rect.h"
#include "core/vec.h"

namespace CV50 {

// How an incoming colour s combines with the target colour d (the effects store these as
// their EBlendMode).
enum EBlendMode : int32_t {
    kBlendInherit = -1,          // a draw spec that takes its parent's (or the effect's) mode
    kBlendNormal = 0,            // s * s.a + d * (1 - s.a)
    kBlendOpaque = 1,            // s, blending off
    kBlendAdditiveAlpha = 2,     // s * s.a + d
    kBlendSubtractive = 3,       // d * (1 - s)
    kBlendMultiplicative = 4,    // d * s
    kBlendCopy = 5,              // s, blending on
    kBlendAlphaAdd = 6,          // colour as normal, alpha s.a + d.a (coverage)
};

// Primitive of a draw call (the renderer's EDrawType).
enum EDrawType : int32_t {
    kDrawPoints = 1,
    kDrawLines = 2,
    kDrawLineStrip = 3,
    kDrawTriangles = 4,
    kDrawTriangleStrip = 5,
    kDrawTriangleFan = 6,
};

// TDrawSpec flags.
enum : uint32_t {
    kDrawMirrorX = 0x1,
    kDrawMirrorY = 0x2,
    kDrawSourceRect = 0x4,    // draw only mSourceRect of the texture (texture pixels)
    kDrawOwnOrigin = 0x8,     // mOrigin is the anchor; otherwise the image is centred
    kDrawFlipInPlace = 0x10,  // mirror inside the image's own rectangle, not about the anchor
    kDrawRotated = 0x20,      // the source rectangle lies turned a quarter in an atlas
    kDrawStill = 0x40,        // the tree only shows its animations: their owner moves them on (Animate)
};

class TDrawSpec {
public:
    // A point (x, y) maps as the row vector (x, y, 1) times the matrix.
    TMat3 mMatrix;
    TVec2 mOrigin;
    TColor mColor{1, 1, 1, 1};   // quads use red, green and blue only
    float mAlpha = 1;
    TRect mSourceRect;
    uint32_t mFlags = 0;
    int32_t mBlendMode = kBlendInherit;

    TDrawSpec() = default;
    // Uniformly scaled (when scale is not 1) and translated to position.
    TDrawSpec(const TVec2& position, float alpha, float scale, uint32_t flags);

    // This spec under a parent: matrices multiply (own first), alphas multiply, the mirror
    // bits toggle, an inherited blend mode takes the parent's. Origin, colour and source
    // rectangle stay this spec's.
    TDrawSpec GetRelative(const TDrawSpec& parent) const;
};

} // namespace CV50
