// The pirate ship's tutorials in the running program: each kind starts on the level that
// tutorial.xml names for it (without a readable file, level 1 starts without its lesson), shows
// its first hint when the level brings what the hint is about, goes on frame by frame (a
// skip-frame button ends a frame that waits for time, never one that waits for the player, who
// ends it by doing what it asks), and a skipped tutorial leaves the level unlocked and running and
// does not come back. Every frame of the eleven tutorials has its text in the string table.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "game/hint_fit.h"

#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/tutorial_frames.h"
#include "levels/person_context.h"
#include "pirate/customer_place.h"
#include "pirate/level.h"
#include "pirate/screen/game_loop.h"
#include "pirate/screen/panel_tutorial.h"
#include "pirate/screen/panels.h"
#include "pirate/tutorial_kinds.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "script/script_test_support.h"
#include "ui/widgets/text.h"

#include <tinyxml.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using namespace gameloopscreen;

// A point on the head of the guest standing in the line's first slot.
constexpr int kFirstInLineX = 940, kFirstInLineY = 300;

// A level of the pirate ship with what every tutorial teaches, and the kind's arrivals.
struct KindCase {
    const char* kind;
    const char* line;
    // The frame at which the test seats the first group (0: none).
    int seatFrame;
    // The frame that waits for the player (an order taken, a dish cooked), where the walk through
    // the frames ends (0: none; every other frame goes on by itself or by the skip-frame button).
    int playerFrame;
};

// No frame of a kind counts down longer than this: a frame that still stands after it waits for
// the player or the level, not for time.
constexpr int kLongestCountdownFrames = 10 * 1000 / int(kTimerStepMs) + 1;

std::ostream& operator<<(std::ostream& out, const KindCase& c) { return out << c.kind; }

const KindCase kKinds[] = {
    {"dessert", R"(<line1><customer1 type="1" color="1" count="2" order_1="5" order_2="5" time="1" abs_time="1"/>)"
                R"(</line1>)", 1, 4},
    {"objects", R"(<line1><customer1 type="1" color="1" count="1" order_1="5" time="40" abs_time="40"/></line1>)", 0, 0},
    {"celebrity", R"(<line1><customer1 type="3" color="1" count="2" order_1="5" order_2="5" time="1" abs_time="1"/>)"
                  R"(</line1>)", 1, 2},
    {"car", R"(<line1><customer1 type="1" color="1" count="1" order_1="5" time="40" abs_time="40"/></line1>)"
            R"(<line7><customer1 type="1" color="1" count="1" order_1="5" time="2" abs_time="2"/></line7>)", 0, 0},
    {"cola", R"(<line1><customer1 type="1" color="1" count="2" order_1="2" order_2="2" time="2" abs_time="2"/>)"
             R"(</line1>)", 0, 4},
    {"day_dish", R"(<line1><customer1 type="1" color="1" count="1" order_1="17" time="1" abs_time="1"/></line1>)", 2, 3},
    {"sauce", R"(<line1><customer1 type="1" color="1" count="1" order_1="15" time="2" abs_time="2"/></line1>)", 1, 0},
    {"complex_dish", R"(<line1><customer1 type="1" color="1" count="1" order_1="20" time="2" abs_time="2"/>)"
                     R"(</line1>)", 1, 4},
    {"senior", R"(<line1><customer1 type="2" color="1" count="1" order_1="5" time="2" abs_time="2"/></line1>)", 0, 0},
};

class PSTutorialScreenTest : public GameLoopScreenTest {
protected:
    TPSGameLoop* PSLoop() { return TWindow::GetCast<TPSGameLoop>(Find("ps_gameloop")); }
    TPSPanelStart* PSStart() { return TWindow::GetCast<TPSPanelStart>(Find("ps_panelstart")); }
    TPSPanelTutorial* Panel() { return PSLoop() ? PSLoop()->GetTutorialPanel() : nullptr; }
    TTutorial* Tutorial() { return Panel() ? Panel()->GetTutorial() : nullptr; }
    int Frame() { return Tutorial()->GetCurrentFrame(); }

