// The apprentice in a kitchen built as the level builds it, on world 1's deck: his plan from the
// ordered components, his walk and visits, and the end of his time.
#include "game/pirate/kitchen_build.h"
#include "game/pirate/kitchen_fixture.h"

#include "framework/utils.h"
#include "pirate/kitchen_processor.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

namespace pirate_test {
namespace {

using CV50::TPoint;

// A seat's order as the seat reports it.
class TOrder : public TPSGameObject {
public:
    // The code goes straight into mItem, so the seat carries an order without any customer behind
    // it.
    explicit TOrder(int code) { mItem = sPSItemInfo(code); }
};

class PSApprentice : public PSKitchenTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the level number and upgrades go into the record
        // before BuildKitchen is handed it. Mastering the apprentice is left to each test, which
        // sets mApprenticeActive itself.
        PSKitchenTest::SetUp();
        TUserData::GetInstance()->SetCurrLevelNum(1);
        TLevelData& r = Record();
        r.mUpgGarnishProd1 = r.mUpgMeatProd1 = 1;
        r.mUpgGarnishSt1 = r.mUpgMeatSt1 = 1;
        mKitchen = BuildKitchen(r);
        // A fatal failure here keeps the test body from running, so tests can dereference these
        // four pointers unchecked.
        ASSERT_TRUE(mKitchen->apprentice && mKitchen->tansy && mKitchen->left[0] && mKitchen->right[0]);
        mApprentice = mKitchen->apprentice;
    }
    void TearDown() override
    {
        // The kitchen goes before the base fixture is torn down. mApprentice points into it and
        // must not be used afterwards, while mOrders lives on until the fixture object itself is
        // destroyed.
        mKitchen.reset();
        PSKitchenTest::TearDown();
    }
    TLevelData& Record() { return TUserData::GetInstance()->mCurrentRecord; }

    void Order(int code)
    {
        // The apprentice and tansy receive raw pointers, so each seat is held by unique_ptr: its
        // address stays put when the vector grows.
        mOrders.push_back(std::make_unique<TOrder>(code));
        mApprentice->AddCustomerPlace(mOrders.back().get());
        mKitchen->tansy->AddCustomerPlace(mOrders.back().get());
        TPSKitchenProcessor::GetInstance()->AddOrder(code);
    }
    // The condition is tested before each update, so one that already holds returns 0 without
    // advancing the kitchen. A condition that never holds returns the limit, which is why callers
    // assert that the result is below it.
    template <class F>
    int FramesUntil(F done, int limit = 60 * 60)
    {
        int frames = 0;
        for (; !done() && frames < limit; ++frames)
            mKitchen->Update(kDt);
        return frames;
    }
    // The current target is put ahead of the queued tasks, so the list reads in visiting order.
    std::vector<TPSGameObject*> Plan() const
    {
        std::vector<TPSGameObject*> plan;
        if (mApprentice->GetTarget())
            plan.push_back(mApprentice->GetTarget());
        plan.insert(plan.end(), mApprentice->GetTasks().begin(), mApprentice->GetTasks().end());
        return plan;
    }

    std::unique_ptr<TPSKitchen> mKitchen;
    TPSTansyApprentice* mApprentice = nullptr;
    std::vector<std::unique_ptr<TOrder>> mOrders;
};

TEST_F(PSApprentice, OffDutyHePlansNothing)
{
    Order(11100);
    const CV50::TVec2 start = mApprentice->GetPosition();
    // The condition is never true, so exactly 300 updates run.
    FramesUntil([] { return false; }, 300);
    EXPECT_TRUE(Plan().empty());
    EXPECT_EQ(CalcScreenToNet(start), TPSTansyApprentice::kInactiveCell);
    EXPECT_EQ(CalcScreenToNet(mApprentice->GetPosition()), TPSTansyApprentice::kInactiveCell);
}

