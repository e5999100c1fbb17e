// The options screen and the fourth help page in the assembled game: the entry callbacks run
// the real scripts over the built content, frames advance in fixed steps of 1/60 s on the
// offscreen driver, input goes in through the entry callbacks' event handler, and sound goes
// out through OpenAL Soft (captured by its wave back end where the run captures it). The
// screens' frames are compared with golden pictures (FRYHAVEN_UPDATE_GOLDEN writes new ones).
#include "main/entry_callbacks.h"

#include "core/clock.h"
#include "core/event.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "framework/script_state.h"
#include "framework/synchro_animated_sprite.h"
#include "framework/utils.h"
#include "game/shell/program_test_support.h"
#include "online/prefs_db.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "render/animated_sprite.h"
#include "script/message.h"
#include "shell/frontend/help4.h"
#include "shell/frontend/options.h"
#include "shell/settings.h"
#include "sound/sound_manager.h"
#include "sound/sound_test_support.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image.h"
#include "ui/widgets/slider.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace CV50;
using testsupport::Picture;

namespace {

constexpr int kFrameMs = 1000 / 60;
// The backdrop screen opens the front-end screen a message names, over the park; the player
// dialogs get the name they ask about.
constexpr const char* kFrontEndScreensMainLoop = R"(return function()
    DoModal("scripts/backdrop.lua")
end
)";
constexpr const char* kBackdrop = R"(MakeDialog { Bitmap { name = "background", image = "pirate_ship/background", x = 0, y = 0 } }
while true do
    local message = WaitForMessage()
    if message and message.type == kGeneric and (message.name == "newplayer" or message.name == "deleteplayer") then
        DisplayDialog { "scripts/" .. message.name .. ".lua", name = "Tansy's Cafe a", cancel = true }
    elseif message and message.type == kGeneric then
        DoModal("scripts/" .. message.name .. ".lua")
    end
end
)";

class FrontEndScreenTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The built content and the game's scripts, with the backdrop's main loop in place of
        // the game's.
        LinkBuiltWithMainLoop(kFrontEndScreensMainLoop);
        std::ofstream(mRoot / "resources/assets/scripts/backdrop.lua") << kBackdrop;

        TPlatform::SetConfig(str("encryptionkey"), str("frontEndTestKey"));
        ASSERT_NO_FATAL_FAILURE(Assemble());
        ASSERT_NO_FATAL_FAILURE(Launch());
        TGameState::RegisterHandler(new shelltest::StateLogHandler(mStates));
        Steps(3);
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        TPlatform::SetConfig(str("encryptionkey"), str(""));
    }

    // Frames as the program makes them; only the last is drawn, since only it is looked at.
    void Steps(int count) { StepFramesOnHeldClock(count, float(kFrameMs) / 1000.0f); }

    // Opens "scripts/<name>.lua" over the backdrop and lets it settle.
    void Open(const char* name)
    {
        mBoot.GetWindowManager()->PostWindowMessage(std::make_unique<TMessage>(TMessage::kGeneric, str(name)));
        Steps(4);
    }

    template <class T>
    T* Find(const char* name)
    {
        TScreen* screen = mBoot.GetWindowManager()->GetScreen();
        TWindow* window = screen ? screen->GetChildWindow(str(name), -1) : nullptr;
        return window && window->IsKindOf(T::ClassId()) ? static_cast<T*>(window) : nullptr;
    }

    void Mouse(int type, int x, int y) { qnEvent(MakeTEvent(type, 0, TPoint(x, y), 0)); }
    void Click(int x, int y)
    {
        Mouse(TEvent::kMouseMoved, x, y);
        Mouse(TEvent::kLeftButtonDown, x, y);
        Mouse(TEvent::kLeftButtonUp, x, y);
        Steps(4);
    }
    // The help page on top: the number in its title's label, 0 with none.
    int HelpPage()
    {
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        TWindow* title = top ? top->GetChildWindow(str("title"), 1) : nullptr;
        const std::optional<str> label = title ? title->GetLabel() : std::nullopt;
        return label && label->view().find("Meet the Guests") != std::string_view::npos ? 4
               : label && label->view().find("Goals") != std::string_view::npos          ? 3
               : label && label->view().find("Happy Guests") != std::string_view::npos   ? 2
               : label && label->view().find("How to Play") != std::string_view::npos    ? 1
                                                                                          : 0;
    }
    void Key(unsigned code)
    {
        qnEvent(MakeTEvent(TEvent::kKeyDown, code, TPoint(0, 0), 0));
        qnEvent(MakeTEvent(TEvent::kCharacter, code, TPoint(0, 0), 0));
        qnEvent(MakeTEvent(TEvent::kKeyUp, code, TPoint(0, 0), 0));
    }
    // Drags a slider's thumb from its middle by dx pixels and lets it go.
    void Drag(TSlider* slider, int dx)
    {
        const TRect thumb = slider->GetThumb()->GetWindowRect();
        const int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
        Mouse(TEvent::kMouseMoved, x, y);
        Mouse(TEvent::kLeftButtonDown, x, y);
        Mouse(TEvent::kMouseMoved, x + dx / 2, y);
        Mouse(TEvent::kMouseMoved, x + dx, y);
        Mouse(TEvent::kLeftButtonUp, x + dx, y);
    }

    TPrefsDB& Prefs() { return *TSettings::GetInstance()->GetPrefs(); }
    int Stored(const char* key) { return Prefs().GetInt(str(key), -99, TPrefsDB::kGlobal); }

    std::vector<std::string> MusicStates() const
    {
        std::vector<std::string> values;
        for (std::string const& entry : mStates)
            if (entry.rfind("MusicOff=", 0) == 0)
                values.push_back(entry.substr(9));
        return values;
    }


    void ExpectGolden(const char* name)
    {
        const Picture shown = testsupport::ShownFrame(*mDisplay);
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "frontend" / name;
        if (testsupport::UpdatingGoldenPictures())
            testsupport::SavePng(shown, golden);
        EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
            << "compare the frame with " << golden;
    }

    shelltest::StateLog mStates;
};

