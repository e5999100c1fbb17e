// The settings: start-up display and volumes, the volume and mute keys, the story mode and the
// player profiles.
#include "shell/settings.h"

#include "core/debug.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "core/sound_volume.h"
#include "framework/data_container.h"
#include "online/prefs_db.h"
#include "online/qn_hiscores.h"
#include "shell/desktop_extras.h"
#include "shell/metrics.h"
#include "shell/user_data.h"
#include "sound/sound_manager.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

#include <algorithm>

using CV50::str;
using CV50::TPlatform;
using CV50::TPrefsDB;

// Keeps the one settings object, which owns the preferences and the score store and creates the
// data container and the player data on top of them. Preferences belong either to everyone
// (kGlobal) or to one player, and stored volumes and flags are read through StoredNumber, which
// holds them to a range. A change of player goes through SetCurrentUser, which applies his
// volumes, loads his progress and saves the file. Deleting a player is built around that save, so
// that an interrupted deletion can be finished at the next start.
const char* const TSettings::QNGAMEMODENAMES[kGameModes] = {"fryhaven-3_story", "fryhaven-3_story_expert",
                                                            "fryhaven-3_endless_easy", "fryhaven-3_endless_medium",
                                                            "fryhaven-3_endless_hard"};
// The order matters: LogHighScore takes entry 0 for a completed game and entry 1 for an expert
// one.
const char* const TSettings::QNGAMEMEDALNAMES[kMedalNames] = {
    "fryhaven-3_completed", "fryhaven-3_expert", "fryhaven-3_totalscore",
    "fryhaven-3_western",   "fryhaven-3_jungle", "fryhaven-3_tearoom",
    "fryhaven-3_kungfu",    "fryhaven-3_moon",   "fryhaven-3_superservice"};

TSettings* TSettings::sInstance = nullptr;

