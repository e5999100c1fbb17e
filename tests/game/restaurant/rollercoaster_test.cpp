// The rollercoaster behind the room, seeded through the level runner's one generator and
// stepped in frames of 1/8 s so that times land exactly on frames: group sizes and sounds,
// the pause between groups to the frame, a car's pose from its curve set, the faults that give
// no rollercoaster, and DestroyAll taking every car's sprite out of the sprite holder.
#include "restaurant/rollercoaster.h"

#include "framework/sprite_holder.h"
#include "game/restaurant/kitchen_test_support.h"
#include "render/sprite.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <algorithm>
#include <set>

using namespace CV50;

namespace kitchentest {

class RollercoasterTest : public KitchenTest {
protected:
    static constexpr float kDt = 0.125f;

    void TearDown() override
    {
        TStorage<TEnvObject, 0>::DestroyAll();
        KitchenTest::TearDown();
    }

    // A world whose rollercoaster.ini has the COMMON lines given and a car that runs 1000 s.
    void StartWith(const std::string& common, const std::string& car = "")
    {
        AddPicture("restaurants/car_a", 40, 20);
        AddCurves("config/curves/car_long.xml", 1000.0f, {{"pos_x", 5.0f}});
        AddFile("config/log_ride/rollercoaster.ini",
                common + "\n[CAR]\nalpha = 256\nposition = 100, 200\nscale = 1, 1\nlayer = -5\n" +
                    (car.empty() ? "curve = config/curves/car_long.xml\ntexture1 = restaurants/car_a\n" : car));
        StartWithoutTheRoomsRollercoaster();
    }

    // The level's room runs a rollercoaster of its own; each test makes the one it watches.
    void StartWithoutTheRoomsRollercoaster()
    {
        Start();
        TStorage<TEnvObject, 0>::DestroyAll();
    }

    static const std::vector<TEnvObject*>& Live() { return TStorage<TEnvObject, 0>::Live(); }
    static size_t Cars() { return Live().size() - 1; }

    // Per frame: 'S' for the group's sound, then one 'C' per car sent, '.' for nothing.
    std::string Run(int frames)
    {
        std::string events;
        for (int i = 0; i < frames; ++i) {
            Runner().ClearSounds();
            const size_t before = Cars();
            TEnvObject::Process(kDt);
            std::string frame(Runner().GetSounds().size(), 'S');
            frame += std::string(Cars() > before ? Cars() - before : 0, 'C'); // (cars that ended go)
            events += frame.empty() ? "." : frame;
        }
        return events;
    }

