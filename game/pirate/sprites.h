// Small helpers on the sprites of world 1's objects.
#pragma once
#include "core/str.h"
#include "core/vec.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

namespace PSSprites {
// Moves the sprite's translation to the position, keeping its scale.
void Place(CV50::TSprite& sprite, const CV50::TVec2& position);
// An animated sprite at the layer showing the named animation, on the game timer's clock, so
// that pausing the game freezes it.
std::shared_ptr<CV50::TAnimatedSprite> Animated(int layer, const CV50::str& name, bool loadNow);
} // namespace PSSprites