namespace {

constexpr unsigned kWidth = 1024;
constexpr unsigned kHeight = 768;
// Levels are stored in thousandths, so 900 is shown as 90 percent by GetPercent.
constexpr int kDefaultVoxLevel = 900;

const str kSoundLevel("soundlevel");
const str kMusicLevel("musiclevel");
const str kVoxLevel("voxlevel");
const str kSoundOff("soundoff");
const str kVoiceover("voiceoverenabled");
const str kName("name");
const str kFullscreen("fullscreen");
const str kLetterbox("letterbox");
// The player being deleted, from his deletion until his scores and medals are gone: they go only
// once the deletion is in the file.
const str kDeletingPlayer("deletingplayer");

// Muting works through this volume alone and leaves the volumes per type as they are, so unmuting
// only has to set it back to 1.
void SetMasterVolume(float volume)
{
    if (CV50::TSoundManager* sound = CV50::TSoundManager::GetInstance())
        sound->SetVolume(volume);
}

// Only the letters A to Z change. The bytes of other UTF-8 characters pass through untouched, so
// accented capitals stay different from their small forms.
str Lower(str const& text)
{
    std::string bytes(text.get_utf8(), size_t(text.bytes()));
    std::transform(bytes.begin(), bytes.end(), bytes.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return str(bytes.c_str());
}

} // namespace

TSettings* TSettings::CreateSettings()
{
    // The old object must be gone before the new one is built: its destructor deletes the shared
    // player data and container and clears the edition check, which would otherwise undo the new
    // object's set-up.
    DeleteSettings();
    // sInstance is still null while the constructor runs, so nothing called from there can reach
    // the settings through it.
    sInstance = new TSettings;
    return sInstance;
}

void TSettings::DeleteSettings()
{
    delete sInstance;
    sInstance = nullptr;
}

TSettings::TSettings()
{
    TShellLinks::SetEditionCheck(this);
    PublishLua();
    mPrefs = std::make_unique<TPrefsDB>(true);
    mHiscores = std::make_unique<CV50::TQnHiscores>(true);
    // The container and the player data are given plain pointers to the stores, so both stores
    // must exist by now.
    cDataContainer::Create(mPrefs.get());
    TUserData::Create(mPrefs.get(), mHiscores.get());
    // Comes after the player data is created, so that the mode is copied into it, and before
    // SetCurrentUser loads the player.
    SetCurrentGameMode(0);
    // A current player past the end of the list (a deletion an older version stopped half-way)
    // becomes the last player, or none when there is none.
    SetCurrentUser(std::min(mPrefs->GetCurrentUser(), mPrefs->GetNumUsers() - 1));
    // Picks up a deletion that reached the file in an earlier run while its scores were still to
    // be cleared.
    FinishDeletion();
}

TSettings::~TSettings()
{
    // The player data and the container go before the stores whose pointers they were given.
    TUserData::Delete();
    cDataContainer::Delete();
    mPrefs.reset();
    mHiscores.reset();
    TShellLinks::SetEditionCheck(nullptr);
}

// ---- start-up and queries ----

void TSettings::InitGameToSettings()
{
    // With nothing stored the game starts in fullscreen without letterbox.
    const bool fullscreen = StoredNumber(kFullscreen, contentNumber::kFlag, 1, TPrefsDB::kGlobal) == 1;
    const bool letterbox = StoredNumber(kLetterbox, contentNumber::kFlag, 0, TPrefsDB::kGlobal) == 1;
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetDisplay(kWidth, kHeight, fullscreen, letterbox, 0);
    SetSoundForCurrentUser();
}

void TSettings::SetSoundForCurrentUser()
{
    const int sound = VolumeLevel(kSoundLevel, kDefaultSoundLevel, TPrefsDB::kCurrentUser);
    const int music = VolumeLevel(kMusicLevel, kDefaultMusicLevel, TPrefsDB::kCurrentUser);
    if (CV50::TSoundManager* manager = CV50::TSoundManager::GetInstance()) {
        // Type 0 is sound and type 1 is music. The stored thousandths become a fraction, so 700
        // gives 0.7.
        manager->SetTypeVolume(0, float(sound) / 1000.0f);
        manager->SetTypeVolume(1, float(music) / 1000.0f);
    }
    SetMasterVolume(IsSoundOff() ? 0.0f : 1.0f);
    UpdateSoundMetric();
}

void TSettings::UpdateFullScreen()
{
    TPlatform* platform = TPlatform::GetInstance();
    // Stores what the platform reports now, not what was asked for; without a platform it stores
    // 0.
    mPrefs->SetInt(kFullscreen, platform && platform->IsFullscreen() ? 1 : 0, TPrefsDB::kGlobal, true);
}

void TSettings::UpdateSoundMetric()
{
    const int user = mPrefs->GetInt(str("curuser"), -1, TPrefsDB::kGlobal);
    // Without a current player the global values are reported instead.
    const int scope = user < 0 ? TPrefsDB::kGlobal : user;
    const int music = VolumeLevel(kMusicLevel, kDefaultSoundLevel, scope);
    const int sound = VolumeLevel(kSoundLevel, kDefaultSoundLevel, scope);
    const int off = StoredNumber(kSoundOff, contentNumber::kFlag, 0, scope);
    // Each applying step is reported in turn; the last one stands.
    TMetrics::SetZeroVolumeStates(music, sound);
    // Reported after the zero volumes, so mute wins: music at 0, sound at 500 and the mute flag
    // set send 4 and then 1.
    if (off == 1)
        TMetrics::SetMusicState(1);
    if (music != 0 && sound != 0 && off != 1)
        TMetrics::SetMusicState(0);
}

str TSettings::GetCurrentUserName()
{
    const int user = GetCurrentUser();
    return user < 0 ? str() : GetUserName(user);
}

str TSettings::GetUserName(int index)
{
    // An index outside the list gives an empty name without touching the preferences.
    if (index < 0 || index >= mPrefs->GetNumUsers())
        return str();
    return mPrefs->GetStr(kName, str(), index);
}

int TSettings::GetCurrentUser()
{
    return mPrefs->GetCurrentUser();
}

bool TSettings::IsVoiceoverEnabled() const
{
    return StoredNumber(kVoiceover, contentNumber::kFlag, 1, TPrefsDB::kCurrentUser) == 1;
}

bool TSettings::IsOakbraceGames() const
{
    return TPlatform::GetConfig(str("portalname")) == str("QNOBG");
}

// ---- display ----

bool TSettings::CheatsEnabled()
{
    return TPlatform::IsEnabled(str(TPlatform::kCheatMode));
}

bool TSettings::ToggleFullScreen()
{
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform)
        return false;
    const bool fullscreen = !platform->IsFullscreen();
    // The preference is written only after the platform has accepted the switch, so a refused one
    // leaves the stored choice as it was.
    if (!platform->SetFullscreen(fullscreen))
        return false;
    mPrefs->SetInt(kFullscreen, fullscreen ? 1 : 0, TPrefsDB::kGlobal, true);
    return true;
}

