// The hidden objects' pieces headless over the mini-games' level runner (its game timer and
// blackboard): the objects' hit outlines and states, and the three effects with the counts
// they leave on the blackboard, over curve files written by the tests.
#include "framework/data_container.h"
#include "framework/content_number.h"
#include "framework/moution.h"
#include "framework/storage.h"
#include "game/minigames/hog_test_files.h"
#include "minigames/fx_stars.h"
#include "minigames/hog/effects.h"
#include "minigames/hog/object.h"
#include "minigames/level_runner.h"
#include "platform/platform_test_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using CV50::str;

namespace {

// Every element sits at 100,100 on layer 7 with the label hog_cup; a test varies the outline, the
// visible flag and the picture alone. The outline's points are offsets from the position, so "40
// 30" lies at 140,130 on the screen. Callers pass a temporary, which dies at the end of their
// declaration, so the object must read all it needs in its constructor.
std::unique_ptr<TiXmlElement> ObjectElement(const char* bbox, int visible = 1, const char* picture = "hog/cup")
{
    auto element = std::make_unique<TiXmlElement>("object");
    element->SetAttribute("pos_x", 100);
    element->SetAttribute("pos_y", 100);
    element->SetAttribute("layer", 7);
    element->SetAttribute("enabled", 1);
    element->SetAttribute("visible", visible);
    element->SetAttribute("picture", picture);
    element->SetAttribute("label", "hog_cup");
    element->SetAttribute("bbox", bbox);
    return element;
}

} // namespace

class HogPiecesTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        hogtest::WriteEffectCurves(mRoot);
        mRunner = std::make_unique<TFHMgLevelRunner>(mRoot.string(), 5);
        // No test here starts a level, so the fixture lifts the game pause itself before any
        // effect is timed.
        mRunner->SetGamePause(false);
    }

    void TearDown() override
    {
        // The tests create effects with new and never delete them; the storages outlive a test, so
        // whatever is still flying would be met by the next one. They are emptied while the
        // runner, whose timer and blackboard the effects use, still exists.
        TStorage<TFHHogFxCollectImage>::DestroyAll();
        TStorage<TFHHogFxFlyImage>::DestroyAll();
        TStorage<TFHHogFxBonusDish>::DestroyAll();
        TStorage<TFHMgFxStars>::DestroyAll();
        TStorage<cFxMoution>::DestroyAll();
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    // One frame: the game timer moves 1/60 s and every effect runs, as the level runs them.
    void Frame()
    {
        mRunner->Frame();
        TStorage<TFHHogFxCollectImage>::ForEach(&TFHHogFxCollectImage::Update);
        TStorage<TFHHogFxCollectImage>::Remove();
        // The bonus dish runs before the flights, so the flight it leaves behind is already in its
        // storage and takes its first step in the same frame.
        TStorage<TFHHogFxBonusDish>::ForEach(&TFHHogFxBonusDish::Update);
        TStorage<TFHHogFxBonusDish>::Remove();
        TStorage<TFHHogFxFlyImage>::ForEach(&TFHHogFxFlyImage::Update);
        TStorage<TFHHogFxFlyImage>::Remove();
    }

    // Reading leaves the count as it is, so arrivals add up through a test.
    static int Board(const char* key) { return cDataContainer::GetInstance()->GetInt(str(key), 0, contentNumber::kAmount); }

    std::unique_ptr<TFHMgLevelRunner> mRunner;
};

