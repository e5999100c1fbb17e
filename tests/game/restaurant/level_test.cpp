// The restaurant level and its room through the headless runner over a small log-ride world
// (tests/fixtures/restaurant_level): the kitchen classes are test objects registered in the
// runner's factory, which record how they were built and every update they get.
#include "restaurant/level.h"

#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_particles.h"
#include "framework/moution.h"
#include "framework/quality.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "framework/storage.h"
#include "platform/platform_test_support.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "restaurant/customer_place.h"
#include "restaurant/level_runner.h"
#include "restaurant/next_step.h"
#include "restaurant/object_factory.h"
#include "restaurant/rollercoaster.h"
#include "restaurant/room.h"
#include "restaurant/room_props.h"
#include "restaurant/tutorial_manager.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace CV50;

// Named, not anonymous: the fixture holds its types; the whole file lives in it.
namespace leveltest {

// What the test objects saw, in order.
struct TLog {
    std::vector<std::string> built;   // "<file>:<side/>level<n>" (and "#<number>" for a cook)
    std::vector<std::string> updates; // the names of the objects updated
};

// "o_stove:left/level2": the file (its root's name), the side for a stove, the level element.
std::string NameOf(const TiXmlElement* level, const TiXmlElement* root)
{
    std::string name = std::string(root ? root->Value() : "?") + ":";
    const TiXmlNode* parent = level ? level->Parent() : nullptr;
    // An element directly under the root has the root itself as its parent, so comparing the
    // pointers leaves the side out. It appears just for files such as the stove's, whose levels
    // lie one element deeper.
    if (parent && parent != root)
        name += std::string(parent->Value()) + "/";
    return name + (level ? level->Value() : "?");
}

// Base of the kitchen's test objects: it keeps the real element reading of TLRObject and adds a
// name and a log. The log is held by reference and shared by the objects of a level, so it has to
// outlive them.
class TTestObject : public TLRObject {
public:
    TTestObject(eObjectID kind, TLog& log) : mKind(kind), mLog(log) {}
    eObjectID GetObjectID() const override { return mKind; }
    bool IsObjectID(eObjectID id) const override
    {
        // Stoves, cola machines and choppers answer to a second kind, the station. Unlocking by
        // kObjectStation depends on this, since GetObjectID still returns the narrower kind.
        const bool station = mKind == kObjectStove || mKind == kObjectCola || mKind == kObjectMeatChopper;
        return id == mKind || (station && id == kObjectStation);
    }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override
    {
        // The base reads position, layer, control point and hit box from the level element;
        // without this call the hit tests would find no box.
        TLRObject::Init(level, root);
        mName = NameOf(level, root);
        mLog.built.push_back(mName);
    }
    // Records the call and does nothing else, so the log shows exactly which objects were updated
    // and in what order.
    void Update(float dt) override { mLog.updates.push_back(mName); }

    // Public because the stove's trigger and the cook's burner never go through Init here: their
    // owners write the name straight into this field.
    std::string mName;

protected:
    eObjectID mKind;
    TLog& mLog;
};

// A stove with its quality trigger.
class TTestStove : public TTestObject, public iLRStove {
public:
    explicit TTestStove(TLog& log) : TTestObject(kObjectStove, log), mTrigger(kObjectTrigger, log) {}
    void Init(const TiXmlElement* level, const TiXmlElement* root) override
    {
        // The base has to run first, as it sets the name that the trigger's name is made from. The
        // trigger itself is not initialised, so it shows up among the updates but not among the
        // built objects.
        TTestObject::Init(level, root);
        mTrigger.mName = mName + " trigger";
    }
    // The trigger is a member of the stove and lives exactly as long as it does; the pointer
    // handed out carries no ownership.
    TLRObject* GetQualityTrigger() override { return &mTrigger; }

private:
    TTestObject mTrigger;
};

// A cook with one burner and its order triggers.
class TTestCook : public TTestObject, public iLRCook {
public:
    TTestCook(int number, TLog& log) : TTestObject(kObjectGranny, log), mNumber(number), mBurner(kObjectGrannyPrimus, log) {}
    void Init(const TiXmlElement* level, const TiXmlElement* root) override
    {
        TTestObject::Init(level, root);
        // Extends the entry that the base call has just pushed, so nothing may be logged between
        // the two lines. The name itself stays without the number: the cook is "o_granny:level0#1"
        // among the built objects and "o_granny:level0" among the updates.
        mLog.built.back() += "#" + std::to_string(mNumber);
        mBurner.mName = mName + " burner";
    }
    void ActivateProductTrigger(eProduct product, bool active) override { mTriggers[product] = active; }
    // Hands out the burner as a child, which is how it gets its own place in the level's object
    // list, right after the cook.
    void GetChildObjects(std::vector<TLRObject*>& children) override { children.push_back(&mBurner); }
    void Serves(std::set<eProduct>&) const override {}

    std::map<eProduct, bool> mTriggers;

private:
    int mNumber;
    TTestObject mBurner;
};

class TTestDishOfTheDay : public TTestObject, public iLRDishOfTheDay {
public:
    explicit TTestDishOfTheDay(TLog& log) : TTestObject(kObjectDishOfTheDay, log) {}
    // The last call wins: the dish and its portions are replaced, not added up, so a test reads
    // just what was handed over last.
    void AddDishes(const TLRDish& dish, unsigned portions) override
    {
        mDish = dish;
        mPortions = portions;
    }
    unsigned GetPortions() const override { return mPortions; }
    bool IsEmpty() const override { return mPortions == 0; }
    const TLROrder& GetOrder() const override { return mDish.GetOrder(); }

    TLRDish mDish;
    unsigned mPortions = 0;
};

// A jukebox that is nothing but its state. A test writes the state directly, runs a frame and
// reads what the level made of it.
class TTestJukeBox : public TTestObject, public iLRJukeBox {
public:
    explicit TTestJukeBox(TLog& log) : TTestObject(kObjectJukebox, log) {}
    int GetState() const override { return mState; }
    void SetState(int state) override { mState = state; }

    int mState = kReady;
};

// A chopper whose event the test fires itself, so no chopping has to be played out to see who
// listens.
class TTestMeatChopper : public TTestObject, public iLRMeatChopper {
public:
    explicit TTestMeatChopper(TLog& log) : TTestObject(kObjectMeatChopper, log) {}
    Event0<void>& GetChopped() override { return mChopped; }

    Event0<void> mChopped;
};

// Counts the refills instead of keeping a tray, so two refills can be told from one.
class TTestMincedMeat : public TTestObject, public iLRMincedMeat {
public:
    explicit TTestMincedMeat(TLog& log) : TTestObject(kObjectMincedMeat, log) {}
    void FillMeat() override { ++mFills; }

