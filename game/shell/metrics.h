// TMetrics: the game's usage records. It names the screen timers and states, starts and stops
// the timers as screens come and go, and lays out each record as a run of game states
// ("begin-status", "add-value", ..., "end-status") that the metrics handler, when there is one,
// turns into a line of its report. It never touches a file. Event records are sent in the two
// story modes only. Main thread only.
#pragma once
#include "core/str.h"

class TMetrics {
public:
    enum eExitReason {
        kGoalReached = 1,
        kGoalMissed = 2,
        kLeftLevel = 3,
        kRestarted = 4,
    };

    static const CV50::str kStoryModePlayTime;
    static const CV50::str kMainMenuScreenTime;
    static const CV50::str kComicsScreenTime;
    static const CV50::str kUpgradeScreenTime;
    static const CV50::str kLevelTime;
    static const CV50::str kHelpScreenTime;
    static const CV50::str kMiniGameTime;
    static const CV50::str kLatestLevelStory;
    static const CV50::str kMusicOff;
    static const CV50::str kNumStoryModeStart;
    static const CV50::str kDifficultyLevel;

    // Starts the session timer and sends the session block and the four progress checkpoints.
    static void Initialize();
    static void SetLatestLevelStory(int level);
    // 0 all on, 1 muted, 2 sound and music at zero, 3 sound at zero, 4 music at zero.
    static void SetMusicState(int state);
    // Reports each state that applies to the volumes in turn (the last one stands): 4 for
    // music at zero, 3 for sound at zero, 2 for both.
    static void SetZeroVolumeStates(int music, int sound);

    // Stops every screen timer and the current level's timer.
    static void StopTimers();
    static void SwitchToMainMenu();
    static void SwitchToComics();
    static void SwitchToHelpScreen();
    static void SwitchToUpgradeScreen();
    static void SwitchToMiniGame();
    // Starts the story timer and the current level's timer.
    static void SwitchToStory();

    // ---- event records ----
    // Tutorial number, skipped (1) or completed (0), milliseconds shown, wrong clicks.
    static void TutorialTextExit(int tutorial, int skipped, int ms, int wrongClicks);
    static void PurchaseItem(CV50::str item, int level, int cash, int cost);
    static void CustomerExit(int a, int b, int c, float t1, float t2, float t3, float t4, float t5, float t6, int d);
    static void InventoryExit(int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8);
    static void MinigamePlateEnd(int a, int b, int c);
    // The level's record with its nineteen statistics; the statistics are cleared after it.
    static void ExitStoryLevel(eExitReason reason);
};
