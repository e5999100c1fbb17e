// The player data: its queries, the bookkeeping of the level progression, the medals that
// follow from the records, and saving and loading through the preferences database.
#include "shell/user_data.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/audio_manager.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fly_text.h"
#include "framework/level_files.h"
#include "online/prefs_db.h"
#include "online/qn_hiscores.h"
#include "shell/metrics.h"
#include "shell/statistics.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

using CV50::str;
using CV50::TPrefsDB;
namespace rangedNumber = CV50::rangedNumber;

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

TiXmlElement* TUserData::LevelFileElement(str const& file, const char* element, bool named)
{
    auto found = mLevelFiles.find(file);
    if (found == mLevelFiles.end()) {
        auto document = std::make_unique<CV50::TXmlDocument>();
        document->SetMaxBytes(contentNumber::kFileMaxBytes);
        document->SetQuiet(true);
        // A broken file is kept empty, not read again at every look-up, and named once.
        if (!document->LoadFile(file) && named)
            CV50::qnWriteDbg("ERROR: level file " + file + ": " + str(document->GetFault().c_str()));
        found = mLevelFiles.emplace(file, std::move(document)).first;
    }
    TiXmlElement* root = found->second->RootElement();
    if (root && str(root->Value()) == str(element))
        return root;
    return root ? root->FirstChildElement(element) : nullptr;
}

str TUserData::LevelFileFault(str const& file, const char* element)
{
    if (LevelFileElement(file, element, false))
        return str();
    const std::string& fault = mLevelFiles[file]->GetFault();
    return fault.empty() ? str::getFormatted("has no <%s>", str(element)) : str(fault.c_str());
}

void TUserData::LoadLevelElements()
{
    TiXmlElement* levels = LevelFileElement(levelFiles::PackFile(mWorld, mModeIndex), "levels", false);
    mLevelElement = levels ? levels->FirstChildElement(LevelName(mLevelInWorld).get_utf8()) : nullptr;
    mPathElement = LevelFileElement(levelFiles::PathFile(mWorld), "path", false);
    mPrevLevelElement = levels && mLevelInWorld > 1 ? levels->FirstChildElement(LevelName(mLevelInWorld - 1).get_utf8())
                                                    : nullptr;
    const levelFiles::sClockAndGoals numbers = levelFiles::ReadClockAndGoals(mLevelElement, true);
    mLevelTimeConfig = numbers.mTime;
    mLevelTime = mLevelTimeConfig;
    mLevelGoal = numbers.mGoal;
    mLevelMinGoal = numbers.mMinGoal;
    mLevelExpert = numbers.mExpert;
}

str TUserData::CurrentLevelProblem(levelFiles::TOrderKnown known, std::vector<levelFiles::sSourceFile> sources)
{
    levelFiles::sLevelToPlay level;
    level.mWorld = mWorld;
    level.mMode = mModeIndex;
    level.mLevelInWorld = mLevelInWorld;
    level.mPackFault = LevelFileFault(levelFiles::PackFile(mWorld, mModeIndex), "levels");
    level.mLevel = mLevelElement;
    level.mPathFault = LevelFileFault(levelFiles::PathFile(mWorld), "path");
    level.mPath = mPathElement;
    level.mSources = std::move(sources);
    return levelFiles::Problem(level, known);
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
    TiXmlElement* pictures = LevelFileElement(str("config/levels/intro.xml"), "pictures", true);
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
    // that a stop between the two, or a commit that fails, never leaves a score for a level that
    // counts as not won. A score left out that way comes back with the next won level, whose
    // total includes it.
    if (!Save())
        return;
    // The hiscore table of the client's mode, which the settings keep in step with this mode.
    if (mHiscores && Mode().mTotalScore != 0)
        mHiscores->KeepScore(Mode().mTotalScore, true, str());
}

// ---- persistence ----

namespace {

// A key as printf makes it.
template <class... Args>
str Key(const char* pattern, Args... args)
{
    char key[64];
    std::snprintf(key, sizeof key, pattern, args...);
    return str(key);
}

// Where a stored value out of its range is said to stand.
constexpr const char* kPreferencesPlace = "player preferences";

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

// Every key the progress is saved under, numbered once per process. A load walks the values the
// profile has stored and finds each key's number, instead of asking the database for each of the
// thousands of keys (most of them never stored); a save writes keys it need not format again.
class TProgressKeys {
public:
    static TProgressKeys const& Get()
    {
        static const TProgressKeys keys;
        return keys;
    }

