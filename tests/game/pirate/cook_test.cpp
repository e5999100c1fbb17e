// The centre cook and her item places over the built content ("o_main_center.xml": centre item 1
// takes 6 s, item 2 7 s, three orders at most, putting down 0.6 s; a heart lasts 20 s, 40 s with
// the fresh box), stepped at the runner's fixed frame time.
#include "game/pirate/kitchen_fixture.h"

#include "framework/quality.h"
#include "pirate/cook.h"
#include "pirate/item_place.h"
#include "render/sprite.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

namespace pirate_test {
namespace {

// Steps a cook and her item places by themselves, with no level around them. The cook gets raw
// pointers to places that mPlaces owns, so a place must stay in mPlaces for as long as she is
// stepped.
class PSCentre : public PSKitchenTest {
protected:
    // The order of the ids is the order in which the places are linked to the cook, and the tests
    // count on the first one being filled first. A failed assertion leaves only Build, not the
    // test that called it.
    void Build(std::vector<int> ids)
    {
        mCook = TPSCook::Create();
        ASSERT_NE(mCook, nullptr);
        for (int id : ids) {
            mPlaces.push_back(TPSItemPlace::Create(id));
            ASSERT_NE(mPlaces.back(), nullptr);
            mCook->mLinkedObjects.push_back(mPlaces.back().get());
        }
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            mCook->Update(kDt);
            for (auto& place : mPlaces)
                place->Update(kDt);
        }
    }
    // The condition is tried before each step, so one that already holds costs no frame. Reaching
    // the limit is no failure in itself: the expectation after the call has to catch it.
    template <class F>
    int FramesUntil(F done, int limit = 60 * 60)
    {
        int frames = 0;
        for (; !done() && frames < limit; ++frames)
            Step(1);
        return frames;
    }

