// TUserData: the current player profile's progress in memory. For each story mode (0 casual,
// 1 expert) the current and highest level and the 60 level records; the 35 medals; and the
// level being played: its world and number, its time and scores, and the working record the
// running level fills. Saved to and loaded from the preferences database as integers in the
// current profile's scope. The screen scripts reach it through Lua globals published when it
// is made (user_data_lua.cpp). Main thread only.
#pragma once
#include "core/str.h"
#include "framework/level_files.h"
#include "script/lua_bind.h"
#include "shell/level_data.h"

#include <cstdint>
#include <map>
#include <memory>

class TiXmlElement;

namespace CV50 {
class TPrefsDB;
class TQnHiscores;
class TXmlDocument;
}

class TUserData : public CV50::TLuaBindable {
public:
    static constexpr int kMedals = 35;
    static constexpr unsigned kLastLevel = 60;

    // Replaces any instance with a new one over the database and the hiscore client (neither
    // owned; without a client no score is logged).
    static TUserData* Create(CV50::TPrefsDB* prefs, CV50::TQnHiscores* hiscores = nullptr);
    static TUserData* GetInstance() { return sInstance; }
    static void Delete();

    ~TUserData() override;

    // ---- queries (most are also Lua functions) ----
    int GetCurrGameMode() const { return mGameMode; }
    unsigned GetCurrLevelNum() const { return Mode().mCurLevel; }
    CV50::str GetCurrLevelNumStr() const;
    unsigned GetHighLevelNum() const { return Mode().mHighLevel; }
    // World 1 to 6 was opened on the map; false for any other world.
    bool IsWorldShowed(int world) const;
    bool IsWorldPassed(int world) const;
    unsigned GetHighScore() const { return unsigned(Mode().mTotalScore); }
    float GetLevelTime() const { return mLevelTime; }
    unsigned GetLevelGoal() const { return unsigned(mLevelGoal); }
    CV50::str GetLevelGoalStr() const;
    unsigned GetLevelExpert() const { return unsigned(mLevelExpert); }
    CV50::str GetLevelExpertStr() const;
    unsigned GetLevelScore() const { return unsigned(mCurrentRecord.mLevelScore); }
    unsigned GetCustomersLost() const;
    CV50::str GetCustomersLostStr() const;
    CV50::str GetCarsLostStr() const;
    unsigned GetCustomersServed() const { return unsigned(mCurrentRecord.mCustomersServed); }
    CV50::str GetCustomersServedStr() const;
    // A level without a goal above 0 is broken data: it is never won, not even at score 0.
    bool GoalCollect() const { return mLevelGoal > 0 && unsigned(mCurrentRecord.mLevelScore) >= unsigned(mLevelGoal); }
    bool ExpertCollect() const
    {
        return mLevelExpert > 0 && unsigned(mCurrentRecord.mLevelScore) >= unsigned(mLevelExpert);
    }
    unsigned GetLevelWin() const { return GoalCollect() ? 1 : 0; }
    unsigned GetExpertAchieved() const { return ExpertCollect() ? 1 : 0; }
    int GetIntroPictureOffX() const { return mIntroOffX; }
    int GetIntroPictureOffY() const { return mIntroOffY; }
    CV50::str GetIntroPictureName() const { return mIntroPicture; }
    // Comics flag 0 (skip the mini-game) to 7 is clear; false for any other index.
    bool IsNeedShowComics(int comic);
    // Sets comics flag 0 to 7; any other index sets nothing.
    void ComicsShowed(int comic);
    // The working record, whatever the world: the rooms read their look from it.
    TLevelData* GetHighLevelDataForWorld(unsigned world) { return &mCurrentRecord; }
    // The money the shop can spend: the best scores of the current world's levels before the
    // current one, never negative.
    int GetCash() const;

    // ---- progression ----
    // Makes level 1 to 60 current and prepares its records; above 60 completes the mode's
    // story (the level stays), 0 changes nothing. Earns the medals of worlds left behind, then
    // reads the level's goals from its world's level pack and keeps the world's path.
    void SetCurrLevelNum(unsigned level);
    // Raises the highest level; with force it is set whatever its size, with bothModes in both.
    // A stored value is reported to the metrics.
    void SetHighLevelNum(unsigned level, bool force, bool bothModes);
    // Commits the working record into the current level's record (from the shop: purchases
    // only, and the blackboard's dish-of-the-day values are cleared), checks the medals, sums
    // the total score, saves, then logs the score.
    void UpdateLevelData(bool fromShop);
    // Copies the working record's dish of the day into the current level's record.
    void UpdateDishDay();
    // Sets the working record's apprentice working, plays its sound and counts it in the
    // statistics.
    void StartApprentice();
    // 1 and the intro picture's offset and name when "config/levels/intro.xml" has an element
    // "level<current level>" in its "pictures"; else 0 and the intro fields keep their values.
    int IsIntroPictureRequired();
    // The "ERROR: " line that keeps the current level from being played, judged on the elements
    // and the configuration files (sources) the level will be built from and its clock and goals
    // as held here (levelFiles::Problem), or an empty text. Every level start asks it first,
    // through levelSources::CurrentLevelProblem, which knows the files.
    CV50::str CurrentLevelProblem(levelFiles::TOrderKnown known, std::vector<levelFiles::sSourceFile> sources = {});

