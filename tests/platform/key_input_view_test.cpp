// SDL input to engine events: the whole key table, modifier bits, key, character, pointer and
// wheel events as the game's event callback receives them, control-click, pointer points
// through the letterbox, and the fullscreen shortcuts with the key-ups they swallow.
#include "platform/key_input_view.h"

#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

using namespace CV50;

namespace {

// Pairs an SDL key with the result MapKey has to give for it. An empty optional means the key has
// no engine code, which is not the same as a code of 0.
struct InputKeyCase {
    SDL_Keycode sdl;
    std::optional<int32_t> engine;
};

TEST(KeyInputViewMap, EverySdlKeyOfTheTableHasItsEngineCode)
{
    std::vector<InputKeyCase> cases = {
        {SDLK_RETURN, TEvent::kEnter},
        {SDLK_KP_ENTER, TEvent::kEnter},
        {SDLK_ESCAPE, TEvent::kEscape},
        {SDLK_TAB, TEvent::kTab},
        {SDLK_BACKSPACE, TEvent::kBackspace}, // 8 in SDL, 127 for the engine
        {SDLK_DELETE, TEvent::kDelete},       // 127 in SDL: forward delete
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
        {SDLK_KP_0, '0'},
        {SDLK_KP_5, '5'},
        {SDLK_KP_9, '9'},
        {SDLK_KP_PERIOD, '.'},
        {SDLK_KP_DIVIDE, '/'},
        {SDLK_KP_MULTIPLY, '*'},
        {SDLK_KP_MINUS, '-'},
        {SDLK_KP_PLUS, '+'},
        {SDLK_KP_EQUALS, '='},
        // Printable keys: their unshifted character, letters upper case.
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_1, '1'},
        {SDLK_SPACE, ' '},
        {SDLK_MINUS, '-'},
        {SDLK_SLASH, '/'},
        {0xE9, 0xE9}, // a key that types e-acute on its layout
        // Keys the engine has no code for make no events.
        {SDLK_UNKNOWN, std::nullopt},
        {SDLK_INSERT, std::nullopt},
        {SDLK_F13, std::nullopt},
        {SDLK_CAPSLOCK, std::nullopt},
        {SDLK_NUMLOCKCLEAR, std::nullopt},
        {SDLK_LGUI, std::nullopt},
        {SDLK_PRINTSCREEN, std::nullopt},
    };
    const SDL_Keycode functionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                        SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    // The engine's function keys follow one another from kFnBase: F1 is kFnBase + 0, F5 is kFnBase
    // + 4 and F12 is kFnBase + 11.
    for (int i = 0; i < 12; ++i)
        cases.push_back({functionKeys[i], TEvent::kFnBase + i});
    for (const InputKeyCase& c : cases)
        EXPECT_EQ(TKeyInputView::MapKey(c.sdl), c.engine) << SDL_GetKeyName(c.sdl) << " " << c.sdl;
}

TEST(KeyInputViewMap, ModifierBitsAreShiftControlAndAlt)
{
    struct Case {
        unsigned sdl;
        unsigned bits;
    };
    // Left and right keys share a bit: 1 for shift, 2 for control, 4 for alt. Left shift, right
    // control and left alt together give 1 | 2 | 4 = 7.
    const Case cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, 1},
        {KMOD_RSHIFT, 1},
        {KMOD_LCTRL, 2},
        {KMOD_RCTRL, 2},
        {KMOD_LALT, 4},
        {KMOD_RALT, 4},
        {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, 7},
        {KMOD_GUI | KMOD_CAPS | KMOD_NUM, 0}, // other modifiers are ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKeyInputView::ModifierBits(c.sdl), c.bits) << c.sdl;
}

// What the game's event callback saw.
struct InputSeen {
    // The raw TEvent type number. In the expected lists 7, 9 and 8 are key-down, character and
    // key-up, 1 and 3 are left press and release, 2 is a right button or wheel event, 4 a move, 12
    // an activation and 13 a fullscreen change.
    int type;
    unsigned code;
    unsigned modifiers;
    bool operator==(const InputSeen&) const = default;
};

// GoogleTest uses this to print a failed comparison. The code goes out as int, so a key code that
// was negative as int32_t shows its sign again.
std::ostream& operator<<(std::ostream& out, const InputSeen& e)
{
    return out << "{" << e.type << ", " << int(e.code) << ", " << e.modifiers << "}";
}

// A function-local static, so that the plain callback function and the tests reach the same list.
// It outlives each test, which is why SetUp empties it and Feed takes its contents away.
std::vector<InputSeen>& InputEvents()
{
    static std::vector<InputSeen> events;
    return events;
}

// Gets one point for each event recorded in InputEvents, but Feed does not empty it: the points of
// several Feed calls pile up until the test clears them.
std::vector<TPoint>& InputPoints()
{
    static std::vector<TPoint> points;
    return points;
}

