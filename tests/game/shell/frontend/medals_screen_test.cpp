// The medals screen in the running program: the engine's services, the display and the game's
// entry callbacks over the built trophies, strings and "scripts/medals.lua". The utilities'
// timers run on clocks the test moves 20 ms a frame; the screen advances them. Trophy states, the fade of a newly earned medal, the outline
// hit test, the rollover panel under real mouse moves, and the screen against its golden
// picture (FRYHAVEN_UPDATE_GOLDEN writes a new one from the run).
#include "app/bootstrapper.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/platform.h"
#include "framework/bezier_function_set.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "fs/string_table.h"
#include "game/shell/program_test_support.h"
#include "main/entry_callbacks.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "script/script.h"
#include "shell/frontend/medal.h"
#include "shell/frontend/trophy_object.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace CV50;

namespace {

constexpr unsigned kMedalsFrameMs = 20;
const std::filesystem::path kFixtures = std::filesystem::path(FRYHAVEN_FIXTURES) / "medalsscreen";

class MedalsScreenTest : public shelltest::ProgramTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path built = fs::path(FRYHAVEN_RESOURCES) / "assets";
        const fs::path assets = mRoot / "resources/assets";
        for (const char* folder : {"medals", "ui", "fonts"})
            LinkBuilt(folder);
        fs::copy_file(built / "strings.xml", assets / "strings.xml");
        // The game's configuration, and the trophies of the rollover fixture beside it.
        fs::create_directories(assets / "config/medalstest");
        for (const fs::directory_entry& entry : fs::directory_iterator(built / "config"))
            fs::create_symlink(entry.path(), assets / "config" / entry.path().filename());
        fs::copy_file(kFixtures / "trophies.xml", assets / "config/medalstest/trophies.xml");
        fs::copy(kFixtures / "scripts", assets / "scripts");
        fs::copy_file(built / "scripts/medals.lua", assets / "scripts/medals.lua");

        ASSERT_NO_FATAL_FAILURE(Assemble());
        ASSERT_NO_FATAL_FAILURE(Launch());
        TUtils::Create([this] {
            mClocks.push_back(TClock::Create());
            return mClocks.back();
        });
        ASSERT_NE(TUserData::GetInstance(), nullptr);
    }

    // The medal's earned and shown flags in the player data.
    static void SetMedal(int medal, bool earned, bool shown)
    {
        TUserData::GetInstance()->mMedals[medal - 1] = earned ? 1 : 0;
        TUserData::GetInstance()->mMedalsShown[medal - 1] = shown ? 1 : 0;
    }

    // Opens the screen script as the menu does and lets it build.
    TMedal* Open(const char* script)
    {
        EXPECT_EQ(Script()->DoLuaString(str("return function() DoModal('") + str(script) + str("') end")), 0);
        Step();
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? TWindow::GetCast<TMedal>(top->GetChildWindow(str("medals"), -1)) : nullptr;
    }

    // One frame: the clocks move on a frame, then update and drawing. The timers run their
    // clocks; held paused, a clock shows exactly the time set, however long the frame takes.
    void Step()
    {
        ++mFrames;
        for (const std::shared_ptr<TClock>& clock : mClocks) {
            clock->Pause();
            clock->SetTime(mFrames * kMedalsFrameMs);
        }
        StepProgramOnHeldClock(float(kMedalsFrameMs) / 1000.0f);
    }

    void MoveMouse(int x, int y)
    {
        TEvent event;
        event.mType = TEvent::kMouseMoved;
        event.mPoint = TPoint(x, y);
        qnEvent(event);
        Step();
    }

    TTrophyObject* Trophy(const char* name)
    {
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? TWindow::GetCast<TTrophyObject>(top->GetChildWindow(str(name), -1)) : nullptr;
    }

    TWindow* Panel()
    {
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top ? top->GetChildWindow(str("pnl_medal_info"), -1) : nullptr;
    }

    bool PanelShown()
    {
        TWindow* panel = Panel();
        return panel && (panel->GetFlags() & TWindow::kWindowVisible) != 0;
    }

    TPoint PanelCentre()
    {
        const TRect rect = Panel()->GetWindowRect();
        return TPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    std::string PanelText()
    {
        TWindow* info = Panel()->GetChildWindow(str("medal_info"), -1);
        const std::optional<str> label = info ? info->GetLabel() : std::nullopt;
        return label ? std::string(label->view()) : "<no text window>";
    }

    static std::string Description(const char* key)
    {
        return std::string(TPlatform::GetInstance()->GetStringTable()->GetString(str(key)).view());
    }

    TWindowScript* Script() { return mBoot.GetWindowManager()->GetScript(); }

    std::vector<std::shared_ptr<TClock>> mClocks;
    unsigned mFrames = 0;
};


