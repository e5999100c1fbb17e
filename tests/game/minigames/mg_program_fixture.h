// What the mini-games' tests share: the level files a game ships with the story level that
// plays each, for the headless players; and the running program for a game's story test: the
// built content linked in (with the game's screen scripts and the shared ones), a first screen
// the loader swaps away, a stand-in restaurant that names itself, and the game timers on clocks
// that move 100 ms a frame, the process's clock held at the frame's time and the game's one
// generator seeded. Events go in as a person makes them.
#pragma once
#include "core/clock.h"
#include "core/event.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/random.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "game/hint_fit.h"
#include "game/shell/program_test_support.h"
#include "minigames/level_cycle.h"
#include "minigames/score.h"
#include "minigames/sliding_panel.h"
#include "minigames/tutorial.h"
#include "minigames/tutorial_panel.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "shell/user_data.h"
#include "support/hint_geometry.h"
#include "support/shown_frame.h"
#include "text/text_sprite.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Links the built configuration into the scratch root (the simulation draws no pictures) and
// lists the game's level files there ("config/<game>/level<world><level - 1>.xml") with the
// story level that plays each; level_default.xml is played as the story level given.
inline std::map<std::string, unsigned> GameLevelFiles(const std::filesystem::path& root, const char* game,
                                                      unsigned defaultLevel)
{
    const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    std::filesystem::create_directory_symlink(built / "config", root / "resources/assets/config");
    std::map<std::string, unsigned> levels;
    const std::regex numbered("level([1-6])(\\d\\d)\\.xml");
    for (const auto& entry : std::filesystem::directory_iterator(built / "config" / game)) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        if (std::regex_match(name, match, numbered))
            levels[name] = unsigned(std::stoi(match[1]) - 1) * 10 + unsigned(std::stoi(match[2])) + 1;
    }
    levels["level_default.xml"] = defaultLevel;
    return levels;
}

class MgProgramTest : public shelltest::ProgramTest {
protected:
    static constexpr unsigned kTimerStepMs = 100;

