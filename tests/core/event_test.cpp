// Tests of key names.
#include "core/event.h"

#include <gtest/gtest.h>

#include <string>

using CV50::TEvent;

TEST(Event, NamesEveryKeyCode)
{
    struct Case {
        int code;
        char const* name;
    };
    // Function keys run upwards from -100: F6 is -100 + 5 = -95 and F12 is -89, with -88 and -101
    // as the nearest codes outside. Other positive codes are code points named by their own UTF-8
    // text, so 0x1F600 takes four bytes. Zero, the byte order mark 0xFEFF, the noncharacter 0xFFFE
    // and 0x110000, one past the last code point, have no name.
    Case const cases[] = {
        {TEvent::kEnter, "Enter"},
        {TEvent::kEscape, "Escape"},
        {TEvent::kTab, "Tab"},
        {TEvent::kBackspace, "Backspace"},
        {TEvent::kUp, "Up"},
        {TEvent::kDown, "Down"},
        {TEvent::kLeft, "Left"},
        {TEvent::kRight, "Right"},
        {TEvent::kPaste, "Paste"},
        {TEvent::kPageUp, "PageUp"},
        {TEvent::kPageDown, "PageDown"},
        {TEvent::kShiftKey, "ShiftKey"},
        {TEvent::kControlKey, "ControlKey"},
        {TEvent::kAltKey, "AltKey"},
        {TEvent::kDelete, "Delete"},
        {TEvent::kHome, "Home"},
        {TEvent::kEnd, "End"},
        {13, "Enter"},
        {0xF748, "ShiftKey"},
        {-100, "F1"},
        {-95, "F6"},
        {-89, "F12"},
        {97, "a"},
        {32, " "},
        {0xE9, "\xC3\xA9"},
        {0xF74B, "\xEF\x9D\x8B"}, // a private-use code point names itself
        {0x1F600, "\xF0\x9F\x98\x80"},
        {-88, ""},
        {-101, ""},
        {0, ""},
        {0xFFFE, ""},
        {0xFEFF, ""},
        {0x110000, ""},
    };
    // Both sides are compared as text, and a failure prints the code because an empty name would
    // not identify the case.
    for (Case const& c : cases)
        EXPECT_EQ(std::string(TEvent::GetKeyName(c.code).get_utf8()), c.name) << c.code;
}
