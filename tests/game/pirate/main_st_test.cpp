// The fryers and grills over the built content ("o_main_left.xml": raw 12 cooks 8 s, waits 8 s
// ready and 14 s overcooking; "o_main_right.xml": raw 15 cooks 9 s; requests come 1 to 1.5 s
// into cooking and wait 3 s), stepped at the runner's fixed frame time.
#include "game/pirate/kitchen_fixture.h"

#include "framework/quality.h"
#include "pirate/cloud.h"
#include "pirate/item.h"
#include "pirate/main_st.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pirate_test {
namespace {

// Exercises one cooking station at a time: builds it with TPSMainSt::Create, puts an item in
// through SetItem or AquireTansyItem, then steps Update until a state or a request appears.
// FramesUntil counts the steps and Seconds turns them into game time, which the tests compare with
// the content's durations to within two frames. Upgrades come from the user data's current record,
// which stations in the same test share, so a test writes them there before creating the station
// meant to have them.
class PSMainStation : public PSKitchenTest {
protected:
    TLevelData& Record() { return TUserData::GetInstance()->mCurrentRecord; }

    // The second argument of Create picks the kind: true for a fryer, false for a grill. An ASSERT
    // would not compile in a function that returns a value, hence the EXPECT.
    std::unique_ptr<TPSMainSt> Fryer(int id = 101)
    {
        auto station = TPSMainSt::Create(id, true);
        EXPECT_NE(station, nullptr);
        return station;
    }

