// The upgrade shop in the built content, for the fuzz targets shop_prices, shop_scene and
// shop_tutorial: the game's services kept for the whole process over the scratch copy
// (fuzz_built_world.h), the player's story started afresh for each input, and a pointer that
// walks the upgrade strip, rolls it both ways and buys what it points at.
#pragma once
#include "framework/audio_manager.h"
#include "framework/fly_text.h"
#include "framework/sound_player.h"
#include "framework/storage.h"
#include "shell/headless_game.h"
#include "shell/user_data.h"
#include "shop/upgrades_list.h"
#include "sound/sound.h"
#include "sound/sound_manager.h"
#include "ui/window_manager.h"
#include "fuzz_built_world.h"
#include "kept_services.h"

namespace shopplay {

constexpr int kSettleFrames = 12;

inline THeadlessGame& Game()
{
    static THeadlessGame& game = fuzzkept::Keep(std::make_unique<THeadlessGame>(fuzzbuilt::Resources(), 7));
    return game;
}

// The player the game made, its story (0 casual, 1 expert) started afresh (nothing bought or
// played before carries over) at that level of the world, its levels before won with that many
// points each (the shop's cash is their sum). The level files it read stay cached.
inline TUserData& NewPlayer(int world, int mode, unsigned levelInWorld, int score = 5000)
{
    TUserData& player = *TUserData::GetInstance();
    player.mGameMode = mode;
    player.mModeIndex = mode;
    player.mModes[mode] = sModeInfo();
    const unsigned first = unsigned(10 * (world - 1) + 1), current = first + levelInWorld - 1;
    for (unsigned level = first; level < current; ++level)
        player.mModes[mode].mLevels[level].mLevelHighScore = score;
    player.mModes[mode].mHighLevel = current;
    player.SetCurrLevelNum(current);
    return player;
}

// A new player, who reads the level files again (the input stands as one of them, or did).
inline void ForgetLevelFiles()
{
    TUserData::Create(nullptr);
}

// The window manager's part of the program's frame: its tasks (the sound effects' delays among
// them), its messages and the deletion of the windows closed.
inline void WindowsFrame()
{
    if (CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance())
        windows->Update(THeadlessGame::kFrameTime);
}

// One step of the pointer over the strip: it moves, every third step presses and buys, every
// twenty rolls the strip one way or the other; then the list's frame and the windows'.
inline void Walk(TSHUpgradesList& list, int step)
{
    const CV50::TPoint at((step * 41) % 1024, 560 + (step * 7) % 200);
    list.OnMouseMove(at);
    if (step % 3 == 0) {
        list.OnMouseDown(at);
        list.OnMouseUp(at);
        list.Upgrade();
    }
    if (step % 20 == 10)
        step % 40 == 10 ? list.RollLeft() : list.RollRight();
    list.Update(THeadlessGame::kFrameTime);
    WindowsFrame();
}

// What the shop's going and the frames after it take down, once an input's list has played: the
// messages it showed, the sound effects still waiting for their delays (the longest a few
// frames), the voices still sounding (the game lets them go every ten seconds of play) and the
// sounds the game recorded. Without it each input keeps blocks, and libFuzzer runs its costly
// leak pass after every one.
inline void EndInput()
{
    TStorage<TFHFlyText>::DestroyAll();
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        Game().Frame();
        WindowsFrame();
    }
    if (CV50::TSoundManager* sounds = CV50::TSoundManager::GetInstance())
        sounds->KillAllSounds(CV50::TSound::kSoundEffects);
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->GetSoundPlayer().UpdateSoundQueues();
    Game().ClearSounds();
}

} // namespace shopplay
