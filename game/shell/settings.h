// TSettings: the game's settings. It owns the preferences database, makes the blackboard and
// the player data over it, and is the one place that knows the settings keys: volumes, mute,
// voice-over, fullscreen, letterbox and the player profiles ("users") with their names. It
// applies the stored display mode and volumes at start-up, keeps the current story mode and
// publishes its functions to the window script for the front-end screens. The framework below
// reads the sound levels, voice-over and edition through it. Stored volumes are
// thousandths; Lua sees percent. Every write commits at once. Main thread only.
#pragma once
#include "core/str.h"
#include "framework/content_number.h"
#include "framework/shell_links.h"
#include "framework/sound_settings.h"
#include "script/lua_bind.h"

#include <memory>
#include <set>

namespace CV50 {
class TPrefsDB;
class TQnHiscores;
}

class TSettings : public CV50::TLuaBindable, public TSoundSettings, public IEditionCheck {
public:
    static constexpr int kDefaultSoundLevel = 900;
    static constexpr int kDefaultMusicLevel = 750;
    static constexpr int kGameModes = 5;
    static constexpr int kMedalNames = 9;
    static const char* const QNGAMEMODENAMES[kGameModes];
    static const char* const QNGAMEMEDALNAMES[kMedalNames];

    // Replaces any instance with a new one.
    static TSettings* CreateSettings();
    static void DeleteSettings();
    static TSettings* GetInstance() { return sInstance; }

    ~TSettings() override;

    // Opens the 1024 by 768 display as stored (fullscreen unless turned off, letterbox if
    // turned on) and applies the current user's volumes.
    void InitGameToSettings();
    void SetSoundForCurrentUser();
    // Remembers whether the display is fullscreen now.
    void UpdateFullScreen();
    // Reports the current user's sound settings to the metrics.
    void UpdateSoundMetric();
    CV50::str GetCurrentUserName();
    CV50::str GetUserName(int index);
    int GetCurrentUser();
    bool IsVoiceoverEnabled() const override;
    int GetVolumeLevel(const CV50::str& key, int defaultValue) override;
    bool IsSoundOff() override;

    // ---- published to Lua ----
    bool CheatsEnabled();
    // Ask the platform for the other state; false when it refuses, and nothing is stored.
    bool ToggleFullScreen();
    bool ToggleLetterbox();
    bool IsFullScreen();
    CV50::str InstallWallpaper(CV50::str picture);
    CV50::str InstallScreenSaver();
    CV50::str InstallMusic();
    bool IsWindows() { return false; }
    bool IsWindowsVista() { return false; }
    // The global volumes in percent (0 while the current user is muted); they are not applied
    // to the sound system.
    int GetSFXVolume();
    void SetSFXVolume(int percent);
    int GetMusicVolume();
    void SetMusicVolume(int percent);
    int GetVoxVolume();
    void SetVoxVolume(int percent);
    void ToggleSoundMute();
    void ToggleVoiceover();
    // 0 casual story, 1 expert story; anything else is ignored.
    void SetCurrentGameMode(int mode);
    int GetNumUsers();
    void CreateNewUser(CV50::str name);
    // An index at or above the number of users is ignored; a negative one leaves no user.
    void SetCurrentUser(int index);
    void ChangeCurrentUserName(CV50::str name);
    // An index outside the users changes nothing. The player leaves the list before his scores
    // and medals go, and they go only once his deletion is in the file: a stop or a failed commit
    // in between leaves his name as the deletion to finish, which the next start or deletion
    // does after a commit that succeeds. A deletion is refused while another waits so.
    void DeleteUser(int index);
    // True when some user has the name, ignoring ASCII letter case.
    bool IsNameInUse(CV50::str name);
    void QuitToMainMenu();
    // Keeps the score in the current mode's local hiscore table (the player's one row, replaced
    // by a higher score) and the completion and expert medals when they are earned.
    void LogHighScore(int score, bool completed, bool expert);
    int NumMedalsToSubmit();
    int NumEarnedMedals();
    // One field of the index-th earned medal; empty (type -1) outside 0 to NumEarnedMedals()-1.
    CV50::str GetMedalName(int index);
    int GetMedalType(int index);
    CV50::str GetMedalGameMode(int index);
    CV50::str GetMedalGameData(int index);
    // The names of the game's hiscore modes and online medals; empty outside the tables.
    CV50::str GetQNGameModeName(int index);
    CV50::str GetQNMedalName(int index);
    bool IsCollectorEdition() { return true; }
    bool IsOakbraceGames() const override;

    int GetCurrentGameMode() const { return mGameMode; }
    CV50::TPrefsDB* GetPrefs() const { return mPrefs.get(); }
    // A number the preferences file stores in the scope (a volume, a switch), held to the range
    // of what it means: the file is the player's, and may hold anything. Out of its range, or no
    // number, one "ERROR: " line naming the key and the value as stored (once while the settings
    // stand), then the nearer end or the default; absent or empty, the default, silently.
    int StoredNumber(CV50::str const& key, const contentNumber::sRange& range, int defaultValue, int user) const;
    CV50::TQnHiscores* GetHiscores() const { return mHiscores.get(); }

private:
    TSettings();
    // Publishes the Lua functions on the window manager's script, when there is one.
    void PublishLua();
    // A stored volume in thousandths of the scope (StoredNumber within kVolume).
    int VolumeLevel(CV50::str const& key, int defaultValue, int user);
    // A global volume in percent, 0 while the current user is muted.
    int GetPercent(const char* key, int defaultValue);
    void SetPercent(const char* key, int percent);
    // Removes the scores and medals of the player whose deletion the preferences record, then
    // the record, once a commit has the deletion in the file. False while it waits for one.
    bool FinishDeletion();

    static TSettings* sInstance;

    std::unique_ptr<CV50::TPrefsDB> mPrefs;
    std::unique_ptr<CV50::TQnHiscores> mHiscores;
    int mGameMode = 0;
    // The stored numbers named already in an error line.
    mutable std::set<CV50::str> mNamedNumbers;
};
