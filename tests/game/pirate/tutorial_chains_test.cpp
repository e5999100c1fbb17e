// Every tutorial of the pirate ship played to its end on the story level that the tutorial file
// names for it (with the objects tutorial that follows each level's own), on the built game with
// the dish of the day the mini-game before the level hands over, headless on the level runner, by
// a scripted newcomer who acts only where the hint's arrow points, through the mouse door at a
// person's pace (its points handed to the level as the game-loop window does, the tutorial stepped
// once more before each press): the tutorial follower. It reads each hint for a second and presses
// at the arrow's tip once the object may be used: the line's group is held at the tip, an arrow on
// a free seat has the first group of the line held and carried there, any other object joins the
// heroine's round. Where the hint has a button to go on, it presses it; where the hint neither
// points nor offers the button, the level is the player's and the level bot plays through the same
// door. It fails when an arrow points at nothing or at something the frame never lets the player
// use, a frame that asks for an action ends before the newcomer acted, a press is swallowed, the
// chain stalls, a hint box covers what its arrow points at, or an arrow, once the hint is read,
// lies over the heroine's head (where she stands and where she starts) or the face of a guest in
// the line or at a table. A second test looks at every hint of the file, shown in play or not, on
// its level.
#include "game/figure_heads.h"
#include "game/pirate/guest_hearts.h"
#include "game/screen_area.h"

#include "framework/tutorial_frames.h"
#include "levels/bot_mouse.h"
#include "levels/mouse_door.h"
#include "levels/person_context.h"
#include "levels/ps_level_bot.h"
#include "levels/tutorial_follower.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "pirate/screen/game_loop.h"
#include "pirate/tansy.h"
#include "pirate/tutorial.h"
#include "platform/platform_test_support.h"
#include "shell/level_data.h"
#include "shell/user_data.h"
#include "render/draw_spec.h"
#include "restaurant/day_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace pstutorialchains {

using namespace CV50;

// How long the newcomer reads a hint before acting on it: a person's second.
constexpr long kReadFrames = 60;
// A frame shown longer than this stalls.
constexpr long kStallFrames = 60L * 90;
// No chain takes longer than this.
constexpr long kChainFrames = 60L * 60 * 8;
// The hint box ("ui/surfaces/ps_tutorial_hint" under "ps_hint" in ps_game_loop.lua).
constexpr int kHintWidth = 420, kHintHeight = 184;

using screenarea::sBox;

// Where the shown frame's hint box stands.
sBox HintBox(const TPSHeadlessTutorial& panel)
{
    const TPoint& at = panel.HintPosition();
    return {at.x, at.y, at.x + kHintWidth, at.y + kHintHeight};
}

// Whether the object's own hit test finds the point (for a seat, also where a group is let go),
// its tutorial locks (the line's: its groups') lifted for the look.
bool Hits(TPSGameObject* object, const TPoint& point)
{
    static const TDrawSpec spec(TVec2(0, 0), 1.0f, 1.0f, 0);
    std::vector<std::pair<TPSGameObject*, bool>> locks{{object, object->mLocked}};
    if (auto* queue = dynamic_cast<TPSCustomerQueue*>(object))
        for (int slot = 0; slot < queue->GetSlotCount(); ++slot)
            if (TPSCustomerGroup* group = queue->GetSlot(slot))
                locks.emplace_back(group, group->mLocked);
    for (auto& [locked, was] : locks)
        locked->mLocked = false;
    const auto* seat = dynamic_cast<const TPSCustomerPlace*>(object);
    const bool hit = object->HitTest(point, spec) || (seat && seat->HitTestBBoxSitting(point));
    for (auto& [locked, was] : locks)
        locked->mLocked = was;
    return hit;
}

// The object a press at the point would reach were nothing locked (the level's own order).
TPSGameObject* ObjectUnder(const TPSLevel& level, const TPoint& point)
{
    for (TPSGameObject* object : level.GetObjects())
        if (Hits(object, point))
            return object;
    return nullptr;
}

