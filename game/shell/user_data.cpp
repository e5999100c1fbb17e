// The player data: its queries, the bookkeeping of the level progression, the medals that
// follow from the records, and saving and loading through the preferences database.
#include "shell/user_data.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/audio_manager.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fly_text.h"
#include "online/prefs_db.h"
#include "online/qn_hiscores.h"
#include "shell/metrics.h"
#include "shell/statistics.h"

#include <algorithm>
#include <climits>
#include <cstdio>

using CV50::str;
using CV50::TPrefsDB;

TUserData* TUserData::sInstance = nullptr;

TUserData* TUserData::Create(TPrefsDB* prefs, CV50::TQnHiscores* hiscores)
{
    delete sInstance;
    sInstance = new TUserData(prefs, hiscores);
    return sInstance;
}

void TUserData::Delete()
{
    delete sInstance;
    sInstance = nullptr;
}

TUserData::TUserData(TPrefsDB* prefs, CV50::TQnHiscores* hiscores) : mPrefs(prefs), mHiscores(hiscores)
{
    PublishLua();
}

TUserData::~TUserData() = default;

// ---- queries ----

namespace {

str Decimal(long long value)
{
    return str::getFormatted("%d", value);
}

} // namespace

str TUserData::GetCurrLevelNumStr() const
{
    return Decimal(GetCurrLevelNum());
}

bool TUserData::IsWorldShowed(int world) const
{
    return world >= 1 && world <= sModeInfo::kWorlds && Mode().mWorldShown[world - 1] == 1;
}

bool TUserData::IsWorldPassed(int world) const
{
    return int64_t(int32_t(Mode().mHighLevel)) >= int64_t(world) * 10;
}

str TUserData::GetLevelGoalStr() const
{
    return Decimal(mLevelGoal);
}

str TUserData::GetLevelExpertStr() const
{
    return Decimal(mLevelExpert);
}

unsigned TUserData::GetCustomersLost() const
{
    return unsigned(mCurrentRecord.mCustomersLostOnTable) + unsigned(mCurrentRecord.mCustomersLostOnQueue);
}

str TUserData::GetCustomersLostStr() const
{
    return Decimal(int64_t(mCurrentRecord.mCustomersLostOnTable) + mCurrentRecord.mCustomersLostOnQueue);
}

str TUserData::GetCarsLostStr() const
{
    return Decimal(mCurrentRecord.mCustomersLostOnDriveThrough);
}

str TUserData::GetCustomersServedStr() const
{
    return Decimal(mCurrentRecord.mCustomersServed);
}

bool TUserData::IsNeedShowComics(int comic)
{
    int32_t* flag = Mode().ComicsFlag(comic);
    return flag && *flag == 0;
}

void TUserData::ComicsShowed(int comic)
{
    if (int32_t* flag = Mode().ComicsFlag(comic))
        *flag = 1;
}

int TUserData::GetCash() const
{
    const int first = mWorld >= 1 && mWorld <= sModeInfo::kWorlds ? 10 * (mWorld - 1) + 1 : 1;
    int64_t sum = 0;
    for (unsigned level = unsigned(first); level < Mode().mCurLevel; ++level)
        sum += Mode().mLevels[level].mLevelHighScore;
    return int(std::clamp<int64_t>(sum, 0, INT_MAX));
}

// ---- progression ----

