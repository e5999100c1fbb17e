// TQnHiscores: the engine's hiscore service. It keeps, per game mode, a local table of the best
// scores made on this computer, the medals each player earned and the server logins players
// chose to remember, all in one file, "user:hiscore.dat", enciphered with the configured
// "encryptionkey" (the key ships with the game: obfuscation, not security; the file is written
// for its owner alone). It also talks to the hiscore server: table lists, scores and the
// submission of scores and medals, polled once per frame. Passwords never reach the debug
// output. Main thread only.
#pragma once
#include "core/str.h"

#include <memory>

namespace CV50 {

class TQnHiscoresData;

class TQnHiscores {
public:
    enum EProperty { kLanguage = 0, kPlayerName = 1, kGameMode = 2 };
    enum EMedalType { kGameMedal = 0, kModeMedal = 1 };
    enum EUserScore { kBestUnsubmitted = 0, kServerScore = 1, kBestLocal = 2 };
    // Bits of a submission.
    enum ESubmitMode { kSubmitScore = 1, kSubmitMedals = 2 };
    // GetServerRequestStatus's answers.
    enum { kRequestDone = 0, kRequestRunning = 1, kRequestFailed = 2 };

    static constexpr const char* kPrefFile = "user:hiscore.dat";
    // Beside the resources: its first line replaces the server address.
    static constexpr const char* kDebugServerFile = "hiscoreserver.txt";
    static constexpr const char* kDefaultLanguage = "en";
    static const char* const kServerUrl;

    // Reads the configuration, loads "user:hiscore.dat", the settings file and the server
    // address override. Without keepLocalTables nothing is ever saved.
    explicit TQnHiscores(bool keepLocalTables);
    ~TQnHiscores();
    TQnHiscores(TQnHiscores const&) = delete;
    TQnHiscores& operator=(TQnHiscores const&) = delete;

    // Language (ignored when the settings file fixed it), player name (forgets the remembered
    // account) or game mode.
    void SetProperty(EProperty property, str const& value);

    // Records a score of the current player in the current mode's table and saves. With
    // replaceOwn the player's first row gives way to a higher score (keeping its GUID) and a
    // lower or equal score changes nothing.
    void RecordScore(int score, bool replaceOwn, str const& gameData);
    void KeepScore(int score, bool replaceOwn, str const& gameData) { RecordScore(score, replaceOwn, gameData); }
    int GetScoreCount(bool local) const;
    // Null outputs are skipped; false (outputs untouched) when the table or the row is missing.
    bool GetScore(bool local, int index, int* rank, str* name, bool* flag, int* score, str* gameData) const;
    // The first row of the player in the current table, skipping submitted rows when asked.
    bool GetUserScore(bool unsubmittedOnly, int* score, int* rank, str* gameData) const;
    bool GetUserBestScore(EUserScore which, int* score, int* rank, str* gameData) const;
    // Removes the player's rows from every table and the player's medals, then saves.
    void ClearPlayerData(str const& player);
    void SavePreferences();
    void LoadPreferences();

    // Medals of the current player: kept once per name and type (and mode for per-mode medals).
    static str MedalTypeToStr(EMedalType type);
    void KeepMedal(str const& name, EMedalType type, str const& gameData);
    int GetNumMedalsEarned() const;
    int GetNumMedalsToSubmit() const;
    bool GetEarnedMedalInfo(int index, str* name, EMedalType* type, str* mode, str* gameData) const;

    // The hiscore server. Each request replaces the one before; poll GetServerRequestStatus
    // once per frame until it is no longer kRequestRunning.
    void RequestCategoryInformation();
    int GetCategoryCount() const;
    bool GetCategoryName(int index, str* name) const;
    void RequestScores(int tableIndex);
    // mode: ESubmitMode bits. False when nothing was sent.
    bool SubmitData(str const& name, str const& password, bool remember, int mode);
    bool SubmitDataToServer(const char* name, const char* password, bool remember, bool withMedals);
    bool SubmitMedalsToServer(const char* medalsXml, const char* name, const char* password, bool remember);
    int GetServerRequestStatus(str* errorText, bool* scoreAccepted);
    // The error text of a failure the server did not explain: "hiscoredefaulterror" of the
    // settings file, else the built-in text.
    str GetDefaultErrorText() const;
    bool GetUserGlobalScore(int* score, int* rank, str* gameData) const;
    bool GetRememberedUserInfo(str* name, str* password) const;
    // "hiscorelanguage" and "hiscoredefaulterror" of "settings.xml".
    void LoadSettings();

private:
    std::unique_ptr<TQnHiscoresData> mData;
};

} // namespace CV50
