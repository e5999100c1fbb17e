// The six rooms in use, for the art to be looked at: the last level of each world, everything its
// shop sells bought, is played by the level bot, and the frame with the most guests seated while
// every table has one (a guest on every seat ends the search) is kept in the build tree as
// room_screens/<world's number>_<world>.png; `make contact-sheet` lays the six side by side
// (contact-sheets/rooms_seated.png).
#include "game/restaurant/last_level_screen_fixture.h"

#include "framework/utils.h"
#include "levels/bot_mouse.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "levels/ps_level_bot.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace gameloopscreen;

// The frames a level is played at most while the full room is awaited.
constexpr int kSheetPlayFrames = 12000;

// The guests who sit at their table (from reading the menu to paying) when no group hangs from
// the mouse, and whether every table has one: a table's seats are neighbours, the odd one on its
// left and the even one on its right.
template <class Level>
std::pair<int, bool> SeatedGuests(Level& level)
{
    if (level.GetQueue() && level.GetQueue()->CustomerGrabbed())
        return {0, false};
    const auto& seats = level.GetSeats();
    int seated = 0;
    bool everyTable = !seats.empty();
    for (size_t table = 0; table < seats.size(); table += 2) {
        int here = 0;
        for (size_t seat = table; seat < std::min(table + 2, seats.size()); ++seat) {
            const auto* guest = seats[seat]->GetCustomer();
            here += guest && guest->GetState() >= TCustomerBase::kReadMenu &&
                    guest->GetState() <= TCustomerBase::kWaitPay;
        }
        seated += here;
        everyTable &= here > 0;
    }
    return {seated, everyTable};
}

class RoomSheetScreenTest : public LastLevelScreenTest {
protected:
    // Plays with the bot and keeps the fullest frame; false when no frame had a guest at every table.
    template <class Level, class Bot>
    bool KeepTheFullestRoom(Level& level, Bot& bot)
    {
        const std::filesystem::path folder = std::filesystem::path(FRYHAVEN_RESOURCES).parent_path() / "room_screens";
        const std::filesystem::path file =
            folder / (std::to_string(GetParam()) + "_" + WorldFolderName(GetParam()).get_utf8() + ".png");
        int kept = 0;
        for (int frame = 0; frame < kSheetPlayFrames && kept < int(level.GetSeats().size()); ++frame) {
            Step(false);
            bot.Step(TUtils::GetInstance()->GetTimer(TUtils::kGameTimer).GetTickTime());
            const auto [seated, everyTable] = SeatedGuests(level);
            if (everyTable && seated > kept) {
                Draw();
                std::filesystem::create_directories(folder);
                testsupport::SavePng(testsupport::ShownFrame(*mDisplay), file);
                kept = seated;
            }
        }
        return kept > 0;
    }
};

TEST_P(RoomSheetScreenTest, EveryRoomIsKeptWithAGuestAtEveryTable)
{
    OpenTheLevel();
    if (HasFatalFailure())
        return;
    if (GetParam() == 1) {
        TPSLevel& level = *PSLoop()->GetLevel();
        TPSLevelMouse mouse(level);
        TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
        TPSLevelBot bot(level, door);
        EXPECT_TRUE(KeepTheFullestRoom(level, bot)) << "the room never had a guest at every table";
        return;
    }
    TLRLevel& level = *GameLoop()->GetLevel();
    TLevelMouse mouse(level);
    TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
    TLevelBot bot(level, door);
    EXPECT_TRUE(KeepTheFullestRoom(level, bot)) << "the room never had a guest at every table";
}

INSTANTIATE_TEST_SUITE_P(Worlds, RoomSheetScreenTest, ::testing::Range(1, 7), kWorldName);

} // namespace
