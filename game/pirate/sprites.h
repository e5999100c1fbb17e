// Small helpers on the sprites of world 1's objects.
#pragma once
#include "core/vec.h"

namespace CV50 {
class TSprite;
}

namespace PSSprites {
// Moves the sprite's translation to the position, keeping its scale.
void Place(CV50::TSprite& sprite, const CV50::TVec2& position);
} // namespace PSSprites