    // ---- medals ----
    // Earns the medals that follow from the current mode's records.
    void CheckForMedals();
    // The developer's shortcut: every medal.
    void EarnAllMedals();
    // Earns medal 7 when both stories together passed 350000, saves the progress, then keeps the
    // current mode's total score in the hiscore table.
    void LogHighScore();
    bool HasMedal(int medal) const { return medal >= 1 && medal <= kMedals && mMedals[medal - 1] == 1; }

    // ---- persistence ----
    // Writes both modes' progress in the current profile's scope and commits; nothing at all
    // without a current profile. False when the commit failed: the progress waits for the next.
    bool Save();
    // Reads both modes' progress (the defaults without a profile); ends in the casual mode.
    TUserData* Load();

    // The screen timers of the metrics records.
    void StartHelpScreenTimer();
    void StartComicsTimer();
    void StartMiniGameTimer();
    void StopMetricTimers();

    CV50::TPrefsDB* mPrefs;
    CV50::TQnHiscores* mHiscores;
    // Never changed: the load defaults and the reset of a world's first record.
    TLevelData mDefaultRecord;
    // The working record of the level being played.
    TLevelData mCurrentRecord;
    // The purchases of the level before the current one; the shop starts from it.
    TLevelData mPreviousRecord;
    int32_t mGameMode = 0;
    int32_t mModeIndex = 0;
    int32_t mLevelInWorld = 1;
    int32_t mWorld = 1;
    float mLevelTimeConfig = 0.0f;
    // The remaining time, counted down by the running level.
    float mLevelTime = 0.0f;
    int32_t mLevelGoal = 0;
    int32_t mLevelMinGoal = 0;
    int32_t mLevelExpert = 0;
    // The current level's element of its world's level pack, the one before it in the same
    // world (null at a world's first level) and the world's path; null when a file or element
    // is missing. They live as long as the player data keeps the files.
    TiXmlElement* mLevelElement = nullptr;
    TiXmlElement* mPrevLevelElement = nullptr;
    TiXmlElement* mPathElement = nullptr;
    int32_t mIntroOffX = 0;
    int32_t mIntroOffY = 0;
    CV50::str mIntroPicture;
    sModeInfo mModes[2];
    int32_t mMedals[kMedals] = {};
    int32_t mMedalsShown[kMedals] = {};
    // A medal was newly earned and not yet presented; not saved.
    bool mNewMedal = false;
    // The day that just ended reached its goal and closed below it (guests who left unhappy cost
    // it); the fail panel says so. Not saved.
    bool mGoalLost = false;

private:
    TUserData(CV50::TPrefsDB* prefs, CV50::TQnHiscores* hiscores);
    // Publishes the Lua functions on the window manager's script, when there is one.
    void PublishLua();

    sModeInfo& Mode() { return mModes[mModeIndex]; }
    sModeInfo const& Mode() const { return mModes[mModeIndex]; }
    bool IsCasual() const { return mModeIndex == 0; }
    void EarnMedal(int medal);
    // The global "curuser" as the scope of a save or load; -1 when no profile is current.
    int ProfileScope();
    // The named element of a level file (the root itself or a child of it), read within the
    // content's size; null when the file is missing or broken or has no such element. With
    // named, a broken file is named in one "ERROR: " line the first time; the level pack and
    // walk grid are read quietly, as the level start names what keeps a level from its files.
    TiXmlElement* LevelFileElement(CV50::str const& file, const char* element, bool named);
    // Why the level file does not give the element: its load's fault, or "has no <element>";
    // empty when it does.
    CV50::str LevelFileFault(CV50::str const& file, const char* element);
    // Reads the level's pack and path elements and its goals.
    void LoadLevelElements();

    // The level files read so far, kept for the elements that point into them; one that could
    // not be read is kept empty, with its fault.
    std::map<CV50::str, std::unique_ptr<CV50::TXmlDocument>> mLevelFiles;

    static TUserData* sInstance;
};