    int mFills = 0;
};

// A test object's name; the room, the seats and the queue, which the level builds itself, are
// "room", "seat<n>" and "queue".
std::string ObjectName(TLRObject* object)
{
    // The order of these checks matters for the cast at the end. The kinds that the level builds
    // itself have to be caught first, because they are not test objects.
    if (object->IsObjectID(kObjectRoom))
        return "room";
    if (const auto* seat = dynamic_cast<TLRCustomerPlace*>(object))
        return "seat" + std::to_string(seat->GetNumber());
    if (object->IsObjectID(kObjectCustomerQueue))
        return "queue";
    if (object->IsObjectID(kObjectCarPlace))
        return "window";
    if (object->IsObjectID(kObjectTansy))
        return "tansy";
    if (object->IsObjectID(kObjectApprentice))
        return "apprentice";
    // An unchecked cast: it holds as long as whatever gets past the checks above came from
    // RegisterTestKitchen. Another class built outside the test kitchen needs its own check above.
    return static_cast<TTestObject*>(object)->mName;
}

// Every kitchen class the level asks for, as a test object of its kind.
void RegisterTestKitchen(TLRObjectFactory& factory, TLog& log)
{
    // These classes need no more than a kind. The ones registered after the loop also implement an
    // interface through which the level or a test reaches them, so they have types of their own.
    const std::map<std::string, eObjectID> kinds = {
        {"TLRStation", kObjectStation},      {"TLRChili", kObjectChili},
        {"TLRCola", kObjectCola},         {"TLRSource", kObjectSource},        {"TLRHolder", kObjectFoodHolder},
        {"TLRHelpCaller", kObjectHelpCaller}, {"TLRTrashbin", kObjectTrashbin}};
    // The init capture copies the kind into the lambda, since before C++20 a structured binding
    // could not be captured directly. The log is captured by reference and used whenever an object
    // is made, so it must live longer than the factory.
    for (const auto& [name, kind] : kinds)
        factory.Register(str(name.c_str()), [&log, kind = kind](int) { return std::make_unique<TTestObject>(kind, log); });
    factory.Register(str("TLRMeatChopper"), [&log](int) { return std::make_unique<TTestMeatChopper>(log); });
    factory.Register(str("TLRMincedMeat"), [&log](int) { return std::make_unique<TTestMincedMeat>(log); });
    factory.Register(str("TLRJukeBox"), [&log](int) { return std::make_unique<TTestJukeBox>(log); });
    factory.Register(str("TLRStove"), [&log](int) { return std::make_unique<TTestStove>(log); });
    // The cook is the one class here that uses the number passed by the factory; it ends up behind
    // the "#" in the log.
    factory.Register(str("TLRGranny"), [&log](int number) { return std::make_unique<TTestCook>(number, log); });
    factory.Register(str("TLRDishOfTheDay"), [&log](int) { return std::make_unique<TTestDishOfTheDay>(log); });
}

// The object files of the log ride, levels 1 to 4 (the cook's from 0), each with a hit box.
const char* const kObjectFiles[] = {"o_jukebox", "o_coffee", "o_chili", "o_cola", "o_cola_upg", "o_ice",
                                    "o_food_holder_1", "o_food_holder_2", "o_snack_bottom", "o_dessert",
                                    "o_souse_1", "o_souse_2", "o_help_caller", "o_dish_of_the_day_1",
                                    "o_trashbin", "o_potato", "o_meat", "o_breadbin1", "o_breadbin2",
                                    "o_meat_chopper", "o_minced_meat", "o_granny"};

// Gives each level its own place, so that a point tells which level was built. Level n stands at x
// = 100n, y = 50 with a box of 40 by 40: level 1 covers x 100 to 140 and level 2 covers 200 to
// 240, both over y 50 to 90. So (120, 70) hits level 1, (220, 70) hits level 2 and (150, 70) falls
// between them.
std::string Levels(int from)
{
    std::string levels;
    for (int n = from; n <= 4; ++n)
        levels += "<level" + std::to_string(n) + " pos=\"" + std::to_string(100 * n) +
                  " 50\" layer=\"5\" control_pnt=\"3, 4\"><bbox x1=\"0\" y1=\"0\" x2=\"40\" y2=\"0\" x3=\"40\" y3=\"40\" "
                  "x4=\"0\" y4=\"40\"/></level" +
                  std::to_string(n) + ">";
    return levels;
}


// Fixture for the level's tests: it copies the small world into a scratch folder, generates the
// object files and starts a runner whose factory makes test objects. The files have to be in place
// before the runner is made, and the kitchen has to be registered before a level starts. A test
// that changes files afterwards must build its own runner and register the kitchen again.
class LevelTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_level", mRoot / "resources/assets",
                              std::filesystem::copy_options::recursive);
        // The cook's levels begin at 0 because she is there without any upgrade; the other objects
        // begin at level 1.
        for (const char* file : kObjectFiles)
            AddFile(std::string("config/log_ride/") + file + ".xml",
                    std::string("<") + file + ">" + Levels(std::string(file) == "o_granny" ? 0 : 1) + "</" + file + ">");
        // The stove is written apart from the list because its levels lie one step deeper, once
        // for each of the three sides.
        AddFile("config/log_ride/o_stove.xml",
                "<o_stove><center>" + Levels(1) + "</center><left>" + Levels(1) + "</left><right>" + Levels(1) +
                    "</right></o_stove>");
        mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
        RegisterTestKitchen(mRunner->GetFactory(), mLog);
    }

    void TearDown() override
    {
        // The runner goes first, while what the base fixture set up is still there for its objects
        // to be taken down in.
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    // The files and levels built, without the general objects that every level has.
    TLRLevel& Start(unsigned level, const std::function<void(TLevelData&)>& prepare = {})
    {
        // Assigning a new value empties the log but keeps its address, which the factory's lambdas
        // and the test objects refer to. Afterwards it holds just what this start builds.
        mLog = TLog();
        // The 0 selects the ordinary story. With 1 the runner reads the expert pack instead, as
        // the test of the missing level shows.
        return mRunner->StartLevel(level, 0, prepare);
    }

    // Returns the built names that begin with the prefix, in building order. A bare "o_cola" also
    // matches "o_cola_upg", while "o_stove:center" narrows the result to one side.
    std::vector<std::string> Built(const std::string& prefix) const
    {
        std::vector<std::string> built;
        for (const std::string& name : mLog.built)
            if (name.rfind(prefix, 0) == 0)
                built.push_back(name);
        return built;
    }

    TUserData& User() { return mRunner->GetUser(); }

    // Declared before the runner so that it is destroyed after it: the runner's factory and
    // objects hold references to this log.
    TLog mLog;
    std::unique_ptr<TLRLevelRunner> mRunner;
};

TEST_F(LevelTest, ObjectBaseReadsItsLevelElementAndHitTestsInsideItsBoxUnlessLocked)
{
    TLRLevel& level = Start(11);
    TLRObject* trashbin = nullptr;
    for (TLRObject* object : level.GetObjects())
        if (object->GetObjectID() == kObjectTrashbin)
            trashbin = object;
    ASSERT_NE(trashbin, nullptr);
    EXPECT_EQ(trashbin->GetPosition().x, 100);
    EXPECT_EQ(trashbin->GetPosition().y, 50);
    EXPECT_EQ(trashbin->GetLayer(), 5);
    EXPECT_EQ(trashbin->GetControlPoint(), TPoint(3, 4));
    EXPECT_TRUE(trashbin->HitTest(TPoint(120, 70)));
    EXPECT_FALSE(trashbin->HitTest(TPoint(150, 70))) << "outside the box";
    trashbin->mLocked = true;
    EXPECT_FALSE(trashbin->HitTest(TPoint(120, 70))) << "locked";

    // Never initialised, so it has neither a control point nor a box. The control point then reads
    // (-1, -1), and even its own origin is no hit.
    TTestObject bare(kObjectSource, mLog);
    EXPECT_EQ(bare.GetControlPoint(), TPoint(-1, -1));
    EXPECT_FALSE(bare.HitTest(TPoint(0, 0))) << "no box, no hit";
}