bool InputRecordEvent(const TEvent& event)
{
    InputEvents().push_back({event.mType, event.mCode, event.mModifiers});
    InputPoints().push_back(event.mPoint);
    return true;
}

SDL_Event InputKey(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event InputText(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

// A button event has no modifier field, so a test that wants control held has to call
// SDL_SetModState before it feeds the event.
SDL_Event InputButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event InputWheel(float dx, float dy, int x = 0, int y = 0)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseX = dx;
    event.wheel.preciseY = dy;
    // The whole-number fields lose the fraction: -0.25 becomes 0 here and survives in preciseX
    // alone. The wheel test still expects an event for it.
    event.wheel.x = int(dx);
    event.wheel.y = int(dy);
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
}

unsigned InputCode(int32_t key)
{
    return static_cast<unsigned>(key);
}

class KeyInputViewTest : public platformtest::ScratchHomeTest {
protected:
    // The order matters. The base class sets up the data home and resources folder that
    // TPlatformData uses, and the window opens before that object is made. The recorder goes in
    // afterwards, on emptied lists, so nothing from the setup is recorded.
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        ASSERT_TRUE(TDisplay::GetInstance()->OpenWindow());
        mData = std::make_unique<TPlatformData>("fhtest", "input");
        InputEvents().clear();
        InputPoints().clear();
        gGameRoutines.eventFn = InputRecordEvent;
        SDL_SetModState(KMOD_NONE);
    }
    // The callback is removed first so that closing down cannot reach the recorder; then the
    // platform data goes, then the display, and the base class deletes the folders last. The
    // modifier state is global in SDL and would carry over into the next test.
    void TearDown() override
    {
        SDL_SetModState(KMOD_NONE);
        gGameRoutines = GameRoutines();
        mData.reset();
        TDisplay::DestroyInstance();
        ScratchHomeTest::TearDown();
    }

    // Hands the events to the input view; what the game saw, emptied for the next call.
    std::vector<InputSeen> Feed(std::initializer_list<SDL_Event> events)
    {
        // Each event has to be reported as handled, even one that gives the game nothing, such as
        // a middle click or a wheel event of 0.
        for (const SDL_Event& event : events)
            EXPECT_TRUE(View().HandleEvent(event, *mData));
        std::vector<InputSeen> seen;
        seen.swap(InputEvents());
        return seen;
    }
    TKeyInputView& View() { return TDisplay::GetInstance()->GetInputView(); }

    std::unique_ptr<TPlatformData> mData;
};

TEST_F(KeyInputViewTest, KeysAndTypedTextBecomeKeyAndCharacterEvents)
{
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<InputSeen> seen;
    };
    // U+1F600 arrives as four UTF-8 bytes and leaves as two events: less 0x10000 it is 0xF600,
    // whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00. In the broken text
    // 0xC3 calls for a continuation byte and '(' is none, so 'a' arrives and the rest is dropped.
    // The rows share one view: the text rows expect modifiers 0 because the key events before them
    // carried none.
    const Case cases[] = {
        {"shift-a: key 'A' with shift, then the typed 'A'",
         {InputKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), InputText("A"), InputKey(SDL_KEYUP, SDLK_a, KMOD_LSHIFT)},
         {{7, 'A', 1}, {9, 'A', 1}, {8, 'A', 1}}},
        {"Return also types its character",
         {InputKey(SDL_KEYDOWN, SDLK_RETURN), InputKey(SDL_KEYUP, SDLK_RETURN)},
         {{7, 13, 0}, {9, 13, 0}, {8, 13, 0}}},
        {"so do Escape, Tab and Backspace",
         {InputKey(SDL_KEYDOWN, SDLK_ESCAPE), InputKey(SDL_KEYDOWN, SDLK_TAB), InputKey(SDL_KEYDOWN, SDLK_BACKSPACE)},
         {{7, 27, 0}, {9, 27, 0}, {7, 9, 0}, {9, 9, 0}, {7, 127, 0}, {9, 127, 0}}},
        {"the left arrow: key events only",
         {InputKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LCTRL), InputKey(SDL_KEYUP, SDLK_LEFT)},
         {{7, InputCode(TEvent::kLeft), 2}, {8, InputCode(TEvent::kLeft), 0}}},
        {"forward delete: key events only",
         {InputKey(SDL_KEYDOWN, SDLK_DELETE), InputKey(SDL_KEYUP, SDLK_DELETE)},
         {{7, InputCode(TEvent::kDelete), 0}, {8, InputCode(TEvent::kDelete), 0}}},
        {"F5 is a function key",
         {InputKey(SDL_KEYDOWN, SDLK_F5), InputKey(SDL_KEYUP, SDLK_F5)},
         {{7, InputCode(TEvent::kFnBase + 4), 0}, {8, InputCode(TEvent::kFnBase + 4), 0}}},
        {"a modifier key is a key",
         {InputKey(SDL_KEYDOWN, SDLK_RALT, KMOD_RALT), InputKey(SDL_KEYUP, SDLK_RALT)},
         {{7, InputCode(TEvent::kAltKey), 4}, {8, InputCode(TEvent::kAltKey), 0}}},
        {"Insert makes nothing",
         {InputKey(SDL_KEYDOWN, SDLK_INSERT), InputKey(SDL_KEYUP, SDLK_INSERT)},
         {}},
        {"text: one event per UTF-16 code unit",
         {InputText("\xC3\xA9\xF0\x9F\x98\x80")}, // e-acute, then U+1F600 as a surrogate pair
         {{9, 0xE9, 0}, {9, 0xD83D, 0}, {9, 0xDE00, 0}}},
        {"a broken sequence ends the text",
         {InputText("a\xC3(b")},
         {{9, 'a', 0}}},
    };
    for (const Case& c : cases) {
        for (const SDL_Event& event : c.events)
            View().HandleEvent(event, *mData);
        EXPECT_EQ(InputEvents(), c.seen) << c.what;
        InputEvents().clear();
    }
    // Characters carry the modifiers of the last key event.
    EXPECT_EQ(Feed({InputKey(SDL_KEYDOWN, SDLK_RALT, KMOD_RALT), InputText("x"), InputKey(SDL_KEYUP, SDLK_RALT),
                    InputText("y")}),
              (std::vector<InputSeen>{{7, InputCode(TEvent::kAltKey), 4}, {9, 'x', 4}, {8, InputCode(TEvent::kAltKey), 0},
                                      {9, 'y', 0}}));
}

