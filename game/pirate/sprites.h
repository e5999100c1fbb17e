// Small helpers on the sprites of world 1's objects.
#pragma once
#include "core/str.h"
#include "core/vec.h"

#include <memory>

class TSpriteText;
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
// A hidden text sprite at the layer showing the string table's text for the key (the key itself
// without a table), centred in a box of that size, in black.
std::shared_ptr<TSpriteText> Label(int layer, const char* key, int width, int height, const char* font);
// The text's box, each side truncated to whole pixels.
void SetLabelBox(TSpriteText& label, float left, float top, float right, float bottom);
} // namespace PSSprites