// The mouse reaches the restaurant through the level: the object under the point, the
// topmost layer winning and the earlier object on equal layers; the room is never hit.
TEST_F(LevelTest, TheMouseFindsTheTopmostObjectUnderThePoint)
{
    // The value 2 builds the centre stove from its level2 element, at x 200, away from the level 1
    // objects around x 100. That gives the stove a place where it can be pointed at on its own.
    TLRLevel& level = Start(11, [](TLevelData& record) { record.mUpgMeatSt1 = 2; });
    TLRObject* first = nullptr;
    TLRObject* stove = nullptr;
    for (TLRObject* object : level.GetObjects()) {
        // The cast passes over the seats, the room and the heroine, which come earlier in the list
        // but are no test objects.
        if (!first && dynamic_cast<TTestObject*>(object))
            first = object;
        if (object->GetObjectID() == kObjectStove)
            stove = object;
    }
    ASSERT_NE(stove, nullptr);
    EXPECT_TRUE(level.OnMouseMove(TPoint(120, 70)));
    EXPECT_EQ(level.GetPointedObject(), first) << "all at level 1's place and layer: the first in the list";
    stove->SetLayer(9); // the stove stands at level 2's place
    EXPECT_TRUE(level.OnMouseMove(TPoint(220, 70)));
    EXPECT_EQ(level.GetPointedObject(), stove);
    EXPECT_TRUE(level.OnMouseDown(TPoint(220, 70)));
    EXPECT_TRUE(level.OnMouseUp(TPoint(220, 70)));
    // The point lies above the boxes, which begin at y 50. The level still reports the move as
    // handled, but no object is pointed at any more.
    EXPECT_TRUE(level.OnMouseMove(TPoint(5, 5)));
    EXPECT_EQ(level.GetPointedObject(), nullptr);
}

TEST_F(LevelTest, FactoryNamesAClassNobodyRegisteredOnceAndBuildsNothing)
{
    // A factory of its own, with nothing registered, so the name is sure to be unknown.
    TLRObjectFactory factory;
    TiXmlElement element("level1");
    scripttest::TDebugCapture debug;
    EXPECT_EQ(factory.Make(str("TLRBlender"), element, nullptr), nullptr);
    EXPECT_EQ(factory.Make(str("TLRBlender"), element, nullptr), nullptr);
    const std::string log = debug.Take();
    const std::string line = "ERROR: no kitchen class \"TLRBlender\" is registered";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The second search begins one character past the first match, so it finds a repeated message
    // and not the same one again.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "named once: " << log;
}