TEST_F(HogPiecesTest, ObjectsAreHitInsideTheirOutlineUntilFound)
{
    TFHHogObject square(ObjectElement("0 0;40 0;40 30;0 30;").get());
    EXPECT_EQ(square.GetBounds().mPolygon.size(), 4u) << "nothing after the last \";\"";
    EXPECT_EQ(square.GetLayer(), 7);
    EXPECT_EQ(square.GetLabel(), str("hog_cup"));
    struct Case {
        CV50::TPoint point;
        bool hit;
    };
    // The 40 by 30 outline covers x 100 to 139 and y 100 to 129: the left and top edges belong to
    // it, the right and bottom ones do not. Hence 139,129 hits while 140,100 and 120,130 miss.
    for (const Case& c : {Case{{100, 100}, true}, Case{{139, 129}, true}, Case{{140, 100}, false},
                          Case{{120, 130}, false}, Case{{99, 110}, false}, Case{{120, 115}, true}})
        EXPECT_EQ(square.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;

    square.SetHitted();
    EXPECT_FALSE(square.HitTest(CV50::TPoint(120, 115))) << "a found object";
    EXPECT_FALSE(square.IsEnabled());
    EXPECT_FALSE(square.GetSprite()->IsVisible());

    TFHHogObject line(ObjectElement("0 0;40 0").get());
    EXPECT_FALSE(line.HitTest(CV50::TPoint(120, 100))) << "fewer than three points";
    // Same full outline, still enabled: the visible flag alone stops the hit. The object without a
    // picture below has a hidden sprite too, yet is hit, so the hit test must not go by the
    // sprite's visibility.
    TFHHogObject hidden(ObjectElement("0 0;40 0;40 30;0 30", 0).get());
    EXPECT_FALSE(hidden.HitTest(CV50::TPoint(120, 115)));
    TFHHogObject noPicture(ObjectElement("0 0;40 0;40 30;0 30", 1, "").get());
    EXPECT_FALSE(noPicture.GetSprite()->IsVisible());
    EXPECT_TRUE(noPicture.HitTest(CV50::TPoint(120, 115))) << "no picture, still there to be found";
}

TEST_F(HogPiecesTest, CollectImagesFlyTwoLegsAndEachArrivalCounts)
{
    const CV50::TVec2 start(0, 0), via(100, 200), end(300, 200);
    // The storage owns the effect and destroys it after landing, so this pointer is good only
    // until the wait for an empty storage below.
    auto* first = new TFHHogFxCollectImage(str("hog/cup"), start, via, end);
    new TFHHogFxCollectImage(str("hog/pan"), start, via, end);
    EXPECT_FLOAT_EQ(first->GetScale(), 1.0f) << "the first leg's scale at its start";
    // 15 frames are 0.25 s, half of a 0.5 s leg. One frame is worth about 3.3 in x and 6.7 in y,
    // more than the tolerances allow, so a step lost or gained shows.
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_NEAR(first->GetPosition().x, 50.0f, 1.0f) << "half the first leg";
    EXPECT_NEAR(first->GetPosition().y, 100.0f, 2.0f);
    EXPECT_NEAR(first->GetScale(), 1.5f, 0.05f);
    while (first->GetPhase() == TFHHogFxCollectImage::kFirstLeg)
        Frame();
    EXPECT_EQ(first->GetPhase(), TFHHogFxCollectImage::kSecondLegStart);
    Frame();
    EXPECT_EQ(first->GetPhase(), TFHHogFxCollectImage::kSecondLeg) << "one frame between the legs";
    EXPECT_FLOAT_EQ(first->GetPosition().x, via.x);
    EXPECT_FLOAT_EQ(first->GetPosition().y, via.y);
    EXPECT_EQ(Board("hog_mg_item_collected"), 0);
    // Both pictures started together on the same path and land together, so each must add to the
    // count; storing a plain 1 would lose one. The limit of 60 frames turns a picture that never
    // lands into a failure instead of a hang.
    for (int i = 0; i < 60 && !TStorage<TFHHogFxCollectImage>::Live().empty(); ++i)
        Frame();
    EXPECT_TRUE(TStorage<TFHHogFxCollectImage>::Live().empty());
    EXPECT_EQ(Board("hog_mg_item_collected"), 2) << "two pictures landing in one frame count two";
}

TEST_F(HogPiecesTest, DishFlightsWaitHiddenBowDownAndCountOnArrival)
{
    // Either way across the screen the arc bows down.
    for (const auto& [from, to] : {std::pair{CV50::TVec2(100, 300), CV50::TVec2(700, 300)},
                                   std::pair{CV50::TVec2(700, 300), CV50::TVec2(100, 300)}}) {
        // The last argument is the wait, 0.5 s. Screen y grows downwards, so a control point above
        // 300 in value lies below the straight path; a sideways offset that followed the direction
        // of travel would pass one way and fail the other.
        auto* flight = new TFHHogFxFlyImage(str("hog/dish"), from, to, 0.05f, 1.0f, 1.0f, 0.5f);
        EXPECT_GT(flight->GetControl().y, 300.0f) << from.x << " to " << to.x;
    }
    // 29 frames are 0.483 s, one frame short of the wait.
    for (int i = 0; i < 29; ++i)
        Frame();
    for (TFHHogFxFlyImage* flight : TStorage<TFHHogFxFlyImage>::Live())
        EXPECT_EQ(flight->GetPosition().y, 300.0f) << "still waiting";
    for (int i = 0; i < 120 && !TStorage<TFHHogFxFlyImage>::Live().empty(); ++i)
        Frame();
    EXPECT_EQ(Board("hog_mg_dish_collected"), 2);

    // A flight that starts where it ends lands on its first step.
    new TFHHogFxFlyImage(str("hog/dish"), CV50::TVec2(5, 5), CV50::TVec2(5, 5), 0.05f, 1.0f, 1.0f, 0.0f);
    // With no wait and no distance, this single frame must both start and land the flight; the
    // count goes on from the 2 above to 3.
    Frame();
    EXPECT_TRUE(TStorage<TFHHogFxFlyImage>::Live().empty());
    EXPECT_EQ(Board("hog_mg_dish_collected"), 3);
}

TEST_F(HogPiecesTest, TheBonusDishWaitsShowsWithItsFlashThenFliesAsADish)
{
    auto* bonus = new TFHHogFxBonusDish(str("hog/dish"), CV50::TVec2(400, 300), CV50::TVec2(860, 200), 0.25f);
    mRunner->ClearSounds();
    // The wait of 0.25 s ends at frame 15. The checks stand at frames 14 and 16, since summed
    // steps of 1/60 s may fall just short of it or just past it.
    for (int i = 0; i < 14; ++i)
        Frame();
    EXPECT_EQ(bonus->GetPhase(), TFHHogFxBonusDish::kWaiting);
    EXPECT_EQ(bonus->GetSprite()->GetDrawSpec().mAlpha, 0.0f);
    EXPECT_EQ(bonus->GetFlash()->GetDrawSpec().mAlpha, 0.0f);
    for (int i = 0; i < 2; ++i)
        Frame();
    EXPECT_EQ(bonus->GetPhase(), TFHHogFxBonusDish::kShowing);
    EXPECT_EQ(mRunner->GetSounds(), std::vector<str>{str("audio/sfx/minigame_hog/bonus_dish.ogg")});
    // About 0.25 s into a fade of 0.5 s, where the dish coming in and the flash going out cross at
    // half.
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_NEAR(bonus->GetSprite()->GetDrawSpec().mAlpha, 0.5f, 0.05f) << "the dish fades in";
    EXPECT_NEAR(bonus->GetFlash()->GetDrawSpec().mAlpha, 0.5f, 0.05f) << "as the flash fades out";
    // From here on the bonus pointer must not be used: the object is gone once its storage is
    // empty.
    for (int i = 0; i < 30 && !TStorage<TFHHogFxBonusDish>::Live().empty(); ++i)
        Frame();
    EXPECT_TRUE(TStorage<TFHHogFxBonusDish>::Live().empty());
    ASSERT_EQ(TStorage<TFHHogFxFlyImage>::Live().size(), 1u) << "its flight carries on";
    // The bonus dish adds nothing itself; the count rises only when the flight it handed over to
    // arrives, so one dish is never counted twice.
    EXPECT_EQ(Board("hog_mg_dish_collected"), 0);
    for (int i = 0; i < 120 && !TStorage<TFHHogFxFlyImage>::Live().empty(); ++i)
        Frame();
    EXPECT_EQ(Board("hog_mg_dish_collected"), 1);
}
