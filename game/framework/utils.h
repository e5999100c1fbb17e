// TUtils: the game-wide small services that many windows share: the nine game timers and their
// pausing, the flags that let the pause and confirm-exit dialogs open, the count of closing
// panels, and the load part, which tells the loading window which scene to load and which
// screen to start next (and names where the player is in the configuration value
// "qn_context"). Also the conversions between the restaurant's 16-pixel path grid and the
// screen. The screen scripts reach it through Lua globals (utils_lua.cpp). Main thread only.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "framework/timer.h"
#include "script/lua_bind.h"

#include <functional>
#include <memory>
#include <vector>

namespace CV50 {
class TAnimatedSprite;
class TClock;
class TSprite;
} // namespace CV50

class TUtils : public CV50::TLuaBindable {
public:
    static constexpr int kTimers = 9;
    // The timers by role; 3, 5 and 6 are advanced but read by nothing, 8 is paused with the
    // game timer but never advanced.
    enum eTimer { kInterfaceTimer = 0, kGameTimer = 1, kLevelTimer = 2, kPanelTimer = 4, kPanelSpriteTimer = 7 };
    // The screens a load part leads to.
    enum eLoadPart {
        kNoLoadPart = -1,
        kLoadMainMenu = 1,
        kLoadLevel = 2, // the current world's level
        kLoadHiscores = 3,
        kLoadChooseRestaurant = 4,
        kLoadHog = 5,
        kLoadFlipThePlate = 6,
        kLoadUpInTheAir = 7,
        kLoadStacker = 8,
        kLoadStoryLevel = 9,
        kLoadPirateShip = 10,
        kLoadWorld2 = 11,
        kLoadWorld3 = 12,
        kLoadWorld5 = 13,
        kLoadCutscene = 14,
        kLoadShop = 15,
        kLoadWorld6 = 16,
    };
    // Makes the clock of each timer; tests hand in clocks they move by hand.
    using TClockFactory = std::function<std::shared_ptr<CV50::TClock>()>;

    // Replaces any instance with a new one and publishes its Lua globals.
    static TUtils* Create(TClockFactory clocks = {});
    static TUtils* GetInstance() { return sInstance; }
    static void Delete();

    ~TUtils() override;
    TUtils(const TUtils&) = delete;
    TUtils& operator=(const TUtils&) = delete;

    // ---- timers ----
    // Advances timers 0 to 7 by one frame.
    void UpdateTimers();
    TTimer& GetTimer(int index) { return mTimers[index]; }
    // Pauses or resumes timers 1 and 8, then stops (pausing) or restarts (resuming) the
    // metrics screen timers.
    void SetGamePause(bool paused);
    void SetPanelSpritePause(bool paused) { mTimers[kPanelSpriteTimer].SetPause(paused); }

    // ---- flags and the fade count ----
    void SetPauseMenuCanShow(bool canShow) { mPauseMenuCanShow = canShow; }
    void SetConfirmExitCanShow(bool canShow) { mConfirmExitCanShow = canShow; }
    bool GetPauseMenuCanShow() const { return mPauseMenuCanShow; }
    bool GetConfirmExitCanShow() const { return mConfirmExitCanShow; }
    bool HogActive() const { return mHogActive; }
    void SetHogActive(bool active) { mHogActive = active; }
    bool IsStartLoaderPending() const { return mStartLoaderPending; }
    void SetStartLoaderPending(bool pending) { mStartLoaderPending = pending; }
    void IncreaseFadeCount() { ++mFadeCount; }
    // Never below 0.
    void DecreaseFadeCount();
    void SetFadeCount(int count) { mFadeCount = count; }
    int GetFadeCount() const { return mFadeCount; }

    // ---- load parts ----
    // Records the part, writes "qn_context" for it and stops the metrics screen timers. Any
    // integer is taken; one without a meaning makes the loading window start no screen.
    void SetLoadPart(int part);
    int GetLoadPart() const { return mLoadPart; }
    // The part that continues the current profile (no "qn_context" change): the shop before a
    // story level where the story has one (the mini-game that follows it where its file cannot
    // be read), else the world's level.
    void PrepareLoadGame();
    // The shop's file of the story mode ("{world}" for the world's folder): the expert story's
    // own, else the casual one's.
    static CV50::str ShopFile(int mode);
    // "qn_context" becomes the current level's name, as log_ride_level_03_casual.
    void PrepareGuideContext();
    // The mini-game after the current story level, as the load part, then the loader.
    void ToMiniGame();
    // The mini-game part for the world and the story level (ToMiniGame's choice).
    static int MiniGamePart(int world, unsigned level);
    // Whether the load part is one of the mini-games.
    static bool IsMiniGamePart(int part) { return part >= kLoadHog && part <= kLoadStacker; }

    // ---- sprite helpers ----
    // Shows frame min(n, trunc(n * p)) with n the last frame's index.
    static void SetAnimProgress(CV50::TAnimatedSprite* sprite, float p);
    // Both diagonal elements of the transform become s.
    static void SetSpriteScale(CV50::TSprite* sprite, float s);
    // The source rectangle becomes the left part p of the texture.
    static void SetSpriteProgress(CV50::TSprite* sprite, float p);
    // The configuration entry naming the host of the privacy-policy page, and its default.
    static constexpr const char* kPrivacyHostKey = "privacypolicyhost";
    static constexpr const char* kDefaultPrivacyHost = "www.fryhaven.invalid";
    // The address LaunchPrivacyPolicy opens: "privacypolicy.html" on the configured host, over
    // https unless the host names its scheme.
    static CV50::str PrivacyPolicyAddress();
    // Opens the privacy policy in the browser; false when no browser could be started, so that
    // a screen can say so.
    bool LaunchPrivacyPolicy();

private:
    // Whether the story's shop can open: its file read with its "shop" (else one "ERROR: " line
    // naming the file). Without a resource manager nothing is judged.
    static bool ShopOpens(int mode);
    explicit TUtils(const TClockFactory& clocks);
    void PublishLua();

    static TUtils* sInstance;

    bool mPauseMenuCanShow = false;
    bool mConfirmExitCanShow = false;
    bool mHogActive = false;
    std::vector<TTimer> mTimers;
    int mLoadPart = kNoLoadPart;
    bool mStartLoaderPending = true;
    int mFadeCount = 0;
};

// The folder of world 1 to 6 ("pirate_ship" ... "gold_mine"); empty for any other value.
CV50::str WorldFolderName(int world);
// The centre of a 16-pixel grid cell, and the cell under a screen point (truncating toward 0).
CV50::TVec2 CalcNetToScreen(CV50::TPoint const& cell);
CV50::TPoint CalcScreenToNet(CV50::TVec2 const& point);
// The engine's developer cheat mode: windows then accept their developer keys.
bool IsCheatMode();
// Names the cutscene to show on the blackboard, sets load part 14 and swaps to the loader.
void ShowCutscene(int cutscene);
// Runs a Lua text through the window manager's script; false (with an "ERROR: " line) when
// there is no script to run it.
bool RunScreenLua(CV50::str const& text);