void TUserData::SetCurrLevelNum(unsigned level)
{
    mNewMedal = false;
    sModeInfo& mode = Mode();
    if (level >= 1 && level <= kLastLevel) {
        mode.mCurLevel = level;
    } else if (level > kLastLevel) {
        // The story of this mode is completed; the current level stays.
        EarnMedal(IsCasual() ? 22 : 23);
        EarnMedal(IsCasual() ? 1 : 2);
        if (HasMedal(1) && HasMedal(2))
            EarnMedal(3);
        CheckForMedals();
    }

    const unsigned current = mode.mCurLevel;
    mWorld = int32_t((current - 1) / 10 + 1);
    if (mWorld >= 2) // the medal of the world just left behind
        EarnMedal(2 * mWorld + (IsCasual() ? 5 : 6));
    mLevelInWorld = int32_t(current) - 10 * (mWorld - 1);
    if (mLevelInWorld == 1) // every world starts from the initial upgrades
        mode.mLevels[current] = mDefaultRecord;
    mPreviousRecord = mode.mLevels[current - 1];
    mCurrentRecord = mode.mLevels[current];

    // The working record starts a new play.
    TLevelData const& record = mode.mLevels[current];
    mCurrentRecord.mLevelScore = 0;
    mCurrentRecord.mCustomersLostOnTable = 0;
    mCurrentRecord.mCustomersLostOnQueue = 0;
    mCurrentRecord.mCustomersLostOnDriveThrough = 0;
    mCurrentRecord.mCustomersServed = 0;
    mCurrentRecord.mCustomersTotal = 0;
    mCurrentRecord.mApprenticeProgress = 0;
    mCurrentRecord.mBurnCount = 0;
    mCurrentRecord.mLevelHighScore = record.mLevelHighScore;
    mCurrentRecord.mDishDay1Type = record.mDishDay1Type;
    mCurrentRecord.mDishDay2Type = record.mDishDay2Type;
    mCurrentRecord.mDishDay1Count = record.mDishDay1Count;
    mCurrentRecord.mDishDay2Count = record.mDishDay2Count;

    LoadLevelElements();
}

namespace {

// An attribute's text, empty when it is absent (so its number reads as 0).
str Attribute(TiXmlElement const* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return str(value ? value : "");
}

str LevelName(int number)
{
    return str::getFormatted("level%d", number);
}

} // namespace

TiXmlElement* TUserData::LevelFileElement(str const& file, const char* element)
{
    auto found = mLevelFiles.find(file);
    if (found == mLevelFiles.end()) {
        auto document = std::make_unique<CV50::TXmlDocument>();
        // A broken file is named once and then kept as absent, not read again at every look-up.
        if (!document->LoadFile(file)) {
            CV50::qnWriteDbg(str::getFormatted("ERROR: level file %s is missing or broken", file));
            document.reset();
        }
        found = mLevelFiles.emplace(file, std::move(document)).first;
    }
    TiXmlElement* root = found->second ? found->second->RootElement() : nullptr;
    if (root && str(root->Value()) == str(element))
        return root;
    return root ? root->FirstChildElement(element) : nullptr;
}

void TUserData::LoadLevelElements()
{
    const char* pack = IsCasual() ? "config/levels/pack%d.xml" : "config/levels/pack_expert%d.xml";
    TiXmlElement* levels = LevelFileElement(str::getFormatted(pack, mWorld), "levels");
    mLevelElement = levels ? levels->FirstChildElement(LevelName(mLevelInWorld).get_utf8()) : nullptr;
    mPathElement = LevelFileElement(str::getFormatted("config/levels/path%d.xml", mWorld), "path");
    mPrevLevelElement = levels && mLevelInWorld > 1 ? levels->FirstChildElement(LevelName(mLevelInWorld - 1).get_utf8())
                                                    : nullptr;

    // The clock and the goals are shown and compared with sums of points: held to their ranges.
    using contentNumber::eOutOfRange;
    mLevelTimeConfig = contentNumber::Float(mLevelElement, "level_time", contentNumber::kSeconds, 0.0f, eOutOfRange::kClamp);
    mLevelTime = mLevelTimeConfig;
    mLevelGoal = contentNumber::Int(mLevelElement, "goal", contentNumber::kPoints, 0, eOutOfRange::kClamp);
    mLevelMinGoal = contentNumber::Int(mLevelElement, "min_goal", contentNumber::kPoints, 0, eOutOfRange::kClamp);
    mLevelExpert = contentNumber::Int(mLevelElement, "expert", contentNumber::kPoints, 0, eOutOfRange::kClamp);
}