// Where the mouse finds the object: the box of its hit area.
sBox HitArea(TPSGameObject* object)
{
    return screenarea::BoxOf([object](const TPoint& point) { return Hits(object, point); });
}

std::string Name(TPSGameObject* object)
{
    return object ? typeid(*object).name() + std::string(" at (") + std::to_string(int(object->GetPosition().x)) +
                        ", " + std::to_string(int(object->GetPosition().y)) + ")"
                  : std::string("nothing");
}

// What the player may use now, for a message.
std::string UsableNow(const TPSLevel& level)
{
    std::string text;
    for (TPSGameObject* object : level.GetObjects())
        if (!object->mLocked)
            text += " " + Name(object) + " hit " + HitArea(object).Text();
    for (TPSCustomerPlace* seat : level.GetSeats())
        if (const TPSCustomer* guest = seat->GetCustomer())
            text += "; seat " + std::to_string(seat->GetNumber()) + ": guest of kind " +
                    std::to_string(guest->GetCustomerType()) + " in state " + std::to_string(guest->GetState());
    return text;
}

// A person's pace whose presses land where aimed (the arrows are put to the test, not the aim),
// sending the heroine on once she stands or, clicking ahead, while she still walks.
TPace NewcomerPace(bool clickAhead)
{
    TPace pace = TPace::Person();
    pace.scatterChance = 0.0f;
    pace.queueAhead = clickAhead ? 1 : 0;
    return pace;
}

// The newcomer: the tutorial follower at a person's pace, through the mouse door it shares with
// the bot that plays where the hints leave the level open, and what it sees of each hint checked.
class TNewcomer {
public:
    TNewcomer(TPSLevel& level, TPSHeadlessTutorial& panel, bool clickAhead)
        : mLevel(level), mPanel(panel), mMouse(level, &panel), mShown(panel),
          mDoor(mMouse, TPSTutorialFollower::Sight(level, mShown), NewcomerPace(clickAhead), 7), mBot(level, mDoor),
          mFollower(level, mShown, mDoor),
          mStartHead(level.GetTansy() ? figureheads::HeroineHead(*level.GetTansy()->GetBody()) : std::nullopt)
    {
    }

    void Step(long frame)
    {
        const int shown = mPanel.IsShown() ? mPanel.Frame() : -1;
        if (shown != mFrame) {
            EndOfTheHint();
            mFrame = shown;
            mStarted = frame;
            mAsked = mActed = false;
            mEverUsable[0] = mEverUsable[1] = false;
            mLooked = false;
            if (shown >= 0 && mPanel.Name() == "objects")
                ++mObjectFrames;
            if (shown >= 0)
                mLastShown[mPanel.Name()] = std::max(mLastShown[mPanel.Name()], shown % 1000);
        }
        if (::testing::Test::HasFailure())
            return;
        WatchPatience();
        // The follower has the door while the hint holds the level and no gesture of the bot's is
        // under way.
        const int presses = mDoor.GetPresses();
        const bool carrying = mDoor.Held();
        const bool held = (mDoor.Free() || mFollower.Gesturing()) && mFollower.Step(TPSLevelRunner::kFrameTime);
        if (!held)
            mBot.Step(TPSLevelRunner::kFrameTime);
        if (shown < 0 || mPanel.IsOver())
            return;
        // What the arrows point at, once the newcomer has read the hint and looks where they point.
        if (!mLooked && frame - mStarted >= kReadFrames) {
            mLooked = true;
            LookAtTheHint();
        }
        const TTutorial::sArrows& arrows = mPanel.Arrows();
        for (int i = 0; i < 2; ++i)
            if ((i == 0 ? arrows.mFirst : arrows.mSecond) && !mFollower.Done(i) && mFollower.Usable(Tip(i))) {
                mEverUsable[i] = true;
                mAsked = mAsked || !mPanel.HasSkipButton();
            }
        if (held && mDoor.GetPresses() > presses)
            Pressed();
        // A held group carried on to its seat.
        mActed = mActed || (held && carrying && !mDoor.Held());
        if (frame - mStarted >= kStallFrames) {
            const std::string why = mDoor.Held()                ? ": a group is held and no arrow shows its seat"
                                    : mPanel.HasSkipButton()     ? ": its button to go on does not end it"
                                    : arrows.mFirst || arrows.mSecond ? ": what its arrows point at never comes"
                                                                 : "";
            ADD_FAILURE() << Where() << " stalls" << why << "; usable:" << UsableNow(mLevel);
        }
    }