    // Frames until the condition holds (at most the limit).
    template <class F>
    int FramesUntil(TPSMainSt& station, F done, int limit = 60 * 120)
    {
        int frames = 0;
        // The condition is tested before each step, so one that already holds gives 0 and moves
        // nothing. Running out of frames is no failure in itself: the limit is returned, and the
        // caller has to check the count or the state.
        for (; !done() && frames < limit; ++frames)
            station.Update(kDt);
        return frames;
    }
    float Seconds(int frames) const { return float(frames) * kDt; }
};

TEST_F(PSMainStation, LayoutIdsFollowTheOwnedStations)
{
    // An id's hundreds digit is the number of stations owned and its last digit the place among
    // them: two owned give 201 and 202. The left side has two slots and the right three, and a
    // slot without a station holds 0.
    struct Case {
        int32_t first, second, third;
        bool left;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {1, 1, 0, true, {201, 202}},     {1, 0, 0, true, {101, 0}},       {1, 1, 1, false, {301, 302, 303}},
        {1, 1, 0, false, {201, 202, 0}}, {1, 0, 0, false, {101, 0, 0}},   {0, 0, 0, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TLevelData record;
        // Both sides get the same levels, so that one row works whichever side is asked for; only
        // the meat side has a third station.
        record.mUpgGarnishSt1 = record.mUpgMeatSt1 = c.first;
        record.mUpgGarnishSt2 = record.mUpgMeatSt2 = c.second;
        record.mUpgMeatSt3 = c.third;
        EXPECT_EQ(TPSMainSt::LayoutIds(record, c.left), c.ids) << c.first << c.second << c.third << c.left;
    }
    EXPECT_EQ(Fryer(202)->GetStationName(), CV50::str("station202"));
    EXPECT_NE(Fryer(202)->GetOilBubbles()->GetDrawSpec().mFlags & CV50::kDrawMirrorX, 0u);
    EXPECT_EQ(Fryer(201)->GetOilBubbles()->GetDrawSpec().mFlags & CV50::kDrawMirrorX, 0u);
    EXPECT_EQ(TPSMainSt::Create(404, true), nullptr) << "no placement element";

    // The speed upgrade (level 2): the "upg" picture and two seconds less cooking.
    auto plain = Fryer();
    EXPECT_FLOAT_EQ(plain->GetCookTime(12), 8.0f);
    // Written between the two creations, so the fryers compared below differ in this upgrade
    // alone.
    Record().mUpgGarnishSt1 = 2;
    auto upgraded = Fryer();
    EXPECT_FLOAT_EQ(upgraded->GetCookTime(12), 6.0f);
    EXPECT_NE(upgraded->GetStationSprite()->GetTexture(), plain->GetStationSprite()->GetTexture());
}

// Follows one item through the station's whole cycle: raw 12 becomes 1000 when ready and 19 when
// burnt. Nobody answers the request that comes up on the way, and cooking still takes its 8 s.
TEST_F(PSMainStation, CooksReadyThenOvercooksThenBurns)
{
    auto fryer = Fryer();
    sPSItemInfo first(15), second(12);
    EXPECT_FALSE(fryer->AquireTansyItem(first, first, true)) << "a fryer refuses the grill's fish";
    // With the last argument true the call only reports whether the station would take something;
    // with false it does the exchange.
    EXPECT_TRUE(fryer->AquireTansyItem(first, second, true));
    EXPECT_EQ(fryer->GetState(), TPSMainSt::kEmpty) << "a check changes nothing";
    second = sPSItemInfo(12);
    EXPECT_TRUE(fryer->AquireTansyItem(first, second, false));
    // The station searches both hands for what it can cook: the fish in the first stays, and the
    // second is emptied to code 0.
    EXPECT_EQ(first.code, 15);
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(fryer->GetState(), TPSMainSt::kCooking);
    EXPECT_FALSE(fryer->SetItem(sPSItemInfo(12))) << "busy";

    const int cooking = FramesUntil(*fryer, [&] { return fryer->GetState() == TPSMainSt::kReady; });
    EXPECT_NEAR(Seconds(cooking), 8.0f, 2 * kDt);
    EXPECT_EQ(fryer->GetItem().code, 1000);
    EXPECT_TRUE(fryer->GetItem().wellCooked);
    sPSItemInfo none;
    EXPECT_FALSE(fryer->AquireTansyItem(none, none, false)) << "she takes a ready item herself";

    const int ready = FramesUntil(*fryer, [&] { return fryer->GetState() == TPSMainSt::kOvercooking; });
    EXPECT_NEAR(Seconds(ready), 8.0f, 2 * kDt);
    EXPECT_FALSE(fryer->GetItem().wellCooked);
    // Read just before the item burns, so the comparison below counts this burn alone.
    const int burnt = Record().mBurnCount;
    const int over = FramesUntil(*fryer, [&] { return fryer->GetState() == TPSMainSt::kBad; });
    EXPECT_NEAR(Seconds(over), 14.0f, 2 * kDt);
    EXPECT_EQ(fryer->GetItem().code, 19);
    EXPECT_EQ(Record().mBurnCount, burnt + 1);
    EXPECT_GE(CountSounds("audio/sfx/game/mstation_to_bad.ogg"), 4) << "the last five seconds warn";

    // Setting an empty item clears the station, while a raw item was refused when it was busy.
    EXPECT_TRUE(fryer->SetItem(sPSItemInfo()));
    EXPECT_EQ(fryer->GetState(), TPSMainSt::kEmpty);
    EXPECT_TRUE(fryer->IsAIReady());
}

TEST_F(PSMainStation, AnAnsweredRequestGivesAHeartAndAMissedOneNone)
{
    for (bool answer : {true, false}) {
        auto grill = TPSMainSt::Create(101, false);
        ASSERT_TRUE(grill->SetItem(sPSItemInfo(15)));
        // A request that never comes would return the default limit of 7200 frames, well over the
        // 540 allowed here.
        ASSERT_LT(FramesUntil(*grill, [&] { return grill->IsRequestPending(); }), 60 * 9);
        EXPECT_EQ(grill->GetCloud().GetPicture().GetItem().code, 53) << "the paddle";
        if (answer) {
            // Both hands are empty: while a request is pending, the same call that hands over food
            // answers it instead.
            sPSItemInfo first, second;
            EXPECT_TRUE(grill->AquireTansyItem(first, second, false));
            EXPECT_EQ(grill->GetItem().quality, 1);
            // An answered item keeps its raw code while it goes on cooking; a missed one changes
            // to 10000 before it is ready.
            EXPECT_EQ(grill->GetItem().code, 15);
        } else {
            FramesUntil(*grill, [&] { return !grill->IsRequestPending(); });
            EXPECT_EQ(grill->GetItem().code, 10000) << "missed: the cooked picture at once";
            EXPECT_EQ(grill->GetItem().quality, 0);
        }
        FramesUntil(*grill, [&] { return grill->GetState() == TPSMainSt::kReady; });
        EXPECT_EQ(grill->GetItem().quality, answer ? 1 : 0) << answer;
        EXPECT_TRUE(grill->GetItem().wellCooked);
        // The heart earned by the answer lasts through the ready state and is lost once
        // overcooking starts.
        FramesUntil(*grill, [&] { return grill->GetState() == TPSMainSt::kOvercooking; });
        EXPECT_EQ(grill->GetItem().quality, 0);
    }
}

// The request's picture rises beside the station, partly outside its box: wherever it is drawn,
// fading in, shown or fading out, a press there is the station's; once it is gone, no more.
TEST_F(PSMainStation, ARequestIsTheStationsWhereverItIsDrawn)
{
    auto grill = TPSMainSt::Create(101, false);
    ASSERT_TRUE(grill->SetItem(sPSItemInfo(15)));
    static const CV50::TDrawSpec screen(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    // The points of the request's picture, searched on a grid round the station.
    std::vector<CV50::TPoint> picture;
    // Refills picture as a side effect, and stationsEverywhere reads it. It is called once, during
    // the fade in, so the later checks reuse those same points.
    const auto drawnAt = [&] {
        picture.clear();
        const CV50::TVec2 at = grill->GetPosition();
        for (int y = -200; y <= 200; y += 4)
            for (int x = -200; x <= 200; x += 4)
                if (const CV50::TPoint point(int(at.x) + x, int(at.y) + y); grill->GetCloud().GetPicture().HitTest(point, screen))
                    picture.push_back(point);
        return picture;
    };
    const auto stationsEverywhere = [&] {
        // all_of is true for an empty list, so the check that drawnAt found points is what gives
        // this one its meaning.
        return std::all_of(picture.begin(), picture.end(), [&](CV50::TPoint point) { return grill->HitTest(point, screen); });
    };
    ASSERT_LT(FramesUntil(*grill, [&] { return grill->IsRequestPending(); }), 60 * 9);
    grill->Update(kDt);
    ASSERT_TRUE(grill->GetCloud().IsFading());
    EXPECT_FALSE(drawnAt().empty());
    EXPECT_TRUE(stationsEverywhere()) << "fading in";
    FramesUntil(*grill, [&] { return !grill->GetCloud().IsFading(); });
    EXPECT_TRUE(stationsEverywhere()) << "shown";

    sPSItemInfo first, second;
    ASSERT_TRUE(grill->AquireTansyItem(first, second, false));
    grill->Update(kDt);
    ASSERT_TRUE(grill->GetCloud().IsFading());
    EXPECT_TRUE(stationsEverywhere()) << "fading out";
    const std::vector<CV50::TPoint> wasDrawn = picture;
    FramesUntil(*grill, [&] { return !grill->GetCloud().IsFading(); });
    // One refused point is enough, because part of the picture lies over the station's own box,
    // where a press still counts.
    EXPECT_FALSE(std::all_of(wasDrawn.begin(), wasDrawn.end(), [&](CV50::TPoint point) { return grill->HitTest(point, screen); }))
        << "gone, it is no longer the station's beyond its box";
}

TEST_F(PSMainStation, TheTutorialHoldsARequestWithASecondLeft)
{
    auto fryer = Fryer();
    fryer->SetDenyLoseHeart(true);
    fryer->SetDenyOverCook(true);
    ASSERT_TRUE(fryer->SetItem(sPSItemInfo(12)));
    ASSERT_LT(FramesUntil(*fryer, [&] { return fryer->IsRequestPending(); }), 60 * 9);
    // The condition is never true, so this runs all 1200 frames.
    FramesUntil(*fryer, [] { return false; }, 60 * 20);
    EXPECT_TRUE(fryer->IsRequestPending());
    const float remaining = fryer->GetRemaining();
    EXPECT_GT(remaining, 2.0f) << "cooking stands still";
    sPSItemInfo first, second;
    EXPECT_TRUE(fryer->AquireTansyItem(first, second, false));
    EXPECT_EQ(fryer->GetItem().quality, 1);
    // Once answered, cooking goes on from where it stood: the time left before the answer is the
    // time it still takes.
    const int rest = FramesUntil(*fryer, [&] { return fryer->GetState() == TPSMainSt::kReady; });
    EXPECT_NEAR(Seconds(rest), remaining, 2 * kDt);
    // Overcooking is denied: it stays ready.
    FramesUntil(*fryer, [] { return false; }, 60 * 20);
    EXPECT_EQ(fryer->GetState(), TPSMainSt::kReady);
    fryer->SetDenyOverCook(false);
    // The ready time ran out while overcooking was denied, so a single step after lifting the
    // denial changes the state.
    fryer->Update(kDt);
    EXPECT_EQ(fryer->GetState(), TPSMainSt::kOvercooking);
}

TEST_F(PSMainStation, SafeFlamesKeepItReadyAMinuteAndTheBakewareWaitsLonger)
{
    // Only level 1 of the two gives safe flames; level 2 waits the plain 8 s. The record is left
    // at 2, so the fryer after the loop has none.
    for (int safe : {1, 2}) {
        Record().mUpgStoveSafeFlames = safe;
        auto fryer = Fryer();
        EXPECT_EQ(fryer->HasSafeFlames(), safe == 1);
        fryer->SetItem(sPSItemInfo(12));
        FramesUntil(*fryer, [&] { return fryer->GetState() == TPSMainSt::kReady; });
        const int ready = FramesUntil(*fryer, [&] { return fryer->GetState() == TPSMainSt::kOvercooking; });
        EXPECT_NEAR(Seconds(ready), safe == 1 ? 60.0f : 8.0f, 2 * kDt) << safe;
    }

    auto fryer = Fryer();
    const auto plain = fryer->GetBakewareSprite()->GetTexture();
    fryer->UpgradeBakeware();
    EXPECT_NE(fryer->GetBakewareSprite()->GetTexture(), plain);
    fryer->SetItem(sPSItemInfo(12));
    FramesUntil(*fryer, [&] { return fryer->IsRequestPending(); });
    // Counting starts on the frame the request appears: the usual 3 s and one more for the better
    // bakeware.
    const int wait = FramesUntil(*fryer, [&] { return !fryer->IsRequestPending(); });
    EXPECT_NEAR(Seconds(wait), 4.0f, 2 * kDt);
}

TEST_F(PSMainStation, FastCookHalvesCookingForItsTimeOnly)
{
    auto grill = TPSMainSt::Create(101, false);
    grill->ApplyFastCook();
    grill->SetItem(sPSItemInfo(15));
    const int cooking = FramesUntil(*grill, [&] { return grill->GetState() == TPSMainSt::kReady; });
    // Raw 15 takes 9 s, halved to 4.5 s.
    EXPECT_NEAR(Seconds(cooking), 4.5f, 2 * kDt);
    const int ready = FramesUntil(*grill, [&] { return grill->GetState() == TPSMainSt::kOvercooking; });
    EXPECT_NEAR(Seconds(ready), 8.0f, 2 * kDt) << "ready time runs at the frame time";
    // Cooking and ready time have used about 12.5 of the 20 s, so some 7.5 s remain, less than the
    // 14 s it takes to burn.
    FramesUntil(*grill, [&] { return !grill->IsFastCook(); });
    EXPECT_FALSE(grill->IsFastCook()) << "it ends after 20 s";

    std::list<int> wanted = {10000, 1000, 10000};
    // The fish in the grill covers one wanted 10000, so only the first is struck out and the
    // second stays. Once emptied, the grill strikes out nothing.
    grill->FilterApprenticeList(wanted);
    EXPECT_EQ(wanted, (std::list<int>{1000, 10000}));
    grill->SetItem(sPSItemInfo());
    grill->FilterApprenticeList(wanted);
    EXPECT_EQ(wanted.size(), 2u);
}

TEST_F(PSMainStation, TintTouchesStationBakewareAndLidOnly)
{
    auto fryer = Fryer();
    fryer->SetTint(CV50::TColor(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(fryer->GetStationSprite()->GetDrawSpec().mColor.r, 0.5f);
    EXPECT_FLOAT_EQ(fryer->GetLidSprite()->GetDrawSpec().mColor.r, 0.5f);
    EXPECT_FLOAT_EQ(fryer->GetCookBar()->GetDrawSpec().mColor.r, 1.0f);
    fryer->mLocked = true;
    // The same point is tried locked and unlocked, so only the lock can explain the miss.
    EXPECT_FALSE(fryer->HitTest(CV50::TPoint(285, 520), CV50::TDrawSpec()));
    fryer->mLocked = false;
    EXPECT_TRUE(fryer->HitTest(CV50::TPoint(285, 520), CV50::TDrawSpec()));
}

} // namespace
} // namespace pirate_test