bool TSettings::ToggleLetterbox()
{
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform)
        return false;
    const bool letterbox = !platform->IsLetterbox();
    if (!platform->SetLetterbox(letterbox))
        return false;
    mPrefs->SetInt(kLetterbox, letterbox ? 1 : 0, TPrefsDB::kGlobal, true);
    return true;
}

bool TSettings::IsFullScreen()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->IsFullscreen();
}

str TSettings::InstallWallpaper(str picture)
{
    // The leading :: picks the free function; without it the name would find this method itself.
    // The answer is the text "true" or "false", not a bool.
    return str(::InstallWallpaper(picture) ? "true" : "false");
}

str TSettings::InstallScreenSaver()
{
    return str(::InstallScreenSaver() ? "true" : "false");
}

str TSettings::InstallMusic()
{
    return str(::InstallMusic() ? "true" : "false");
}

// ---- volumes ----

int TSettings::VolumeLevel(str const& key, int defaultValue, int user)
{
    return StoredNumber(key, contentNumber::kVolume, defaultValue, user);
}

int TSettings::StoredNumber(str const& key, const contentNumber::sRange& range, int defaultValue, int user) const
{
    const str text = mPrefs->GetStr(key, str(), user);
    // A missing value and one that cannot be read as a number both give the default, while a
    // number outside the range is moved to its nearest end.
    if (text.bytes() == 0)
        return defaultValue;
    const contentNumber::TPlace place(str::getFormatted("preferences: %s", key), mNamedNumbers);
    const std::optional<double> value =
        contentNumber::Number(text.get_utf8(), place, range, contentNumber::eOutOfRange::kClamp);
    return value ? contentNumber::ToInt(*value) : defaultValue;
}

int TSettings::GetVolumeLevel(const str& key, int defaultValue)
{
    return VolumeLevel(key, defaultValue, TPrefsDB::kCurrentUser);
}

bool TSettings::IsSoundOff()
{
    return StoredNumber(kSoundOff, contentNumber::kFlag, 0, TPrefsDB::kCurrentUser) == 1;
}

int TSettings::GetPercent(const char* key, int defaultValue)
{
    // Mute shows as 0 percent, but the stored level is kept and shows again once the sound is back
    // on.
    if (IsSoundOff())
        return 0;
    return VolumeLevel(str(key), defaultValue, TPrefsDB::kGlobal) / 10;
}

void TSettings::SetPercent(const char* key, int percent)
{
    // The percentage is limited before it is scaled: 45 is stored as 450 and 130 as 1000.
    mPrefs->SetInt(str(key), std::clamp(percent, 0, 100) * 10, TPrefsDB::kGlobal, true);
}

int TSettings::GetSFXVolume()
{
    return GetPercent("soundlevel", kDefaultSoundLevel);
}

void TSettings::SetSFXVolume(int percent)
{
    SetPercent("soundlevel", percent);
}

int TSettings::GetMusicVolume()
{
    return GetPercent("musiclevel", kDefaultMusicLevel);
}

void TSettings::SetMusicVolume(int percent)
{
    SetPercent("musiclevel", percent);
}

int TSettings::GetVoxVolume()
{
    return GetPercent("voxlevel", kDefaultVoxLevel);
}

void TSettings::SetVoxVolume(int percent)
{
    SetPercent("voxlevel", percent);
}

void TSettings::ToggleSoundMute()
{
    const int mute = IsSoundOff() ? 0 : 1;
    CV50::TGameState* states = CV50::TGameState::GetInstance();
    if (states)
        states->SetState(str(CV50::TGameState::kMute), mute);
    mPrefs->SetInt(kSoundOff, mute, TPrefsDB::kCurrentUser, true);
    // Asked after the new state is set, and not taken from the flag alone, because the game state
    // has the final say on whether the game is mute. The flag decides only when there is no
    // TGameState.
    const bool muted = states ? states->QueryMuteGame() : mute != 0;
    SetMasterVolume(muted ? 0.0f : 1.0f);
    UpdateSoundMetric();
}