    int ObjectFrames() const { return mObjectFrames; }
    // The last frame shown of the tutorial (0: none shown).
    int LastShown(const std::string& name) const
    {
        const auto found = mLastShown.find(name);
        return found == mLastShown.end() ? 0 : found->second;
    }

private:
    std::string Where() const { return mPanel.Name() + " frame " + std::to_string(mFrame % 1000); }

    TPoint Tip(int i) const { return mFollower.Tip(i); }

    std::string Arrow(int i) const
    {
        const TPoint tip = Tip(i);
        return Where() + "'s arrow " + std::to_string(i + 1) + " at (" + std::to_string(tip.x) + ", " +
               std::to_string(tip.y) + ")";
    }

    // The follower pressed this frame, where the door's pointer stands: a press that holds
    // picked a group up, a click sent the heroine to the object there.
    void Pressed()
    {
        mActed = true;
        const TPoint at = mDoor.GetPointer();
        if (mDoor.Held()) {
            EXPECT_TRUE(mLevel.GetQueue() && mLevel.GetQueue()->CustomerGrabbed())
                << Where() << ": the press at (" << at.x << ", " << at.y << ") did not pick the group up";
            return;
        }
        TPSGameObject* pressed = ObjectUnder(mLevel, at);
        auto* seat = dynamic_cast<TPSCustomerPlace*>(pressed);
        if (!pressed || (seat && !seat->GetCustomer()))
            return; // a group let go on its seat
        const TPSTansy* tansy = mLevel.GetTansy();
        const auto& round = tansy->GetChain();
        EXPECT_TRUE(tansy->GetTarget() == pressed || std::find(round.begin(), round.end(), pressed) != round.end())
            << Where() << ": the press on " << Name(pressed) << " was swallowed";
    }

    // A lesson that holds the day holds the guests' patience: no guest, in the line, at a table or
    // at the car window, loses a heart in a frame the day was held.
    void WatchPatience()
    {
        std::map<const void*, int> hearts = GuestHearts(mLevel);
        if (TDayClock::Held())
            for (const auto& [guest, now] : hearts) {
                const auto before = mHearts.find(guest);
                EXPECT_TRUE(before == mHearts.end() || now >= before->second)
                    << Where() << ": a guest lost a heart while the lesson held the clock (" << before->second << " to "
                    << now << ")";
            }
        mHearts = std::move(hearts);
    }

    // The hint goes: a frame that asked for an action saw it, and an arrow of a frame without the
    // button to go on pointed at something the player could use.
    void EndOfTheHint()
    {
        if (mFrame < 0 || !mLooked)
            return;
        EXPECT_TRUE(!mAsked || mActed) << Where() << " ended before the player did what it asks";
        for (int i = 0; i < 2 && !mShownSkip; ++i)
            if ((i == 0 ? mShownArrows.mFirst : mShownArrows.mSecond) && !mEverUsable[i]) {
                ADD_FAILURE() << Arrow(i) << " pointed at " << Name(mTargets[i])
                              << ", which the frame never let the player use";
            }
    }

