// What the kitchen objects of worlds 2 to 6 share beside their reading (kitchen_xml.h) and
// their art (kitchen_art.h): pictures loaded at once, animated sprites on the game clock,
// sprites in the sprite holder, and the bars that fill from the bottom as a share grows.
// Every helper tolerates a missing service, so an object built without them stays inert.
#pragma once
#include "core/str.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
} // namespace CV50

namespace kitchen {

// The named picture loaded at once; an empty name gives "ui/empty" (null without resources).
std::shared_ptr<CV50::TTexture> Texture(const CV50::str& name);
// An animated sprite whose timelines run on the game timer (so the game pause stops them).
std::shared_ptr<CV50::TAnimatedSprite> GameClockSprite(int layer);

// Into and out of the sprite holder; nothing once it is gone.
void Hold(const std::shared_ptr<CV50::TSprite>& sprite);
void Release(const std::shared_ptr<CV50::TSprite>& sprite);

// Shows only the lower share (0 to 1) of the bar's picture, in place: rows from
// ceil(h * (1 - share)) down are drawn. centred: the picture's anchor is its centre;
// otherwise its top-left corner. A share that is not a number shows the whole bar.
void ShowLowerShare(CV50::TSprite& bar, float share, bool centred);

} // namespace kitchen