void TSettings::ToggleVoiceover()
{
    mPrefs->SetInt(kVoiceover, IsVoiceoverEnabled() ? 0 : 1, TPrefsDB::kCurrentUser, true);
}

// ---- mode and users ----

void TSettings::SetCurrentGameMode(int mode)
{
    // The cast turns a negative mode into a huge number, so this one test refuses everything but 0
    // and 1.
    if (unsigned(mode) > 1)
        return;
    mGameMode = mode;
    mHiscores->SetProperty(CV50::TQnHiscores::kGameMode, str(QNGAMEMODENAMES[mode]));
    if (TUserData* data = TUserData::GetInstance())
        data->mGameMode = data->mModeIndex = mode;
}

int TSettings::GetNumUsers()
{
    return mPrefs->GetNumUsers();
}

void TSettings::CreateNewUser(str name)
{
    // The count is the first free index. SetCurrentUser below accepts it only because writing the
    // name there adds the player to the list.
    const int index = mPrefs->GetNumUsers();
    mPrefs->SetStr(kName, name, index, true);
    // The new player inherits the sound settings of the current one. This must happen before
    // SetCurrentUser, after which kCurrentUser would mean the new player himself.
    for (auto [key, defaultValue] : {std::pair{kSoundLevel, kDefaultSoundLevel},
                                     std::pair{kMusicLevel, kDefaultMusicLevel}, std::pair{kSoundOff, 0}})
        mPrefs->SetInt(key, StoredNumber(key, key == kSoundOff ? contentNumber::kFlag : contentNumber::kVolume, defaultValue,
                                         TPrefsDB::kCurrentUser),
                       index, true);
    SetCurrentUser(index);
    UpdateSoundMetric();
}

void TSettings::SetCurrentUser(int index)
{
    if (index >= mPrefs->GetNumUsers())
        return;
    // Any negative index means no current player and is stored as kGlobal.
    mPrefs->SetCurrentUser(index < 0 ? TPrefsDB::kGlobal : index);
    if (index >= 0) {
        // The score store learns the new name before the player data, which works with that store,
        // is loaded.
        mHiscores->SetProperty(CV50::TQnHiscores::kPlayerName, GetUserName(index));
        SetSoundForCurrentUser();
        if (TUserData* data = TUserData::GetInstance())
            data->Load();
    }
    // Also runs when no player is left: DeleteUser leaves its changes unsaved and counts on this
    // save to commit them together.
    mPrefs->SavePrefs();
}

void TSettings::ChangeCurrentUserName(str name)
{
    mPrefs->SetStr(kName, name, TPrefsDB::kCurrentUser, true);
}

void TSettings::DeleteUser(int index)
{
    if (index < 0 || index >= mPrefs->GetNumUsers())
        return;
    // The record names one player: an earlier deletion still waiting for its commit goes first.
    if (!FinishDeletion()) {
        CV50::qnWriteDbg("ERROR: a player cannot be deleted while the deletion of another waits to be written");
        return;
    }
    // The deletion, the next current player and the name whose scores are still to go reach the
    // file in one commit (SetCurrentUser's): a stop between two commits would leave the current
    // player past the end of the list, and scores cleared first would leave a listed player
    // without them.
    mPrefs->SetStr(kDeletingPlayer, GetUserName(index), TPrefsDB::kGlobal, false);
    if (!mPrefs->DeleteUser(unsigned(index), false)) {
        // Takes the name back; otherwise the next FinishDeletion would clear the scores of a
        // player who is still listed.
        mPrefs->SetStr(kDeletingPlayer, str(), TPrefsDB::kGlobal, false);
        return;
    }
    // The player before the deleted one becomes current. Of three players, deleting index 2
    // selects 1, and deleting index 0 selects the last one left, now index 1. Deleting the only
    // player gives -1, no player.
    SetCurrentUser(index - 1 >= 0 ? index - 1 : mPrefs->GetNumUsers() - 1);
    FinishDeletion();
}

