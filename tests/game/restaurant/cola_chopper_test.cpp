// The drink dispenser and the meat chopper on the cooking station: the dispenser's particles
// while it works and its snowflakes when a drink is ready; the chopper refilling the tray the
// level links to it, on every completion, matched or not; the tray's portions and frames, and its
// capacity below 1 a fault named once.
#include "restaurant/cola.h"
#include "restaurant/meat_chopper.h"

#include "framework/fx_particles.h"
#include "game/restaurant/kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "script/script_test_support.h"

#include <string>

using namespace CV50;

namespace kitchentest {

class ColaTest : public KitchenTest {
protected:
    void TearDown() override
    {
        TStorage<TFHFXColoredParticle>::DestroyAll();
        TStorage<TFHFXSnowflake>::DestroyAll();
        KitchenTest::TearDown();
    }
    std::unique_ptr<TLRCola> Dispenser(const std::string& emission)
    {
        AddAnimation("restaurants/cola_flow", 2, R"(<timeline name="main"><keyframe frame="1"/><keyframe frame="2"/></timeline>)");
        return Make<TLRCola>("TLRCola", R"(<o_cola><level1 texture_flow="restaurants/cola_flow" pos="300 200">)"
                                        R"(<work raw="none" product="cola" time="2"/>)" +
                                            emission + "</level1></o_cola>");
    }
    static size_t Particles() { return TStorage<TFHFXColoredParticle>::Live().size(); }
};

TEST_F(ColaTest, WorkingEmitsEveryIntervalAndCompletionShowsSixSnowflakes)
{
    auto cola = Dispenser(R"(<particle_emission val="0.25" off="0 -40" range_x="-5 5"/>)");
    ASSERT_NE(cola, nullptr);
    EXPECT_TRUE(cola->IsObjectID(kObjectStation)) << "found wherever stations are looked for";
    Step(*cola, 30);
    EXPECT_EQ(Particles(), 0u) << "idle: nothing leaves";
    EXPECT_FALSE(cola->GetFlow()->IsVisible());
    EXPECT_EQ(cola->GetEmission().mElapsed, 0.0f) << "idle: the interval waits";

    cola->Run(kProductNone);
    Step(*cola, 61);
    // One on the first working frame, then one each quarter second.
    EXPECT_GE(Particles(), 4u);
    EXPECT_LE(Particles(), 5u);
    EXPECT_TRUE(cola->GetFlow()->IsVisible());

    Step(*cola, 60);
    EXPECT_FALSE(cola->IsWork()) << "done after 2 s";
    EXPECT_FALSE(cola->GetFlow()->IsVisible());
    EXPECT_EQ(TStorage<TFHFXSnowflake>::Live().size(), 6u);
}

// Named with its file and element once a run, however many dispensers meet it.
TEST_F(ColaTest, AMissingEmissionIsNamedAndEmitsEveryWorkingFrame)
{
    scripttest::TDebugCapture debug;
    auto cola = Dispenser("");
    auto other = Dispenser("");
    const std::string log = debug.Take();
    ASSERT_NE(cola, nullptr);
    const std::string line = "ERROR: (text): level1: no element particle_emission; a particle leaves every working frame";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    cola->Run(kProductNone);
    Step(*cola, 10);
    EXPECT_EQ(Particles(), 10u);
}

class ChopperTest : public KitchenTest {
protected:
    void StartWith(const std::string& capacity)
    {
        AddAnimation("restaurants/minced_meat", 4);
        AddObjectFile("o_meat_chopper", "", R"(<work raw="meat_raw" product="meat" time="1"/>)");
        AddObjectFile("o_minced_meat", "texture=\"restaurants/minced_meat\" product=\"meat\" capacity=\"" + capacity + "\"");
        Start([](TLevelData& record) {
            record.mUpgMeatChopper = 1;
            record.mUpgMeatPlace = 1;
        });
        mChopper = Find<TLRMeatChopper>();
        mTray = Find<TLRMincedMeat>();
        ASSERT_NE(mChopper, nullptr);
        ASSERT_NE(mTray, nullptr);
    }

    TLRMeatChopper* mChopper = nullptr;
    TLRMincedMeat* mTray = nullptr;
};

TEST_F(ChopperTest, EveryChoppingFillsTheTrayToItsCapacityAndTakesShowTheirFrame)
{
    StartWith("3");
    EXPECT_TRUE(mChopper->IsObjectID(kObjectStation));
    EXPECT_EQ(mTray->Take(), kProductNone) << "empty at the start";
    mChopper->Run(kProductMeatRaw);
    Frames(61);
    EXPECT_EQ(mTray->GetCount(), 3);
    EXPECT_EQ(mTray->GetSprite()->GetCurrentFrame(), 3);
    EXPECT_EQ(mTray->Take(), kProductMeat);
    EXPECT_EQ(mTray->Take(), kProductMeat);
    EXPECT_EQ(mTray->GetSprite()->GetCurrentFrame(), 1);
    mChopper->Complete(); // nothing was chopping: no recipe matched, the tray fills all the same
    EXPECT_EQ(mTray->GetCount(), 3) << "refilled, not added to";
}

// The tray's capacity is needed, at least one portion: below it or no number, a fault of the
// build, named once a run with the file and element (a level's start refuses the level for it).
TEST_F(ChopperTest, ACapacityBelowOneOrNoNumberIsAFaultNamedOnce)
{
    const struct {
        const char* capacity;
        std::string problem;
    } cases[] = {
        {"0", "capacity 0 is not 1 to 100"},
        {"1,5", "capacity \"1,5\" is no number"},
        {"-1", "capacity -1 is not 1 to 100"},
    };
    for (const auto& c : cases) {
        scripttest::TDebugCapture debug;
        StartWith(c.capacity);
        Start([](TLevelData& record) {
            record.mUpgMeatChopper = 1;
            record.mUpgMeatPlace = 1;
        });
        const std::string log = debug.Take();
        const std::string line = "ERROR: config/log_ride/o_minced_meat.xml: level1: " + c.problem + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "named once, however many trays meet it";
        StopRunner();
    }
}

} // namespace kitchentest
