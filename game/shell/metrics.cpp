// The metrics records: each one a run of game states for the metrics handler.
#include "shell/metrics.h"

#include "core/game_state.h"
#include "core/platform.h"
#include "framework/content_number.h"
#include "framework/shell_links.h"
#include "framework/data_container.h"
#include "shell/statistics.h"
#include "shell/user_data.h"

#include <cmath>
#include <initializer_list>

using CV50::str;
using CV50::TGameState;

// Turns game events and screen changes into named game states. The order of the writes carries the
// meaning: one state opens a block, repeated add-value, add-timer and add-state writes fill it,
// and another closes it. Initialize describes the session and elapsed-time blocks once, the Switch
// methods stop the running timers before starting their own, and the event methods write a
// complete block on the spot. Level, mode and score come from TUserData, so the event records need
// it to exist.
const str TMetrics::kStoryModePlayTime("StoryModePlayTime");
const str TMetrics::kMainMenuScreenTime("MainMenuScreenTime");
const str TMetrics::kComicsScreenTime("ComicScreenTime");
const str TMetrics::kUpgradeScreenTime("UpgradeScreenTime");
// A format rather than a finished name: LevelTimer fills in the number, so level 12 uses the timer
// "level12".
const str TMetrics::kLevelTime("level%d");
const str TMetrics::kHelpScreenTime("HelpScreenTime");
const str TMetrics::kMiniGameTime("MiniGameTime");
const str TMetrics::kLatestLevelStory("LatestLevelStory");
const str TMetrics::kMusicOff("MusicOff");
const str TMetrics::kNumStoryModeStart("NumStoryModeStart");
const str TMetrics::kDifficultyLevel("DifficultyLevel");

namespace {

const char* const kSessionTime = "SessionTime";

// With no TGameState the write is dropped silently, so callers need no check of their own.
void Set(str const& name, str const& value)
{
    if (TGameState* states = TGameState::GetInstance())
        states->SetState(name, value);
}

void Set(const char* name, str const& value)
{
    Set(str(name), value);
}

void SetInt(str const& name, long long value)
{
    Set(name, str::getFormatted("%d", value));
}

// Each value overwrites the same state name and is told apart only by its position, so the order
// of these calls is the layout of the record.
void AddValue(long long value)
{
    SetInt(str("add-value"), value);
}

str ComputerId()
{
    return CV50::TPlatform::GetConfig(str(CV50::TPlatform::kComputerId));
}

// Answers 0 while there is no player data.
unsigned CurrentLevel()
{
    TUserData* data = TUserData::GetInstance();
    return data ? data->GetCurrLevelNum() : 0;
}

str LevelTimer(unsigned level)
{
    return str::getFormatted(TMetrics::kLevelTime, level);
}

// Event records belong to the story modes; without player data there is no story to record.
bool InStory()
{
    TUserData* data = TUserData::GetInstance();
    // Modes 0 and 1 are the story modes. A true result also proves that the player data exists,
    // which ExitStoryLevel relies on.
    return data && data->GetCurrGameMode() <= 1;
}

// Opens an event record with the computer id and, where the record has it, the current level.
void BeginStatus(const char* name, bool withLevel)
{
    Set("begin-status", str(name));
    Set("add-value", ComputerId());
    if (withLevel)
        AddValue(CurrentLevel());
}

void EndStatus(const char* name)
{
    Set("end-status", str(name));
}

// A timer runs while its state is 1 and stands while it is 0. Stopping the others first means the
// screen being left needs no call of its own.
void StartTimer(str const& timer)
{
    TMetrics::StopTimers();
    SetInt(timer, 1);
}

// The screen timers as the framework below starts and stops them.
class TMetricsTimersLink : public IMetricsTimers {
public:
    void StopTimers() override { TMetrics::StopTimers(); }
    void SwitchToStory() override { TMetrics::SwitchToStory(); }
    void SwitchToComics() override { TMetrics::SwitchToComics(); }
    void SwitchToMiniGame() override { TMetrics::SwitchToMiniGame(); }
};

// Has static storage because Initialize hands its address to TShellLinks; it holds no data and
// only forwards to TMetrics.
TMetricsTimersLink gMetricsTimers;

} // namespace

void TMetrics::Initialize()
{
    TShellLinks::SetMetricsTimers(&gMetricsTimers);
    SetInt(str(kSessionTime), 1);

    Set("begin-session", str("SessionData"));
    Set("add-value", ComputerId());
    Set("add-value", CV50::TPlatform::GetConfig(str(CV50::TPlatform::kGameVersion)));
    // The level timers are not listed here; ExitStoryLevel attaches the one it needs to the
    // level's own record.
    for (str const& timer : {str(kSessionTime), kStoryModePlayTime, kMainMenuScreenTime, kComicsScreenTime,
                             kHelpScreenTime, kUpgradeScreenTime, kMiniGameTime})
        Set("add-timer", timer);
    for (str const& state : {kNumStoryModeStart, kDifficultyLevel, kMusicOff})
        Set("add-state", state);
    Set("end-session", str("SessionData"));

    // For 15 minutes this writes begin-elapsed(15) and end-elapsed(15), both with the value
    // Progress-15, around the contents of the block.
    for (int minutes : {15, 30, 45, 59}) {
        const str name = str::getFormatted("Progress-%d", minutes);
        Set(str::getFormatted("begin-elapsed(%d)", minutes), name);
        Set("add-value", ComputerId());
        Set("add-state", kLatestLevelStory);
        Set("add-timer", kStoryModePlayTime);
        Set(str::getFormatted("end-elapsed(%d)", minutes), name);
    }
    SetInt(kNumStoryModeStart, 0);
}