    // The heads the arrows must keep off now: the heroine's where she stands and where she
    // starts (she waits there until the player first sends her off, so a person who plays a
    // step otherwise than the newcomer may find her there), and the faces of the guests in the
    // line and at the tables (a held group is drawn over the arrows).
    figureheads::THeads Heads() const
    {
        figureheads::THeads heads;
        if (const TPSTansy* tansy = mLevel.GetTansy())
            heads.AddHeroine(*tansy->GetBody());
        heads.Add("the heroine's head where she starts", mStartHead);
        if (const TPSCustomerQueue* queue = mLevel.GetQueue())
            for (int slot = 0; slot < queue->GetSlotCount(); ++slot)
                if (const TPSCustomerGroup* group = queue->GetSlot(slot); group && group->GetGrabCustomer() < 0)
                    for (const TPSCustomer* guest : group->GetCustomers())
                        heads.AddGuest(*guest);
        for (const TPSCustomerPlace* seat : mLevel.GetSeats())
            if (const TPSCustomer* guest = seat->GetCustomer())
                heads.AddGuest(*guest);
        return heads;
    }

    // A new hint: each arrow points at an object, the hint box leaves that object free, and the
    // arrow lies over no head.
    void LookAtTheHint()
    {
        const TTutorial::sArrows& arrows = mPanel.Arrows();
        mShownArrows = arrows;
        mShownSkip = mPanel.HasSkipButton();
        const figureheads::THeads heads = Heads();
        for (int i = 0; i < 2; ++i) {
            mTargets[i] = nullptr;
            if (!(i == 0 ? arrows.mFirst : arrows.mSecond))
                continue;
            const int direction = i == 0 ? arrows.mFirstDirection : arrows.mSecondDirection;
            const TRect drawn = testsupport::ArrowRect(Tip(i), testsupport::eArrowWay(direction));
            EXPECT_EQ(heads.CoveredBy(drawn), "") << Arrow(i) << ", drawn " << testsupport::Describe(drawn)
                                                  << ", lies over a head";
            TPSGameObject* target = ObjectUnder(mLevel, Tip(i));
            mTargets[i] = target;
            EXPECT_NE(target, nullptr) << Arrow(i) << " points at nothing; usable:" << UsableNow(mLevel);
            if (!target)
                continue;
            const sBox area = HitArea(target);
            EXPECT_FALSE(HintBox(mPanel).Meets(area))
                << Where() << "'s hint box " << HintBox(mPanel).Text() << " covers " << Name(target) << " "
                << area.Text();
        }
    }

    TPSLevel& mLevel;
    TPSHeadlessTutorial& mPanel;
    TPSLevelMouse mMouse;
    TPSHeadlessShown mShown;
    TMouseDoor mDoor;
    TPSLevelBot mBot;
    TPSTutorialFollower mFollower;
    int mFrame = -1;
    long mStarted = 0;
    bool mAsked = false;
    bool mActed = false;
    bool mEverUsable[2] = {};
    TTutorial::sArrows mShownArrows;
    bool mShownSkip = false;
    bool mLooked = false;
    int mObjectFrames = 0;
    std::map<const void*, int> mHearts;
    std::map<std::string, int> mLastShown;
    TPSGameObject* mTargets[2] = {};
    // The heroine's head where the level stands her at its start.
    std::optional<TRect> mStartHead;
};

// A story level and what the shop sold before it, which the objects tutorial introduces after
// the level's own.
struct sChainCase {
    unsigned level;
    int32_t TLevelData::*bought;
    bool clickAhead = false;
};

void PrintTo(const sChainCase& c, std::ostream* out)
{
    *out << "level " << c.level << (c.clickAhead ? ", clicking ahead" : "");
}

const sChainCase kChains[] = {{1, nullptr},
                              {1, nullptr, true},
                              {2, &TLevelData::mUpgCoffee},
                              {3, &TLevelData::mUpgHeater},
                              {4, &TLevelData::mUpgJukebox},
                              {5, &TLevelData::mUpgChili},
                              {6, nullptr},
                              {7, nullptr},
                              {8, nullptr}};

