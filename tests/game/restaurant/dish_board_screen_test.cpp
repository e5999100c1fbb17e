// The dish-of-the-day board shows its dish, in every world: the last level of each world opens
// from the built pack in the running program with portions of the dish of the day, and the
// counter shows each dish of the day the world has, with a few portions and with many. The dish
// (its pictures' opaque pixels, sprite_boxes.h) lies inside the board's frame, and so does the
// count's cream tag; the count's ink (the pixels that change when the count alone is hidden) lies
// on its tag, at a readable height. On the pirate ship the counter of each dish a mini-game can
// hand over stands on the board the same way. The frame of the first dish with many portions is
// kept in the build tree as board_screens/<world's number>_<world>.png, to be looked at.
#include "game/restaurant/last_level_screen_fixture.h"
#include "game/restaurant/sprite_boxes.h"

#include "framework/sprite_text.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/level.h"
#include "pirate/room.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/dish_visual.h"
#include "restaurant/level.h"
#include "restaurant/level_start.h"
#include "restaurant/room.h"

#include <filesystem>
#include <sstream>

namespace dishboardscreen {

using namespace gameloopscreen;
using spriteboxes::Box;

// Portions to show: the fewest that show a count, and counts of two digits.
constexpr unsigned kCounts[] = {2, 12, 99};
// The count's digits stand at least this high.
constexpr int kReadableInk = 10;
// The dish-of-the-day kinds of worlds 2 to 6 are numbered from 1; none goes beyond this.
constexpr int kMaxKind = 12;
// The dishes a mini-game hands over on the pirate ship, by code.
constexpr int kShipDishes[] = {11100, 20100, 21100, 100100, 1011100};

std::string Describe(const Box& box)
{
    std::ostringstream text;
    text << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
    return text.str();
}

bool Inside(const Box& inner, const Box& outer)
{
    return !inner.Empty() && inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

class DishBoardScreenTest : public LastLevelScreenTest {
protected:
    // The world's last level with portions left on the board
    // (the level's record, which the level's choice copies into the working record).
    void OpenWithPortions()
    {
        TLevelData& record = TUserData::GetInstance()->mModes[0].mLevels[Level()];
        // On the ship the test stands each counter on the board itself.
        record.mDishDay1Type = GetParam() == 1 ? 0 : 1;
        record.mDishDay1Count = 2;
        OpenTheLevel();
    }

    // The count's ink: the pixels that change when it alone is hidden.
    Box CountInk(CV50::TSprite& count)
    {
        Draw();
        const testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
        count.SetVisible(false);
        Draw();
        const testsupport::Picture hidden = testsupport::ShownFrame(*mDisplay);
        count.SetVisible(true);
        return walkerscreen::ChangedBetween(shown, hidden);
    }

    // The dish's boxes and the count's lie on the board.
    void ExpectOnTheBoard(CV50::TSprite& board, const std::vector<Box>& dish, CV50::TSprite& back, CV50::TSprite& count,
                          const std::string& what)
    {
        SCOPED_TRACE(what);
        const Box frame = mBoxes.Of(board);
        ASSERT_FALSE(frame.Empty()) << "the board is drawn";
        ASSERT_FALSE(dish.empty()) << "the dish is drawn";
        for (const Box& picture : dish)
            EXPECT_TRUE(Inside(picture, frame)) << "the dish's picture " << Describe(picture) << " lies in the board's frame "
                                                << Describe(frame);
        const Box tag = mBoxes.Of(back);
        EXPECT_TRUE(Inside(tag, frame)) << "the count's tag " << Describe(tag) << " lies in the board's frame "
                                        << Describe(frame);
        const Box ink = CountInk(count);
        EXPECT_TRUE(Inside(ink, tag)) << "the count " << Describe(ink) << " is written on its tag " << Describe(tag);
        EXPECT_GE(ink.bottom - ink.top + 1, kReadableInk) << "the count " << Describe(ink) << " is readable";
    }

    void KeepTheFrame()
    {
        Draw();
        const std::filesystem::path folder = std::filesystem::path(FRYHAVEN_RESOURCES).parent_path() / "board_screens";
        std::filesystem::create_directories(folder);
        testsupport::SavePng(testsupport::ShownFrame(*mDisplay),
                             folder / (std::to_string(GetParam()) + "_" + WorldFolderName(GetParam()).get_utf8() + ".png"));
    }

    spriteboxes::TSpriteBoxes mBoxes;
};

TEST_P(DishBoardScreenTest, EachDishAndItsCountStandInTheBoardsFrame)
{
    OpenWithPortions();
    if (HasFatalFailure())
        return;
    bool kept = false;
    if (GetParam() == 1) {
        TPSRoom01& room = *PSLoop()->GetLevel()->GetRoom();
        for (int code : kShipDishes)
            for (unsigned count : kCounts) {
                std::unique_ptr<TPSDishDaySupplySt> counter = TPSDishDaySupplySt::Create(code);
                ASSERT_NE(counter, nullptr) << code;
                counter->SetItemQuantity(int(count));
                const std::vector<Box> dish = {mBoxes.Of(*counter->GetPlateSprite()),
                                               mBoxes.OfChild(*counter->GetDishSprite(), *counter->GetPlateSprite())};
                ExpectOnTheBoard(*room.GetBoard(), dish, *counter->GetCountBack(), *counter->GetText(),
                                 "dish " + std::to_string(code) + ", " + std::to_string(count) + " portions");
                if (!kept && count == kCounts[1]) {
                    KeepTheFrame();
                    kept = true;
                }
            }
        return;
    }
    TLRLevel& level = *GameLoop()->GetLevel();
    auto* counter = dynamic_cast<TLRDishOfTheDay*>(level.GetDishOfTheDay());
    ASSERT_NE(counter, nullptr);
    int dishes = 0;
    for (int kind = 1; kind <= kMaxKind; ++kind) {
        TLRDish dish;
        levelStart::ConvetrDishOfTheDay(dish, kind, GetParam());
        if (dish.GetOrder().empty())
            continue;
        ++dishes;
        for (unsigned count : kCounts) {
            counter->AddDishes(dish, count);
            std::vector<Box> pictures;
            for (const TLRDishVisual::visual& shown : counter->GetVisual().GetShown())
                pictures.push_back(mBoxes.Of(*shown.sprite));
            if (counter->GetVisual().GetPlate().sprite->IsVisible())
                pictures.push_back(mBoxes.Of(*counter->GetVisual().GetPlate().sprite));
            ExpectOnTheBoard(*level.GetRoom()->GetBoard(), pictures, *counter->GetBack(), *counter->GetText(),
                             "dish " + std::to_string(kind) + ", " + std::to_string(count) + " portions");
            if (!kept && count == kCounts[1]) {
                KeepTheFrame();
                kept = true;
            }
        }
    }
    EXPECT_GT(dishes, 0) << "the world has dishes of the day";
}

INSTANTIATE_TEST_SUITE_P(Worlds, DishBoardScreenTest, ::testing::Range(1, 7), kWorldName);

} // namespace dishboardscreen
