// OnScreen: keeping pictures that follow a person (order bubbles, rows of hearts) wholly on the
// 1024 x 768 screen: one that would stand past an edge, or within a few pixels of it, is moved
// in, as little as it takes.
#pragma once
#include "core/rect.h"
#include "core/vec.h"

namespace CV50 {
class TSprite;
}

namespace onScreen {

constexpr float kWidth = 1024.0f;
constexpr float kHeight = 768.0f;

// The centre of a box of that half size, moved so that the box lies inside the screen, a few
// pixels clear of its edges (a box larger than the screen is centred on it).
CV50::TVec2 Keep(const CV50::TVec2& centre, const CV50::TVec2& half);
// The centre of a bubble of that half size beside a person: at the offset from her point, kept on
// the screen. Where the screen's edge pushes it across to her other side, it stands over her head
// instead, its bottom no lower than `above` (the top of her row of hearts): turning it to her
// other side would put it on her table-mate's bubble.
CV50::TVec2 Beside(const CV50::TVec2& point, const CV50::TVec2& offset, const CV50::TVec2& half, float above);
// Half the size of the sprite's picture (its current frame) at the sprite's own scale; zero
// without a picture.
CV50::TVec2 HalfSize(CV50::TSprite& sprite);
// Places the child at the offset from its parent (in the parent's scaled frame), moved in so
// that its picture stays on the screen.
void PlaceChild(CV50::TSprite& child, CV50::TSprite& parent, const CV50::TVec2& offset);
// Whether the point lies in the tight rectangle of the shown sprite's own picture (its current
// frame, not its children) as a sprite held at the screen's origin draws it.
bool Shows(CV50::TSprite& sprite, const CV50::TPoint& point);
// Whether pictures can be read back now (Covers): graphics are on and the caller runs inside
// the program's frames and events, which hold the display's context.
bool CanReadBack();
// Whether the shown sprite's own picture is drawn at the point, read back from its drawn
// alpha: its transparent margins are not its. False where nothing can be read back.
bool Covers(CV50::TSprite& sprite, const CV50::TPoint& point);

} // namespace onScreen