    // The level that the tutorial file names for the kind; a kind it names for none is given
    // level 2 in the file the program has read.
    unsigned LevelOf(const std::string& kind)
    {
        CV50::TXmlDocument* document = TResourceManager::GetInstance()->GetXml(str(TTutorial::kFile));
        EXPECT_NE(document, nullptr);
        TiXmlElement* levels = document->FirstChildElement("tutorials")->FirstChildElement("levels");
        for (unsigned level = 1; level <= 8; ++level) {
            const char* name = levels->Attribute(("level" + std::to_string(level)).c_str());
            if (name && kind == name)
                return level;
        }
        levels->SetAttribute("level2", kind.c_str());
        return 2;
    }

    // World 1's pack with the same level at every number up to the one played.
    void WritePack(unsigned played, const char* line)
    {
        std::ostringstream pack;
        pack << "<levels>";
        for (unsigned level = 1; level <= played; ++level)
            pack << "<level" << level
                 << R"( level_time="300" goal="100" expert="200" apprentice_points="999999" is_mc_prod1="1")"
                    R"( is_ml_prod1="1" is_mr_prod1="1" is_main_left_st1="1" is_main_right_st1="1")"
                    R"( is_snack_top1="1" is_snack_top2="1" is_dessert="1" is_souse1="1" is_coffee="1">)"
                    R"(<places><place x="2" y="22" type="2"/><place x="9" y="22" type="3"/>)"
                    R"(<place x="15" y="22" type="4"/><place x="22" y="22" type="5"/></places>)"
                 << line << "</level" << level << ">";
        pack << "</levels>\n";
        const std::filesystem::path path = mRoot / "resources/assets/config/levels/pack1.xml";
        std::filesystem::remove(path);
        std::ofstream(path) << pack.str();
    }

    void Play()
    {
        ASSERT_TRUE(StepUntil([this] { return PSStart() && !PSStart()->IsEntering(); }));
        Run("PS_HideStartPanel()");
        ASSERT_TRUE(StepUntil([this] { return !PSStart(); }));
    }

    std::string Text(const char* label)
    {
        return TPlatform::GetInstance()->GetStringTable()->GetString(str(label)).get_utf8();
    }

    // What the panel shows is the current frame of the file: its text, its place, its skip
    // button and its arrows.
    void ExpectShowsTheFrame()
    {
        const TiXmlElement* frame =
            Tutorial()->GetElement()->FirstChildElement(("frame" + std::to_string(Frame())).c_str());
        ASSERT_NE(frame, nullptr) << Frame();
        auto* text = TWindow::GetCast<TText>(Find("ps_tutorialtext"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->GetText().get_utf8()), Text(frame->Attribute("text"))) << Frame();
        EXPECT_EQ(Panel()->GetHintPosition().y, std::atoi(frame->Attribute("panel_y"))) << Frame();
        const char* skip = frame->Attribute("skip");
        EXPECT_EQ(Shown("ps_skip_frame"), skip && std::string(skip) == "1") << Frame();
        EXPECT_EQ(Panel()->GetArrow(0)->IsVisible(), frame->FirstChildElement("arrow1") != nullptr) << Frame();
        EXPECT_EQ(Panel()->GetArrow(1)->IsVisible(), frame->FirstChildElement("arrow2") != nullptr) << Frame();
    }

    // The first group of the line is dragged onto the first seat that takes it, by the mouse.
    void SeatTheFirstGroup()
    {
        TPSLevel* level = PSLoop()->GetLevel();
        ASSERT_TRUE(StepUntil([&] {
            Mouse(TEvent::kMouseMoved, TPoint(kFirstInLineX, kFirstInLineY));
            return level->GetPointedObject() && level->GetPointedObject()->GetObjectID() == kPSCustomerQueue;
        }));
        Mouse(TEvent::kLeftButtonDown, TPoint(kFirstInLineX, kFirstInLineY));
        ASSERT_TRUE(StepUntil([&] { return level->IsCustomerGrabbed(); }, 30));
        // An open seat answers the hit test; a locked one does not.
        TPoint onSeat(-1, -1);
        for (TPSCustomerPlace* seat : level->GetSeats())
            for (int y = 0; y < 768 && onSeat.x < 0; y += 8)
                for (int x = 0; x < 1024 && onSeat.x < 0; x += 8)
                    if (seat->HitTest(TPoint(x, y), TDrawSpec()))
                        onSeat = TPoint(x, y);
        ASSERT_GE(onSeat.x, 0) << "an open seat";
        Mouse(TEvent::kMouseMoved, onSeat);
        Step();
        Mouse(TEvent::kLeftButtonUp, onSeat);
    }
};