void TMetrics::SetLatestLevelStory(int level)
{
    SetInt(kLatestLevelStory, level);
}

void TMetrics::SetMusicState(int state)
{
    SetInt(kMusicOff, state);
}

void TMetrics::SetZeroVolumeStates(int music, int sound)
{
    // Volumes 0 and 700 report 4, 700 and 0 report 3, and 0 and 0 report 4, 3 and 2 in that order.
    // With neither at zero nothing is written, so the caller reports the all-on state itself.
    if (music == 0)
        SetMusicState(4);
    if (sound == 0)
        SetMusicState(3);
    if (music == 0 && sound == 0)
        SetMusicState(2);
}

void TMetrics::StopTimers()
{
    // The session timer is left out on purpose of this list's use: it runs on across screen
    // changes.
    for (str const& timer : {kStoryModePlayTime, kMainMenuScreenTime, kComicsScreenTime, kHelpScreenTime,
                             kUpgradeScreenTime, kMiniGameTime})
        SetInt(timer, 0);
    if (TUserData::GetInstance())
        SetInt(LevelTimer(CurrentLevel()), 0);
}

void TMetrics::SwitchToMainMenu()
{
    StartTimer(kMainMenuScreenTime);
}

void TMetrics::SwitchToComics()
{
    StartTimer(kComicsScreenTime);
}

void TMetrics::SwitchToHelpScreen()
{
    StartTimer(kHelpScreenTime);
}

void TMetrics::SwitchToUpgradeScreen()
{
    StartTimer(kUpgradeScreenTime);
}

void TMetrics::SwitchToMiniGame()
{
    StartTimer(kMiniGameTime);
}

void TMetrics::SwitchToStory()
{
    StartTimer(kStoryModePlayTime);
    // Has to follow StartTimer, whose StopTimers call sets this same level timer to 0.
    SetInt(LevelTimer(CurrentLevel()), 1);
}

// ---- event records ----

void TMetrics::TutorialTextExit(int tutorial, int skipped, int ms, int wrongClicks)
{
    if (!InStory())
        return;
    BeginStatus("TutorialTextExit", true);
    AddValue(tutorial);
    AddValue(skipped);
    // Whole seconds, rounded up: 1000 ms gives 1 and 1001 ms gives 2.
    AddValue(static_cast<long long>(std::ceil(float(ms) / 1000.0f)));
    AddValue(wrongClicks < 0 ? 0 : wrongClicks);
    EndStatus("TutorialTextExit");
}

void TMetrics::PurchaseItem(str item, int level, int cash, int cost)
{
    if (!InStory())
        return;
    // The level is left out of the opening because the caller's own level is sent as the next
    // value. Cost goes out before cash, the reverse of the parameter order.
    BeginStatus("InventoryChosenStory", false);
    AddValue(level);
    Set("add-value", item);
    AddValue(cost);
    AddValue(cash);
    EndStatus("InventoryChosenStory");
}

// The six times are rounded up to whole numbers, so 2.1 goes out as 3.
void TMetrics::CustomerExit(int a, int b, int c, float t1, float t2, float t3, float t4, float t5, float t6, int d)
{
    if (!InStory())
        return;
    BeginStatus("CustomerExit", true);
    for (int value : {a, b, c})
        AddValue(value);
    // The second and third times go out in swapped order; readers of the report expect it.
    for (float time : {t1, t3, t2, t4, t5, t6})
        AddValue(static_cast<long long>(std::ceil(time)));
    AddValue(d);
    EndStatus("CustomerExit");
}

void TMetrics::InventoryExit(int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8)
{
    if (!InStory())
        return;
    BeginStatus("InventoryExit", true);
    for (int value : {v1, v2, v3, v4, v5, v6, v7, v8})
        AddValue(value);
    EndStatus("InventoryExit");
}

void TMetrics::MinigamePlateEnd(int a, int b, int c)
{
    if (!InStory())
        return;
    BeginStatus("MinigamePlateEnd", true);
    for (int value : {a, b, c})
        AddValue(value);
    EndStatus("MinigamePlateEnd");
}

void TMetrics::ExitStoryLevel(eExitReason reason)
{
    if (!InStory())
        return;
    TUserData* data = TUserData::GetInstance();
    BeginStatus("LevelCompleteStory", true);
    Set("add-timer", LevelTimer(CurrentLevel()));
    // Collecting the expert goal overrides the reason with 0, a value that eExitReason does not
    // use.
    AddValue(data->ExpertCollect() ? 0 : int(reason));
    AddValue(data->mModes[data->mModeIndex].mTutorialSkip);
    AddValue(data->mCurrentRecord.mLevelScore);
    // The cast makes the sum run in long long, so adding the score to a large amount of cash
    // cannot overflow an int.
    AddValue(static_cast<long long>(data->GetCash()) + data->mCurrentRecord.mLevelScore);
    // Called inside the open block, so what it writes takes its place between the cash total and
    // the mini-game flag.
    TStatistics::GetInstance()->DumpData();
    cDataContainer* blackboard = cDataContainer::GetInstance();
    AddValue(blackboard ? blackboard->GetInt(str("minigame_skipped"), 0, contentNumber::kFlag) : 0);
    EndStatus("LevelCompleteStory");
    // Clearing waits until the record is closed, since DumpData reads the statistics above.
    // Outside the story modes the early return skips this too.
    TStatistics::GetInstance()->ClearData();
}