    // The numbers of the keys.
    int Medal(int medal) const { return 2 * (medal - 1); }
    int MedalShown(int medal) const { return 2 * (medal - 1) + 1; }
    // A level key: the level number, then the suffix after the mode digit ("12" "0_levelscore").
    int Level(int mode, int level, size_t field) const { return ModeBase(mode) + (level - 1) * mFields + int(field); }
    int Flag(int mode, size_t flag) const { return ModeBase(mode) + sModeInfo::kLevels * mFields + int(flag); }
    int World(int mode, int world) const { return Flag(mode, std::size(kModeFlags)) + world - 1; }
    int Comic(int mode, int comic) const { return World(mode, sModeInfo::kWorlds + 1) + comic - 1; }
    int CurLevel(int mode) const { return Comic(mode, sModeInfo::kComics + 1); }
    int HighLevel(int mode) const { return CurLevel(mode) + 1; }
    int Count() const { return ModeBase(2); }

    str const& Name(int key) const { return mNames[size_t(key)]; }
    // The key's number, -1 for a key that is none of these.
    int Find(std::string_view name) const
    {
        auto found = mNumbers.find(name);
        return found == mNumbers.end() ? -1 : found->second;
    }

private:
    TProgressKeys() : mFields(int(TLevelData::SavedFields().size()))
    {
        mNames.resize(size_t(Count()));
        for (int medal = 1; medal <= TUserData::kMedals; ++medal) {
            mNames[size_t(Medal(medal))] = Key("medal%d", medal);
            mNames[size_t(MedalShown(medal))] = Key("medal_s_%d", medal);
        }
        for (int m = 0; m < 2; ++m) {
            for (int level = 1; level <= sModeInfo::kLevels; ++level)
                for (size_t field = 0; field < size_t(mFields); ++field)
                    mNames[size_t(Level(m, level, field))] =
                        Key("%d%d_%s", level, m, TLevelData::SavedFields()[field].mSuffix);
            for (size_t flag = 0; flag < std::size(kModeFlags); ++flag)
                mNames[size_t(Flag(m, flag))] = Key(kModeFlags[flag].mPattern, m);
            for (int world = 1; world <= sModeInfo::kWorlds; ++world)
                mNames[size_t(World(m, world))] = Key("%d_world%d", m, world);
            for (int comic = 1; comic <= sModeInfo::kComics; ++comic)
                mNames[size_t(Comic(m, comic))] = Key("%d_comics%d", m, comic);
            mNames[size_t(CurLevel(m))] = Key("%d_curlevel", m);
            mNames[size_t(HighLevel(m))] = Key("%d_highlevel", m);
        }
        // The views read the names above, which stay where they are.
        for (size_t key = 0; key < mNames.size(); ++key)
            mNumbers.emplace(mNames[key].view(), int(key));
    }

    int ModeBase(int mode) const
    {
        const int perMode = sModeInfo::kLevels * mFields + int(std::size(kModeFlags)) + sModeInfo::kWorlds +
                            sModeInfo::kComics + 2;
        return 2 * TUserData::kMedals + mode * perMode;
    }

    int mFields;
    std::vector<str> mNames;
    std::unordered_map<std::string_view, int> mNumbers;
};

} // namespace

int TUserData::ProfileScope()
{
    const int user = mPrefs->GetInt(str("curuser"), TPrefsDB::kGlobal, TPrefsDB::kGlobal);
    // A current player past the end of the list is no player: saving there would make a
    // nameless one.
    return user < 0 || user >= mPrefs->GetNumUsers() ? TPrefsDB::kGlobal : user;
}