TEST_F(MedalsScreenTest, TrophiesStartInTheStateThePlayerDataGivesAndANewMedalFadesInOnce)
{
    SetMedal(1, false, false);
    SetMedal(2, true, true);
    SetMedal(3, true, false);
    TMedal* medals = Open("scripts/medals.lua");
    ASSERT_NE(medals, nullptr);
    EXPECT_EQ(medals->GetTrophies().size(), 35u);

    struct Expected {
        const char* trophy;
        TTrophyObject::eState state;
        bool awarded, disabled;
    };
    for (const Expected& row : {Expected{"trophy01", TTrophyObject::kNotEarned, false, true},
                                Expected{"trophy02", TTrophyObject::kEarned, true, false},
                                Expected{"trophy03", TTrophyObject::kShowing, true, true}}) {
        SCOPED_TRACE(row.trophy);
        TTrophyObject* trophy = Trophy(row.trophy);
        ASSERT_NE(trophy, nullptr);
        EXPECT_EQ(trophy->GetState(), row.state);
        EXPECT_EQ(trophy->GetAwardedSprite()->IsVisible(), row.awarded);
        EXPECT_EQ(trophy->GetDisabledSprite()->IsVisible(), row.disabled);
    }
    EXPECT_EQ(Trophy("trophy02")->GetAwardedSprite()->GetDrawSpec().mAlpha, 1.0f);
    EXPECT_EQ(Trophy("trophy02")->GetAwardedSprite()->GetDrawSpec().mBlendMode, kBlendNormal);
    EXPECT_EQ(Trophy("trophy03")->GetAwardedSprite()->GetDrawSpec().mBlendMode, kBlendAdditiveAlpha);

    // The new medal's alpha follows the curve frame by frame until the curve ends. The screen's
    // first frame ran on the timers as they stood; from then on the screen moves them.
    const TBezierFunctionSet* curves =
        TResourceManager::GetInstance()->GetBSet(str("config/curves/fx_medal_showing.xml"));
    ASSERT_NE(curves, nullptr);
    const float length = curves->getMaxArgDefined(str("alpha"));
    TTrophyObject* fresh = Trophy("trophy03");
    const float& alpha = fresh->GetAwardedSprite()->GetDrawSpec().mAlpha;
    float previous = -1.0f;
    int fadeFrames = 0;
    while (fresh->GetState() == TTrophyObject::kShowing && fadeFrames < 1000) {
        Step();
        ++fadeFrames;
        if (fresh->GetState() == TTrophyObject::kShowing) {
            EXPECT_NEAR(alpha, curves->getValue(str("alpha"), fadeFrames * kMedalsFrameMs / 1000.0f, -1.0f), 1e-4f)
                << "frame " << fadeFrames;
            EXPECT_GE(alpha, previous - 1e-5f);
            previous = alpha;
        }
    }
    EXPECT_NEAR(fadeFrames, length * 1000.0f / kMedalsFrameMs, 1.0) << "the fade lasts as long as its curve";
    EXPECT_EQ(fresh->GetState(), TTrophyObject::kEarned);
    EXPECT_FALSE(fresh->GetDisabledSprite()->IsVisible());
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(fresh->GetAwardedSprite()->GetDrawSpec().mBlendMode, kBlendNormal);
    EXPECT_EQ(TUserData::GetInstance()->mMedalsShown[2], 1) << "the medal is shown once";

    // The medal never earned stays greyed however long the screen is open.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(Trophy("trophy01")->GetState(), TTrophyObject::kNotEarned);
    EXPECT_FALSE(Trophy("trophy01")->GetAwardedSprite()->IsVisible());
    EXPECT_EQ(TUserData::GetInstance()->mMedalsShown[0], 0);
}

