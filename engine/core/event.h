// Input events of the engine. So far only the special key codes and their names, which
// messages and scripts use to speak of keys.
#pragma once
#include "core/str.h"

#include <cstdint>

namespace CV50 {

class TEvent {
public:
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
};

} // namespace CV50