    std::unique_ptr<TPSCook> mCook;
    std::vector<std::unique_ptr<TPSItemPlace>> mPlaces;
};

TEST_F(PSCentre, TheCookTakesThreeOrdersAndFillsTheFirstFreePlace)
{
    Build({201, 202});
    for (int code : {100000, 200000, 100000})
        EXPECT_TRUE(mCook->SetItem(sPSItemInfo(code)));
    EXPECT_FALSE(mCook->SetItem(sPSItemInfo(200000))) << "a fourth order";
    EXPECT_EQ(mCook->GetOrderQueue()->GetChildren().size(), 3u);

    Step(1);
    EXPECT_EQ(mCook->GetState(), TPSCook::kPreparing);
    // The step above has already put her to work, so the count may miss a frame; the tolerance of
    // two frames covers that.
    const int cooking = FramesUntil([&] { return mCook->GetState() != TPSCook::kPreparing; });
    EXPECT_NEAR(float(cooking) * kDt, 6.0f, 2 * kDt);
    FramesUntil([&] { return mCook->GetState() == TPSCook::kSettingDown; });
    EXPECT_FLOAT_EQ(mCook->GetPosition().x, mPlaces[0]->GetPosition().x) << "she stands at the place she fills";
    FramesUntil([&] { return mCook->GetState() == TPSCook::kBack; });
    EXPECT_EQ(mPlaces[0]->GetItem().code, 100000);
    EXPECT_EQ(mPlaces[0]->GetItem().quality, 1);
    // The place keeps the bare code, while its display adds the plate digit: 100000 is shown as
    // 100100.
    EXPECT_EQ(mPlaces[0]->GetDisplay().GetItem().code, 100100) << "on a plate";
    EXPECT_EQ(mCook->GetOrders().size(), 2u);
    EXPECT_EQ(mCook->GetOrderQueue()->GetChildren().size(), 2u);
    EXPECT_EQ(CountSounds("audio/sfx/game/ready_salad.ogg"), 1);

    // The second item goes to place 202; the third waits in her hands until a place is free.
    FramesUntil([&] { return mPlaces[1]->GetItem().code != 0; });
    EXPECT_EQ(mPlaces[1]->GetItem().code, 200000);
    FramesUntil([&] { return mCook->GetState() == TPSCook::kReady; });
    Step(60 * 10);
    EXPECT_EQ(mCook->GetState(), TPSCook::kReady);
    EXPECT_TRUE(mCook->GetCarried()->IsVisible());
    // An empty item clears the place as if the dish had been taken, and one frame is enough for
    // her to set off.
    mPlaces[1]->SetItem(sPSItemInfo());
    Step(1);
    EXPECT_EQ(mCook->GetState(), TPSCook::kToPlace);
    FramesUntil([&] { return mCook->GetState() == TPSCook::kIdle; });
    EXPECT_EQ(mPlaces[1]->GetItem().code, 100000);
    EXPECT_TRUE(mCook->GetOrders().empty());

    // What lies on the places and what is ordered is not fetched again.
    mCook->SetItem(sPSItemInfo(200000));
    // Each item lying or ordered strikes out one entry of its code, not all of them. The two
    // places hold 100000 twice and one 200000 is ordered, so of the five entries one 200000 stays,
    // along with 10000, which nobody has.
    std::list<int> wanted = {100000, 200000, 100000, 200000, 10000};
    mCook->FilterApprenticeList(wanted);
    EXPECT_EQ(wanted, (std::list<int>{200000, 10000}));
}

TEST_F(PSCentre, AnItemWalkedOverToAPlaceFilledMeanwhileStaysInHerHands)
{
    Build({101});
    mCook->SetItem(sPSItemInfo(100000));
    FramesUntil([&] { return mCook->GetState() == TPSCook::kToPlace; });
    // She is already on her way, and with a single place linked there is no other to turn to.
    mPlaces[0]->SetItem(sPSItemInfo(200000));
    Step(60 * 5);
    EXPECT_EQ(mCook->GetOrders().size(), 1u) << "the order is kept";
    EXPECT_EQ(mPlaces[0]->GetItem().code, 200000);
    mPlaces[0]->SetItem(sPSItemInfo());
    FramesUntil([&] { return mCook->GetState() == TPSCook::kIdle; });
    EXPECT_EQ(mPlaces[0]->GetItem().code, 100000);
}

TEST_F(PSCentre, AHeartPulsesFiveSecondsBeforeItGoesUnlessTheFreshBoxKeepsIt)
{
    struct Case {
        unsigned freshBox;
        float staleAt; // 0: never
    };
    for (const Case& c : {Case{0, 20.0f}, Case{1, 40.0f}, Case{2, 0.0f}}) {
        auto place = TPSItemPlace::Create(101);
        place->Upgrade(c.freshBox);
        EXPECT_EQ(place->GetFreshBox()->IsVisible(), c.freshBox > 0);
        place->SetItem(sPSItemInfo(100000));
        int frames = 0;
        bool pulsed = false;
        float pulseAt = 0, staleAt = 0;
        // Ends at the first frame without a heart; a heart that never goes runs through all 3600
        // frames and leaves staleAt at 0.
        for (; frames < 60 * 60 && staleAt == 0; ++frames) {
            place->Update(kDt);
            // Only the first pulse is timed. It is due at 20 - 5 = 15 s without the box and at 40
            // - 5 = 35 s with its first upgrade.
            if (!pulsed && place->GetDisplay().GetQualityBadge()->mPulse != 0.0f) {
                pulsed = true;
                pulseAt = float(frames + 1) * kDt;
            }
            if (place->GetItem().quality == 0)
                staleAt = float(frames + 1) * kDt;
        }
        if (c.staleAt == 0) {
            EXPECT_EQ(staleAt, 0.0f) << c.freshBox;
            EXPECT_FALSE(pulsed);
        } else {
            EXPECT_NEAR(staleAt, c.staleAt, 2 * kDt) << c.freshBox;
            EXPECT_NEAR(pulseAt, c.staleAt - 5.0f, 2 * kDt) << c.freshBox;
        }
    }
    auto place = TPSItemPlace::Create(202);
    // Set before the item arrives, so that the item lies there without a heart from the start.
    place->SetDenyHeart(true);
    place->SetItem(sPSItemInfo(200000));
    EXPECT_EQ(place->GetItem().quality, 0);
    EXPECT_EQ(TPSItemPlace::Create(303), nullptr);
}

} // namespace
} // namespace pirate_test
