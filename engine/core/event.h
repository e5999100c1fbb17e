// TEvent: an input event of the engine (pointer, key, character, window state), as the
// platform layer builds it and the window manager routes it; plus the special key codes and
// their names, which messages and scripts use to speak of keys.
#pragma once
#include "core/qn_list.h"
#include "core/rect.h"
#include "core/str.h"

#include <cstdint>
#include <memory>

namespace CV50 {

class TEvent {
public:
    // Event types.
    enum EType : int {
        kNone = -1,
        kCloseRequest = 0,
        kLeftMouseDown = 1,
        kExtendedMouse = 2, // the code says which: right button up/down or a wheel direction
        kLeftMouseUp = 3,
        kMouseMove = 4,
        kMouseLeft = 5, // the pointer left the application window
        kMouseHover = 6,
        kKeyDown = 7,
        kKeyUp = 8,
        kChar = 9,
        kActivation = 12,
        kFullscreenChanged = 13,
    };
    // Modifier bits.
    static constexpr unsigned kShiftBit = 1;
    static constexpr unsigned kControlBit = 2;
    static constexpr unsigned kAltBit = 4;

    // One touch of a touch screen; no desktop platform produces them.
    struct TTouchInfo {
        int32_t mId = 0;
        TPoint mPoint;
    };
    using TTouchList = std::shared_ptr<TQnList<TTouchInfo>>;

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
    // The twelve function keys F1 to F12 are kFnBase to kFnBase + 11.
    static constexpr int32_t kFnBase = -100;

    // The name of a key code: a special key's name, "F1" to "F12", or otherwise the
    // one-character string of that code point (empty for 0 and codes without a UTF-8 form).
    static str GetKeyName(int key);

    TEvent() = default;
    TEvent(int type, unsigned code, TPoint point, unsigned modifiers = 0)
        : mType(type), mCode(code), mPoint(point), mModifiers(modifiers) {}

    int mType = kNone;
    // Button, wheel, key or character code, or a state, by type. Key codes of special keys
    // may be negative and are stored in their two's-complement form.
    unsigned mCode = 0;
    TPoint mPoint; // window pixels, origin top left
    unsigned mModifiers = 0;
    // Copies of an event share its touch records.
    TTouchList mTouches;
};

inline TEvent MakeTEvent(int type, unsigned int code, TPoint point, unsigned int modifiers)
{
    return TEvent(type, code, point, modifiers);
}

} // namespace CV50
