// TKeyInputView on SDL2: the key table, pointer and wheel events, typed text and the
// fullscreen shortcuts.
#include "platform/key_input_view.h"

#include "core/platform.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "render/renderer.h"

#include <SDL.h>

#include <cctype>

namespace CV50 {

namespace {

// Several SDL keys may share one engine code, such as Return and keypad Enter, so an engine code
// can't be turned back into one SDL key.
struct TInputKeyEntry {
    SDL_Keycode sdl;
    int32_t engine;
};

// Every SDL key with an engine code of its own; printable keys are handled apart (below).
constexpr TInputKeyEntry kInputKeyTable[] = {
    {SDLK_RETURN, TEvent::kEnter},
    {SDLK_KP_ENTER, TEvent::kEnter},
    {SDLK_ESCAPE, TEvent::kEscape},
    {SDLK_TAB, TEvent::kTab},
    {SDLK_BACKSPACE, TEvent::kBackspace},
    {SDLK_DELETE, TEvent::kDelete},
    {SDLK_HOME, TEvent::kHome},
    {SDLK_END, TEvent::kEnd},
    {SDLK_UP, TEvent::kUp},
    {SDLK_DOWN, TEvent::kDown},
    {SDLK_LEFT, TEvent::kLeft},
    {SDLK_RIGHT, TEvent::kRight},
    {SDLK_PAGEUP, TEvent::kPageUp},
    {SDLK_PAGEDOWN, TEvent::kPageDown},
    {SDLK_LSHIFT, TEvent::kShiftKey},
    {SDLK_RSHIFT, TEvent::kShiftKey},
    {SDLK_LCTRL, TEvent::kControlKey},
    {SDLK_RCTRL, TEvent::kControlKey},
    {SDLK_LALT, TEvent::kAltKey},
    {SDLK_RALT, TEvent::kAltKey},
    {SDLK_F1, TEvent::kFnBase + 0},
    {SDLK_F2, TEvent::kFnBase + 1},
    {SDLK_F3, TEvent::kFnBase + 2},
    {SDLK_F4, TEvent::kFnBase + 3},
    {SDLK_F5, TEvent::kFnBase + 4},
    {SDLK_F6, TEvent::kFnBase + 5},
    {SDLK_F7, TEvent::kFnBase + 6},
    {SDLK_F8, TEvent::kFnBase + 7},
    {SDLK_F9, TEvent::kFnBase + 8},
    {SDLK_F10, TEvent::kFnBase + 9},
    {SDLK_F11, TEvent::kFnBase + 10},
    {SDLK_F12, TEvent::kFnBase + 11},
    // The keypad types its characters.
    {SDLK_KP_0, '0'},
    {SDLK_KP_1, '1'},
    {SDLK_KP_2, '2'},
    {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'},
    {SDLK_KP_5, '5'},
    {SDLK_KP_6, '6'},
    {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},
    {SDLK_KP_9, '9'},
    {SDLK_KP_PERIOD, '.'},
    {SDLK_KP_DIVIDE, '/'},
    {SDLK_KP_MULTIPLY, '*'},
    {SDLK_KP_MINUS, '-'},
    {SDLK_KP_PLUS, '+'},
    {SDLK_KP_EQUALS, '='},
};

// Keys whose key-down also types their control character (a text field reads Return, Escape,
// Tab and Backspace as characters).
bool InputTypesControlCharacter(int32_t key)
{
    return key == TEvent::kEnter || key == TEvent::kEscape || key == TEvent::kTab || key == TEvent::kBackspace;
}

unsigned InputCode(int32_t key)
{
    return static_cast<unsigned>(key);
}

} // namespace

std::optional<int32_t> TKeyInputView::MapKey(int32_t sdlKey)
{
    // The table goes first because keypad and function keys carry SDL's scancode bit, which the
    // printable test below rejects; without their entries they would map to nothing.
    for (const TInputKeyEntry& entry : kInputKeyTable)
        if (entry.sdl == sdlKey)
            return entry.engine;
    // Printable keys are their unshifted character; letters arrive upper case.
    if (sdlKey >= 32 && sdlKey != SDLK_DELETE && (sdlKey & SDLK_SCANCODE_MASK) == 0) {
        // Only ASCII is upper-cased: 'a' (97) becomes 'A' (65), while a keycode from 128 up, such
        // as 233 for é, is returned as it is.
        if (sdlKey < 128)
            return std::toupper(sdlKey);
        return sdlKey;
    }
    return std::nullopt;
}

unsigned TKeyInputView::ModifierBits(unsigned sdlModifiers)
{
    // Each KMOD mask covers the left and the right key, so either one sets the bit. Super and the
    // lock keys have no engine bit and are dropped, which is why KeyDown tests Super on the raw
    // SDL modifiers.
    unsigned bits = 0;
    if (sdlModifiers & KMOD_SHIFT)
        bits |= TEvent::kShiftBit;
    if (sdlModifiers & KMOD_CTRL)
        bits |= TEvent::kControlBit;
    if (sdlModifiers & KMOD_ALT)
        bits |= TEvent::kAltBit;
    return bits;
}

TPoint TKeyInputView::PointerPosition()
{
    int x = 0, y = 0;
    // SDL's key and text events carry no pointer position, so the events made from them take the
    // position SDL last recorded, converted to game pixels like that of mouse events.
    SDL_GetMouseState(&x, &y);
    return TDisplay::GetInstance()->WindowToGame(x, y);
}

bool TKeyInputView::ToggleFullscreen(TPlatformData& platform)
{
    return platform.SetFullscreen(!platform.IsFullscreen());
}

bool TKeyInputView::HandleEvent(const SDL_Event& event, TPlatformData& platform)
{
    TDisplay* display = TDisplay::GetInstance();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const TPoint point = display->WindowToGame(event.button.x, event.button.y);
        if (event.button.button == SDL_BUTTON_LEFT) {
            // A control-click is a right click to its release, whatever control does meanwhile.
            if (down && (SDL_GetModState() & KMOD_CTRL)) {
                // Remembered so that the release is reported as a right button too. If control is
                // let go first, the button-up still finds the flag and sends kRightMouseUp, which
                // keeps the game's down and up events paired.
                mWasRightMouseDown = true;
                platform.SendEvent(MakeTEvent(TEvent::kExtendedMouse, TPlatform::kRightMouseDown, point, 0));
            } else if (!down && mWasRightMouseDown) {
                mWasRightMouseDown = false;
                platform.SendEvent(MakeTEvent(TEvent::kExtendedMouse, TPlatform::kRightMouseUp, point, 0));
            } else {
                platform.SendEvent(MakeTEvent(down ? TEvent::kLeftButtonDown : TEvent::kLeftButtonUp, 0, point, 0));
            }
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            if (!down)
                mWasRightMouseDown = false;
            platform.SendEvent(MakeTEvent(TEvent::kExtendedMouse,
                                          down ? TPlatform::kRightMouseDown : TPlatform::kRightMouseUp, point, 0));
        }
        // Other buttons, such as the middle one, make no engine event but still count as handled
        // input.
        return true;
    }
    case SDL_MOUSEMOTION:
        platform.SendEvent(
            MakeTEvent(TEvent::kMouseMoved, 0, display->WindowToGame(event.motion.x, event.motion.y), 0));
        return true;
    case SDL_MOUSEWHEEL: {
        // One wheel event may scroll both ways: horizontal first.
        const TPoint point = display->WindowToGame(event.wheel.mouseX, event.wheel.mouseY);
        // Only the sign of the scroll is used: a step of 0.25 and one of 3 each send one event,
        // and a zero axis sends none.
        if (event.wheel.preciseX != 0.0f)
            platform.SendEvent(MakeTEvent(TEvent::kExtendedMouse,
                                          event.wheel.preciseX < 0 ? TPlatform::kHorizontalWheelNegative
                                                                   : TPlatform::kHorizontalWheelPositive,
                                          point, 0));
        if (event.wheel.preciseY != 0.0f)
            platform.SendEvent(MakeTEvent(TEvent::kExtendedMouse,
                                          event.wheel.preciseY < 0 ? TPlatform::kVerticalWheelNegative
                                                                   : TPlatform::kVerticalWheelPositive,
                                          point, 0));
        return true;
    }
    case SDL_KEYDOWN:
        // Stored before the key is handled and again on key-up, because SDL_TEXTINPUT has no
        // modifiers of its own and Text reads them from here.
        mLastModifiers = event.key.keysym.mod;
        KeyDown(event.key.keysym.sym, event.key.keysym.mod, platform);
        return true;
    case SDL_KEYUP:
        mLastModifiers = event.key.keysym.mod;
        KeyUp(event.key.keysym.sym, event.key.keysym.mod, platform);
        return true;
    case SDL_TEXTINPUT:
        Text(event.text.text, platform);
        return true;
    default:
        return false;
    }
}

