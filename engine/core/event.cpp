// Names of key codes.
#include "core/event.h"

namespace CV50 {

namespace {

// Turns a key code into text by trying three sources in turn: the table of special keys, the
// function-key range, then the character itself.
struct EventKeyName {
    int32_t code;
    char const* name;
};

constexpr EventKeyName kEventKeyNames[] = {
    {TEvent::kEnter, "Enter"},         {TEvent::kEscape, "Escape"},
    {TEvent::kTab, "Tab"},             {TEvent::kBackspace, "Backspace"},
    {TEvent::kUp, "Up"},               {TEvent::kDown, "Down"},
    {TEvent::kLeft, "Left"},           {TEvent::kRight, "Right"},
    {TEvent::kPaste, "Paste"},         {TEvent::kPageUp, "PageUp"},
    {TEvent::kPageDown, "PageDown"},   {TEvent::kShiftKey, "ShiftKey"},
    {TEvent::kControlKey, "ControlKey"}, {TEvent::kAltKey, "AltKey"},
    {TEvent::kDelete, "Delete"},       {TEvent::kHome, "Home"},
    {TEvent::kEnd, "End"},
};

} // namespace

str TEvent::GetKeyName(int key)
{
    // The table goes first because codes such as 9 and 13 would otherwise come out as control
    // characters.
    for (EventKeyName const& k : kEventKeyNames)
        if (k.code == key)
            return str(k.name);
    // Here -100 gives "F1" and -89 gives "F12".
    if (key >= kFnBase && key < kFnBase + 12)
        return str::getFormatted("F%d", key - kFnBase + 1);
    str name;
    name += key;
    return name;
}

} // namespace CV50
