// The game's event callback over the real window manager, utilities and pause scripts: Escape,
// focus and fullscreen events open the pause panel of the running game window or resume it,
// once, and every event still reaches the windows.
#include "main/entry_callbacks.h"

#include "core/clock.h"
#include "framework/utils.h"
#include "shell_test_support.h"

#include <memory>

namespace {

// A clock that tells whether it was last paused.
class WatchedClock : public CV50::TClock {
public:
    void Start() override
    {
        mPaused = false;
        CV50::TClock::Start();
    }
    bool Pause() override
    {
        mPaused = true;
        return CV50::TClock::Pause();
    }
    bool mPaused = false;
};

class EntryEventTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        const std::filesystem::path scripts = std::filesystem::path(FRYHAVEN_SOURCE_ROOT) / "assets/scripts";
        std::filesystem::copy(scripts, mRoot / "assets/scripts",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        CV50::TFile::ScanForResources();
        mUtils = TUtils::Create([this] {
            auto clock = std::make_shared<WatchedClock>();
            mClocks.push_back(clock);
            return clock;
        });
        mGame = new CV50::TWindow;
        mScreen->AdoptChild(mGame);
        // The running screen's script waits for its messages, as every screen of the game does;
        // the pause scripts run inside it.
        Run("return function() while true do local m = WaitForMessage(); gWakes = (gWakes or 0) + 1; if m then gLast = m.name end end end");
    }
    void TearDown() override
    {
        // Leave the callback's focus as a new game has it.
        Event(CV50::TEvent::kActivate, 1);
        TUtils::Delete();
        shelltest::ShellTest::TearDown();
    }

    void Event(int type, int code)
    {
        CV50::TEvent event;
        event.mType = type;
        event.mCode = code;
        qnEvent(event);
    }
    void Escape(int type) { Event(type, CV50::TEvent::kEscape); }
    void Play(const char* focusName)
    {
        mGame->SetName(CV50::str(focusName));
        mManager->SetFocus(mGame);
        mUtils->SetPauseMenuCanShow(true);
        mUtils->SetConfirmExitCanShow(true);
    }
    std::string TopName() { return Top()->GetName().get_utf8(); }
    bool PanelSpritesPaused() { return mClocks.at(TUtils::kPanelSpriteTimer)->mPaused; }

    TUtils* mUtils = nullptr;
    CV50::TWindow* mGame = nullptr;
    std::vector<std::shared_ptr<WatchedClock>> mClocks;
};

TEST_F(EntryEventTest, EscapeOpensThePausePanelOfTheFocusWindow)
{
    struct Case {
        const char* focus;
        const char* panel;
    } cases[] = {
        {"lr_gameloop", "lr_panel_pause"},     {"ps_gameloop", "ps_panel_pause"},
        {"hogminigame", "hog_panel_pause"},    {"fpminigame", "fp_panel_pause"},
        {"uaminigame", "ua_panel_pause"},      {"stackerminigame", "stacker_panel_pause"},
        {"mainmenu", "panel_pause"},           {"LR_GameLoop", "panel_pause"},
    };
    for (Case const& c : cases) {
        Play(c.focus);
        Escape(CV50::TEvent::kKeyUp);
        EXPECT_EQ(TopName(), c.panel) << c.focus;
        EXPECT_FALSE(mUtils->GetPauseMenuCanShow()) << "the panel holds the pause menu back";
        ASSERT_NE(Top()->GetChildWindow(CV50::str("resume"), -1), nullptr) << c.focus;

        // Escape down presses "resume"; the key-up after it opens nothing, though the flags
        // are both set again by then.
        Escape(CV50::TEvent::kKeyDown);
        Frames(3);
        EXPECT_EQ(Top(), mManager->GetScreen()) << c.focus;
        EXPECT_TRUE(mUtils->GetPauseMenuCanShow());
        Escape(CV50::TEvent::kKeyUp);
        Frames(2);
        EXPECT_EQ(Top(), mManager->GetScreen()) << c.focus;
    }
}

TEST_F(EntryEventTest, WithoutBothFlagsEscapeOpensNothing)
{
    for (auto [pause, confirm] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        Play("lr_gameloop");
        mUtils->SetPauseMenuCanShow(pause);
        mUtils->SetConfirmExitCanShow(confirm);
        Escape(CV50::TEvent::kKeyDown);
        Escape(CV50::TEvent::kKeyUp);
        Frames(1);
        EXPECT_EQ(Top(), mManager->GetScreen()) << pause << confirm;
    }
}

TEST_F(EntryEventTest, WithoutAFocusWindowTheGenericPanelOpens)
{
    Play("lr_gameloop");
    mManager->SetFocus(nullptr);
    Escape(CV50::TEvent::kKeyUp);
    EXPECT_EQ(TopName(), "panel_pause");
}

TEST_F(EntryEventTest, AFocusLossOpensOnePanelAndTheMenuOnlyPausesItsSprites)
{
    // On the menu (flags not both set) only the panel sprites pause, and resume with the focus.
    Event(CV50::TEvent::kActivate, 0);
    EXPECT_TRUE(PanelSpritesPaused());
    EXPECT_EQ(Top(), mManager->GetScreen());
    Event(CV50::TEvent::kActivate, 1);
    EXPECT_FALSE(PanelSpritesPaused());

    // During play the loss asks twice in one event; one panel opens, even while the panel
    // leaves the pause menu allowed.
    Play("ps_gameloop");
    mScript->DoLuaString("SetPauseMenuCanShow = function() end");
    Event(CV50::TEvent::kActivate, 0);
    EXPECT_EQ(TopName(), "ps_panel_pause");
    EXPECT_EQ(Top()->GetParent(), mManager->GetScreen()) << "exactly one panel";
    Event(CV50::TEvent::kMouseMoved, 0);
    EXPECT_EQ(Top()->GetParent(), mManager->GetScreen()) << "still one panel while unfocused";
}

TEST_F(EntryEventTest, AFullscreenSwitchDuringPlayPausesTheGame)
{
    Play("uaminigame");
    Event(CV50::TEvent::kFullscreenChanged, 0);
    EXPECT_TRUE(PanelSpritesPaused());
    EXPECT_EQ(TopName(), "ua_panel_pause");
}

TEST_F(EntryEventTest, AFailingPauseScriptIsReportedAndPlayGoesOn)
{
    fstest::WriteBytes(mRoot / "assets/scripts/pause.lua", "MakeDialog { name = 'panel_pause', ");
    CV50::TFile::ScanForResources();
    Play("mainmenu");
    testing::internal::CaptureStderr();
    Escape(CV50::TEvent::kKeyUp);
    Frames(1);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Lua error: "), std::string::npos) << output;
    EXPECT_NE(TopName(), "panel_pause");
    // Play goes on: the next key reaches the windows, which leave it to the screen's script.
    Event(CV50::TEvent::kKeyDown, 'a');
    Frames(1);
    EXPECT_NE(Eval("gLast"), "nil");
}

TEST_F(EntryEventTest, ACloseRequestAsksToQuitAndStillReachesTheWindows)
{
    const std::string wakes = Eval("gWakes");
    Event(CV50::TEvent::kCloseRequest, 0);
    EXPECT_TRUE(mPlatform->GetPlatformData()->IsQuitRequested());
    EXPECT_NE(Eval("gWakes"), wakes) << "the waiting screen was resumed";
}

} // namespace