TEST_F(LevelTest, DrinksHoldersStovesAndTheCookFollowTheRecord)
{
    struct Case {
        const char* what;
        int yoghurt1, cola, heater, meatSt1, safeFlames, vegetPlace;
        std::vector<std::string> drinks, holders, centreStove, cook;
    };
    // The rows trace how the fields pick the elements. The yoghurt1 field switches to the upgraded
    // cola file, where cola 1 builds levels 1 and 2 and cola 2 builds levels 3 and 4. The heater's
    // value is the number of holders. The centre stove's level is meatSt1 plus safeFlames, so 1
    // and 1 give level2 while 0 and 1 give level1; at 0 there is none. The cook's level is
    // vegetPlace itself.
    const Case cases[] = {
        {"nothing bought", 0, 0, 0, 0, 0, 0, {}, {}, {}, {"o_granny:level0#1"}},
        {"cola alone", 0, 1, 1, 1, 0, 1, {"o_cola:level1"}, {"o_food_holder_1:level1"}, {"o_stove:center/level1"},
         {"o_granny:level1#1"}},
        {"upgraded cola", 1, 1, 2, 1, 1, 0, {"o_cola_upg:level1", "o_cola_upg:level2"},
         {"o_food_holder_1:level1", "o_food_holder_2:level1"}, {"o_stove:center/level2"}, {"o_granny:level0#1"}},
        {"upgraded cola twice", 1, 2, 0, 0, 1, 0, {"o_cola_upg:level3", "o_cola_upg:level4"}, {},
         {"o_stove:center/level1"}, {"o_granny:level0#1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets the six fields in full, zeros included, so a value left over from the row
        // before cannot decide what is built.
        Start(11, [&c](TLevelData& record) {
            record.mUpgYoghurt1 = c.yoghurt1;
            record.mUpgCola = c.cola;
            record.mUpgHeater = c.heater;
            record.mUpgMeatSt1 = c.meatSt1;
            record.mUpgStoveSafeFlames = c.safeFlames;
            record.mUpgVegetPlace = c.vegetPlace;
        });
        // The prefix takes in both the plain and the upgraded cola file, so a machine built from
        // the wrong one would show up as well.
        std::vector<std::string> drinks = Built("o_cola");
        EXPECT_EQ(drinks, c.drinks);
        EXPECT_EQ(Built("o_food_holder"), c.holders);
        EXPECT_EQ(Built("o_stove:center"), c.centreStove);
        EXPECT_EQ(Built("o_granny"), c.cook);
    }
}

TEST_F(LevelTest, FramesUpdateInListOrderAndATickOfZeroChangesNothing)
{
    TLRLevel& level = Start(12, [](TLevelData& record) { record.mUpgMeatSt1 = 1; });
    std::vector<std::string> order;
    for (TLRObject* object : level.GetObjects())
        order.push_back(ObjectName(object));
    // The list covers the whole level, so an object that is added, lost or moved breaks the
    // comparison. Level 12 has five seats; each is put at the front, which is why they stand in
    // reverse.
    std::vector<std::string> expected = {
        "seat5", "seat4", "seat3", "seat2", "seat1",
        "room", "tansy", "o_help_caller:level1", "o_stove:center/level1", "o_stove:center/level1 trigger", "o_dish_of_the_day_1:level1",
        "o_trashbin:level1",    "o_granny:level0",       "o_granny:level0 burner",        "o_breadbin2:level1",
        "o_meat_chopper:level1", "o_minced_meat:level1", "apprentice", "window", "queue"};
    EXPECT_EQ(order, expected) << "the seats (each put at the front), the room, the heroine, the general objects, each "
                                  "stove then its trigger, the cook, its burner, the sources, the apprentice, the "
                                  "drive-through window, the queue last";
    // The seats, the room, the heroine, the apprentice, the window and the queue keep no log.
    expected.erase(expected.begin(), expected.begin() + 7);
    // Of the 20 names the line above drops the first seven, which leaves 13. This drops the last
    // three, and the ten test objects remain.
    expected.resize(expected.size() - 3);

    const float time = User().GetLevelTime();
    mRunner->SetGamePause(true);
    mRunner->Frame();
    // No frame has run since the start, so an empty log also shows that starting a level updates
    // nothing by itself.
    EXPECT_TRUE(mLog.updates.empty()) << "paused: nothing moves";
    EXPECT_EQ(User().GetLevelTime(), time);

    mRunner->SetGamePause(false);
    mRunner->Frame();
    // Compares the whole log, so a single frame has to update each test object exactly once and in
    // list order.
    EXPECT_EQ(mLog.updates, expected);
    EXPECT_LT(User().GetLevelTime(), time);
}

TEST_F(LevelTest, TheClockStopsAtZeroAndWhileALessonStepHoldsTheDay)
{
    TLRLevel& level = Start(11); // 2 s
    TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
    // This step is one that the player reads: it locks the objects and holds the clock. The step
    // started further down also locks them but lets the clock run, so lock and clock have to be
    // checked separately.
    tutorial.StartStep(kTutorialLrSoupWants);
    for (int frame = 0; frame < 10; ++frame)
        mRunner->Frame();
    EXPECT_FLOAT_EQ(User().GetLevelTime(), 2.0f) << "a step being read";
    for (TLRObject* object : level.GetObjects())
        EXPECT_TRUE(object->mLocked);
    // A step that waits on the kitchen's work keeps the level locked and lets the day run.
    tutorial.StartStep(kTutorialLrSoupWait);
    mRunner->Frame();
    EXPECT_TRUE(level.IsAllLocked());
    EXPECT_LT(User().GetLevelTime(), 2.0f);
    tutorial.SkipTutorial();
    // At 60 frames a second this is 2.5 s, more than the 2 s of the level, so the clock is driven
    // well past its end.
    for (int frame = 0; frame < 150; ++frame)
        mRunner->Frame();
    EXPECT_EQ(User().GetLevelTime(), 0.0f) << "never below 0";
}

TEST_F(LevelTest, AFramePastBothGoalsShowsOnlyTheExpertTextAndFinishedWaitsForIt)
{
    Start(11);
    TLRLevel& level = *mRunner->GetLevel();
    // A frame at score 0 comes first, to show that the text belongs to the score and not to the
    // start of the level.
    mRunner->Frame();
    EXPECT_TRUE(TStorage<TFHFlyText>::Live().empty()) << "score 0 of 100";
    // One jump over both goals. The frame that notices it must give one text and one sound, the
    // expert's, and not a pair for each goal.
    User().mCurrentRecord.mLevelScore = 500;
    mRunner->ClearSounds();
    mRunner->Frame();
    EXPECT_TRUE(level.IsGoalReached());
    EXPECT_TRUE(level.IsExpertReached());
    ASSERT_EQ(TStorage<TFHFlyText>::Live().size(), 1u);
    EXPECT_EQ(mRunner->GetSounds(), std::vector<str>{str("audio/sfx/game_interface/expert.ogg")});

    // The text outlives the clock by a little: the level ends once it is gone.
    User().mLevelTime = 0.0f;
    // The time is up here but the text is still alive, and the level's end needs both conditions.
    EXPECT_FALSE(level.Finished()) << "the goal text is still flying";
    // Gives the text up to 60 frames, one second, to run out. The bound keeps the test from
    // looping for ever if the text never goes.
    for (int frame = 0; frame < 60 && !level.Finished(); ++frame)
        mRunner->Frame();
    EXPECT_TRUE(level.Finished());
    EXPECT_TRUE(TStorage<TFHFlyText>::Live().empty());
}

TEST_F(LevelTest, FinishedWaitsForFlyingTextsHeartsNotesAndPlatesButNotForImagesMovesOrQualityMarks)
{
    TLRLevel& level = Start(11);
    // With the time at 0 and no frame run, the effects are the one thing that can still hold the
    // level open.
    User().mLevelTime = 0.0f;
    const TVec2 at(100, 100);
    const str curve("config/curves/fx_message.xml");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> destroy;
        bool holdsTheEnd;
    };
    // The objects are made with a bare new and no pointer is kept: they are reached again through
    // the storage of their type, and DestroyAll removes them there. The last column says whether a
    // live object of that type delays the end. The flying plate does and the flying image does
    // not, although both are built from the same arguments.
    const Case cases[] = {
        {"fly text", [&] { new TFHFlyText(1, str("x"), at, curve, TVec2(10, 10)); },
         [] { TStorage<TFHFlyText>::DestroyAll(); }, true},
        {"heart", [&] { new TFHFXHippieHeart(at, curve); }, [] { TStorage<TFHFXHippieHeart>::DestroyAll(); }, true},
        {"note", [] { new TFHFXNote(); }, [] { TStorage<TFHFXNote>::DestroyAll(); }, true},
        {"noise", [&] { new TFHFXNoise(at, true, false, 0, 0); }, [] { TStorage<TFHFXNoise>::DestroyAll(); }, true},
        {"snowflake", [&] { new TFHFXSnowflake(at, 0); }, [] { TStorage<TFHFXSnowflake>::DestroyAll(); }, true},
        {"particle", [&] { new TFHFXParticle(at, str(""), curve); }, [] { TStorage<TFHFXParticle>::DestroyAll(); },
         true},
        {"coloured particle", [&] { new TFHFXColoredParticle(at, str(""), curve, TColor(), 1); },
         [] { TStorage<TFHFXColoredParticle>::DestroyAll(); }, true},
        {"flying plate", [&] { new cFxFlyPlate(str(""), at, at, str(""), str(""), {}, 0, 0); },
         [] { TStorage<cFxFlyPlate>::DestroyAll(); }, true},
        {"flying image", [&] { new cFxFlyImage(str(""), at, at, str(""), str(""), {}, 0, 0); },
         [] { TStorage<cFxFlyImage>::DestroyAll(); }, false},
        {"movement", [&] { new cFxMoution(str(""), at, 0, 1, 1, str("m"), 1); },
         [] { TStorage<cFxMoution>::DestroyAll(); }, false},
        {"quality mark", [] { new cFxQuality(); }, [] { TStorage<cFxQuality>::DestroyAll(); }, false},
    };
    // The base case: with nothing alive the level is finished, so a change inside the loop comes
    // from the object just made.
    EXPECT_TRUE(level.Finished());
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(level.Finished(), !c.holdsTheEnd) << c.what;
        c.destroy();
        // Checks that the object is really gone before the next row, which would otherwise see the
        // level held open by this one.
        EXPECT_TRUE(level.Finished()) << c.what;
    }
}

TEST_F(LevelTest, GoalZeroCountsAsReachedOnTheFirstFrame)
{
    TLRLevel& level = Start(13); // goal 0, expert 0, no "places"
    // No point has been scored, so this passes only if a score equal to the goal counts as
    // reaching it.
    mRunner->Frame();
    EXPECT_TRUE(level.IsExpertReached());
    EXPECT_TRUE(level.IsGoalReached());
}