// The runner takes the folder that holds "resources/assets": the built game's.
std::string BuiltRoot()
{
    return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string();
}

class PSTutorialChainTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<sChainCase> {};
class PSTutorialChainEmptyCounterTest : public platformtest::ScratchHomeTest {};

TEST_P(PSTutorialChainTest, ANewcomerFollowsTheArrowsToTheEnd)
{
    const sChainCase& c = GetParam();
    TPSLevelRunner runner(BuiltRoot(), 7);
    if (c.bought) {
        sModeInfo& casual = runner.GetUser().mModes[0];
        casual.mLevels[c.level].*c.bought = 1;
        casual.mLevels[c.level - 1].*c.bought = 0;
    }
    // The counter holds what a person's run of the mini-game before the level stocked.
    const sDayDish dish = DayDishBefore(1, int(c.level), 0);
    TPSLevel& level = runner.StartLevel(c.level, 0, [&dish](TLevelData& record) {
        record.mDishDay1Type = dish.type;
        record.mDishDay1Count = dish.count;
    });
    // As the game loop sets the level's tutorials up when Start is pressed.
    ASSERT_TRUE(runner.StartTutorial()) << "level " << c.level << " has no tutorial";
    TPSHeadlessTutorial& panel = *runner.GetTutorial();
    TNewcomer newcomer(level, panel, c.clickAhead);
    long frame = 0;
    for (; frame < kChainFrames && !panel.IsOver() && !HasFailure(); ++frame) {
        runner.Frame();
        newcomer.Step(frame);
    }
    newcomer.Step(frame);
    EXPECT_TRUE(panel.IsOver()) << "the chain stopped in " << panel.Name() << " at frame "
                                << panel.Tutorial().GetCurrentFrame();
    // The level's own tutorial was shown to its last hint.
    const std::string own = TPSGameLoop::TutorialName(c.level).get_utf8();
    int last = 0;
    if (const TiXmlElement* element = TTutorial::Element(str(own.c_str())))
        element->Attribute("framescount", &last);
    EXPECT_EQ(newcomer.LastShown(own), last) << own << " was not shown to its end";
    if (c.bought) {
        EXPECT_GT(newcomer.ObjectFrames(), 0) << "the new object was introduced";
    }
    bool locked = false;
    for (TPSGameObject* object : level.GetObjects())
        locked = locked || object->mLocked;
    EXPECT_FALSE(locked) << "the level is the player's after the tutorial";
    EXPECT_FALSE(level.mTimeStopped);
}

INSTANTIATE_TEST_SUITE_P(Ship, PSTutorialChainTest, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<sChainCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.clickAhead ? "ClickingAhead" : "");
                         });

// A frame that ends on its countdown (or its button) teaches what comes next: played to on its
// level and well into it, a press on what the frame's end opens (after the tutorial's last frame,
// anything) ends the frame as its button does and is taken, the heroine going there and doing
// it; a press on something the frame keeps locked plays the "locked" sound and changes nothing.
struct sTeachingFrame {
    unsigned level;
    const char* kind;
    int frame;
    TPoint taught;
    std::optional<TPoint> locked;
};

void PrintTo(const sTeachingFrame& c, std::ostream* out)
{
    *out << c.kind << " frame " << c.frame;
}

const sTeachingFrame kTeachingFrames[] = {
    // "Click the sauce bottle with the fillet in hand": the fish box first.
    {4, "sauce", 3, TPoint(830, 405), std::nullopt},
    {6, "car", 3, TPoint(830, 405), std::nullopt},
    // The potato box; the fish box stays locked until the potatoes are taken.
    {2, "complex_dish", 3, TPoint(150, 405), TPoint(830, 405)},
    // The cola tap; the fish box stays locked.
    {3, "cola", 5, TPoint(90, 600), TPoint(830, 405)},
    // The dough box; the dessert shelf stays locked until a guest wants a dessert.
    {5, "dessert", 3, TPoint(480, 400), TPoint(330, 400)},
};