// Returns true when nothing is waiting or the deletion is now complete, and false when the file
// could not be written; the name then stays recorded for a later try.
bool TSettings::FinishDeletion()
{
    const str player = mPrefs->GetStr(kDeletingPlayer, str(), TPrefsDB::kGlobal);
    if (!player.bytes())
        return true;
    // Until the deletion is in the file the player may come back at the next start, with his
    // scores.
    if (!mPrefs->SavePrefs())
        return false;
    mHiscores->ClearPlayerData(player);
    // The name is removed only after the scores: a stop between the two steps makes the next start
    // clear them again instead of leaving them behind.
    mPrefs->SetStr(kDeletingPlayer, str(), TPrefsDB::kGlobal, true);
    return true;
}

bool TSettings::IsNameInUse(str name)
{
    // Case is ignored for A to Z, so "Chef" and "CHEF" count as the same name.
    const str wanted = Lower(name);
    for (int user = 0; user < mPrefs->GetNumUsers(); ++user)
        if (Lower(GetUserName(user)) == wanted)
            return true;
    // Finishing a deletion that waits to be written clears every score of its name.
    const str deleting = mPrefs->GetStr(kDeletingPlayer, str(), TPrefsDB::kGlobal);
    return deleting.bytes() != 0 && Lower(deleting) == wanted;
}

void TSettings::QuitToMainMenu()
{
    // Layers are closed from the top down until one without a parent is reached, and that one
    // stays open.
    CV50::TWindowManager* windows = CV50::TWindowManager::GetInstance();
    if (!windows)
        return;
    // Each round must pop a layer; a layer that stays on top ends the walk.
    for (CV50::TModalWindow* top = windows->GetTopModalWindow(); top && top->GetParent();) {
        windows->PopModal(top->GetID());
        CV50::TModalWindow* next = windows->GetTopModalWindow();
        if (next == top)
            break;
        top = next;
    }
}

void TSettings::LogHighScore(int score, bool completed, bool expert)
{
    // Neither player nor mode is passed: the score store was given them by SetCurrentUser and
    // SetCurrentGameMode.
    mHiscores->KeepScore(score, true, str());
    if (completed)
        mHiscores->KeepMedal(str(QNGAMEMEDALNAMES[0]), CV50::TQnHiscores::kGameMedal, str("12345"));
    if (expert)
        mHiscores->KeepMedal(str(QNGAMEMEDALNAMES[1]), CV50::TQnHiscores::kModeMedal, str("12345"));
    if (CV50::TGameState* states = CV50::TGameState::GetInstance())
        states->SetState(str("LastGameHiScore"), score);
}

int TSettings::NumMedalsToSubmit()
{
    return mHiscores->GetNumMedalsToSubmit();
}

int TSettings::NumEarnedMedals()
{
    return mHiscores->GetNumMedalsEarned();
}

str TSettings::GetMedalName(int index)
{
    str name;
    // The result is not tested: the name starts empty and stays so unless the lookup fills it.
    // Null stands for each detail that is not wanted.
    mHiscores->GetEarnedMedalInfo(index, &name, nullptr, nullptr, nullptr);
    return name;
}

int TSettings::GetMedalType(int index)
{
    CV50::TQnHiscores::EMedalType type = CV50::TQnHiscores::kGameMedal;
    // The starting type above never reaches the caller on a failed lookup; -1 is returned instead.
    return mHiscores->GetEarnedMedalInfo(index, nullptr, &type, nullptr, nullptr) ? int(type) : -1;
}

str TSettings::GetMedalGameMode(int index)
{
    str mode;
    mHiscores->GetEarnedMedalInfo(index, nullptr, nullptr, &mode, nullptr);
    return mode;
}

str TSettings::GetMedalGameData(int index)
{
    str data;
    mHiscores->GetEarnedMedalInfo(index, nullptr, nullptr, nullptr, &data);
    return data;
}

str TSettings::GetQNGameModeName(int index)
{
    // The index is checked before the table is read, and one out of range gives an empty name.
    return index >= 0 && index < kGameModes ? str(QNGAMEMODENAMES[index]) : str();
}

str TSettings::GetQNMedalName(int index)
{
    return index >= 0 && index < kMedalNames ? str(QNGAMEMEDALNAMES[index]) : str();
}
