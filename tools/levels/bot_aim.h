// TBotAim: where a player aims at a thing: on what is drawn of it, read off the sprites as the
// screen shows them, never by asking the level what lies under a point. A thing with one known
// picture (a guest's body, a seat's chair, a car, a request's bubble) is aimed at that picture;
// any other object at all the held pictures that move with it (found once by moving the object
// aside and back, as its picture stands still afterwards). The first try is the picture's middle;
// a player whose press there did nothing tries other points of it (Try). Main thread only.
#pragma once
#include "core/rect.h"
#include "core/vec.h"

#include <functional>
#include <map>

namespace CV50 {
class TSprite;
}

class TBotAim {
public:
    // The points of a picture Try goes round.
    static constexpr int kTries = 13;
    // The sprite's drawn rectangle (with its children); false when it draws nothing.
    static bool Rect(const CV50::TSprite& sprite, CV50::TRect& rect);
    // The point of the rectangle a player presses at the attempt's try: its middle first, then
    // points half way to its edges and near them, round and round.
    static CV50::TPoint Try(const CV50::TRect& rect, int attempt);

    // The rectangle of the pictures that move with the object, remembered by its address; false
    // when none does. "move" places the object at a position; "at" is where it stands (a copy:
    // the move changes it).
    bool Drawn(const void* object, CV50::TVec2 at, const std::function<void(const CV50::TVec2&)>& move,
               CV50::TRect& rect);

private:
    std::map<const void*, CV50::TRect> mKnown;
};