TEST_F(LevelTest, UnlocksReachTheNthObjectOfAKindOrAllOfThem)
{
    // The first field builds the centre stove and the second the left one, so the left stove is
    // the second of its kind in the list.
    TLRLevel& level = Start(11, [](TLevelData& record) {
        record.mUpgMeatSt1 = 1;
        record.mUpgMeatSt2 = 1;
    });
    // Names the unlocked objects in list order. An object unlocked by mistake therefore fails the
    // comparison as surely as a missing one.
    auto unlocked = [&level] {
        std::vector<std::string> names;
        for (TLRObject* object : level.GetObjects())
            if (!object->mLocked)
                names.push_back(ObjectName(object));
        return names;
    };
    level.LockAll();
    // The count starts at 1, so 2 means the left stove. Its quality trigger is of another kind and
    // stays locked.
    level.UnlockObjectID(kObjectStove, 2);
    EXPECT_EQ(unlocked(), std::vector<std::string>{"o_stove:left/level1"});
    // Locks again, so that the stove unlocked above cannot pass for a result of the next call.
    level.LockAll();
    // A number of 0 stands for every object of the kind.
    level.UnlockObjectID(kObjectStation, 0);
    EXPECT_EQ(unlocked(), (std::vector<std::string>{"o_stove:center/level1", "o_stove:left/level1", "o_meat_chopper:level1"}))
        << "stoves and the chopper are stations too";
}

TEST_F(LevelTest, ReservationsStopAtTheRemainingPortions)
{
    // One dish of kind 1 in two portions, so the third reservation is the first that has to fail.
    TLRLevel& level = Start(11, [](TLevelData& record) {
        record.mDishDay1Type = 1;
        record.mDishDay1Count = 2;
    });
    auto* dish = dynamic_cast<TTestDishOfTheDay*>(level.GetDishOfTheDay());
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->mDish.GetOrder().size(), 2u) << "log ride kind 1: bread and clam soup";
    EXPECT_TRUE(level.ReserveDishOfTheDay());
    // One of the two portions is still free, so an order may still change to the dish. After the
    // second reservation this turns false.
    EXPECT_TRUE(level.CanChangeOrder());
    EXPECT_TRUE(level.ReserveDishOfTheDay());
    EXPECT_FALSE(level.CanChangeOrder());
    EXPECT_FALSE(level.ReserveDishOfTheDay());
    // Gives back one of the two reservations, which makes room for one more. Had the refused
    // attempt been counted too, three less one would still fill both portions and the next call
    // would fail.
    level.FreeDishOfTheDay();
    EXPECT_TRUE(level.ReserveDishOfTheDay());
}