TEST_F(MedalsScreenTest, TheOutlineIsTestedWhereThePositionMovedIt)
{
    ASSERT_NE(Open("scripts/medals.lua"), nullptr);
    // The first trophy stands at (152, 160); its cup outline reaches 44 pixels each way above
    // its middle.
    TTrophyObject* trophy = Trophy("trophy01");
    ASSERT_NE(trophy, nullptr);
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case& c : {Case{152, 160, true}, Case{152 + 43, 160 - 43, true}, Case{152 - 45, 160, false},
                          Case{152, 160 + 49, false}, Case{10, 10, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(trophy->ProcessMouseMove(TPoint(c.x, c.y)), c.inside);
    }
    // The window covers the picture, centred on the position.
    EXPECT_EQ(trophy->GetWindowRect().left, 152 - 48);
    EXPECT_EQ(trophy->GetWindowRect().top, 160 - 52);
    EXPECT_EQ(trophy->GetWindowWidth(), 96);
}

TEST_F(MedalsScreenTest, ThePointerShowsTheDescriptionOfTheTrophyUnderItAndNothingElsewhere)
{
    ASSERT_NE(Open("scripts/medals.lua"), nullptr);
    EXPECT_FALSE(PanelShown()) << "no trophy pointed at yet";

    MoveMouse(632, 372); // trophy 19, in the middle of the third shelf
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(PanelText(), Description("medal_desc_19"));
    EXPECT_EQ(PanelCentre().x, 632);
    EXPECT_EQ(PanelCentre().y, 372 - 112);

    MoveMouse(30, 400); // the cabinet's side
    EXPECT_FALSE(PanelShown());
}

TEST_F(MedalsScreenTest, OverlappingTrophiesLeaveTheLastOnesTextAndDeeperTrophiesTakeNoPart)
{
    TMedal* medals = Open("scripts/overlap.lua");
    ASSERT_NE(medals, nullptr);
    EXPECT_EQ(Script()->DoLuaString(str("assert(gSubmitUpdated == 1)")), 0) << "the submission controls refreshed once";
    ASSERT_EQ(medals->GetTrophies().size(), 3u);
    EXPECT_EQ(medals->GetTrophies()[0], Trophy("back"));
    EXPECT_EQ(medals->GetTrophies()[1], Trophy("front"));
    EXPECT_EQ(medals->GetTrophies()[2], Trophy("plain"));

    MoveMouse(300, 300); // inside both "back" and "front"
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(PanelText(), Description("medal_desc_2"));
    EXPECT_EQ(PanelCentre().x, 600);
    EXPECT_EQ(PanelCentre().y, 500);

    MoveMouse(700, 200); // "plain" has no description
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(PanelText(), "");

    MoveMouse(500, 600); // the nested trophy is no trophy of the screen: the panel goes
    EXPECT_FALSE(PanelShown());
}

TEST_F(MedalsScreenTest, TheScreenMatchesItsGoldenPicture)
{
    for (int medal : {1, 2, 9, 11, 19, 24, 25, 31})
        SetMedal(medal, true, true);
    SetMedal(22, true, false); // newly earned: glowing in
    ASSERT_NE(Open("scripts/medals.lua"), nullptr);
    MoveMouse(392, 478); // trophy 24, the pirate ship's star
    for (int i = 0; i < 28; ++i)
        Step();
    ASSERT_EQ(Trophy("trophy22")->GetState(), TTrophyObject::kShowing) << "caught halfway through its fade";

    const testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
    const std::filesystem::path golden = kFixtures / "golden.png";
    if (testsupport::UpdatingGoldenPictures())
        testsupport::SavePng(shown, golden);
    EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
        << "compare the frame with " << golden;
}

} // namespace