    // The game's own folder of screen scripts ("scripts/minigame_flip_the_plate").
    void Start(const char* gameScripts)
    {
        // Whatever reads the process's clock (the game timers' clocks between two readings, the
        // panels' slides, the loader's slices) follows the frames: on the wall clock a frame's
        // tick came out 99 or 100 ms as the machine went, and the plates, the tutorial's delays
        // and the hints fell on other frames from run to run.
        mHeldClock.emplace();
        // The game's one generator starts over: the tests run before in this process drew from it.
        cRandom::Seed(7);
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "scripts")
                LinkBuilt(entry.path().filename());
        for (const char* script : {"scripts/loader.lua", "scripts/minigame", gameScripts})
            LinkBuilt(script);
        // As in the game, the screen coroutine waits on a dialog whose screens the loader swaps.
        std::ofstream(mRoot / "resources/assets/scripts/mainloop.lua")
            << "return function() DoModal('scripts/first.lua') end\n";
        std::ofstream(mRoot / "resources/assets/scripts/first.lua") << "MakeDialog { Window { name = 'first' } }\n";
        // The restaurants of the story levels (the pirate ship's and the other worlds'), which
        // name themselves.
        for (const char* loop : {"pirate_ship/ps_game_loop.lua", "log_ride/lr_game_loop.lua"}) {
            const std::filesystem::path path = mRoot / "resources/assets/scripts" / loop;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "MakeDialog { Window { name = 'restaurant', x = 0, y = 0, w = 10, h = 10 } }\n";
        }
        Assemble();
        Launch();
        ASSERT_NE(TUserData::GetInstance(), nullptr);
        TUtils::Create([this] {
            mTimerClocks.push_back(CV50::TClock::Create());
            mTimerClocks.back()->Start();
            mTimerClocks.back()->SetTime(0);
            return mTimerClocks.back();
        });
    }

    // One frame of the program's fixed 1/60 s step; the game timers move on 100 ms. Undrawn, the
    // frame moves the game on without drawing it: for whole runs whose checks read the game, not
    // the screen.
    void Step(bool drawn = true)
    {
        ++mFrames;
        mHeldClock->At(unsigned(std::lround(double(mFrames) * 1000.0 / 60.0)));
        for (const auto& clock : mTimerClocks)
            clock->SetTime(mFrames * kTimerStepMs);
        if (drawn)
            StepProgram(1.0f / 60.0f);
        else
            mBoot.GetPlatformData()->HandleFrameUpdate(1.0f / 60.0f);
    }

    // Frames as the program makes them; only the last is drawn, since only it is looked at.
    void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Step(i + 1 == frames);
    }

    // The game window on the screen (not a dialog's child); null when it is not there.
    CV50::TWindow* OnScreen(const char* name)
    {
        return mBoot.GetWindowManager()->GetScreen()->GetChildWindow(CV50::str(name), -1);
    }
    template <class TLoop>
    TLoop* Loop(const char* name)
    {
        return CV50::TWindow::GetCast<TLoop>(OnScreen(name));
    }

    // The story's way into the game: a casual player about to play that story level with no
    // dish of the day yet, TUtils::ToMiniGame and the loader, until the game window shows.
    template <class TLoop>
    TLoop* EnterFromStory(unsigned level, const char* loopName)
    {
        TUserData* player = TUserData::GetInstance();
        player->SetCurrLevelNum(level);
        player->mCurrentRecord.mDishDay1Count = 0;
        TUtils::GetInstance()->ToMiniGame();
        return StepUntil(loopName) ? Loop<TLoop>(loopName) : nullptr;
    }

    // Into the game the story opens after that level with its tutorial passed, through the start
    // panel's Play and the countdown to the first frame of play; null when it never gets there.
    template <class TLoop>
    void EnterToPlay(unsigned level, const char* loopName, const char* startPanel, const char* passedKey, TLoop*& loop)
    {
        cDataContainer::GetInstance()->SetInt(CV50::str(passedKey), 1);
        loop = EnterFromStory<TLoop>(level, loopName);
        ASSERT_NE(loop, nullptr);
        ASSERT_TRUE(StepUntil(startPanel));
        Steps(20);
        ClickOn("start");
        for (int i = 0; i < 600 && !(loop->GetLevel() && loop->GetLevel()->GetState() == TFHMgLevel::kPlay); ++i)
            Step(false);
        ASSERT_EQ(loop->GetLevel()->GetState(), TFHMgLevel::kPlay);
    }

    // From the continue panel, once more: Again brings the start panel back with the count of
    // the run cleared, Play starts it, and play() plays it to its continue panel.
    void PlayAgain(const char* startPanel, const char* resultKey, const std::function<bool()>& play)
    {
        Steps(20); // the continue panel comes in
        ClickOn("again");
        ASSERT_TRUE(StepUntil(startPanel));
        EXPECT_EQ(Board(resultKey), 0);
        Steps(20);
        ClickOn("start");
        ASSERT_TRUE(play());
        Steps(20);
    }

    // Continue leaves the game window for the story level's restaurant.
    void ContinueToTheStoryLevel(const char* loopName)
    {
        ClickOn("continue");
        for (int i = 0; i < 200 && OnScreen(loopName); ++i)
            Step();
        EXPECT_EQ(OnScreen(loopName), nullptr);
        EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), TUtils::kLoadStoryLevel);
    }

    CV50::TWindow* Find(const char* name)
    {
        CV50::TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? top->GetChildWindow(CV50::str(name), -1) : nullptr;
    }

    // Frames, undrawn, until the window shows on the top dialog; false when it never does.
    bool StepUntil(const char* name, int frames = 600)
    {
        for (int i = 0; i < frames && !Find(name); ++i)
            Step(false);
        return Find(name) != nullptr;
    }

    void Mouse(int type, const CV50::TPoint& point)
    {
        CV50::TEvent event;
        event.mType = type;
        event.mPoint = point;
        qnEvent(event);
    }

    // A click in the middle of the named window of the top dialog.
    void ClickOn(const char* name)
    {
        CV50::TWindow* window = Find(name);
        ASSERT_NE(window, nullptr) << name;
        const CV50::TRect rect = window->GetWindowRect();
        const CV50::TPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        for (int type : {CV50::TEvent::kMouseMoved, CV50::TEvent::kLeftButtonDown, CV50::TEvent::kLeftButtonUp})
            Mouse(type, middle);
        Step();
    }

    static int Board(const char* key) { return cDataContainer::GetInstance()->GetInt(CV50::str(key), -1, contentNumber::kAmount); }

    // Called once a frame: while a hint stays on screen from one frame to the next, the run's
    // clock stands still (reported once).
    void ExpectTheHintHoldsTheClock(const char* panelName, const TFHMgLevel* level)
    {
        auto* panel = CV50::TWindow::GetCast<TFHMgTutorialPanel>(Find(panelName));
        const bool shown = level && panel && panel->IsHintVisible();
        if (shown && mHintWasShown && level->GetTimeLeft() != mTimeUnderHint && !mClockRanUnderHint) {
            mClockRanUnderHint = true;
            const TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
            ADD_FAILURE() << "the clock ran from " << mTimeUnderHint << " to " << level->GetTimeLeft()
                          << " under the hint of step " << (tutorial ? int(tutorial->GetCurrentStep()) : -1);
        }
        mHintWasShown = shown;
        mTimeUnderHint = level ? level->GetTimeLeft() : 0.0f;
    }

    // Called every frame of a run: each hint of the tutorial, as it first shows, fits its text
    // (a one-line hint in a box smaller than the largest, less than half of it without its
    // button), has its arrow aim at something drawn (the smallest picture of the scene or window
    // of the status panel under the aim), and neither the hint's panel covers that nor the arrow
    // the panel; nor does the hint cover the status panel.
    void CheckShownHint(const char* panelName, const char* statusPanelName)
    {
        TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
        auto* panel = CV50::TWindow::GetCast<TFHMgTutorialPanel>(Find(panelName));
        if (!tutorial || !panel || tutorial->IsOver() || !panel->IsHintVisible())
            return;
        const unsigned step = tutorial->GetCurrentStep();
        if (!mCheckedHints.insert(step).second)
            return;
        const TFHMgTutorial::sStepInfo& info = tutorial->GetStep(step);
        CV50::TWindow* hintWindow = panel->GetChildWindow(CV50::str("tut_hint"), -1);
        ASSERT_NE(hintWindow, nullptr);
        const CV50::TRect hint = hintWindow->GetWindowRect();
        ExpectFitted(*panel, *hintWindow, step, info.mSkipButton);
        // Nor does it cover the status panel: its headings, the wanted dish, the counter and the clock.
        if (CV50::TWindow* status = Find(statusPanelName)) {
            EXPECT_FALSE(testsupport::Meet(hint, status->GetWindowRect()))
                << "the hint of step " << step << " " << testsupport::Describe(hint) << " covers the status panel "
                << testsupport::Describe(status->GetWindowRect());
        }
        if (!info.mHasArrow)
            return;
        const CV50::TRect arrow = panel->GetArrow()->GetRect(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
        EXPECT_FALSE(testsupport::Meet(hint, arrow)) << "the arrow of step " << step << " "
                                                     << testsupport::Describe(arrow) << " covers its hint "
                                                     << testsupport::Describe(hint);
        const CV50::TPoint aim =
            testsupport::ArrowAim(info.mArrowPosition, testsupport::eArrowWay(int(info.mArrowDirection)));
        const CV50::TRect target = DrawnAt(aim, statusPanelName, *panel);
        if (target.right < target.left) {
            std::string near;
            for (int dy = -60; dy <= 60; dy += 20)
                for (int dx = -60; dx <= 60; dx += 20) {
                    const CV50::TRect there = DrawnAt(CV50::TPoint(aim.x + dx, aim.y + dy), statusPanelName, *panel);
                    if (there.left < there.right)
                        near += " " + testsupport::Describe(there);
                }
            ADD_FAILURE() << "the arrow of step " << step << " aims at (" << aim.x << ", " << aim.y
                          << "), where nothing is drawn; near it:" << near;
            return;
        }
        EXPECT_FALSE(testsupport::Meet(hint, target))
            << "the hint of step " << step << " " << testsupport::Describe(hint) << " covers what its arrow points at "
            << testsupport::Describe(target);
    }

    // Texts of other lengths in the shown hint, with and without its button; the hint as it was
    // after.
    void ExpectSampleHintsFit(TFHMgTutorialPanel& panel)
    {
        CV50::TWindow* hint = panel.GetChildWindow(CV50::str("tut_hint"), -1);
        auto* text = CV50::TWindow::GetCast<CV50::TText>(panel.GetChildWindow(CV50::str("tut_tutorial_text"), -1));
        CV50::TWindow* button = panel.GetChildWindow(CV50::str("tut_button_skip_step"), -1);
        ASSERT_TRUE(hint && text && button);
        const CV50::TPoint at(hint->GetRect().left, hint->GetRect().top);
        const CV50::str shown = text->GetText();
        const bool withButton = button->GetFlags() & CV50::TWindow::kWindowVisible;
        for (size_t i = 0; i < hintfit::kSampleTexts.size(); ++i) {
            panel.SetupHint(at, CV50::str(hintfit::kSampleTexts[i].c_str()), i % 2 == 1);
            panel.Show();
            hintfit::ExpectHintFitsItsText(hintfit::ScreenOf(mBoot, *mDisplay), *hint, *text, panel.GetHintBox(),
                                           "\"" + hintfit::kSampleTexts[i] + "\"");
        }
        panel.SetupHint(at, shown, withButton);
        panel.Show();
    }

    void ExpectFitted(TFHMgTutorialPanel& panel, CV50::TWindow& hint, unsigned step, bool button)
    {
        auto* text = CV50::TWindow::GetCast<CV50::TText>(panel.GetChildWindow(CV50::str("tut_tutorial_text"), -1));
        ASSERT_NE(text, nullptr);
        const std::string what = "step " + std::to_string(step) + " \"" + text->GetText().get_utf8() + "\"";
        hintfit::ExpectHintFitsItsText(hintfit::ScreenOf(mBoot, *mDisplay), hint, *text, panel.GetHintBox(), what);
        CV50::TRect lines;
        text->GetTextBounds(&lines);
        if (lines.bottom - lines.top >= 30)
            return;
        const CV50::TRect& layout = panel.GetHintBox().GetLayout();
        EXPECT_LT(hint.GetWindowHeight(), (layout.bottom - layout.top) / (button ? 1 : 2))
            << what << ": one line in a large hint";
    }

    // The smallest drawn rectangle under the point, of the scene's pictures and the status panel's
    // windows; backdrops (more than 256 pixels both ways) and the tutorial's
    // own arrow do not count. Empty (right < left) when nothing is there.
    CV50::TRect DrawnAt(const CV50::TPoint& at, const char* statusPanelName, TFHMgTutorialPanel& panel)
    {
        CV50::TRect best(0, 0, -1, -1);
        const auto consider = [&](const CV50::TRect& rect) {
            const int w = rect.right - rect.left, h = rect.bottom - rect.top;
            if (w <= 0 || h <= 0 || !rect.Contains(at) || (w > 256 && h > 256))
                return;
            if (best.right < best.left || w * h < (best.right - best.left) * (best.bottom - best.top))
                best = rect;
        };
        if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
            for (const auto& sprite : holder->GetSprites())
                if (sprite && sprite->IsVisible() && sprite.get() != static_cast<CV50::TSprite*>(panel.GetArrow().get()))
                    consider(sprite->GetRect(CV50::TDrawSpec(), CV50::TSprite::kWholeTree));
        struct TCollect : CV50::TWindowSpider {
            std::vector<CV50::TWindow*> windows;
            bool Process(CV50::TWindow* window) override
            {
                if (window->GetFlags() & CV50::TWindow::kWindowVisible) {
                    windows.push_back(window);
                    window->ForEachChild(*this);
                }
                return true;
            }
        } collect;
        if (CV50::TWindow* status = Find(statusPanelName))
            status->ForEachChild(collect);
        for (CV50::TWindow* window : collect.windows)
            consider(window->GetWindowRect());
        return best;
    }

    // The counter of dishes made reads every value up to the most a run can make: each value set
    // as the game sets it (set, again every frame, since the game writes the same keys), the
    // frames until the counter has shown it, then the drawn frame: the number's box must hold
    // the number's ink, the pixels that change when only the number is hidden.
    void ExpectEveryCountReadable(TFHMgSlidingPanel& panel, int most, const std::function<void(int)>& set)
    {
        TFHMgScore* score = panel.GetScore();
        ASSERT_NE(score, nullptr);
        CV50::TTextSprite& number = *score->GetText();
        for (int value = 1; value <= most; ++value) {
            for (int i = 0; i < 90 && (score->GetShown() != value || score->GetAlpha() < 1.0f); ++i) {
                set(value);
                Step(false);
            }
            EXPECT_EQ(score->GetShown(), value);
            set(value);
            Step();
            const testsupport::Picture with = testsupport::ShownFrame(*mDisplay);
            number.SetVisible(false);
            set(value);
            Step();
            const testsupport::Picture without = testsupport::ShownFrame(*mDisplay);
            number.SetVisible(true);
            // The number's 100 x 100 text box at its placed corner (a text sprite has no
            // picture rectangle of its own to ask for).
            const CV50::TDrawSpec& spec = number.GetDrawSpec();
            const int left = int(std::lround(spec.mMatrix.m[2][0])), top = int(std::lround(spec.mMatrix.m[2][1]));
            const CV50::TRect box(left, top, left + 100, top + 100);
            int ink = 0;
            for (int y = std::max(box.top, 0); y < std::min(box.bottom, with.height); ++y)
                for (int x = std::max(box.left, 0); x < std::min(box.right, with.width); ++x) {
                    const size_t at = size_t(y * with.width + x) * 4;
                    int difference = 0;
                    for (int c = 0; c < 3; ++c)
                        difference += std::abs(int(with.bgra[at + size_t(c)]) - int(without.bgra[at + size_t(c)]));
                    ink += difference > 200;
                }
            EXPECT_GE(ink, 40) << "the count " << value << " in " << testsupport::Describe(box) << " shows " << ink
                               << " pixels of clear ink";
        }
    }

    std::vector<std::shared_ptr<CV50::TClock>> mTimerClocks;
    unsigned mFrames = 0;
    std::set<unsigned> mCheckedHints;
    bool mHintWasShown = false;
    float mTimeUnderHint = 0.0f;
    bool mClockRanUnderHint = false;
};