// Collects every text window below a window, at any depth.
class TextCollector : public TWindowSpider {
public:
    bool Process(TWindow* window) override
    {
        if (TText* text = TWindow::GetCast<TText>(window))
            mTexts.push_back(text);
        window->ForEachChild(*this);
        return true;
    }
    std::vector<TText*> mTexts;
};

TEST_F(FrontEndScreenTest, DraggedVolumesAreHeardAtOnceAndStoredOnlyByOk)
{
    // No player yet: the global scope's values.
    Prefs().SetInt(str("soundlevel"), 300, TPrefsDB::kGlobal, true);
    Prefs().SetInt(str("musiclevel"), 600, TPrefsDB::kGlobal, true);
    Open("options");
    TSlider* effects = Find<TSlider>("sfxlevelslider");
    TSlider* music = Find<TSlider>("musiclevelslider");
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(music->GetValue(), 0.6f);
    TSoundManager* sound = TSoundManager::GetInstance();
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.3f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1), 0.6f);

    Drag(effects, 80);
    Drag(music, -100);
    EXPECT_GT(effects->GetValue(), 0.55f);
    EXPECT_LT(music->GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), effects->GetValue());
    EXPECT_FLOAT_EQ(sound->GetVolume(1), music->GetValue());
    EXPECT_EQ(Stored("soundlevel"), 300);
    EXPECT_EQ(Stored("musiclevel"), 600);

    // Escape leaves without storing; the dialog shows the stored values again next time.
    Key(TEvent::kEscape);
    Steps(3);
    EXPECT_EQ(Find<TOptions>("options"), nullptr);
    EXPECT_EQ(Stored("soundlevel"), 300);
    Open("options");
    effects = Find<TSlider>("sfxlevelslider");
    ASSERT_NE(effects, nullptr);
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.3f);

    // OK stores the dragged value in thousandths.
    Drag(effects, 50);
    const float dragged = effects->GetValue();
    Mouse(TEvent::kMouseMoved, 512, 560);
    Mouse(TEvent::kLeftButtonDown, 512, 560);
    Mouse(TEvent::kLeftButtonUp, 512, 560);
    Steps(3);
    EXPECT_EQ(Find<TOptions>("options"), nullptr);
    EXPECT_EQ(Stored("soundlevel"), int(dragged * 1000.0f));
    EXPECT_EQ(Stored("musiclevel"), 600);
}

TEST_F(FrontEndScreenTest, SaveVolumesStoresTruncatedThousandthsForTheCurrentPlayer)
{
    TSettings::GetInstance()->CreateNewUser(str("Tansy's Cafe"));
    TSettings::GetInstance()->SetCurrentUser(0);
    Open("options");
    TSlider* effects = Find<TSlider>("sfxlevelslider");
    TSlider* music = Find<TSlider>("musiclevelslider");
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    effects->SetValue(0.4567f, false);
    music->SetValue(0.0009f, false);
    ASSERT_EQ(luaL_dostring(GameScriptState(), "SaveVolumes()"), 0);
    EXPECT_EQ(Prefs().GetInt(str("soundlevel"), -99, 0), 456);
    EXPECT_EQ(Prefs().GetInt(str("musiclevel"), -99, 0), 0);
    EXPECT_EQ(Stored("soundlevel"), -99) << "the global scope stays as it was";
}

