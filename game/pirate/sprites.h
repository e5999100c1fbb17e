// Small helpers on the sprites of world 1's objects.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/build_read.h"

#include <memory>

class TSpriteText;
class TiXmlElement;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
} // namespace CV50

namespace PSSprites {
// Moves the sprite's translation to the position, keeping its scale.
void Place(CV50::TSprite& sprite, const CV50::TVec2& position);
// An animated sprite at the layer showing the named animation, on the game timer's clock, so
// that pausing the game freezes it.
std::shared_ptr<CV50::TAnimatedSprite> Animated(int layer, const CV50::str& name, bool loadNow);
// The picture the element's attribute names, which the object cannot do without
// (buildRead::Text), or one it can (the fallback's when absent or empty: "" the empty picture);
// a file that cannot be read is named with the file and place that name it.
std::shared_ptr<CV50::TTexture> Picture(const TiXmlElement* element, const char* attribute, bool loadNow);
std::shared_ptr<CV50::TTexture> Picture(const TiXmlElement* element, const char* attribute, bool loadNow,
                                        buildRead::Or<const char*> fallback);
// A hidden text sprite at the layer showing the string table's text for the key (the key itself
// without a table), centred in a box of that size, in black.
std::shared_ptr<TSpriteText> Label(int layer, const char* key, int width, int height, const char* font);
// The text's box, each side truncated to whole pixels.
void SetLabelBox(TSpriteText& label, float left, float top, float right, float bottom);
} // namespace PSSprites
