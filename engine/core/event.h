// Input events of the engine: the event record the platform hands to the game and the window
// manager routes, the special key codes and their names, which messages and scripts use to
// speak of keys.
#pragma once
#include "core/qn_list.h"
#include "core/rect.h"
#include "core/str.h"

#include <cstdint>
#include <memory>

namespace CV50 {

class TEvent {
public:
    // The event types the platform produces.
    enum EType : int {
        kCloseRequest = 0,     // the window's close button
        kLeftButtonDown = 1,
        kExtendedMouse = 2,    // right button and wheel; the code says which
        kLeftButtonUp = 3,
        kMouseMoved = 4,
        // Routed by the window manager, not produced by this platform: the pointer left the
        // application window, and the pointer rests on a window.
        kPointerLeft = 5,
        kMouseHover = 6,
        kKeyDown = 7,
        kKeyUp = 8,
        kCharacter = 9,
        kActivate = 12,        // code 1 activated, 0 deactivated
        kFullscreenChanged = 13,
    };

    int mType = -1;
    unsigned int mCode = 0;
    TPoint mPoint;            // window pixels, origin top left
    unsigned int mModifiers = 0; // 1 shift, 2 control, 4 alt
    // Copies of an event share its touch records (none on this platform).
    struct TTouchInfo {
        int32_t mId = 0;
        TPoint mPoint;
    };
    std::shared_ptr<TQnList<TTouchInfo>> mTouches;

    // Modifier bits.
    static constexpr unsigned int kShiftBit = 1;
    static constexpr unsigned int kControlBit = 2;
    static constexpr unsigned int kAltBit = 4;

    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kEscape = 27;
    static constexpr int32_t kTab = 9;
    static constexpr int32_t kBackspace = 127;
    static constexpr int32_t kUp = 0xF700;
    static constexpr int32_t kDown = 0xF701;
    static constexpr int32_t kLeft = 0xF702;
    static constexpr int32_t kRight = 0xF703;
    static constexpr int32_t kPaste = 0xFFFF;
    static constexpr int32_t kPageUp = 0xF72C;
    static constexpr int32_t kPageDown = 0xF72D;
    static constexpr int32_t kShiftKey = 0xF748;
    static constexpr int32_t kControlKey = 0xF74A;
    static constexpr int32_t kAltKey = 0xF749;
    static constexpr int32_t kDelete = 0xF728;
    static constexpr int32_t kHome = 0xF729;
    static constexpr int32_t kEnd = 0xF72B;
    // The twelve function keys F1 to F12 are kFnBase to kFnBase + 11.
    static constexpr int32_t kFnBase = -100;

    // The name of a key code: a special key's name, "F1" to "F12", or otherwise the
    // one-character string of that code point (empty for 0 and codes without a UTF-8 form).
    static str GetKeyName(int key);
};

inline TEvent MakeTEvent(int type, unsigned int code, TPoint point, unsigned int modifiers)
{
    TEvent event;
    event.mType = type;
    event.mCode = code;
    event.mPoint = point;
    event.mModifiers = modifiers;
    return event;
}

} // namespace CV50