void TUserData::SetHighLevelNum(unsigned level, bool force, bool bothModes)
{
    if (bothModes) {
        for (sModeInfo& mode : mModes)
            mode.mHighLevel = level;
    } else if (force || Mode().mHighLevel < level) {
        Mode().mHighLevel = level;
    } else {
        return;
    }
    TMetrics::SetLatestLevelStory(int(level));
}

void TUserData::UpdateLevelData(bool fromShop)
{
    if (fromShop) {
        if (cDataContainer* blackboard = cDataContainer::GetInstance())
            for (const char* key : {"dd_type_1", "dd_type_2", "dd_count_1", "dd_count_2"})
                blackboard->SetInt(str(key), 0);
    }
    TLevelData& record = Mode().mLevels[Mode().mCurLevel];
    record = mCurrentRecord;
    if (!fromShop) {
        record.mLevelScore = mCurrentRecord.mLevelScore;
        if (uint32_t(mCurrentRecord.mLevelScore) > uint32_t(record.mLevelHighScore))
            record.mLevelHighScore = mCurrentRecord.mLevelScore;
        record.mCustomersLostOnTable = mCurrentRecord.mCustomersLostOnTable;
        record.mCustomersLostOnQueue = mCurrentRecord.mCustomersLostOnQueue;
        record.mCustomersLostOnDriveThrough = mCurrentRecord.mCustomersLostOnDriveThrough;
        record.mCustomersTotal = mCurrentRecord.mCustomersTotal;
        record.mCustomersServed = mCurrentRecord.mCustomersServed;
        record.mBurnCount = mCurrentRecord.mBurnCount;
    }
    if (ExpertCollect())
        record.mExpertCollected = 1;
    CheckForMedals();
    Mode().mTotalScore = Mode().SumHighScores();
    LogHighScore();
}

void TUserData::UpdateDishDay()
{
    TLevelData& record = Mode().mLevels[Mode().mCurLevel];
    record.mDishDay1Type = mCurrentRecord.mDishDay1Type;
    record.mDishDay2Type = mCurrentRecord.mDishDay2Type;
    record.mDishDay1Count = mCurrentRecord.mDishDay1Count;
    record.mDishDay2Count = mCurrentRecord.mDishDay2Count;
}

void TUserData::StartApprentice()
{
    mCurrentRecord.mApprenticeActive = true;
    TFHFlyText::ShowMessage("apprentice_activated");
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str("audio/sfx/game_interface/prep_mode_on.ogg"));
    TStatistics::GetInstance()->ApprenticeUsed();
}

int TUserData::IsIntroPictureRequired()
{
    TiXmlElement* pictures = LevelFileElement(str("config/levels/intro.xml"), "pictures");
    TiXmlElement* level = pictures ? pictures->FirstChildElement(LevelName(int(GetCurrLevelNum())).get_utf8()) : nullptr;
    if (!level)
        return 0;
    mIntroOffX = contentNumber::Int(level, "off_x", contentNumber::kCoordinate, 0, contentNumber::eOutOfRange::kClamp);
    mIntroOffY = contentNumber::Int(level, "off_y", contentNumber::kCoordinate, 0, contentNumber::eOutOfRange::kClamp);
    mIntroPicture = Attribute(level, "path");
    return 1;
}

void TUserData::StartHelpScreenTimer()
{
    TMetrics::SwitchToHelpScreen();
}

void TUserData::StartComicsTimer()
{
    TMetrics::SwitchToComics();
}

void TUserData::StartMiniGameTimer()
{
    TMetrics::SwitchToMiniGame();
}

void TUserData::StopMetricTimers()
{
    TMetrics::StopTimers();
}

// ---- medals ----

void TUserData::EarnMedal(int medal)
{
    if (medal < 1 || medal > kMedals)
        return;
    if (mMedals[medal - 1] == 0)
        mNewMedal = true;
    mMedals[medal - 1] = 1;
}

