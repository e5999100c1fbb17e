// The level's start on the real player data: a level pack's elements raise the working
// record's equipment within the caps; the dish of the day of each world and the raw forms of
// cooked products.
#include "restaurant/level_start.h"

#include "shell/settings.h"
#include "shell/user_data.h"
#include "game/shell/shell_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts levels of world 2 on the real player data and checks how the current level's XML element
// changes the working record; the last two tests check the product conversions without the
// fixture. SetUp writes a small level pack before it scans the resources and creates the settings,
// so that the scan can find the files. Start selects a level, lets the test set the record's
// fields and then runs levelStart::InitLevelData on that same record. A test that starts twice
// works on one shared record, so an earlier reference sees the later changes.
class LevelStartTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        fstest::WriteBytes(mRoot / "assets/config/levels/pack2.xml",
                           R"(<levels>
                                <level1 apprentice_points="12" is_coffee="3" is_snack_bottom="2" is_dessert="-1"
                                        is_main_left_st1="2" is_chili="1" is_jukebox="x" is_heater="2"
                                        is_phone="1" is_mr_bakeware="1"/>
                                <level2/>
                              </levels>)");
        fstest::WriteBytes(mRoot / "assets/config/levels/path2.xml", "<path/>");
        CV50::TFile::ScanForResources();
        TSettings::CreateSettings();
        mData = TUserData::GetInstance();
    }
    void TearDown() override
    {
        TSettings::DeleteSettings();
        shelltest::ShellTest::TearDown();
    }

    // The working record of world 2's level, prepared as the test says, then read by the
    // level's start.
    template <class Prepare>
    TLevelData& Start(unsigned levelInWorld, Prepare prepare)
    {
        // Worlds are ten levels long here, so world 2 follows number 10: levelInWorld 1 selects
        // level 11, which is the element level1 of pack2.xml.
        mData->SetCurrLevelNum(10 + levelInWorld);
        prepare(mData->mCurrentRecord);
        levelStart::InitLevelData(mData->mCurrentRecord, mData->mLevelElement);
        return mData->mCurrentRecord;
    }

    TUserData* mData = nullptr;
};

TEST_F(LevelStartTest, GrantsRaiseFieldsWithinTheirCapsAndNeverLowerThem)
{
    const TLevelData& record = Start(1, [](TLevelData& before) {
        before.mUpgCoffee = 1;
        before.mUpgChili = 2;
        before.mUpgDonut = 0;
        before.mUpgDessert = 0;
        before.mUpgJukebox = 0;
        before.mUpgMeatChopper = 2;
        before.mUpgMeatPlace = 0;
    });
    ASSERT_NE(mData->mLevelElement, nullptr);
    struct Case {
        const char* what;
        int32_t value, expected;
    };
    // A grant above its field's cap is dropped whole, not cut down to the cap: is_coffee 3 leaves
    // the 1 set above. A grant at the cap is taken, one below the present value changes nothing,
    // and text that is no number grants nothing.
    const Case cases[] = {
        {"is_coffee 3: above the cap", record.mUpgCoffee, 1},
        {"is_snack_bottom 2: above the cap", record.mUpgDonut, 0},
        {"is_dessert -1: negative", record.mUpgDessert, 0},
        {"is_main_left_st1 2: at the cap", record.mUpgGarnishSt1, 2},
        {"is_chili 1: below the field", record.mUpgChili, 2},
        {"is_jukebox x: no number", record.mUpgJukebox, 0},
        {"is_heater 2", record.mUpgHeater, 2},
        {"is_phone 1", record.mUpgSpare1, 1},
        {"is_mr_bakeware 1", record.mUpgMrBakeware, 1},
        {"the chopper was on: its place stays", record.mUpgMeatPlace, 0},
        {"apprentice_points", record.mApprenticeMax, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
}

TEST_F(LevelStartTest, WithoutAttributesOnlyTheChopperAndItsPlaceRise)
{
    const TLevelData& record = Start(2, [](TLevelData& before) {
        // Wipes what the player data held, so that the values checked below come from these four
        // fields or from the start itself.
        before = TLevelData();
        before.mUpgCoffee = 2;
        before.mApprenticeMax = 5;
        before.mApprenticeProgress = 3;
        before.mApprenticeWorkFraction = 0.5f;
    });
    // From a chopper at 0 both fields rise to 1 without any attribute. In the test above the
    // chopper already stood at 2, and there the place kept its 0.
    EXPECT_EQ(record.mUpgMeatChopper, 1);
    EXPECT_EQ(record.mUpgMeatPlace, 1);
    EXPECT_EQ(record.mUpgCoffee, 2);
    EXPECT_EQ(record.mUpgHeater, 0);
    EXPECT_EQ(record.mApprenticeMax, 0);
    EXPECT_EQ(record.mApprenticeProgress, 3) << "at or above the new maximum 0: not reset";
    EXPECT_EQ(record.mApprenticeWorkFraction, 0.0f);

    // This reference names the same working record as the one above, so the checks on the first
    // start have to come before it.
    const TLevelData& granted = Start(1, [](TLevelData& before) { before.mApprenticeProgress = 7; });
    EXPECT_EQ(granted.mApprenticeProgress, 0) << "below apprentice_points 12: reset";
}

TEST(LevelStart, DishesOfTheDayByWorldAndKind)
{
    struct Case {
        int world, kind;
        std::vector<eProduct> products;
    };
    const Case cases[] = {
        {2, 9, {kProductBreadForMeat, kProductCutlet, kProductSouseRed}},
        {2, 10, {}},
        {2, 0, {}},
        {3, 10, {kProductMeatballs, kProductBrownEyes, kProductSpaghetti, kProductSouseWhite}},
        {4, 6, {kProductBrownBread, kProductMeat, kProductTomato}},
        {4, 7, {}},
        {5, 4, {kProductKebab}},
        {6, 8, {kProductBeans2, kProductEgg, kProductBiscuit, kProductSouseRed}},
        {1, 1, {}},
        {7, 1, {}},
    };
    for (const Case& c : cases) {
        // A fresh dish for each row keeps the products of one row out of the next comparison.
        TLRDish dish;
        levelStart::ConvetrDishOfTheDay(dish, c.kind, c.world);
        EXPECT_EQ(dish.GetProducts(), c.products) << "world " << c.world << ", kind " << c.kind;
    }
}

TEST(LevelStart, RawFormsAreAddedOntoWhatTheRawOrderHeld)
{
    TLROrder raw(kProductCola, kProductNone, kProductNone, kProductNone, kProductNone);
    levelStart::ConvertToRaw(raw, TLROrder(kProductKebab, kProductLettuce, kProductNone, kProductNone, kProductNone));
    TLROrder expected(kProductCola, kProductDicedPorkRaw, kProductMeatRaw, kProductKebabRaw, kProductSkewer);
    // The constructor takes five products and the expected order has six: the cola, four for the
    // kebab and the lettuce. The sixth is therefore added by hand.
    expected.AddToOrder(kProductLettuce);
    EXPECT_TRUE(raw.Compare(expected)) << "kebab gives four raw products, lettuce stays itself";
}

} // namespace