void TKeyInputView::KeyDown(int32_t sdlKey, unsigned sdlModifiers, TPlatformData& platform)
{
    const std::optional<int32_t> key = MapKey(sdlKey);
    const unsigned modifiers = ModifierBits(sdlModifiers);
    const bool super = (sdlModifiers & KMOD_GUI) != 0;

    // Super-Tab and Super- or Alt-Escape leave fullscreen for another program; the key-up is
    // swallowed, the key-down still reaches the game.
    if ((super && key == TEvent::kTab) || ((super || (sdlModifiers & KMOD_ALT)) && key == TEvent::kEscape)) {
        // In a window there is nothing to leave, so only the swallow flag below is set and the
        // key-down goes on to the game.
        if (platform.IsFullscreen()) {
            // Set before the toggle so that IsFullscreenPendingOnActivate already answers true
            // while the mode changes. OnAppRestore later uses the same flag to go back.
            mSetFullscreenOnNextActivate = true;
            ToggleFullscreen(platform);
            platform.SendEvent(MakeTEvent(TEvent::kFullscreenChanged, 0, PointerPosition(), 0));
            TDisplay::GetInstance()->MinimizeWindow();
        }
        (key == TEvent::kEscape ? mIgnoreNextEscapeKeyUp : mIgnoreNextTabKeyUp) = true;
    }
    // Super-M and Super-H belong to the desktop, never to the game.
    if (super && (key == 'M' || key == 'H')) {
        (key == 'M' ? mIgnoreNextMKeyUp : mIgnoreNextHKeyUp) = true;
        // Returning here withholds the key-down, and the flag just set withholds the matching
        // key-up, so the game sees neither half of the key press.
        return;
    }
    if (sdlModifiers & KMOD_ALT) {
        if (key == TEvent::kEnter) {
            const bool result = ToggleFullscreen(platform);
            // Carries the answer of SetFullscreen as 1 or 0. The Return key itself reaches the
            // game neither as a key-down nor as a character, and the flag below stops its key-up
            // even if Alt is released first.
            platform.SendEvent(MakeTEvent(TEvent::kFullscreenChanged, result ? 1 : 0, PointerPosition(), 0));
            mIgnoreNextEnterKeyUp = true;
            return;
        }
        if (key == TEvent::kFnBase) {
            // Alt-F1 shows or hides the renderer's statistics; the key itself goes no further.
            if (TRenderer* renderer = TRenderer::PeekInstance())
                renderer->ToggleHUD();
            return;
        }
    }
    // An empty optional is unequal to every code compared above, so an unknown key sets off no
    // shortcut and ends here without an event.
    if (!key)
        return;
    const TPoint point = PointerPosition();
    // The key-down precedes its character, and both carry the same point and modifiers. Other
    // printable keys get their characters through Text instead. Repeats of a held key are not
    // filtered here, so each one sends another key-down.
    platform.SendEvent(MakeTEvent(TEvent::kKeyDown, InputCode(*key), point, modifiers));
    if (InputTypesControlCharacter(*key))
        platform.SendEvent(MakeTEvent(TEvent::kCharacter, InputCode(*key), point, modifiers));
}