TEST_F(LevelTest, AMissingFileOrElementIsNamedAndTheLevelStartsWithoutTheObject)
{
    std::filesystem::remove(mRoot / "resources/assets/config/log_ride/o_chili.xml");
    // The file keeps its level1 while the record below asks for level 2. This makes the element
    // missing, unlike the chili, whose whole file is gone.
    AddFile("config/log_ride/o_coffee.xml", "<o_coffee><level1/></o_coffee>");
    AddFile("config/log_ride/o_stove.xml", "<o_stove><center>" + Levels(1) + "</center></o_stove>");
    // The runner from SetUp has already read the folder, so a new one is needed to see these
    // changes. The old one is destroyed before the new one is built, which a plain assignment
    // would do the other way round.
    mRunner.reset();
    mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
    // The factory belongs to the runner, so the new runner starts without the test kitchen.
    RegisterTestKitchen(mRunner->GetFactory(), mLog);
    scripttest::TDebugCapture debug;
    Start(11, [](TLevelData& record) {
        record.mUpgChili = 1;
        record.mUpgCoffee = 2;
        // The cook's level comes from this field, and the generated file ends at level4, so 5 asks
        // for an element that is not there.
        record.mUpgVegetPlace = 5;
        record.mUpgMeatSt1 = 1;
        record.mUpgMeatSt2 = 1;
    });
    const std::string log = debug.Take();
    // Built outside a level start (which would refuse the level for the first), each is named.
    EXPECT_NE(log.find("ERROR: config/log_ride/o_chili.xml: file: missing"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: config/log_ride/o_coffee.xml: level2: missing"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: config/log_ride/o_granny.xml: level5: missing"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: config/log_ride/o_stove.xml: left: missing"), std::string::npos) << log;
    // The left side is missing from the file, yet the centre stove is still built: a fault in one
    // side does not cost the other.
    EXPECT_EQ(Built("o_stove"), std::vector<std::string>{"o_stove:center/level1"});
    EXPECT_TRUE(Built("o_chili").empty());
    EXPECT_TRUE(Built("o_coffee").empty());
    EXPECT_TRUE(Built("o_granny").empty());
    EXPECT_FALSE(Built("o_trashbin").empty()) << "the rest is built";
    ASSERT_NE(mRunner->GetLevel(), nullptr);
    // One frame over the level with its gaps, to show that updating copes with the absent objects
    // as well.
    mRunner->Frame();
}

TEST_F(LevelTest, ALevelMissingFromItsPackIsNamedAndStillStarts)
{
    scripttest::TDebugCapture debug;
    Start(14);
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/levels/pack2.xml has no element level4"), std::string::npos) << log;
    ASSERT_NE(mRunner->GetLevel(), nullptr);
    // No time and a goal of 0: it ends at once, never won.
    for (int frame = 0; frame < 60 && !mRunner->GetLevel()->Finished(); ++frame)
        mRunner->Frame();
    EXPECT_TRUE(mRunner->GetLevel()->Finished());
    EXPECT_EQ(User().GetLevelWin(), 0u) << "a score of 0 does not reach a missing goal";

    mLog = TLog();
    // Calls the runner directly because the fixture's Start passes story 0. The same level number
    // now gives the values of the other pack.
    mRunner->StartLevel(11, 1);
    EXPECT_FLOAT_EQ(User().GetLevelTime(), 3.0f) << "the expert story reads pack_expert2.xml";
    EXPECT_EQ(User().GetLevelGoal(), 200u);
}

TEST_F(LevelTest, TheJukeboxsTuneEndLiftsTheMoodsAndOnlyTheHeroineKeepsATunePlaying)
{
    TLRLevel& level = Start(11, [](TLevelData& record) { record.mUpgJukebox = 1; });
    auto* jukebox = dynamic_cast<TTestJukeBox*>(level.GetJukeBox());
    ASSERT_NE(jukebox, nullptr);
    // Sets the state that a jukebox has when its tune ends. One frame has to notice it, play the
    // mood sound and move the jukebox on to kWorking.
    jukebox->mState = iLRJukeBox::kTuneOver;
    mRunner->ClearSounds();
    mRunner->Frame();
    EXPECT_EQ(jukebox->mState, iLRJukeBox::kWorking);
    EXPECT_EQ(mRunner->GetSounds(), std::vector<str>{str("audio/sfx/game/person_mood_up.ogg")});
    // Nobody started this tune, so the next frame takes the playing state back to kReady.
    jukebox->mState = iLRJukeBox::kPlaying;
    mRunner->Frame();
    EXPECT_EQ(jukebox->mState, iLRJukeBox::kReady) << "nobody plays it";
}

TEST_F(LevelTest, EveryChoppingRefillsTheMincedMeatTray)
{
    TLRLevel& level = Start(11);
    TTestMeatChopper* chopper = nullptr;
    TTestMincedMeat* tray = nullptr;
    for (TLRObject* object : level.GetObjects()) {
        // Keeps the first match and stops casting once it is found; the same goes for the tray on
        // the next line.
        chopper = chopper ? chopper : dynamic_cast<TTestMeatChopper*>(object);
        tray = tray ? tray : dynamic_cast<TTestMincedMeat*>(object);
    }
    ASSERT_NE(chopper, nullptr) << "the log ride switches the chopper on";
    ASSERT_NE(tray, nullptr);
    chopper->mChopped();
    // The second firing shows that the connection outlasts the first one: two choppings make two
    // refills.
    chopper->mChopped();
    EXPECT_EQ(tray->mFills, 2);
}

TEST_F(LevelTest, TheTutorialRunsNoStepAndLeavesTheLevelUnlocked)
{
    TLRLevel& level = Start(11);
    // Locked beforehand, so that the unlocked state checked below can only be the work of
    // StartTutorial.
    level.LockAll();
    TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    ASSERT_NE(tutorial, nullptr);
    tutorial->StartTutorial(11);
    EXPECT_EQ(tutorial->GetCurrentStep(), kTutorialNone);
    EXPECT_FALSE(tutorial->HoldsTheDay());
    EXPECT_FALSE(level.IsAllLocked());
    // Completing a step that is not running must not bring its successor to life.
    tutorial->Complete(kTutorialLrSoupBegin);
    EXPECT_EQ(tutorial->GetCurrentStep(), kTutorialNone);
}

TEST(LRTutorialSteps, NamesParseBothWaysAndChainsEndAtTheirLastSteps)
{
    TagTable<eTutorial> tags;
    tutorialSteps::InitTags(tags);
    EXPECT_EQ(tags.parse(str("sub_take_tomato")), kTutorialSubTakeTomato);
    EXPECT_EQ(tags.parse(str("sub_take_product")), kTutorialSubTakeProduct);
    // Pins the number itself, so that inserting a step earlier in the enumeration is noticed here.
    EXPECT_EQ(int(kTutorialSubTakeTomato), 63);
    EXPECT_EQ(tags.getTag(kTutorialCustomerBookworm3), str("customer_bookworm_3"));
    int last = 0;
    // Walks the steps by number, which relies on the enumeration running from 0 to kCount - 1
    // without gaps.
    for (int step = 0; step < tutorialSteps::kCount; ++step)
        last += tutorialSteps::IsLastStep(eTutorial(step)) ? 1 : 0;
    EXPECT_EQ(last, 15);
    EXPECT_FALSE(tutorialSteps::IsLastStep(kTutorialLrSoupPutOrder)) << "9 leads into 10";
}

TEST(LRNextStep, AWonLevelChoosesTheNextStepByLevelWorldAndComics)
{
    struct Case {
        unsigned level;
        int inWorld, world;
        std::vector<int> shown;
        int step;
    };
    // Inside a world the game simply goes on; after its tenth level a comic comes first, unless it
    // was already shown. Worlds 1 to 4 lead to the comic numbered one higher, so level 20 in world
    // 2 gives 3. World 5 goes to kComic7 instead, and world 6 ends with the last comic or, once
    // comic 6 was shown, in the main menu.
    const Case cases[] = {
        {11, 1, 2, {}, nextStep::kContinueGame},  {19, 9, 2, {}, nextStep::kContinueGame},
        {20, 10, 2, {}, 3},                       {20, 10, 2, {3}, nextStep::kContinueAfterComic},
        {30, 10, 3, {}, 4},                       {40, 10, 4, {}, 5},
        {50, 10, 5, {}, nextStep::kComic7},       {50, 10, 5, {7}, nextStep::kContinueAfterComic},
        {10, 10, 1, {}, 2},                       {60, 10, 6, {}, nextStep::kLastComic},
        {60, 10, 6, {6}, nextStep::kMainMenu},
    };
    for (const Case& c : cases) {
        // The choice asks through this function whether a comic was seen, so a row can set up any
        // history without player data.
        auto shown = [&c](int comic) { return std::find(c.shown.begin(), c.shown.end(), comic) != c.shown.end(); };
        EXPECT_EQ(nextStep::AfterWin(c.level, c.inWorld, c.world, shown), c.step) << "level " << c.level;
    }
    EXPECT_EQ(nextStep::AfterReset(1), nextStep::kLevelStart);
    EXPECT_EQ(nextStep::AfterReset(2), nextStep::kMiniGame);
}

// ---- the room ----
// The room through the same runner: the pictures it chooses by upgrade and seat count, the
// dish-of-the-day board and the closed sign. The pictures it names are small stand-ins.

// The room's pictures that the tests look at, each a copy of the empty picture.
const char* const kPictures[] = {"interior/wall01", "interior/wall02", "interior/wall03",  "interior/floor01",
                                 "interior/floor03", "interior/decor201", "interior/dish_of_the_day_on",
                                 "interior/dish_of_the_day_off", "interior/closed_rest", "chairs/table01"};

// Fixture for the room: the same small world, but with pictures in it and without a test kitchen,
// as the tests look at the room alone. It also gives world 3 a level pack and an interior that has
// just a wall, which tests use as it is or overwrite before making a new runner.
class RoomTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        const std::filesystem::path assets = mRoot / "resources/assets";
        std::filesystem::copy(std::filesystem::path(FRYHAVEN_FIXTURES) / "restaurant_level", assets,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path empty = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/ui/empty.png";
        for (const char* picture : kPictures) {
            const std::filesystem::path target = assets / "restaurants/log_ride" / (std::string(picture) + ".png");
            // copy_file does not create folders, so the picture's folder has to be made first.
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(empty, target);
        }
        // The haunted house's room lacks its closed sign's text.
        AddFile("config/levels/pack3.xml", "<levels><level1 level_time=\"5\" goal=\"10\" expert=\"20\"/></levels>");
        AddFile("config/haunted_house/interior.xml", "<interior><wall pos_x=\"1\" pos_y=\"2\" layer=\"3\"/></interior>");
        mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
    }

    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    // Starts a level and returns its room. The reference belongs to the running level, so it must
    // not be used after the next start, the end of the level or a reset of the runner.
    TLRRoom01& Start(unsigned level, const std::function<void(TLevelData&)>& prepare = {})
    {
        TLRLevel& running = mRunner->StartLevel(level, 0, prepare);
        for (TLRObject* object : running.GetObjects())
            if (object->IsObjectID(kObjectRoom))
                return *dynamic_cast<TLRRoom01*>(object);
        // The function returns a reference and has nothing to give without a room. A fatal gtest
        // assertion cannot be used here either, as it needs a function that returns void.
        throw std::logic_error("a level without its room");
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
};

// "restaurants/log_ride/interior/wall01" as "interior/wall01"; "" without a texture.
std::string Picture(const std::shared_ptr<TSprite>& sprite)
{
    // Both the sprite and its texture may be absent, and either gives the empty name. A name from
    // outside the world's folder is returned whole, so a picture from the wrong world is visible
    // in the failure.
    const std::string name = sprite && sprite->GetTexture() ? std::string(sprite->GetTexture()->GetName().view()) : "";
    const std::string world = "restaurants/log_ride/";
    return name.rfind(world, 0) == 0 ? name.substr(world.size()) : name;
}

TEST_F(RoomTest, TheRoomIsTheLevelsFirstObjectAndItsUpgradesChooseItsPictures)
{
    struct Case {
        int wall, floor, decoration2;
        const char* wallPicture;
        const char* floorPicture;
        const char* decorationPicture;
    };
    // Wall and floor pictures are numbered one above the upgrade: 0 gives wall01 and 2 gives
    // wall03. The decoration shows its picture at 1 and, at 0 or 3, has none.
    const Case cases[] = {
        {0, 0, 0, "interior/wall01", "interior/floor01", ""},
        {2, 2, 1, "interior/wall03", "interior/floor03", "interior/decor201"},
        {1, 0, 3, "interior/wall02", "interior/floor01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        TLRRoom01& room = Start(11, [&c](TLevelData& record) {
            record.mUpgWall = c.wall;
            record.mUpgFloor = c.floor;
            record.mUpgInterior02 = c.decoration2;
        });
        EXPECT_EQ(room.GetObjectID(), kObjectRoom);
        EXPECT_EQ(Picture(room.GetWall()), c.wallPicture);
        EXPECT_EQ(Picture(room.GetFloor()), c.floorPicture);
        // Decorations are counted from 0, so index 1 is the one that mUpgInterior02 controls.
        EXPECT_EQ(Picture(room.GetDecoration(1)), c.decorationPicture);
        // Placed by its element only when it shows: neither "interior02_1" nor "_2" otherwise.
        EXPECT_EQ(room.GetDecoration(1)->GetLayer(), c.decoration2 == 1 ? 6 : 0);
        // The third row of the sprite's matrix holds its place: column 0 is x and column 1 is y.
        EXPECT_EQ(room.GetWall()->GetDrawSpec().mMatrix.m[2][1], 150.0f);
        // The kitchen floor without an upgrade has no picture but keeps its place.
        EXPECT_EQ(room.GetKitchenFloor()->GetLayer(), 1);
    }
}

TEST_F(RoomTest, OneCustomerTableStandsForEachTwoSeats)
{
    struct Case {
        unsigned level;
        int seats;
        bool tables[3];
    };
    // An odd seat gets a table of its own. Table n, counted from 0, stands when 2n is less than
    // the number of seats: 3 seats give tables 0 and 1, 5 seats give all three and 0 seats none.
    for (const Case& c : {Case{11, 3, {true, true, false}}, Case{12, 5, {true, true, true}},
                          Case{13, 0, {false, false, false}}}) {
        SCOPED_TRACE(c.seats);
        TLRRoom01& room = Start(c.level);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(Picture(room.GetCustomerTable(n)), c.tables[n] ? "chairs/table01" : "") << n;
            EXPECT_EQ(room.GetCustomerTable(n)->GetLayer(), 5) << "placed either way";
        }
    }
}