void TUserData::CheckForMedals()
{
    sModeInfo const& mode = Mode();
    bool allExpert = true;
    bool worldExpert[sModeInfo::kWorlds] = {true, true, true, true, true, true};
    int64_t carsLost = 0;
    for (int level = 1; level <= sModeInfo::kLevels; ++level) {
        TLevelData const& record = mode.mLevels[level];
        if (record.mExpertCollected != 1) {
            allExpert = false;
            worldExpert[(level - 1) / 10] = false;
        }
        carsLost += record.mCustomersLostOnDriveThrough;
    }
    int64_t casualDishes = 0;
    bool casualNothingBurnt = true;
    for (int level = 1; level <= sModeInfo::kLevels; ++level) {
        casualDishes += mModes[0].mLevels[level].mDishDay1Count;
        casualNothingBurnt = casualNothingBurnt && mModes[0].mLevels[level].mBurnCount == 0;
    }
    const bool completed = mode.mHighLevel > kLastLevel;

    for (int world = 1; world <= sModeInfo::kWorlds; ++world)
        if (worldExpert[world - 1])
            EarnMedal(world + (IsCasual() ? 23 : 29));
    if (allExpert && completed) {
        EarnMedal(IsCasual() ? 4 : 5);
        if (HasMedal(4) && HasMedal(5))
            EarnMedal(6);
    }
    if (casualDishes > 499)
        EarnMedal(20);
    if (carsLost == 0 && completed)
        EarnMedal(8);
    if (IsCasual() && HasMedal(1) && casualNothingBurnt)
        EarnMedal(19);
    bool allBefore = HasMedal(22) && HasMedal(23);
    for (int medal = 1; medal <= 20; ++medal)
        allBefore = allBefore && HasMedal(medal);
    if (allBefore)
        EarnMedal(21);
}

void TUserData::EarnAllMedals()
{
    for (int medal = 1; medal <= kMedals; ++medal)
        EarnMedal(medal);
}

void TUserData::LogHighScore()
{
    if (uint32_t(mModes[0].mTotalScore) + uint32_t(mModes[1].mTotalScore) > 350000u)
        EarnMedal(7);
    // The hiscore table is a file of its own: the progress (and the medal) is committed first, so
    // that a stop between the two never leaves a score for a level that counts as not won. A
    // score lost that way comes back with the next won level, whose total includes it.
    Save();
    // The hiscore table of the client's mode, which the settings keep in step with this mode.
    if (mHiscores && Mode().mTotalScore != 0)
        mHiscores->KeepScore(Mode().mTotalScore, true, str());
}

// ---- persistence ----

namespace {

// A key as printf makes it: a load builds thousands of them, too many for the general formatter.
template <class... Args>
str Key(const char* pattern, Args... args)
{
    char key[64];
    std::snprintf(key, sizeof key, pattern, args...);
    return str(key);
}

// A level key: the level number, then the suffix after the mode digit ("12" "0_levelscore").
str LevelKey(int level, int mode, const char* suffix)
{
    return Key("%d%d_%s", level, mode, suffix);
}

// The mode block's flags saved under "%d_<name>".
struct TModeFlag {
    const char* mPattern;
    int32_t sModeInfo::*mField;
};
constexpr TModeFlag kModeFlags[] = {
    {"%d_coffeetutorialshowed", &sModeInfo::mCoffeeTutorialShowed},
    {"%d_jukeboxtutorialshowed", &sModeInfo::mJukeboxTutorialShowed},
    {"%d_chilitutorialshowed", &sModeInfo::mChiliTutorialShowed},
    {"%d_heatertutorialshowed", &sModeInfo::mHeaterTutorialShowed},
    {"%d_skipminigame", &sModeInfo::mSkipMiniGame},
};

} // namespace

int TUserData::ProfileScope()
{
    const int user = mPrefs->GetInt(str("curuser"), TPrefsDB::kGlobal, TPrefsDB::kGlobal);
    // A current player past the end of the list is no player: saving there would make a
    // nameless one.
    return user < 0 || user >= mPrefs->GetNumUsers() ? TPrefsDB::kGlobal : user;
}

