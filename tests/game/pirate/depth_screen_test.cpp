// The heroine among the pirate ship's furniture as the running program draws her: world 1's first
// level opened from the map, with her standing where she serves the bin, the cook's pass (the
// centre table's places) and the boats' hatch in the back wall. She is drawn by her feet against
// the tables, boxes and stations, and her whole picture stays above the status bar; at closing
// time the closed sign stands over the room. Frames are compared with golden pictures of
// tests/fixtures/restaurant_screens (FRYHAVEN_UPDATE_GOLDEN writes new ones from the run).
#include "game/restaurant/game_loop_screen_fixture.h"
#include "game/restaurant/walker_screen_support.h"

#include "framework/utils.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/screen/game_loop.h"
#include "pirate/screen/panels.h"
#include "pirate/tansy.h"

namespace shipdepthscreen {

using namespace gameloopscreen;

class ShipDepthScreenTest : public GameLoopScreenTest {
protected:
    TPSGameLoop* Loop() { return TWindow::GetCast<TPSGameLoop>(Find("ps_gameloop")); }
    TPSPanelStart* Start() { return TWindow::GetCast<TPSPanelStart>(Find("ps_panelstart")); }
};

TEST_F(ShipDepthScreenTest, TansyStandsAmongTheFurnitureAboveTheStatusBar)
{
    ASSERT_TRUE(OpenFromTheMap(1, [this] { return Loop() && Loop()->GetLevel(); }));
    ASSERT_TRUE(StepUntil([this] { return Start() && !Start()->IsEntering(); }));
    Run("PS_HideStartPanel()");
    ASSERT_TRUE(StepUntil([this] { return !Start(); }));
    TPSLevel* level = Loop()->GetLevel();
    TPSTansy* tansy = level->GetTansy();
    ASSERT_NE(tansy, nullptr);
    TWindow* bar = Find("ps_panelstatus");
    ASSERT_NE(bar, nullptr);
    const int barTop = bar->GetWindowRect().top;
    const struct {
        const char* name;
        int id;
    } spots[] = {{"bin", kPSTrash}, {"pass", kPSItemPlace}, {"wall", kPSCarPlace}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.name);
        TPSGameObject* served = nullptr;
        for (TPSGameObject* object : level->GetObjects())
            if (!served && object->GetObjectID() == spot.id)
                served = object;
        ASSERT_NE(served, nullptr);
        tansy->SetPosition(CalcNetToScreen(served->GetControlPoint()));
        ExpectLooksAsGolden(std::string("depth_pirate_ship_") + spot.name);
        // Drawn twice at the same moment, with and without her: her pixels alone differ.
        const walkerscreen::Box body = walkerscreen::WholeBody(
            *tansy->GetBody(), *bar, [this] { StepProgram(1.0f / 60.0f); },
            [this] { return testsupport::ShownFrame(*mDisplay); });
        ASSERT_FALSE(body.Empty());
        EXPECT_LT(body.bottom, barTop) << "the status bar covers her";
    }
    // Closing time with the first group in line: the sign and its text over the room and the
    // people in it, on the wall clear of the line, under the bar.
    ASSERT_TRUE(StepUntil([&] { return !level->GetQueue()->EmptyQueue(); }, 1800));
    TUserData::GetInstance()->mLevelTime = 0.0f;
    ExpectLooksAsGolden("depth_pirate_ship_closed");
}

} // namespace shipdepthscreen