TEST_F(PSApprentice, HeFetchesTheGrillsFishThenTheFryersAndAnswersRequestsLast)
{
    Order(11100);
    Record().mApprenticeActive = true;
    mKitchen->Update(kDt);
    EXPECT_EQ(Plan(), (std::vector<TPSGameObject*>{mKitchen->rawRight1, mKitchen->right[0]}));

    // Once the grill cooks, the fryer's chips are what is still wanted.
    ASSERT_LT(FramesUntil([&] { return mKitchen->right[0]->GetState() == TPSMainSt::kCooking; }), 60 * 60);
    // The result is not asserted: on a timeout the plan is still empty and the comparison below
    // fails.
    FramesUntil([&] { return !Plan().empty(); });
    EXPECT_EQ(Plan(), (std::vector<TPSGameObject*>{mKitchen->rawLeft1, mKitchen->left[0]}));
    ASSERT_LT(FramesUntil([&] { return mKitchen->left[0]->GetState() == TPSMainSt::kCooking; }), 60 * 60);
    EXPECT_EQ(mApprentice->GetItem(0).code, 0);
}

TEST_F(PSApprentice, PendingRequestsComeAfterTheRawJob)
{
    TPSMainSt& grill = *mKitchen->right[0];
    grill.SetItem(sPSItemInfo(15));
    // Only the grill is updated, for at most 300 steps, so the apprentice stays idle while the
    // request builds up.
    for (int i = 0; i < 60 * 5 && !grill.IsRequestPending(); ++i)
        grill.Update(kDt);
    ASSERT_TRUE(grill.IsRequestPending());
    Order(1100);
    Record().mApprenticeActive = true;
    // Called directly rather than through a kitchen update, so the plan is compared before he
    // takes a step.
    mApprentice->PrepareQueue();
    EXPECT_EQ(Plan(), (std::vector<TPSGameObject*>{mKitchen->rawLeft1, mKitchen->left[0], &grill}));
}

TEST_F(PSApprentice, AStationThatStartedCookingMeanwhileCostsHimHandOne)
{
    TPSMainSt& fryer = *mKitchen->left[0];
    fryer.SetItem(sPSItemInfo(12));
    mApprentice->SetHand(0, sPSItemInfo(12));
    // These are local copies; the checks below read the hand and the fryer themselves.
    sPSItemInfo a = mApprentice->GetItem(0), b, c, d;
    EXPECT_TRUE(mApprentice->ProcessObject(&fryer, a, b, c, d, false));
    EXPECT_EQ(mApprentice->GetItem(0).code, 0) << "what he carried is gone";
    EXPECT_EQ(fryer.GetItem().code, 12);
}

TEST_F(PSApprentice, WhenHisTimeIsUpHeFinishesTheVisitAndWalksOff)
{
    Order(10100);
    Record().mApprenticeActive = true;
    ASSERT_LT(FramesUntil([&] { return mApprentice->GetTarget() == mKitchen->rawRight1; }), 60);
    // Time is cut short while he is still heading for the raw fish, so it runs out with the round
    // unfinished.
    mApprentice->SetTimeLeft(0.1f);
    ASSERT_LT(FramesUntil([&] { return mKitchen->right[0]->GetState() == TPSMainSt::kCooking; }), 60 * 60)
        << "the planned round is finished";
    // FramesUntil may run 3600 frames, but the sound must come in fewer than 600.
    ASSERT_LT(FramesUntil([&] { return CountSounds(TPSTansyApprentice::kEndSound) > 0; }), 60 * 10);
    EXPECT_FALSE(mApprentice->GetRoute().Empty()) << "the sound plays as he sets off";
    ASSERT_LT(FramesUntil([&] { return !Record().mApprenticeActive && mApprentice->GetRoute().Empty(); }), 60 * 30);
    FramesUntil([&] { return mApprentice->GetRoute().Empty(); });
    EXPECT_EQ(CalcScreenToNet(mApprentice->GetPosition()), TPSTansyApprentice::kInactiveCell);
    // Counted again after the walk, so a sound repeated on the way would fail here.
    EXPECT_EQ(CountSounds(TPSTansyApprentice::kEndSound), 1);
    EXPECT_EQ(Record().mApprenticeProgress, 0);
}

} // namespace
} // namespace pirate_test
