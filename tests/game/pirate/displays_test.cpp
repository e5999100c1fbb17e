// The item display and the served plate over the built content of world 1: which pictures a
// code shows, what is refused, the quality badge, hiding and showing, and the eating steps.
#include "game/pirate/kitchen_fixture.h"

#include "framework/quality.h"
#include "pirate/item.h"
#include "pirate/plate.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

namespace pirate_test {
namespace {

sPSItemInfo Item(int code, int quality = 0)
{
    sPSItemInfo item(code);
    item.quality = quality;
    return item;
}

std::vector<bool> Shown(const TPSItem& display)
{
    std::vector<bool> shown;
    for (int i = 0; i < TPSItem::kSprites; ++i)
        shown.push_back(display.GetSprite(i)->IsVisible());
    return shown;
}

class PSDisplays : public PSKitchenTest {};

TEST_F(PSDisplays, ADishShowsOnePicturePerPlaceOnItsPlate)
{
    TPSItem display;
    ASSERT_TRUE(display.SetItem(Item(1021100)));
    EXPECT_EQ(Shown(display), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(display.GetItem().code, 1021100);
    EXPECT_NE(display.GetSprite(TPSItem::kSauceSprite)->GetTexture(), nullptr);

    // A dish without its plate digit is stored with it, and the plate drawn.
    TPSItem bare;
    ASSERT_TRUE(bare.SetItem(Item(21000)));
    EXPECT_EQ(bare.GetItem().code, 21100);
    EXPECT_TRUE(bare.GetSprite(TPSItem::kPlateSprite)->IsVisible());
}

TEST_F(PSDisplays, WhatADisplayRefusesLeavesItUnchanged)
{
    struct Case {
        int held;
        int next;
        bool taken;
    };
    const Case cases[] = {
        {6, 5, false},        // a simple item over a simple item
        {0, 100, false},      // a bare plate
        {0, 1, false},        // money is not drawn
        {100100, 9, false},   // a plated dessert over a dish
        {0, 9, true},         // the dessert on its plate
        {1100, 100100, true}, // a component joins a dish
        {6, 0, true},         // the empty item clears
    };
    for (const Case& c : cases) {
        TPSItem display;
        display.SetItem(Item(c.held));
        EXPECT_EQ(display.SetItem(Item(c.next)), c.taken) << c.held << " <- " << c.next;
        if (!c.taken) {
            EXPECT_EQ(display.GetItem().code, c.held);
        }
    }
    TPSItem dessert;
    dessert.SetItem(Item(9));
    EXPECT_EQ(Shown(dessert), (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(PSDisplays, QualityBadgeShowsForDrinksAndDishesUpToSauceOne)
{
    struct Case {
        int code;
        int quality;
        bool badge;
    };
    const Case cases[] = {
        {1100100, 2, true}, {2100100, 2, false}, {1100100, 0, false}, {5, 3, true}, {12, 3, false},
    };
    for (const Case& c : cases) {
        TPSItem display;
        display.SetItem(Item(c.code, c.quality));
        EXPECT_EQ(display.GetQualityBadge()->GetCircle()->IsVisible(), c.badge) << c.code << " q" << c.quality;
    }
    TPSItem cloud;
    cloud.HideQuality();
    cloud.SetItem(Item(1100100, 2));
    EXPECT_FALSE(cloud.GetQualityBadge()->GetCircle()->IsVisible());
}

TEST_F(PSDisplays, HidingTwiceKeepsTheEmptyItemSoShowingShowsNothing)
{
    TPSItem display;
    display.SetItem(Item(1100));
    display.SetVisible(false);
    EXPECT_EQ(display.GetItem().code, 0);
    display.SetVisible(true);
    EXPECT_EQ(display.GetItem().code, 1100);
    display.SetVisible(false);
    display.SetVisible(false);
    display.SetVisible(true);
    EXPECT_EQ(display.GetItem().code, 0);
    EXPECT_EQ(Shown(display), (std::vector<bool>(5, false)));
}

TEST_F(PSDisplays, APlateEatsOneStepPerUpdateAndKeepsAComposedDishsPlate)
{
    TPSPlate plate;
    ASSERT_TRUE(plate.SetItem(11100, true));
    const int steps = plate.GetSprite(1)->GetNumFrames() + plate.GetSprite(2)->GetNumFrames();
    ASSERT_EQ(plate.GetSteps(), steps);
    ASSERT_EQ(steps, 4) << "the content's portions are eaten in two steps each";
    plate.SetEatTime(2.1f);
    EXPECT_FLOAT_EQ(plate.GetStepTime(), 0.5f);

    plate.SetEating(true);
    // However long the frame, one step per update.
    plate.Update(10.0f);
    EXPECT_EQ(plate.GetSteps(), steps - 1);
    EXPECT_EQ(plate.GetSprite(1)->GetCurrentFrame(), 1);
    int updates = 1;
    while (plate.IsEating() && updates < 100) {
        plate.Update(10.0f);
        ++updates;
    }
    EXPECT_EQ(updates, steps);
    EXPECT_TRUE(plate.GetSprite(0)->IsVisible()) << "the plate of a composed dish stays";
    for (int i = 1; i < TPSPlate::kSprites; ++i)
        EXPECT_FALSE(plate.GetSprite(i)->IsVisible()) << i;

    // A plate that holds a dish refuses a bare plate; cola has no plate picture.
    EXPECT_FALSE(plate.SetItem(100, false));
    TPSPlate glass;
    EXPECT_TRUE(glass.SetItem(5, true));
    EXPECT_FALSE(glass.GetSprite(0)->IsVisible());
}

} // namespace
} // namespace pirate_test