TEST_F(KeyInputViewTest, PointerButtonsMovesAndWheels)
{
    // The right button has one type for both directions: {2, 1} is its press and {2, 0} its
    // release, while the left has types 1 and 3. The middle button gives no event, so five go in
    // and four come out.
    EXPECT_EQ(Feed({InputButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
                    InputButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21),
                    InputButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 12, 22),
                    InputButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 13, 23),
                    InputButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 14, 24)}),
              (std::vector<InputSeen>{{1, 0, 0}, {3, 0, 0}, {2, 1, 0}, {2, 0, 0}}));
    EXPECT_EQ(InputPoints(), (std::vector<TPoint>{{10, 20}, {11, 21}, {12, 22}, {13, 23}}));
    InputPoints().clear();

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 400;
    move.motion.state = SDL_BUTTON_LMASK; // a drag is a move too
    EXPECT_EQ(Feed({move}), (std::vector<InputSeen>{{4, 0, 0}}));
    EXPECT_EQ(InputPoints().back(), TPoint(300, 400));

    // Wheels: horizontal first when one event scrolls both ways.
    EXPECT_EQ(Feed({InputWheel(1, 1, 5, 6)}), (std::vector<InputSeen>{{2, 4, 0}, {2, 6, 0}}));
    EXPECT_EQ(InputPoints().back(), TPoint(5, 6));
    // The sign counts, not the amount: codes 4 and 5 are horizontal, 6 and 7 vertical, the odd one
    // negative. So -0.25 gives one event, -2 gives one and not two, and 0 on both axes gives none.
    EXPECT_EQ(Feed({InputWheel(-0.25f, 0), InputWheel(0, -2), InputWheel(0, 0)}),
              (std::vector<InputSeen>{{2, 5, 0}, {2, 7, 0}}));
}

TEST_F(KeyInputViewTest, AControlClickIsARightClickToItsRelease)
{
    // The view learns of the held control key from this global state, as no key event is fed in
    // this test. The right click is expected with modifiers 0 all the same.
    SDL_SetModState(KMOD_LCTRL);
    auto seen = Feed({InputButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)});
    // Control goes up before the button: the release still ends the right click.
    SDL_SetModState(KMOD_NONE);
    // SDL reports a left button and control is up, so the view has to remember from the press that
    // this release belongs to a right click.
    auto released = Feed({InputButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1)});
    EXPECT_EQ(seen, (std::vector<InputSeen>{{2, 1, 0}}));
    EXPECT_EQ(released, (std::vector<InputSeen>{{2, 0, 0}}));
    // The next plain click is a left click again.
    EXPECT_EQ(Feed({InputButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1),
                    InputButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1)}),
              (std::vector<InputSeen>{{1, 0, 0}, {3, 0, 0}}));
}