class PSTutorialKindTest : public PSTutorialScreenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PSTutorialKindTest, TheKindStartsOnItsLevelShowsEachFrameGoesOnAndASkipLeavesTheLevelPlayable)
{
    const KindCase& c = GetParam();
    const unsigned played = LevelOf(c.kind);
    WritePack(played, c.line);
    if (std::string(c.kind) == "objects") {
        // The coffee machine was bought in the shop since the level before.
        sModeInfo& mode = TUserData::GetInstance()->mModes[0];
        mode.mLevels[played].mUpgCoffee = 1;
        mode.mLevels[played - 1].mUpgCoffee = 0;
    }
    if (std::string(c.kind) == "day_dish") {
        // Flip the plate before the level stocked the counter the lesson takes from.
        const sDayDish dish = DayDishBefore(1, int(played), 0);
        TLevelData& record = TUserData::GetInstance()->mModes[0].mLevels[played];
        record.mDishDay1Type = dish.type;
        record.mDishDay1Count = dish.count;
    }
    ASSERT_TRUE(OpenFromTheMap(played, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    Play();
    ASSERT_NE(Tutorial(), nullptr) << "level " << played << " teaches " << c.kind;
    EXPECT_STREQ(Tutorial()->GetElement()->Value(), c.kind);
    EXPECT_FALSE(Panel()->IsShown()) << "frame 0 is never shown";
    TPSLevel* level = PSLoop()->GetLevel();

    ASSERT_TRUE(StepUntil([&] { return Panel()->IsShown(); }, 1200)) << "the first hint comes";
    EXPECT_GE(Frame(), 1);
    ExpectShowsTheFrame();

    // Through the frames: the skip-frame button ends a frame that waits for time; a frame that
    // waits for the player stays until the player does it.
    bool waitsForThePlayer = false;
    while (Panel()->IsShown() && !Tutorial()->IsOver() && !waitsForThePlayer) {
        const int frame = Frame();
        if (Shown("ps_skip_frame")) {
            Run("PS_SkipFrame()");
            EXPECT_NE(Frame(), frame) << "the skip-frame button ends frame " << frame;
        } else if (frame == c.seatFrame) {
            SeatTheFirstGroup();
            ASSERT_TRUE(StepUntil([&] { return Frame() > frame; }, 120)) << "seated: the next hint";
        } else if (frame == c.playerFrame) {
            EXPECT_FALSE(StepUntil([&] { return Frame() != frame; }, kLongestCountdownFrames))
                << "frame " << frame << " waits for the player";
            Run("PS_SkipFrame()");
            Step();
            EXPECT_EQ(Frame(), frame) << "a frame that waits for the player is not skipped";
            waitsForThePlayer = true;
        } else {
            ASSERT_TRUE(StepUntil([&] { return Frame() != frame; }, 600)) << "frame " << frame << " goes on by itself";
        }
        // The panel shows the new frame at its next step.
        Step();
        if (Panel()->IsShown() && !Tutorial()->IsOver())
            ExpectShowsTheFrame();
    }

    if (Panel()->IsShown()) {
        Run("PS_SkipTutorial()");
        Step();
        EXPECT_EQ(TUserData::GetInstance()->mModes[0].mTutorialSkip, 1);
    }
    // Once: the rest of the level runs without it, unlocked, when the tutorial chained to it (the
    // objects bought) has run too and none is left to come.
    const auto unlocked = [&] {
        for (TPSGameObject* object : level->GetObjects())
            if (object->mLocked)
                return false;
        return true;
    };
    EXPECT_TRUE(StepUntil(
        [&] {
            return !Panel()->IsShown() && !Panel()->GetSecond() && (Panel()->IsSkipped() || Tutorial()->IsOver()) &&
                   !level->mTimeStopped && unlocked();
        },
        300))
        << "the tutorials end";
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_FALSE(level->mTimeStopped);
    for (TPSGameObject* object : level->GetObjects())
        EXPECT_FALSE(object->mLocked) << object->GetObjectID();
    if (std::string(c.kind) == "objects") {
        EXPECT_EQ(TUserData::GetInstance()->mModes[0].mCoffeeTutorialShowed, 1) << "introduced once per story";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PSTutorialKindTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });

// With nothing bought since the level before, the objects tutorial (chained to itself, as the
// game loop sets it up) shows no frame and still ends: the level is not left locked and stopped.
TEST_F(PSTutorialScreenTest, ObjectsWithNothingNewShowNothingAndLeaveTheLevelRunning)
{
    const unsigned played = LevelOf("objects");
    WritePack(played, kKinds[1].line);
    ASSERT_TRUE(OpenFromTheMap(played, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    Play();
    ASSERT_NE(Tutorial(), nullptr);
    TPSLevel* level = PSLoop()->GetLevel();
    ASSERT_TRUE(StepUntil([&] { return Tutorial()->IsOver() && !level->mTimeStopped; }, 200));
    EXPECT_FALSE(Panel()->IsShown());
    for (TPSGameObject* object : level->GetObjects())
        EXPECT_FALSE(object->mLocked) << object->GetObjectID();
}

// The ship's tutorial file gone, a folder in its place, cut short, without a root element or its
// "levels", or beyond the size a content file may hold, or its lesson without a frame its count
// promises (where it would wait for good): level 1 starts without its lesson, and one line names
// the file and why.
struct BrokenTutorialCase {
    const char* name;
    const char* text; // null: no file; "/": a folder
    std::string fault;
    const char* without = "; level 1 starts without its lesson";
};

std::ostream& operator<<(std::ostream& out, const BrokenTutorialCase& c) { return out << c.name; }

const std::string kOversizedTutorial = "<tutorials>" + std::string(contentNumber::kFileMaxBytes, ' ') + "</tutorials>";

const BrokenTutorialCase kBrokenTutorials[] = {
    {"gone", nullptr, "missing or not opened"},
    {"folder", "/", "is a folder, not a file"},
    {"cut_short", "<tutorials><levels level1=\"general\"", "Error parsing Element. (row 1, column 20)"},
    {"no_root", "<!-- no lessons -->", "has no root element"},
    {"no_levels", "<tutorials><general framescount=\"1\"/></tutorials>", "has no tutorials/levels"},
    {"frame_missing", "<tutorials><levels level1=\"general\"/><general framescount=\"2\"><frame1/></general></tutorials>",
     "tutorials/general/frame2: missing, though framescount is 2", "; the lesson is not given"},
    {"arrow_without_tip",
     "<tutorials><levels level1=\"general\"/><general framescount=\"1\"><frame1><arrow1 end_x=\"5\" "
     "direction=\"LEFT\"/></frame1></general></tutorials>",
     "tutorials/general/frame1/arrow1: no end_y", "; the lesson is not given"},
    {"arrow_without_direction",
     "<tutorials><levels level1=\"general\"/><general framescount=\"1\"><frame1><arrow2 end_x=\"5\" end_y=\"6\" "
     "direction=\"left\"/></frame1></general></tutorials>",
     "tutorials/general/frame1/arrow2: direction \"left\" is not LEFT, RIGHT, UP or DOWN", "; the lesson is not given"},
    {"oversized", kOversizedTutorial.c_str(),
     std::to_string(kOversizedTutorial.size()) + " bytes, more than the " +
         std::to_string(contentNumber::kFileMaxBytes) + " it may hold"},
};

class PSBrokenTutorialFileTest : public PSTutorialScreenTest, public ::testing::WithParamInterface<BrokenTutorialCase> {
protected:
    void AddTestContent(const std::filesystem::path& assets) override
    {
        const std::filesystem::path file = assets / "config/levels/tutorial.xml";
        std::filesystem::remove(file); // the link: the built file stays as it is
        if (!GetParam().text)
            return;
        if (std::string(GetParam().text) == "/")
            std::filesystem::create_directory(file);
        else
            std::ofstream(file) << GetParam().text;
    }
};

TEST_P(PSBrokenTutorialFileTest, LevelOneStartsWithoutItsLessonAndOneLineSaysWhy)
{
    scripttest::TDebugCapture debug;
    ASSERT_TRUE(OpenFromTheMap(1, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    Play();
    for (int frame = 0; frame < 60; ++frame)
        Step(false);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_FALSE(Panel() && Panel()->IsShown());
    TPSLevel* level = PSLoop()->GetLevel();
    EXPECT_FALSE(level->mTimeStopped) << "the day runs";
    for (TPSGameObject* object : level->GetObjects())
        EXPECT_FALSE(object->mLocked) << object->GetObjectID();
    std::vector<std::string> lines;
    std::istringstream log(debug.Take());
    for (std::string line; std::getline(log, line);)
        if (line.find("tutorial.xml") != std::string::npos)
            lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{"ERROR: config/levels/tutorial.xml: " + GetParam().fault +
                                              GetParam().without});
}

// The lesson teaches on the guest the line brings first: one who orders nothing could never be
// served, and the lesson would wait for good. The level starts without it.
TEST_F(PSTutorialScreenTest, ALessonWhoseGuestOrdersNothingIsNotGiven)
{
    WritePack(1, R"(<line1><customer1 type="1" color="1" count="1" time="2" abs_time="2"/></line1>)");
    scripttest::TDebugCapture debug;
    ASSERT_TRUE(OpenFromTheMap(1, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    Play();
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_NE(debug.Take().find("ERROR: config/levels/tutorial.xml: general: line1/customer1 of the level, the guest "
                                "its lesson teaches with, orders nothing; the lesson is not given"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, PSBrokenTutorialFileTest, ::testing::ValuesIn(kBrokenTutorials),
                         [](const ::testing::TestParamInfo<BrokenTutorialCase>& info) {
                             return std::string(info.param.name);
                         });

// Every frame's text is in the string table and fits the ship's hint whole, and so do texts of
// other lengths (the shop's frames have a hint of their own, fitted in the shop's test).
TEST_F(PSTutorialScreenTest, EveryFrameOfTheElevenTutorialsHasItsTextInTheStringTableAndFitsTheHint)
{
    // The text stands right of Tansy's porthole, which comes nearest it at its middle row.
    constexpr hintfit::FrameRows kPorthole{88, 97};
    const unsigned played = LevelOf("objects");
    WritePack(played, kKinds[1].line);
    ASSERT_TRUE(OpenFromTheMap(played, [this] { return PSLoop() && PSLoop()->GetLevel(); }));
    TWindow* hint = Find("ps_hint");
    auto* text = TWindow::GetCast<TText>(Find("ps_tutorialtext"));
    TWindow* skip = Find("ps_skip_frame");
    ASSERT_TRUE(Panel() && hint && text && skip);
    Play();
    Panel()->SetWindowPos(0, 0); // on the screen, where a frame shows it
    for (const char* name : kPSTutorialNames) {
        const TiXmlElement* element = TTutorial::Element(str(name));
        ASSERT_NE(element, nullptr) << name;
        int last = 0;
        ASSERT_NE(element->Attribute("framescount", &last), nullptr) << name;
        EXPECT_GE(last, 1) << name;
        for (int n = 1; n <= last; ++n) {
            const TiXmlElement* frame = element->FirstChildElement(("frame" + std::to_string(n)).c_str());
            ASSERT_NE(frame, nullptr) << name << " frame " << n;
            const char* label = frame->Attribute("text");
            ASSERT_NE(label, nullptr) << name << " frame " << n;
            EXPECT_NE(Text(label), "#####") << name << " frame " << n << ": " << label;
            if (std::string(name) == "shop")
                continue;
            text->SetText(str(Text(label).c_str()));
            skip->SetFlag(TWindow::kWindowVisible, frame->Attribute("skip") && std::string(frame->Attribute("skip")) == "1");
            Panel()->GetHintBox().Fit();
            hintfit::ExpectHintFitsItsText(hintfit::ScreenOf(mBoot, *mDisplay), *hint, *text, Panel()->GetHintBox(),
                                           std::string(name) + " frame " + std::to_string(n) + " \"" + Text(label) + "\"",
                                           kPorthole);
        }
        EXPECT_EQ(element->FirstChildElement(("frame" + std::to_string(last + 1)).c_str()), nullptr)
            << name << ": frames past its count";
    }
    hintfit::ExpectSampleTextsFit(hintfit::ScreenOf(mBoot, *mDisplay), *hint, *text, *skip, Panel()->GetHintBox(),
                                  kPorthole);
}

} // namespace