int ErrorSounds(const TPSLevelRunner& runner)
{
    const std::vector<str>& sounds = runner.GetSounds();
    return int(std::count(sounds.begin(), sounds.end(), str("audio/sfx/error.ogg")));
}

class PSTeachingFrameTest : public platformtest::ScratchHomeTest,
                            public ::testing::WithParamInterface<sTeachingFrame> {};

TEST_P(PSTeachingFrameTest, APressOnWhatItTeachesIsTakenAndALockedOneAnswered)
{
    const sTeachingFrame& c = GetParam();
    TPSLevelRunner runner(BuiltRoot(), 7);
    TPSLevel& level = runner.StartLevel(c.level);
    ASSERT_TRUE(runner.StartTutorial());
    TPSHeadlessTutorial& panel = *runner.GetTutorial();
    TNewcomer newcomer(level, panel, false);
    const auto shown = [&] {
        return panel.Name() == c.kind && panel.IsShown() && panel.Tutorial().GetShownFrame() == c.frame;
    };
    long frame = 0;
    for (; frame < kChainFrames && !shown() && !panel.IsOver() && !HasFailure(); ++frame) {
        runner.Frame();
        newcomer.Step(frame);
    }
    ASSERT_TRUE(shown()) << "the tutorial never showed the frame";
    // Well into the hint, as a reader who has read it; its countdown runs on.
    const long into = std::min(60L * 20, long(panel.Tutorial().GetCountdown() * 30.0f));
    for (long i = 0; i < into; ++i)
        runner.Frame();
    ASSERT_TRUE(shown()) << "the frame is still up";
    TPSLevelMouse mouse(level, &panel);
    const TPSTansy& tansy = *level.GetTansy();
    const auto planned = [&tansy](const TPSGameObject* object) {
        const auto& chain = tansy.GetChain();
        return tansy.GetTarget() == object || std::find(chain.begin(), chain.end(), object) != chain.end();
    };
    if (c.locked) {
        TPSGameObject* locked = ObjectUnder(level, *c.locked);
        ASSERT_NE(locked, nullptr) << "something stands at the locked point";
        const int before = ErrorSounds(runner);
        mouse.Move(*c.locked);
        mouse.Press(*c.locked);
        mouse.Release(*c.locked);
        EXPECT_EQ(ErrorSounds(runner), before + 1) << "a press on a locked object is answered";
        EXPECT_TRUE(shown()) << "the locked press leaves the hint up";
        EXPECT_FALSE(planned(locked)) << "and sends the heroine nowhere";
    }
    TPSGameObject* taught = ObjectUnder(level, c.taught);
    ASSERT_NE(taught, nullptr) << "the press lands on an object";
    const int sounds = ErrorSounds(runner);
    mouse.Move(c.taught);
    mouse.Press(c.taught);
    mouse.Release(c.taught);
    EXPECT_EQ(ErrorSounds(runner), sounds) << "the taught press is no locked one";
    EXPECT_TRUE(panel.Tutorial().GetCurrentFrame() > c.frame) << "the frame is read: the lesson goes on";
    EXPECT_TRUE(planned(taught)) << "the heroine goes where the press was: " << Name(taught);
    EXPECT_TRUE(runner.FramesUntil([&] { return !planned(taught); }, 60 * 15)) << "she got there";
}

INSTANTIATE_TEST_SUITE_P(Ship, PSTeachingFrameTest, ::testing::ValuesIn(kTeachingFrames),
                         [](const ::testing::TestParamInfo<sTeachingFrame>& info) {
                             return std::string(info.param.kind) + "_frame" + std::to_string(info.param.frame);
                         });