void TKeyInputView::KeyUp(int32_t sdlKey, unsigned sdlModifiers, TPlatformData& platform)
{
    const std::optional<int32_t> key = MapKey(sdlKey);
    if (!key)
        return;
    // Points at the flag of the released key if a shortcut has set it. The match is on the engine
    // code and ignores modifiers, since Alt or Super may be up already. Clearing the flag through
    // the pointer makes it swallow a single key-up, and the next one reaches the game.
    bool* swallow = nullptr;
    if (*key == TEvent::kEnter && mIgnoreNextEnterKeyUp)
        swallow = &mIgnoreNextEnterKeyUp;
    else if (*key == TEvent::kTab && mIgnoreNextTabKeyUp)
        swallow = &mIgnoreNextTabKeyUp;
    else if (*key == TEvent::kEscape && mIgnoreNextEscapeKeyUp)
        swallow = &mIgnoreNextEscapeKeyUp;
    else if (*key == 'M' && mIgnoreNextMKeyUp)
        swallow = &mIgnoreNextMKeyUp;
    else if (*key == 'H' && mIgnoreNextHKeyUp)
        swallow = &mIgnoreNextHKeyUp;
    if (swallow) {
        *swallow = false;
        return;
    }
    platform.SendEvent(MakeTEvent(TEvent::kKeyUp, InputCode(*key), PointerPosition(), ModifierBits(sdlModifiers)));
}

void TKeyInputView::Text(const char* utf8, TPlatformData& platform)
{
    // Taken from the last key event, so text typed with shift held carries the shift bit.
    const unsigned modifiers = ModifierBits(mLastModifiers);
    const TPoint point = PointerPosition();
    // One character event per UTF-16 code unit; a broken sequence ends the text.
    for (const char* p = utf8; *p; p = str_detail::NextChar(p)) {
        unsigned cp = qn_utf8::to_utf32(p);
        if (cp == 0)
            return;
        // Code points beyond 16 bits become a surrogate pair, high half first. For U+1F600,
        // subtracting 0x10000 leaves 0xF600; its upper bits 0x3D give 0xD83D and its low ten bits
        // 0x200 give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            platform.SendEvent(MakeTEvent(TEvent::kCharacter, 0xD800 + (cp >> 10), point, modifiers));
            platform.SendEvent(MakeTEvent(TEvent::kCharacter, 0xDC00 + (cp & 0x3FF), point, modifiers));
        } else {
            platform.SendEvent(MakeTEvent(TEvent::kCharacter, cp, point, modifiers));
        }
    }
}

void TKeyInputView::OnAppRestore(TPlatformData& platform)
{
    // Most activations don't follow a shortcut that left fullscreen, and those must not change the
    // mode.
    if (!mSetFullscreenOnNextActivate)
        return;
    // Cleared before the toggle, so the return to fullscreen happens once per departure and no
    // longer counts as pending while the mode changes.
    mSetFullscreenOnNextActivate = false;
    ToggleFullscreen(platform);
    // The 1 is the counterpart of the 0 that KeyDown sends when a shortcut leaves fullscreen.
    platform.SendEvent(MakeTEvent(TEvent::kFullscreenChanged, 1, PointerPosition(), 0));
}

} // namespace CV50
