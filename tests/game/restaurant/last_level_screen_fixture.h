// Fixture for a world's busiest room in the running program: the last level of the world given
// as the test's parameter (1 to 6), whose kitchen holds every station the world grants, opened
// from the built pack with everything the world's shop sells bought at its top step (the juke
// box, the coffee machine, the chili, the heaters, the double drinks dispenser, the upgraded
// stations) and played from its start panel.
#pragma once
#include "game/restaurant/game_loop_screen_fixture.h"

#include "framework/sprite_holder.h"
#include "pirate/screen/game_loop.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/customer.h"
#include "restaurant/customer_file.h"
#include "support/shown_frame.h"

#include <cstdlib>
#include <tinyxml.h>
#include <vector>

namespace gameloopscreen {

class LastLevelScreenTest : public GameLoopScreenTest, public ::testing::WithParamInterface<int> {
protected:
    LastLevelScreenTest() { mBuiltPacks = true; }

    unsigned Level() const { return unsigned(GetParam()) * 10; }
    TPSGameLoop* PSLoop() { return TWindow::GetCast<TPSGameLoop>(Find("ps_gameloop")); }

    // Everything the world's shop sells, bought to its top step.
    void BuyTheShop(TLevelData& record) const
    {
        record.mUpgCoffee = 2;
        record.mUpgChili = 2;
        record.mUpgHeater = 2;
        record.mUpgCola = 2;
        record.mUpgVegetPlace = 1;
        record.mUpgStoveSafeFlames = 1;
        if (GetParam() == 1) {
            record.mUpgGarnishSt1 = record.mUpgGarnishSt2 = 2;
        } else {
            record.mUpgJukebox = 2;
            record.mUpgMeatSt1 = record.mUpgMeatSt2 = record.mUpgMeatSt3 = 2;
            record.mUpgMeatChopper = record.mUpgMeatPlace = 2;
        }
    }

    // The world's last level through the loader, played from its start panel.
    void OpenTheLevel()
    {
        SetProgress(Level());
        TUserData::GetInstance()->mNewMedal = false;
        BuyTheShop(TUserData::GetInstance()->mCurrentRecord);
        Run("return function() DoModal('scripts/tolevel.lua') end");
        if (GetParam() == 1) {
            ASSERT_TRUE(StepUntil([this] { return PSLoop() && PSLoop()->GetLevel(); }));
            ASSERT_TRUE(StepUntil([this] { return Find("ps_panelstart") && Shown("ps_start"); }));
            Run("PS_HideStartPanel()");
            ASSERT_TRUE(StepUntil([this] { return !Find("ps_panelstart"); }));
        } else {
            ASSERT_TRUE(StepUntil([this] { return GameLoop() && GameLoop()->GetLevel(); }));
            PlayFromTheStartPanel();
        }
    }
};

// What the screen tests that find a thing's drawn pixels share: a thing moved this far is off the
// screen, and a pixel shows it when moving it away changes one of the pixel's channels more than
// kChange. Every kStride-th drawn pixel, both ways, is tried.
constexpr float kAway = 4000.0f;
constexpr int kChange = 40;
constexpr int kStride = 3;

// Whether the pixel at the index differs between the two frames by more than kChange.
inline bool PixelDiffers(const testsupport::Picture& a, const testsupport::Picture& b, size_t at)
{
    for (size_t channel = 0; channel < 3; ++channel)
        if (std::abs(int(a.bgra[at * 4 + channel]) - int(b.bgra[at * 4 + channel])) > kChange)
            return true;
    return false;
}

// A held sprite moved sideways, as its owner's placing would move it.
inline void ShiftHeld(const CV50::TSprite* sprite, float dx)
{
    TSpriteHolder* holder = TSpriteHolder::GetInstance();
    if (!holder)
        return;
    for (const auto& held : holder->GetSprites())
        if (held.get() == sprite) {
            held->GetDrawSpec().mMatrix.m[2][0] += dx;
            return;
        }
}

// The kinds of guests the current world's file describes.
inline std::vector<int> WorldKinds()
{
    std::vector<int> kinds;
    const TiXmlElement* root = customerFile::Root();
    for (int kind = 0; root && kind < kCustomerKinds; ++kind)
        if (root->FirstChildElement(customerFile::KindElement(kind).get_utf8()))
            kinds.push_back(kind);
    return kinds;
}

const auto kWorldName = [](const ::testing::TestParamInfo<int>& info) { return "World" + std::to_string(info.param); };

} // namespace gameloopscreen