TEST_F(RoomTest, TheBoardFollowsTheDishOfTheDayAndGlowsOnlyWhilePortionsAreLeft)
{
    TLRRoom01& none = Start(11, [](TLevelData& record) { record.mDishDay1Count = 0; });
    EXPECT_EQ(Picture(none.GetBoard()), "interior/dish_of_the_day_off");
    // Asks for the glow although there is nothing to hand out. The next frame has to overrule the
    // request.
    none.HighLight(true);
    mRunner->Frame();
    EXPECT_FALSE(none.GetBoardGlow()->IsVisible()) << "no portions: the glow goes out";

    // This start replaces the level, so the room referred to above must not be touched from here
    // on.
    TLRRoom01& some = Start(11, [](TLevelData& record) { record.mDishDay1Count = 2; });
    EXPECT_EQ(Picture(some.GetBoard()), "interior/dish_of_the_day_on");
    some.HighLight(true);
    mRunner->Frame();
    EXPECT_TRUE(some.GetBoardGlow()->IsVisible());
    // Changes the count while the level is running. The board and the glow follow on the next
    // frame, so they are read from the record again and not fixed at the start.
    mRunner->GetUser().mCurrentRecord.mDishDay1Count = 0;
    mRunner->Frame();
    EXPECT_EQ(Picture(some.GetBoard()), "interior/dish_of_the_day_off") << "the last portion handed out";
    EXPECT_FALSE(some.GetBoardGlow()->IsVisible());
}

TEST_F(RoomTest, TheClosedSignShowsFromTheEndOfTheTimeOn)
{
    TLRRoom01& room = Start(11); // 2 s
    mRunner->Frame();
    EXPECT_FALSE(room.GetClosedSign()->IsVisible());
    EXPECT_FALSE(room.GetClosedText()->IsVisible());
    // Ends the time directly instead of running the 2 s. The three frames that follow show that
    // the sign stays once it has come up.
    mRunner->GetUser().mLevelTime = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
        mRunner->Frame();
        EXPECT_TRUE(room.GetClosedSign()->IsVisible()) << frame;
        EXPECT_TRUE(room.GetClosedText()->IsVisible()) << frame;
    }
    // Its text is laid out centred on its point (880, 263): a 100 by 50 layout whose corner the
    // sprite text draws at its rectangle's centre.
    EXPECT_EQ(room.GetClosedText()->mLeft, 770);
    EXPECT_EQ(room.GetClosedText()->mBottom, 258);
}

TEST_F(RoomTest, TheRoomRunsItsWorldsRollercoasterAndTakesItDownWithTheLevel)
{
    // Taken from the built resources, not from the fixture, so the ride runs on the game's own
    // settings and curve.
    const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config";
    for (const char* file : {"log_ride/rollercoaster.ini", "curves/rollercoaster_log_ride.xml"}) {
        std::filesystem::create_directories((mRoot / "resources/assets/config" / file).parent_path());
        std::filesystem::copy_file(built / file, mRoot / "resources/assets/config" / file);
    }
    mRunner.reset(); // a runner reads the folder as it starts
    mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
    Start(11);
    mRunner->Frame();
    // A reference to the storage's own container, not a copy: the sizes checked further down
    // follow the ride as it runs.
    const auto& live = TStorage<TEnvObject, 0>::Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NE(dynamic_cast<TEnvRollercoaster*>(*live.begin()), nullptr);
    // At 60 frames a second this allows 30 s of game time and stops as soon as a second object,
    // the first car, appears.
    for (int frame = 0; frame < 60 * 30 && live.size() < 2; ++frame)
        mRunner->Frame();
    EXPECT_GE(live.size(), 2u) << "a car within the first 30 s";
    mRunner->EndLevel();
    // Both the ride and its cars must be gone, although the runner itself is still alive.
    EXPECT_TRUE(live.empty());
}

