// TKeyInputView: turns the game window's SDL input into engine events. Keys go through one table
// from SDL keycodes to the engine's key codes (letters upper-cased, special keys as TEvent
// constants, F1 to F12 as kFnBase onwards, modifier keys as keys), typed text arrives as character
// events (SDL_TEXTINPUT, one per UTF-16 code unit), pointer positions are mapped from window
// pixels into game pixels through the display's picture rectangle. It also keeps the fullscreen
// shortcuts (Alt-Return toggles fullscreen; Super-Tab and Super/Alt-Escape leave fullscreen until
// the window is active again) and the key-ups they swallow.
#pragma once
#include "core/event.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace CV50 {

class TPlatformData;

class TKeyInputView {
public:
    // The engine's key code of an SDL keycode; none for keys the engine does not know (Home,
    // End, Insert, F13 and up, lock keys and the like), which make no events at all.
    static std::optional<int32_t> MapKey(int32_t sdlKey);
    // The engine's modifier bits (1 shift, 2 control, 4 alt) of SDL key modifiers.
    static unsigned ModifierBits(unsigned sdlModifiers);

    // Turns one SDL input event of the game window into engine events for the platform data.
    // Answers false for events that are not input (they are left to the caller).
    bool HandleEvent(const SDL_Event& event, TPlatformData& platform);

    // On activation: returns to fullscreen when it was left for a switch to another program.
    void OnAppRestore(TPlatformData& platform);
    // Set while fullscreen was left for another program; windows of any size are then allowed.
    bool IsFullscreenPendingOnActivate() const { return mSetFullscreenOnNextActivate; }

private:
    void KeyDown(int32_t sdlKey, unsigned sdlModifiers, TPlatformData& platform);
    void KeyUp(int32_t sdlKey, unsigned sdlModifiers, TPlatformData& platform);
    void Text(const char* utf8, TPlatformData& platform);
    // The fullscreen toggle: its result is the platform's answer.
    static bool ToggleFullscreen(TPlatformData& platform);
    static TPoint PointerPosition();

    bool mIgnoreNextEnterKeyUp = false;
    bool mIgnoreNextEscapeKeyUp = false;
    bool mIgnoreNextTabKeyUp = false;
    bool mIgnoreNextMKeyUp = false;
    bool mIgnoreNextHKeyUp = false;
    bool mSetFullscreenOnNextActivate = false;
    bool mWasRightMouseDown = false;
    // SDL modifiers of the last key event; typed text carries them.
    unsigned mLastModifiers = 0;
};

} // namespace CV50