TEST_F(FrontEndScreenTest, TheSoundMetricReportsZeroVolumesButNeverAllOn)
{
    Prefs().SetInt(str("soundlevel"), 0, TPrefsDB::kGlobal, true);
    Prefs().SetInt(str("musiclevel"), 0, TPrefsDB::kGlobal, true);
    Open("options");
    TOptions* options = Find<TOptions>("options");
    ASSERT_NE(options, nullptr);
    mStates.clear();
    options->UpdateSoundMetric();
    EXPECT_EQ(MusicStates(), (std::vector<std::string>{"4", "3", "2"}));

    // Raised from 0 again: this screen reports nothing; all on is the settings' report.
    Find<TSlider>("sfxlevelslider")->SetValue(0.5f, false);
    Find<TSlider>("musiclevelslider")->SetValue(0.5f, false);
    options->SaveVolumes();
    mStates.clear();
    options->UpdateSoundMetric();
    EXPECT_TRUE(MusicStates().empty());
}

TEST_F(FrontEndScreenTest, AStoredVolumeBeyondItsRangeIsShownAndReportedHeldAndNamedOnce)
{
    // An edited file: the dialog and the metric read the volumes as the settings hold them.
    Prefs().SetInt(str("soundlevel"), -20, TPrefsDB::kGlobal, true);
    Prefs().SetInt(str("musiclevel"), 2147483647, TPrefsDB::kGlobal, true);
    testing::internal::CaptureStderr();
    Open("options");
    TOptions* options = Find<TOptions>("options");
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(Find<TSlider>("sfxlevelslider")->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(Find<TSlider>("musiclevelslider")->GetValue(), 1.0f);
    mStates.clear();
    options->UpdateSoundMetric();
    EXPECT_EQ(MusicStates(), (std::vector<std::string>{"3"})) << "the effects held to 0";
    const std::string log = testing::internal::GetCapturedStderr();
    for (const std::string line : {"ERROR: preferences: soundlevel is -20, out of its range 0 to 1000",
                                   "ERROR: preferences: musiclevel is 2147483647, out of its range 0 to 1000"}) {
        ASSERT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "named once: " << log;
    }
}

TEST_F(FrontEndScreenTest, TheFullscreenBoxFollowsTheDisplayEachFrame)
{
    Open("options");
    TButton* box = Find<TButton>("fullscreen");
    ASSERT_NE(box, nullptr);
    const bool fullscreen = TSettings::GetInstance()->IsFullScreen();
    EXPECT_EQ(box->IsOn(), fullscreen);
    // Whatever put it out of step (a switch of the display), the next frame puts it back.
    box->SetOn(!fullscreen);
    Steps(1);
    EXPECT_EQ(box->IsOn(), fullscreen);
    if (TPlatform::GetInstance()->SetFullscreen(!fullscreen)) {
        Steps(1);
        EXPECT_EQ(box->IsOn(), !fullscreen);
    }
}

// The same screens, heard: the capture exists before the program opens its sound device.
class FrontEndScreenSoundTest : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        mCapture = std::make_unique<soundtest::TCapture>();
        FrontEndScreenTest::SetUp();
    }

    void TearDown() override
    {
        FrontEndScreenTest::TearDown();
        mCapture.reset();
    }

    std::unique_ptr<soundtest::TCapture> mCapture;
};

TEST_F(FrontEndScreenSoundTest, ReleasingTheEffectsSliderPlaysOneClickAtItsVolume)
{
    Open("options");
    TSlider* effects = Find<TSlider>("sfxlevelslider");
    TSlider* music = Find<TSlider>("musiclevelslider");
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    // The music slider plays nothing; each effects release one click, apart enough in time to
    // be heard apart.
    mCapture->Take();
    Drag(music, -60);
    Drag(effects, -160);
    const float quiet = effects->GetValue();
    mCapture->Render(std::chrono::milliseconds(800));
    Drag(effects, 120);
    const float loud = effects->GetValue();
    mCapture->Render(std::chrono::milliseconds(800));
    ShutDownProgram();
    const soundtest::TPcm heard = mCapture->Take();
    const std::vector<soundtest::TSegment> segments = soundtest::FindSegments(heard, 4410);
    ASSERT_EQ(segments.size(), 2u);
    // Heard at its own volume times the effects volume, both the slider's value.
    EXPECT_NEAR(segments[1].mRms / segments[0].mRms, (loud * loud) / (quiet * quiet), 0.1 * (loud * loud) / (quiet * quiet));
}

