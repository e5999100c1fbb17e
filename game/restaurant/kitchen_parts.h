// What the kitchen objects of worlds 2 to 6 share: reading their level elements (texts,
// numbers, pairs of numbers), their textures loaded at once, their sprites on the game clock
// in the sprite holder, and the bars that fill from the bottom as a share grows. Every helper
// tolerates a missing element or service, so an object built without them stays inert.
#pragma once
#include "core/str.h"
#include "core/vec.h"

#include <memory>

class TiXmlElement;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
} // namespace CV50

namespace kitchen {

// The attribute's text; empty when the element or the attribute is missing.
CV50::str Text(const TiXmlElement* element, const char* key);
// The attribute read as a number; 0 when missing or not a number.
int Int(const TiXmlElement* element, const char* key);
float Float(const TiXmlElement* element, const char* key);
// "x y" read as two numbers; (0, 0) when missing.
CV50::TVec2 Pair(const TiXmlElement* element, const char* key);

// The named picture loaded at once; an empty name gives "ui/empty" (null without resources).
std::shared_ptr<CV50::TTexture> Texture(const CV50::str& name);
// The named animated texture loaded at once, for a sprite; an empty name gives "ui/empty_a".
std::shared_ptr<CV50::TTexture> AnimTexture(const CV50::str& name);
// An animated sprite whose timelines run on the game timer (so the game pause stops them).
std::shared_ptr<CV50::TAnimatedSprite> GameClockSprite(int layer);

// Into and out of the sprite holder; nothing once it is gone.
void Hold(const std::shared_ptr<CV50::TSprite>& sprite);
void Release(const std::shared_ptr<CV50::TSprite>& sprite);
// Moves the sprite's anchor to the point, keeping the rest of its transform.
void Place(CV50::TSprite& sprite, const CV50::TVec2& position);

// Shows only the lower share (0 to 1) of the bar's picture, in place: rows from
// ceil(h * (1 - share)) down are drawn. centred: the picture's anchor is its centre;
// otherwise its top-left corner. A share that is not a number shows the whole bar.
void ShowLowerShare(CV50::TSprite& bar, float share, bool centred);

} // namespace kitchen