// Numbers far beyond what a room means are named and held: a place, a layer or a prop's run of
// 1e30 seconds is clamped to its range.
TEST_F(RoomTest, ARoomsNumbersOutOfTheirRangesAreNamedAndHeld)
{
    AddFile("config/haunted_house/interior.xml",
            "<interior><wall pos_x=\"1e30\" pos_y=\"-2147483648\" layer=\"2147483647\"/>"
            "<closed_rest_text layer=\"-1e30\"/>"
            "<prop texture=\"restaurants/log_ride/interior/wall01\" seconds=\"1e30\" layer=\"2\"/></interior>");
    mRunner.reset();
    mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
    scripttest::TDebugCapture debug;
    // Level 21 is the first level of world 3, the haunted house whose interior was just rewritten.
    TLRRoom01& room = Start(21);
    const std::string log = debug.Take();
    for (const char* named : {"wall pos_x is 1e30", "wall pos_y is -2147483648", "wall layer is 2147483647",
                              "closed_rest_text layer is -1e30", "prop seconds is 1e30"})
        EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
    // The limits are 10000 for a layer and 100000 either way for a coordinate, so a pos_y of
    // -2147483648 becomes -100000.
    EXPECT_EQ(room.GetWall()->GetLayer(), 10000);
    EXPECT_FLOAT_EQ(room.GetWall()->GetDrawSpec().mMatrix.m[2][0], 100000.0f);
    EXPECT_FLOAT_EQ(room.GetWall()->GetDrawSpec().mMatrix.m[2][1], -100000.0f);
    EXPECT_EQ(room.GetProps().GetSprites().size(), 1u) << "its run held to 100000 s";
}

// A prop slides along its line in game time, starts again from its first point, stands over the
// wall and under what hangs on it; a prop without a picture or a run is named and left out, one
// whose numbers are out of range is held to them.
TEST_F(RoomTest, ThePropsSlideAlongTheirLinesOverTheWallAndBadOnesAreLeftOut)
{
    // Five props: a good one, one whose picture does not exist, one with a run of 0 s, one with a
    // run far too long and one with its place, start and layer out of range. The second and third
    // are left out and the others stay in file order.
    AddFile("config/haunted_house/interior.xml",
            "<interior><wall pos_x=\"512\" pos_y=\"150\" layer=\"1\"/><closed_rest_text/>"
            "<dish_of_the_day_on pos_x=\"700\" pos_y=\"110\" layer=\"2\"/>"
            "<prop texture=\"restaurants/log_ride/interior/wall01\" from_x=\"0\" from_y=\"10\" to_x=\"100\" "
            "to_y=\"30\" seconds=\"10\" start=\"2.5\" layer=\"2\"/>"
            "<prop texture=\"restaurants/haunted_house/interior/no_such_prop\" seconds=\"10\"/>"
            "<prop texture=\"restaurants/log_ride/interior/wall02\" seconds=\"0\"/>"
            "<prop texture=\"restaurants/log_ride/interior/wall02\" seconds=\"1e30\"/>"
            "<prop texture=\"restaurants/log_ride/interior/wall03\" from_x=\"1e30\" to_x=\"-1e30\" seconds=\"10\" "
            "start=\"-5\" layer=\"1e30\"/></interior>");
    mRunner.reset();
    mRunner = std::make_unique<TLRLevelRunner>(mRoot.string(), 7);
    scripttest::TDebugCapture debug;
    TLRRoom01& room = Start(21);
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/haunted_house/interior.xml: prop: the room's prop "
                       "\"restaurants/haunted_house/interior/no_such_prop\" has no picture; it is left out."),
              std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: config/haunted_house/interior.xml: prop: the room's prop "
                       "\"restaurants/log_ride/interior/wall02\" has no run"),
              std::string::npos)
        << log;
    const auto& props = room.GetProps().GetSprites();
    ASSERT_EQ(props.size(), 3u) << "a run of 1e30 s held to 100000 s";
    EXPECT_EQ(props[2]->GetLayer(), 10000);
    // The start of -5 s lies before the run begins, so the prop stands at its first point, whose x
    // of 1e30 is held to 100000.
    EXPECT_FLOAT_EQ(props[2]->GetDrawSpec().mMatrix.m[2][0], 100000.0f) << "from its first point, held to the coordinates' range";
    const std::shared_ptr<TSprite> log1 = props[0];
    EXPECT_EQ(log1->GetLayer(), 2);
    const auto at = [&log1] { return TVec2(log1->GetDrawSpec().mMatrix.m[2][0], log1->GetDrawSpec().mMatrix.m[2][1]); };
    // The prop starts 2.5 s into a run of 10 s, a quarter of the way: x is 0 + 0.25 * 100 = 25 and
    // y is 10 + 0.25 * 20 = 15.
    EXPECT_FLOAT_EQ(at().x, 25.0f) << "begun a quarter into its run";
    EXPECT_FLOAT_EQ(at().y, 15.0f);
    // Held after the wall and before the board on its layer: drawn between them.
    const auto& held = TSpriteHolder::GetInstance()->GetSprites();
    const auto index = [&held](const std::shared_ptr<TSprite>& sprite) {
        return std::find(held.begin(), held.end(), sprite) - held.begin();
    };
    EXPECT_LT(index(room.GetWall()), index(log1));
    EXPECT_LT(index(log1), index(room.GetBoard()));
    // 6 s on: 85 % of the run; 2 s more: round to 5 % of a new run.
    for (int frame = 0; frame < 6 * 60; ++frame)
        mRunner->Frame();
    // The run stands at 2.5 + 6 = 8.5 s of 10. The tolerance takes up the rounding of 360 added
    // frame times.
    EXPECT_NEAR(at().x, 85.0f, 0.1f);
    mRunner->SetGamePause(true);
    mRunner->Frame();
    // A frame moves the prop by 100 / 10 / 60, about 0.17, which is more than the tolerance, so a
    // prop that moved during the pause would be caught.
    EXPECT_NEAR(at().x, 85.0f, 0.1f) << "still while the game is paused";
    mRunner->SetGamePause(false);
    for (int frame = 0; frame < 2 * 60; ++frame)
        mRunner->Frame();
    // Two seconds more make 10.5 s, which is 0.5 s into the next run: x is 5 and y is 10 + 0.05 *
    // 20 = 11.
    EXPECT_NEAR(at().x, 5.0f, 0.1f);
    EXPECT_NEAR(at().y, 11.0f, 0.1f);
    // The props are built again with every level; their faults are named once a run.
    mRunner->EndLevel();
    scripttest::TDebugCapture again;
    // The same runner builds the same faulty props a second time, and this time the log must not
    // mention them.
    Start(21);
    EXPECT_EQ(again.Take().find("the room's prop"), std::string::npos);
}

TEST_F(RoomTest, ARoomWithoutItsClosedSignsTextSaysSoAndStillStands)
{
    scripttest::TDebugCapture debug;
    TLRRoom01& room = Start(21);
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/haunted_house/interior.xml: closed_rest_text: missing"), std::string::npos)
        << log;
    // The wall has the layer written in the file, so the missing text did not stop the rest of the
    // interior from being read.
    EXPECT_EQ(room.GetWall()->GetLayer(), 3);
    mRunner->GetUser().mLevelTime = 0.0f;
    mRunner->Frame();
    EXPECT_TRUE(room.GetClosedText()->IsVisible()) << "shown, with nothing to draw";
}

} // namespace leveltest