// The dish of the day's lesson waits for a portion from the counter: when the mini-game before
// the level stocked none (skipped, or no set won), the level starts without it instead of stalling.
TEST_F(PSTutorialChainEmptyCounterTest, TheDishOfTheDayLessonNeedsPortionsOnTheCounter)
{
    for (const int stocked : {0, 1}) {
        TPSLevelRunner runner(BuiltRoot(), 7);
        unsigned level = 0;
        for (unsigned n = 1; n <= 8 && !level; ++n)
            level = TPSGameLoop::TutorialName(n).view() == "day_dish" ? n : 0;
        ASSERT_NE(level, 0u) << "a ship level teaches the dish of the day";
        const sDayDish dish = DayDishBefore(1, int(level), 0);
        const int portions = stocked * dish.count;
        runner.StartLevel(level, 0, [&](TLevelData& record) {
            record.mDishDay1Type = dish.type;
            record.mDishDay1Count = portions;
        });
        EXPECT_EQ(runner.StartTutorial(), portions > 0) << portions << " portions on the counter";
    }
}

// Every hint of the ship's tutorials, on the level that shows it with what its frames point at
// built (the objects' on a level with the coffee machine and the heater bought, the counter
// holding the portions the mini-game before the level stocked) and a group standing first in
// line: each arrow points at an object, and the hint box does not cover it.
class PSTutorialHintTest : public platformtest::ScratchHomeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PSTutorialHintTest, EachArrowPointsAtAnObjectTheHintBoxLeavesFree)
{
    const std::string kind = GetParam();
    TPSLevelRunner runner(BuiltRoot(), 7);
    unsigned played = kind == "objects" ? 2 : 0;
    for (unsigned level = 1; level <= 8 && !played; ++level)
        if (TPSGameLoop::TutorialName(level).view() == kind)
            played = level;
    ASSERT_NE(played, 0u) << kind;
    TLevelData& record = runner.GetUser().mModes[0].mLevels[played];
    record.mUpgCoffee = record.mUpgHeater = 1;
    const sDayDish dish = DayDishBefore(1, int(played), 0);
    record.mDishDay1Type = dish.type;
    record.mDishDay1Count = dish.count;
    TPSLevel& level = runner.StartLevel(played);
    level.ForceNextCustomer(1);
    for (int frame = 0; frame < 60 * 5; ++frame)
        runner.Frame();
    const TiXmlElement* tutorial = TTutorial::Element(str(kind.c_str()));
    ASSERT_NE(tutorial, nullptr);
    int last = 0;
    tutorial->Attribute("framescount", &last);
    for (int n = 1; n <= last; ++n) {
        const TiXmlElement* frame = tutorial->FirstChildElement(("frame" + std::to_string(n)).c_str());
        ASSERT_NE(frame, nullptr) << kind << " frame " << n;
        int x = 0, y = 0;
        frame->Attribute("panel_x", &x);
        frame->Attribute("panel_y", &y);
        const sBox hint{x, y, x + kHintWidth, y + kHintHeight};
        for (const char* arrow : {"arrow1", "arrow2"}) {
            const TiXmlElement* tip = frame->FirstChildElement(arrow);
            if (!tip)
                continue;
            double endX = 0, endY = 0;
            tip->Attribute("end_x", &endX);
            tip->Attribute("end_y", &endY);
            const TPoint at{int(endX), int(endY)};
            TPSGameObject* target = ObjectUnder(level, at);
            const std::string where = kind + " frame " + std::to_string(n) + "'s " + arrow + " at (" +
                                      std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
            EXPECT_NE(target, nullptr) << where << " points at nothing";
            if (!target)
                continue;
            const sBox area = HitArea(target);
            EXPECT_FALSE(hint.Meets(area)) << where << ": the hint box " << hint.Text() << " covers " << Name(target)
                                           << " " << area.Text();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ship, PSTutorialHintTest,
                         ::testing::Values("general", "dessert", "objects", "celebrity", "car", "cola", "day_dish",
                                           "sauce", "complex_dish"));

} // namespace pstutorialchains
