// Small sprite helpers the shop's pieces share: placing a sprite and a point far off screen
// that clears every hover.
#pragma once
#include "core/rect.h"
#include "core/vec.h"
#include "render/sprite.h"

namespace shopsprites {

inline const CV50::TPoint kFarAway(-1000, -1000);

// The translation of the sprite's draw specification.
inline void Place(CV50::TSprite& sprite, CV50::TVec2 const& position)
{
    sprite.GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite.GetDrawSpec().mMatrix.m[2][1] = position.y;
}

} // namespace shopsprites
