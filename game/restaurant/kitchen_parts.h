// What the kitchen objects of worlds 2 to 6 share beside their reading (framework/build_read.h), their
// art (kitchen_art.h) and the effects' services (fx_support.h): animated sprites on the game
// clock, the bars that fill from the bottom as a share grows, and hit polygons anchored at a
// screen point.
#pragma once
#include "core/rect.h"
#include "core/vec.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

namespace kitchen {

// An animated sprite whose timelines run on the game timer (so the game pause stops them).
std::shared_ptr<CV50::TAnimatedSprite> GameClockSprite(int layer);

// Shows only the lower share (0 to 1) of the bar's picture, in place: rows from
// ceil(h * (1 - share)) down are drawn. centred: the picture's anchor is its centre;
// otherwise its top-left corner. A share beyond 0 to 1 is held there; one that is not a number
// shows the whole bar.
void ShowLowerShare(CV50::TSprite& bar, float share, bool centred);

// The coordinate truncated toward zero to a whole pixel, held within the int range (a value
// that is not a number gives 0), so bad data never makes an out-of-range conversion.
int ToPixel(float coordinate);

// For an object whose polygon lies around a fixed screen point (the anchor) rather than its
// position: the point shifted by (position - anchor), truncated toward zero to whole pixels,
// for the base hit test, which subtracts the position again.
CV50::TPoint ShiftToAnchor(const CV50::TPoint& point, const CV50::TVec2& position, const CV50::TVec2& anchor);

} // namespace kitchen
