// The heroine among the furniture of worlds 2 to 6 as the running program draws her: the first
// level of each world over its built room, with her standing where she serves the bin, the cook's
// pass and the back wall. She is drawn by her feet against the counter, the tables and the crates,
// and her whole picture stays above the status bar; at closing time the closed sign stands over
// the room and the people in it. Frames are compared with golden pictures of
// tests/fixtures/restaurant_screens (FRYHAVEN_UPDATE_GOLDEN writes new ones from the run).
#include "game/restaurant/game_loop_screen_fixture.h"
#include "game/restaurant/walker_screen_support.h"

#include "framework/utils.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "restaurant/tansy.h"

#include <climits>
#include <functional>
#include <ostream>

namespace roomdepthscreen {

using namespace gameloopscreen;

struct DepthWorld {
    int world;
    const char* name;
};

const DepthWorld kDepthWorlds[] = {
    {2, "log_ride"}, {3, "haunted_house"}, {4, "submarine"}, {5, "tree_top"}, {6, "gold_mine"},
};

void PrintTo(const DepthWorld& world, std::ostream* out)
{
    *out << world.name;
}

// Where she stands to serve an object: the cell the object names, the first of its kind.
struct Spot {
    const char* name;
    std::function<bool(TLRObject&)> is;
};

class RoomDepthScreenTest : public GameLoopScreenTest, public ::testing::WithParamInterface<DepthWorld> {};

TEST_P(RoomDepthScreenTest, TansyStandsAmongTheFurnitureAboveTheStatusBar)
{
    const DepthWorld& world = GetParam();
    ASSERT_NE(StartThroughTheLoader(unsigned(world.world - 1) * 10 + 1), nullptr);
    PlayFromTheStartPanel();
    TLRLevel* level = GameLoop()->GetLevel();
    TLRTansy* tansy = level->GetTansy();
    ASSERT_NE(tansy, nullptr);
    // The back wall: the cell on her floor furthest up the screen that any object names.
    int wallRow = INT_MAX;
    for (TLRObject* object : level->GetObjects())
        if (tansy->GetGrid().IsWalkable(object->GetControlPoint()))
            wallRow = std::min(wallRow, object->GetControlPoint().y);
    const Spot spots[] = {
        {"bin", [](TLRObject& object) { return object.IsObjectID(kObjectTrashbin); }},
        {"pass", [](TLRObject& object) { return object.IsObjectID(kObjectGranny) || object.IsObjectID(kObjectSimpleGranny); }},
        {"wall", [wallRow, tansy](TLRObject& object) {
             return object.GetControlPoint().y == wallRow && tansy->GetGrid().IsWalkable(object.GetControlPoint());
         }},
    };
    const int barTop = Status()->GetWindowRect().top;
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        TLRObject* served = nullptr;
        for (TLRObject* object : level->GetObjects())
            if (!served && object != tansy && spot.is(*object))
                served = object;
        ASSERT_NE(served, nullptr);
        tansy->SetPosition(CalcNetToScreen(served->GetControlPoint()));
        ExpectLooksAsGolden(std::string("depth_") + world.name + "_" + spot.name);
        // Drawn twice at the same moment, with and without her: her pixels alone differ.
        const walkerscreen::Box body = walkerscreen::WholeBody(
            *tansy->GetBody(), *Status(), [this] { StepProgram(1.0f / 60.0f); },
            [this] { return testsupport::ShownFrame(*mDisplay); });
        ASSERT_FALSE(body.Empty());
        EXPECT_LT(body.bottom, barTop) << "the status bar covers her";
    }
}

// Closing time with the first guest in line: the sign and its text stand over the room and the
// people in it, on the wall clear of the seats' bubbles, and under the status bar.
TEST_F(GameLoopScreenTest, TheClosedSignStandsOverTheRoomOnTheWall)
{
    ASSERT_NE(StartThroughTheLoader(11), nullptr);
    PlayFromTheStartPanel();
    TLRLevel* level = GameLoop()->GetLevel();
    ASSERT_TRUE(StepUntil([&] { return !level->GetQueue()->EmptyQueue(); }, 1800));
    level->GetTansy()->SetPosition(CalcNetToScreen(CV50::TPoint(55, 16)));
    TUserData::GetInstance()->mLevelTime = 0.0f;
    ExpectLooksAsGolden("depth_log_ride_closed");
}

INSTANTIATE_TEST_SUITE_P(Worlds, RoomDepthScreenTest, ::testing::ValuesIn(kDepthWorlds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace roomdepthscreen