TEST_F(FrontEndScreenTest, HelpPagesGoOnAndBackAndBackLeavesThemAll)
{
    Open("help1");
    EXPECT_EQ(HelpPage(), 1);
    const int next = 934, previous = 770, back = 90, row = 715;
    Click(next, row);
    EXPECT_EQ(HelpPage(), 2);
    Click(previous, row);
    EXPECT_EQ(HelpPage(), 1);
    for (int page = 2; page <= 4; ++page) {
        Click(next, row);
        EXPECT_EQ(HelpPage(), page);
    }
    EXPECT_EQ(mBoot.GetWindowManager()->GetTopModalWindow()->GetChildWindow(str("next"), -1), nullptr)
        << "the last page has no Next";
    Click(back, row);
    EXPECT_EQ(HelpPage(), 0);
    EXPECT_NE(Find<TWindow>("background"), nullptr) << "back at the screen that opened the help";
}

TEST_F(FrontEndScreenTest, TheOptionsScreenAsInTheGoldenPicture)
{
    Open("options");
    ASSERT_NE(Find<TOptions>("options"), nullptr);
    Steps(10);
    ExpectGolden("options.png");
}

TEST_F(FrontEndScreenTest, TheGuestsMasksFollowTheirBodiesAsInTheGoldenPicture)
{
    Open("help4");
    THelp4* page = Find<THelp4>("guests");
    ASSERT_NE(page, nullptr);
    std::set<int> shown;
    for (int frame = 0; frame < 60; ++frame) {
        Steps(1);
        for (int k = 1; k <= THelp4::kCustomers; ++k) {
            ASSERT_NE(page->GetBody(k)->GetAnimatedTexture(), nullptr) << k;
            ASSERT_NE(page->GetMask(k)->GetAnimatedTexture(), nullptr) << k;
            EXPECT_EQ(page->GetMask(k)->GetCurrentFrame(), page->GetBody(k)->GetCurrentFrame()) << k;
        }
        shown.insert(page->GetBody(1)->GetCurrentFrame());
    }
    EXPECT_GT(shown.size(), 1u) << "the guests move";
    // Held at the timeline's start for a picture that does not depend on the machine's speed.
    TUtils::GetInstance()->SetGamePause(true);
    for (int k = 1; k <= THelp4::kCustomers; ++k)
        page->GetBody(k)->Play(str("main"));
    Steps(1);
    ExpectGolden("help4.png");
}

TEST_F(FrontEndScreenTest, EveryTitleAndLabelFitsItsBoxAtItsFont)
{
    // A player whose name is as long as the name field takes, for the screens that show it.
    TSettings::GetInstance()->CreateNewUser(str("Tansy's Cafe a"));
    TSettings::GetInstance()->SetCurrentUser(0);
    const char* const screens[] = {"chooseplayer", "newplayer", "deleteplayer", "options", "help1", "help2",
                                   "help3",        "help4",     "credits",      "hiscore", "medals", "chooserestaurant",
                                   "submit"};
    TModalWindow* const backdrop = mBoot.GetWindowManager()->GetTopModalWindow();
    for (const char* screen : screens) {
        SCOPED_TRACE(screen);
        Open(screen);
        Steps(6);
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top, backdrop) << "the screen opened over the backdrop";
        TextCollector collector;
        top->ForEachChild(collector);
        EXPECT_FALSE(collector.mTexts.empty());
        for (TText* text : collector.mTexts) {
            if (!text->GetGraphic() || text->GetText().bytes() == 0)
                continue;
            TRect bounds;
            text->GetTextBounds(&bounds);
            const std::string name(text->GetName().view());
            EXPECT_GE(bounds.left, 0) << name << ": " << text->GetText().view();
            // The bounds end at the pixel the ink reaches: a right-aligned line's last glyph may
            // put a fraction of a pixel past the box's edge, which nothing shows.
            EXPECT_LE(bounds.right, text->GetWindowWidth() + 1) << name << ": " << text->GetText().view();
            EXPECT_GE(bounds.top, 0) << name << ": " << text->GetText().view();
            EXPECT_LE(bounds.bottom, text->GetWindowHeight()) << name << ": " << text->GetText().view();
        }
        Key(TEvent::kEscape);
        Steps(4);
        ASSERT_EQ(mBoot.GetWindowManager()->GetTopModalWindow(), backdrop) << "Escape left the screen";
    }
}

TEST_F(FrontEndScreenTest, TheHelpPagesAndThePlayerDialogsAsInTheGoldenPictures)
{
    // Each title on its ribbon; a dialog on the dimmed screen that opened it.
    for (const char* page : {"help1", "help2", "help3"}) {
        SCOPED_TRACE(page);
        Open(page);
        Steps(6);
        ExpectGolden((std::string(page) + ".png").c_str());
        Key(TEvent::kEscape);
        Steps(4);
    }
    TSettings::GetInstance()->CreateNewUser(str("Tansy's Cafe a"));
    TSettings::GetInstance()->SetCurrentUser(0);
    Open("deleteplayer");
    Steps(6);
    ExpectGolden("deleteplayer.png");
}

} // namespace