    // The sizes of the groups in the events (cars between two sounds).
    static std::vector<int> Groups(const std::string& events)
    {
        std::vector<int> groups;
        for (char e : events) {
            if (e == 'S')
                groups.push_back(0);
            else if (e == 'C' && !groups.empty())
                ++groups.back();
        }
        return groups;
    }
};

TEST_F(RollercoasterTest, GroupsHaveTheirRangeOfCarsAndOneSoundEach)
{
    struct Case {
        const char* range;
        int min, max;
    };
    for (const Case& c : {Case{"2, 4", 2, 4}, Case{"0, 0", 1, 1}}) {
        SCOPED_TRACE(c.range);
        StopRunner();
        StartWith(std::string("[COMMON]\ndelay_between_cars_in_group = 0.5\ndelay_between_car_groups_range = 1, 3\n") +
                  "quantity_of_cars_in_group_range = " + c.range + "\n");
        new TEnvRollercoaster();
        const std::vector<int> groups = Groups(Run(800));
        ASSERT_GE(groups.size(), 8u);
        std::set<int> sizes;
        for (size_t i = 0; i + 1 < groups.size(); ++i) // the last group may still be under way
            sizes.insert(groups[i]);
        EXPECT_GE(*sizes.begin(), c.min);
        EXPECT_LE(*sizes.rbegin(), c.max);
        if (c.max > c.min) {
            EXPECT_GE(sizes.size(), 2u) << "the seeded draws vary";
        }
        TStorage<TEnvObject, 0>::DestroyAll();
    }
}

TEST_F(RollercoasterTest, TheNextGroupSoundsTheDelayAfterTheLastCarAndItsFirstCarAFrameLater)
{
    StartWith("[COMMON]\ndelay_between_cars_in_group = 0.5\ndelay_between_car_groups_range = 10, 10\n"
              "quantity_of_cars_in_group_range = 3, 3\n");
    new TEnvRollercoaster();
    const std::string events = Run(300);
    // 10 s to the first sound, its car a frame later, the others 0.5 s (4 frames) apart, then
    // 10 s (80 frames) to the next sound.
    const std::string group = "S" + std::string("C...C...C");
    const std::string expected = std::string(79, '.') + group + std::string(79, '.') + group;
    EXPECT_EQ(events.substr(0, expected.size()), expected);
}

TEST_F(RollercoasterTest, ACarTakesItsBaseValuesWithTheCurvesOnTopAndDestroyAllTakesItsSprite)
{
    AddCurves("config/curves/car_pose.xml", 1000.0f, {{"scale", 50.0f}, {"scale_x", 200.0f}, {"pos_y", -20.0f}});
    StartWith("[COMMON]\nquantity_of_cars_in_group_range = 1, 1\ndelay_between_car_groups_range = 0.5, 0.5\n",
              "curve = config/curves/car_pose.xml\ntexture1 = restaurants/car_a\n");
    const size_t held = TSpriteHolder::GetInstance()->GetSprites().size();
    new TEnvRollercoaster();
    Run(12);
    ASSERT_EQ(Cars(), 2u);
    for (TEnvObject* object : Live()) {
        auto* car = dynamic_cast<TEnvRollercoasterCar*>(object);
        if (!car)
            continue;
        const TDrawSpec& spec = car->GetSprite()->GetDrawSpec();
        EXPECT_FLOAT_EQ(spec.mMatrix.m[0][0], 1.0f) << "base width";
        EXPECT_FLOAT_EQ(spec.mMatrix.m[1][1], 0.5f) << "half height";
        EXPECT_FLOAT_EQ(spec.mMatrix.m[2][0], 100.0f);
        EXPECT_FLOAT_EQ(spec.mMatrix.m[2][1], 180.0f);
        EXPECT_FLOAT_EQ(spec.mAlpha, 1.0f) << "no alpha curve keeps the base, and 256 is opaque";
        EXPECT_EQ(car->GetSprite()->GetLayer(), -5);
    }
    EXPECT_EQ(TSpriteHolder::GetInstance()->GetSprites().size(), held + 2);
    TStorage<TEnvObject, 0>::DestroyAll();
    EXPECT_EQ(TSpriteHolder::GetInstance()->GetSprites().size(), held);
    EXPECT_TRUE(Live().empty());
}

TEST_F(RollercoasterTest, ACarGoesAtTheEndOfThePassInWhichItsCurvesEnd)
{
    AddCurves("config/curves/car_short.xml", 0.25f, {{"pos_x", 1.0f}});
    StartWith("[COMMON]\nquantity_of_cars_in_group_range = 1, 1\ndelay_between_car_groups_range = 100, 100\n",
              "curve = config/curves/car_short.xml\ntexture1 = restaurants/car_a\n");
    new TEnvRollercoaster();
    Run(801); // the sound, then the car
    ASSERT_EQ(Cars(), 1u);
    // Whether its first pass reaches it depends on its place in the registry: 0.25 s of curves
    // end within three passes either way.
    Run(3);
    EXPECT_EQ(Cars(), 0u);
}

TEST_F(RollercoasterTest, AFileThatCannotMakeARollercoasterIsNamedAndRunsNothing)
{
    struct Case {
        const char* name;
        std::string common, car;
        const char* error;
    };
    const Case cases[] = {
        {"no COMMON", "", "", "has no section COMMON"},
        {"no picture", "[COMMON]\n", "curve = config/curves/car_long.xml\n", "has no CAR key texture1"},
        {"unknown curve set", "[COMMON]\n", "curve = config/curves/none.xml\ntexture1 = restaurants/car_a\n",
         "has no known curve set in CAR key curve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopRunner();
        // The room's own rollercoaster meets the fault first: named once a run, however many are made.
        scripttest::TDebugCapture debug;
        StartWith(c.common, c.car);
        new TEnvRollercoaster();
        const std::string log = debug.Take();
        const std::string line = std::string("ERROR: config/log_ride/rollercoaster.ini ") + c.error;
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << log;
        Runner().ClearSounds();
        TEnvObject::Process(kDt);
        EXPECT_TRUE(Live().empty()) << "no rollercoaster";
        EXPECT_TRUE(Runner().GetSounds().empty());
    }
}

} // namespace kitchentest

namespace kitchentest {

TEST_F(RollercoasterTest, EveryWorldsShippedRollercoasterSendsItsCars)
{
    const char* const kWorlds[] = {"pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"};
    const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
    for (const char* world : kWorlds) {
        const std::string ini = std::string("config/") + world + "/rollercoaster.ini";
        const std::string curves = std::string("config/curves/rollercoaster_") + world + ".xml";
        const std::string car = std::string("restaurants/") + world + "/coaster_car.png";
        for (const std::string& file : {ini, curves, car}) {
            std::filesystem::create_directories((mRoot / "resources/assets" / file).parent_path());
            std::filesystem::copy_file(built / file, mRoot / "resources/assets" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    StartWithoutTheRoomsRollercoaster();
    for (int world = 1; world <= 6; ++world) {
        SCOPED_TRACE(kWorlds[world - 1]);
        TUserData::GetInstance()->mWorld = world;
        scripttest::TDebugCapture debug;
        new TEnvRollercoaster();
        const std::string events = Run(8 * 40); // the longest first pause is 27 s
        EXPECT_EQ(debug.Take().find("ERROR"), std::string::npos);
        EXPECT_NE(events.find("SC"), std::string::npos) << "a sound, then a car";
        TStorage<TEnvObject, 0>::DestroyAll();
    }
}

} // namespace kitchentest