bool TUserData::Save()
{
    const int user = mPrefs ? ProfileScope() : TPrefsDB::kGlobal;
    if (user == TPrefsDB::kGlobal)
        return true;
    TProgressKeys const& keys = TProgressKeys::Get();
    auto put = [&](int key, int value) { mPrefs->SetInt(keys.Name(key), value, user, false); };

    for (int medal = 1; medal <= kMedals; ++medal) {
        put(keys.Medal(medal), mMedals[medal - 1]);
        put(keys.MedalShown(medal), mMedalsShown[medal - 1]);
    }
    for (int m = 0; m < 2; ++m) {
        sModeInfo const& mode = mModes[m];
        put(keys.CurLevel(m), int(mode.mCurLevel));
        put(keys.HighLevel(m), int(mode.mHighLevel));
        for (size_t flag = 0; flag < std::size(kModeFlags); ++flag)
            put(keys.Flag(m, flag), mode.*kModeFlags[flag].mField);
        for (int world = 1; world <= sModeInfo::kWorlds; ++world)
            put(keys.World(m, world), mode.mWorldShown[world - 1]);
        for (int comic = 1; comic <= sModeInfo::kComics; ++comic)
            put(keys.Comic(m, comic), mode.mComics[comic - 1]);

        // Only the current level's record: the others were saved while they were current.
        // A current level outside the story (never set by the progression) has no key to go to.
        const int level = int(mode.mCurLevel);
        if (level < 1 || level > sModeInfo::kLevels)
            continue;
        TLevelData const& record = mode.mLevels[level];
        const auto fields = TLevelData::SavedFields();
        for (size_t field = 0; field < fields.size(); ++field) {
            int value = record.*fields[field].mField;
            if (fields[field].mField == &TLevelData::mExpertCollected)
                value = value == 1 ? 1 : 0;
            put(keys.Level(m, level, field), value);
        }
    }
    return mPrefs->SavePrefs();
}

TUserData* TUserData::Load()
{
    if (!mPrefs) {
        CV50::qnWriteDbg("ERROR: player data has no preferences database to load from");
        return this;
    }
    const int user = ProfileScope();
    // Each key's text as stored; a key not stored keeps its default.
    TProgressKeys const& keys = TProgressKeys::Get();
    std::vector<std::optional<str>> stored(size_t(keys.Count()));
    mPrefs->ForEachValue(user, [&keys, &stored](std::string_view name, str const& value) {
        if (const int key = keys.Find(name); key >= 0)
            stored[size_t(key)] = value;
    });
    // A stored value is held to the range of what it means: one out of it (or no number) is
    // named once with its key and read as not stored, so an edited or damaged file never awards
    // a medal or opens a level.
    auto get = [&stored, &keys](int key, rangedNumber::sRange const& range, int defaultValue) {
        std::optional<str> const& text = stored[size_t(key)];
        if (!text)
            return defaultValue;
        const std::optional<double> value = rangedNumber::Number(
            text->get_utf8(), rangedNumber::TPlace(str(kPreferencesPlace), keys.Name(key).get_utf8()), range,
            rangedNumber::eOutOfRange::kRefuse);
        return value ? rangedNumber::ToInt(*value) : defaultValue;
    };

    // Read once for both modes, so a medal the first mode's level earns is not read away again.
    for (int medal = 1; medal <= kMedals; ++medal) {
        mMedals[medal - 1] = get(keys.Medal(medal), contentNumber::kFlag, 0);
        mMedalsShown[medal - 1] = get(keys.MedalShown(medal), contentNumber::kFlag, 0);
    }
    const auto fields = TLevelData::SavedFields();
    for (int m = 0; m < 2; ++m) {
        mModeIndex = m;
        sModeInfo& mode = mModes[m];
        for (int level = 1; level <= sModeInfo::kLevels; ++level) {
            TLevelData& record = mode.mLevels[level];
            for (size_t index = 0; index < fields.size(); ++index) {
                TLevelData::TSavedField const& field = fields[index];
                const bool expert = field.mField == &TLevelData::mExpertCollected;
                record.*field.mField = get(keys.Level(m, level, index), {double(field.mLeast), double(field.mMost)},
                                           expert ? 0 : mDefaultRecord.*field.mField);
            }
        }
        for (size_t flag = 0; flag < std::size(kModeFlags); ++flag)
            mode.*kModeFlags[flag].mField = get(keys.Flag(m, flag), contentNumber::kFlag, 0);
        for (int world = 1; world <= sModeInfo::kWorlds; ++world)
            mode.mWorldShown[world - 1] = get(keys.World(m, world), contentNumber::kFlag, 0);
        for (int comic = 1; comic <= sModeInfo::kComics; ++comic)
            mode.mComics[comic - 1] = get(keys.Comic(m, comic), contentNumber::kFlag, 0);

        // The highest level passes the story's last only for a story completed, which earned
        // the mode's champion medal with it.
        const bool completed = HasMedal(IsCasual() ? 1 : 2);
        const double highest = kLastLevel + (completed ? 1 : 0);
        SetCurrLevelNum(unsigned(get(keys.CurLevel(m), contentNumber::kStoryLevel, 1)));
        SetHighLevelNum(unsigned(get(keys.HighLevel(m), {0, highest}, 0)), true, false);
        mode.mTotalScore = mode.SumHighScores();
        CheckForMedals();
    }
    mGameMode = 0;
    mModeIndex = 0;
    return this;
}