TEST_F(KeyInputViewTest, PointsMapThroughTheLetterboxIntoGamePixels)
{
    // 800 x 500 letterboxed on the 1024 x 768 desktop: scale 1.28, picture rows 64 to 703.
    mData->SetDisplay(800, 500, true, true, 0);
    // The width sets the scale, as 768 / 500 would be a larger 1.536. A point maps to x / 1.28 and
    // (y - 64) / 1.28: 512, 384 gives 400, 250; the wheel's 128, 192 gives 100, 100; the picture's
    // last pixel 1023, 703 gives 799.2, 499.2, cut to 799, 499.
    Feed({InputButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 512, 384), InputWheel(0, 1, 128, 192),
          InputButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1023, 703)});
    const std::vector<TPoint> expected = {{400, 250}, {100, 100}, {799, 499}};
    // Takes the last three points, one for each pointer event, so that anything recorded during
    // SetDisplay does not matter.
    EXPECT_EQ(std::vector<TPoint>(InputPoints().end() - 3, InputPoints().end()), expected);
}

TEST_F(KeyInputViewTest, AltReturnTogglesFullscreenAndSwallowsItsKeyUp)
{
    const unsigned kFullscreenChanged = TEvent::kFullscreenChanged;
    // Return with alt becomes the fullscreen event alone: neither the key-down 7 nor the character
    // 9 of a plain Return reaches the game.
    EXPECT_EQ(Feed({InputKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)}),
              (std::vector<InputSeen>{{int(kFullscreenChanged), 1, 0}}));
    EXPECT_TRUE(mData->IsFullscreen());
    // The Return key-up of the shortcut is swallowed, the next one is not.
    EXPECT_EQ(Feed({InputKey(SDL_KEYUP, SDLK_RETURN), InputKey(SDL_KEYUP, SDLK_RETURN)}),
              (std::vector<InputSeen>{{8, 13, 0}}));

    // Back to the window; a window too large for the desktop is refused (code 0).
    Feed({InputKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), InputKey(SDL_KEYUP, SDLK_RETURN)});
    EXPECT_FALSE(mData->IsFullscreen());
    mData->SetDisplay(1600, 1200, true, false, 0);
    // Code 0 comes while the game stays in fullscreen here, but with a window after Super-Tab. The
    // code alone does not tell the state, so IsFullscreen is checked too.
    EXPECT_EQ(Feed({InputKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)}),
              (std::vector<InputSeen>{{int(kFullscreenChanged), 0, 0}}));
    EXPECT_TRUE(mData->IsFullscreen());
}

TEST_F(KeyInputViewTest, SuperTabLeavesFullscreenUntilTheWindowIsActiveAgain)
{
    mData->SetDisplay(1024, 768, true, true, 0);
    // Activation is reported when it changes, so the data has to be active before the
    // HandleActivate(false) below can give an event. The clear then drops what this call and
    // SetDisplay recorded.
    mData->HandleActivate(true);
    InputEvents().clear();

    // The key-down still reaches the game; its key-up is swallowed.
    EXPECT_EQ(Feed({InputKey(SDL_KEYDOWN, SDLK_TAB, KMOD_LGUI)}),
              (std::vector<InputSeen>{{13, 0, 0}, {7, 9, 0}, {9, 9, 0}}));
    EXPECT_FALSE(mData->IsFullscreen());
    // The view remembers that the shortcut left fullscreen. The next activation goes back to it
    // and clears this flag, as the checks below show.
    EXPECT_TRUE(View().IsFullscreenPendingOnActivate());
    EXPECT_EQ(Feed({InputKey(SDL_KEYUP, SDLK_TAB)}), (std::vector<InputSeen>{}));

    mData->HandleActivate(false);
    mData->HandleActivate(true);
    EXPECT_EQ(InputEvents(), (std::vector<InputSeen>{{12, 0, 0}, {12, 1, 0}, {13, 1, 0}}));
    EXPECT_TRUE(mData->IsFullscreen());
    EXPECT_FALSE(View().IsFullscreenPendingOnActivate());
    InputEvents().clear();

    // Alt-Escape in a window only swallows its key-up; Super-M and Super-H give nothing at all.
    mData->SetFullscreen(false);
    // Seven events go in and three come out. Alt-Escape keeps its key-down and character, with alt
    // as 4. Super-H swallows one key-up and no more, so the second H key-up arrives. The list is
    // not emptied after SetFullscreen, so this also holds that call to making no event.
    EXPECT_EQ(Feed({InputKey(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LALT), InputKey(SDL_KEYUP, SDLK_ESCAPE),
                    InputKey(SDL_KEYDOWN, SDLK_m, KMOD_LGUI), InputKey(SDL_KEYUP, SDLK_m),
                    InputKey(SDL_KEYDOWN, SDLK_h, KMOD_RGUI), InputKey(SDL_KEYUP, SDLK_h),
                    InputKey(SDL_KEYUP, SDLK_h)}),
              (std::vector<InputSeen>{{7, 27, 4}, {9, 27, 4}, {8, 'H', 0}}));
    EXPECT_FALSE(mData->IsFullscreen());
}

} // namespace
