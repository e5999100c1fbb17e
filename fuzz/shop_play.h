// The upgrade shop in the built content, for the fuzz targets shop_prices, shop_scene and
// shop_tutorial: the game's services and screens kept for the whole process over the scratch
// copy (fuzz_screens.h), the player's story started afresh for each input, and a pointer that
// walks the upgrade strip, rolls it both ways and presses what it points at, which opens the buy
// panel; in the panel it buys, or leaves it, as the panel's buttons do.
#pragma once
#include "framework/utils.h"
#include "shell/headless_game.h"
#include "shell/user_data.h"
#include "shop/upgrades_list.h"
#include "ui/window_manager.h"
#include "fuzz_built_world.h"
#include "fuzz_screens.h"

namespace shopplay {

// The frames the buy panel may take to rise out once left.
constexpr int kPanelLeaveFrames = 600;

inline THeadlessGame& Game()
{
    return fuzzscreens::Game();
}

// The input's new player (fuzzbuilt::WithFile makes one) in its story (0 casual, 1 expert) at
// that level of the world, its levels before won with that many points each (the shop's cash is
// their sum).
inline TUserData& PlaceNewPlayer(int world, int mode, unsigned levelInWorld, int score = 5000)
{
    TUserData& player = *TUserData::GetInstance();
    player.mGameMode = mode;
    player.mModeIndex = mode;
    const unsigned first = unsigned(10 * (world - 1) + 1), current = first + levelInWorld - 1;
    for (unsigned level = first; level < current; ++level)
        player.mModes[mode].mLevels[level].mLevelHighScore = score;
    player.mModes[mode].mHighLevel = current;
    player.SetCurrLevelNum(current);
    return player;
}

// The buy panel (a dialog over the shop) is open.
inline bool PanelOpen()
{
    return fuzzscreens::DialogOpen();
}

// One step of the pointer: over the strip it moves, every third step presses (which opens the buy
// panel over what it points at), every twenty rolls the strip one way or the other; while the
// panel is open, every third step presses its buy button (the shop buys what the strip points
// at) or, every other time, its cancel button. Then the list's frame and the windows'.
inline void Walk(TSHUpgradesList& list, int step)
{
    const CV50::TPoint at((step * 41) % 1024, 560 + (step * 7) % 200);
    if (PanelOpen()) {
        if (step % 3 == 0) {
            if (step % 2)
                list.Upgrade();
            RunScreenLua(CV50::str("HideBuyPanel()"));
        }
    } else {
        list.OnMouseMove(at);
        if (step % 3 == 0) {
            list.OnMouseDown(at);
            list.OnMouseUp(at);
        }
        if (step % 20 == 10)
            step % 40 == 10 ? list.RollLeft() : list.RollRight();
    }
    list.Update(THeadlessGame::kFrameTime);
    fuzzscreens::WindowsFrame();
}

// What the shop's going takes down once an input's list has played: the buy panel, left and
// risen out, and what the frames after the screens take down (fuzz_screens.h).
inline void EndInput()
{
    if (PanelOpen())
        RunScreenLua(CV50::str("HideBuyPanel()"));
    for (int frame = 0; frame < kPanelLeaveFrames && PanelOpen(); ++frame) {
        Game().Frame();
        fuzzscreens::WindowsFrame();
    }
    fuzzscreens::SettleInput();
}

} // namespace shopplay