void TUserData::Save()
{
    const int user = mPrefs ? ProfileScope() : TPrefsDB::kGlobal;
    if (user == TPrefsDB::kGlobal)
        return;
    auto put = [&](str const& key, int value) { mPrefs->SetInt(key, value, user, false); };

    for (int medal = 1; medal <= kMedals; ++medal) {
        put(Key("medal%d", medal), mMedals[medal - 1]);
        put(Key("medal_s_%d", medal), mMedalsShown[medal - 1]);
    }
    for (int m = 0; m < 2; ++m) {
        sModeInfo const& mode = mModes[m];
        put(Key("%d_curlevel", m), int(mode.mCurLevel));
        put(Key("%d_highlevel", m), int(mode.mHighLevel));
        for (TModeFlag const& flag : kModeFlags)
            put(Key(flag.mPattern, m), mode.*flag.mField);
        for (int world = 1; world <= sModeInfo::kWorlds; ++world)
            put(Key("%d_world%d", m, world), mode.mWorldShown[world - 1]);
        for (int comic = 1; comic <= sModeInfo::kComics; ++comic)
            put(Key("%d_comics%d", m, comic), mode.mComics[comic - 1]);

        // Only the current level's record: the others were saved while they were current.
        const int level = int(mode.mCurLevel);
        TLevelData const& record = mode.mLevels[level];
        for (TLevelData::TSavedField const& field : TLevelData::SavedFields()) {
            int value = record.*field.mField;
            if (field.mField == &TLevelData::mExpertCollected)
                value = value == 1 ? 1 : 0;
            put(LevelKey(level, m, field.mSuffix), value);
        }
    }
    mPrefs->SavePrefs();
}

TUserData* TUserData::Load()
{
    if (!mPrefs) {
        CV50::qnWriteDbg("ERROR: player data has no preferences database to load from");
        return this;
    }
    const int user = ProfileScope();
    auto get = [&](str const& key, int defaultValue) { return mPrefs->GetInt(key, defaultValue, user); };

    // Read once for both modes, so a medal the first mode's level earns is not read away again.
    for (int medal = 1; medal <= kMedals; ++medal) {
        mMedals[medal - 1] = get(Key("medal%d", medal), 0);
        mMedalsShown[medal - 1] = get(Key("medal_s_%d", medal), 0);
    }
    for (int m = 0; m < 2; ++m) {
        mModeIndex = m;
        sModeInfo& mode = mModes[m];
        for (int level = 1; level <= sModeInfo::kLevels; ++level) {
            TLevelData& record = mode.mLevels[level];
            for (TLevelData::TSavedField const& field : TLevelData::SavedFields()) {
                const bool expert = field.mField == &TLevelData::mExpertCollected;
                const int value = get(LevelKey(level, m, field.mSuffix), expert ? 0 : mDefaultRecord.*field.mField);
                // A capped field takes only values up to its cap; a negative one counts as above.
                if (field.mCap < 0 || uint32_t(value) <= uint32_t(field.mCap))
                    record.*field.mField = value;
            }
        }
        for (TModeFlag const& flag : kModeFlags)
            mode.*flag.mField = get(Key(flag.mPattern, m), 0);
        for (int world = 1; world <= sModeInfo::kWorlds; ++world)
            mode.mWorldShown[world - 1] = get(Key("%d_world%d", m, world), 0);
        for (int comic = 1; comic <= sModeInfo::kComics; ++comic)
            mode.mComics[comic - 1] = get(Key("%d_comics%d", m, comic), 0);

        SetCurrLevelNum(unsigned(get(Key("%d_curlevel", m), 1)));
        SetHighLevelNum(unsigned(get(Key("%d_highlevel", m), 0)), true, false);
        mode.mTotalScore = mode.SumHighScores();
        CheckForMedals();
    }
    mGameMode = 0;
    mModeIndex = 0;
    return this;
}
