// sMgGameInfo: what tells the four mini-games apart where they share their frame (the loop
// window, the run cycle, the start and result panels, the tutorial): names of files, scripts,
// windows, Lua functions and blackboard keys. Each game gives one constant row; the shared
// classes read everything game-specific from it.
#pragma once
#include "core/str.h"
#include "core/vec.h"

class TAudioManager;

struct sMgGameInfo {
    // ---- loop window ----
    const char* mLoopClass;        // "TFHFpLoop"
    const char* mLuaPrefix;        // "Fp": FpAllowSkip, FpNextLevel, FpResetLevel, ...
    const char* mSceneContext;     // "qn_context" while the game runs
    void (TAudioManager::*mMusic)();
    const char* mStatusPanel;      // child names the loop script provides
    const char* mTutorialPanel;
    const char* mBackground;       // null: no background picture
    const char* mPanelScripts;     // folder and prefix of "start.lua", "continue.lua", "fail.lua"
    bool mRegisterSpritesAfterStart; // else in PostChildrenInit
    // ---- tutorial ----
    const char* mTutorialFile;
    unsigned mTutorialSteps;
    int (*mParseTutorialStep)(const CV50::str& name); // -1 for a name outside the table
    int mTutorialWorld, mTutorialLevel; // the casual story's tutorial run
    const char* mTutorialPassedKey;
    // ---- run cycle ----
    const char* mResultKey;        // completed sets of the run
    const char* mResetKey;         // cleared by a replay
    const char* mLevelFiles;       // "config/<game>/": "level%d%02d.xml", "level_default.xml"
    const char* mLabelCount, *mLabelGo, *mLabelTimeUp;
    CV50::TVec2 mCountPos, mCountBox, mGoPos, mGoBox;
    const char* mWarningSound;
    int mTimerLayer;
    const char* mTimerBack, *mTimer;
    const char* mTimerPosX, *mTimerPosY;     // where the status panel put the bar
    const char* mTimeBonusKey;               // bonus seconds in flight
    const char* mBonusEndX, *mBonusEndY;     // where a bonus lands: the end of the bar
    const char* mBonusTexture;
    bool mZeroResultOnTutorialRunIsOne;
    // The countdown waits while a tutorial step shows (the stacker's starts at once).
    bool mCountdownWaitsForTutorial = true;
    // ... and also until the tutorial's first step is over, which the start panel's Play shows.
    bool mCountdownWaitsForFirstStep = false;
    // The hand-off after time-up also waits for the game's own effects (every flight counted).
    bool mTimeUpWaitsForGameEffects = false;
    // Finished also needs the clock at 0 (the hidden objects end early with time left).
    bool mFinishedNeedsTimeUp = true;
    // ---- panels ----
    const char* mMsgStart, *mMsgEnd, *mMsgEndFail;     // blackboard keys of the panel texts
    const char* mHideStart, *mHideContinue, *mHideFail; // Lua functions of the panels
    // The result panels' choice is a signed number (else negative ones count as 0).
    bool mSignedPanelChoice = false;

    // The story level number of the tutorial run.
    unsigned TutorialStoryLevel() const { return unsigned((mTutorialWorld - 1) * 10 + mTutorialLevel); }
};
