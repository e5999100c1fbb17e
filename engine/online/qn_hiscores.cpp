// TQnHiscores: construction, the local score tables, medals and the file "user:hiscore.dat".
#include "online/qn_hiscores.h"

#include "core/debug.h"
#include "core/platform.h"
#include "core/random.h"
#include "fs/file.h"
#include "fs/ranged_number.h"
#include "fs/regular_file.h"
#include "fs/xml.h"
#include "online/hiscore_file.h"
#include "online/qn_hiscores_data.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace CV50 {

// Keeps score tables by game mode, and medals and logins by player name, in memory and mirrors
// them in one enciphered file. Construction takes the configuration, then the saved records, then
// the settings, then a server override, so later sources win over earlier ones. RecordScore,
// KeepMedal and ClearPlayerData change the maps and then have SavePreferences rewrite the whole
// file; LoadPreferences is its inverse and must accept whatever it writes. The getters work on the
// current mode and player, so SetProperty has to set those before scores or medals are recorded or
// asked for.
const char* const TQnHiscores::kServerUrl = "https://hiscores.fryhaven.invalid/go/hiscore";

namespace {

constexpr char kHiscoreXmlHeader[] = "<?xml version=\"1.0\"?>\n";
// The local store's numbers: a rank within a table, a score as the game keeps it, a switch.
constexpr rangedNumber::sRange kRankRange{1, TQnHiscoreTable::kMaxRows};
// The upper bound is the largest 32-bit signed value, so an accepted score fits an int. -1 lies
// outside this range and the rank range, which lets the loader use it as its mark for a bad
// number.
constexpr rangedNumber::sRange kScoreRange{0, 2147483647};
constexpr rangedNumber::sRange kFlagRange{0, 1};
// The store holds a few tables of kMaxRows short rows: a file far beyond that is no store of ours.
constexpr long kMaxHiscoreFileBytes = 16L << 20;

// TinyXML gives null for a missing attribute; it becomes an empty string here, so callers cannot
// tell a missing attribute from an empty one.
str HiscoreAttr(TiXmlElement const* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? str(value) : str();
}

// Leaving an empty value out loses nothing, because HiscoreAttr reads the missing attribute back
// as an empty string.
void HiscoreSetAttrIfAny(TiXmlElement* element, const char* name, str const& value)
{
    if (value.bytes() > 0)
        element->SetAttribute(name, value.get_utf8());
}

// Inserting by reference stores a copy of the element in the document, so the caller keeps its
// own. The printer owns the text behind CStr, which is copied into the returned string before the
// printer goes away.
std::string HiscorePrintDocument(TiXmlElement const& element)
{
    TiXmlDocument document;
    document.InsertEndChild(element);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

// Replaces the file in one step, readable and writable by its owner alone.
bool HiscoreWriteFile(std::string const& path, std::vector<uint8_t> const& bytes)
{
    // The temporary file stands beside the target, so the rename stays within one folder and a
    // reader finds either the old content or the complete new one.
    const std::string temp = path + ".tmp";
    const int fd = OpenRegularFile(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    // The mode given at opening counts only when the file is created; a temporary file left from
    // an earlier run would keep its old permissions without this call.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped: with
        // 100 bytes and a first result of 60, the next call offers the last 40. A result of zero
        // or less ends the loop as a failure.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    // close stands first in the condition so that the descriptor is released even after a failed
    // write. Its own failure counts too, since some write errors are reported only then.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    // Reached on any failure after the opening, a failed rename included; the target still has its
    // previous content.
    std::remove(temp.c_str());
    return false;
}

// The first line of the override file without its line end and surrounding blanks, when it
// is an http or https address.
str HiscoreReadServerOverride()
{
    std::FILE* file = OpenRegularStream(TQnHiscores::kDebugServerFile, "r");
    if (!file)
        return str();
    // At most 511 characters of the line are read; the rest of a longer line is ignored.
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read)
        return str();
    std::string_view text(line);
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return str();
    // The earlier npos check guarantees a last non-blank too. For "  ab \r\n" the first is at 2
    // and the last at 3, so the length is 3 - 2 + 1 = 2.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (!text.starts_with("http://") && !text.starts_with("https://")) {
        qnWriteDbg(str("ERROR: hiscoreserver.txt does not hold an http or https address; using the built-in one"));
        return str();
    }
    return str(text);
}

} // namespace

// Looks the mode up without creating a table, unlike operator[] on the map, so asking about a mode
// that has no scores leaves nothing behind to be saved.
TQnHiscoreTable* TQnHiscoresData::CurrentTable()
{
    auto found = localTables.find(gameMode);
    return found == localTables.end() ? nullptr : &found->second;
}

TQnHiscoreTable const* TQnHiscoresData::CurrentTable() const
{
    // The other overload only searches the map, so casting const away here modifies nothing.
    return const_cast<TQnHiscoresData*>(this)->CurrentTable();
}

// Null until the current player has a medal list; the lookup does not add one.
TQnMedalsTable* TQnHiscoresData::PlayerMedals()
{
    auto found = medals.find(playerName);
    return found == medals.end() ? nullptr : &found->second;
}

TQnMedalsTable const* TQnHiscoresData::PlayerMedals() const
{
    return const_cast<TQnHiscoresData*>(this)->PlayerMedals();
}

TQnHiscores::TQnHiscores(bool keepLocalTables)
{
    const str key = TPlatform::GetConfig(str(TPlatform::kEncryptionKey), str());
    if (key.bytes() == 0)
        qnWriteDbg(str("ERROR: No encryption key set before TQnHiscores construction!"));
    mData = std::make_unique<TQnHiscoresData>(key, keepLocalTables);
    mData->serverUrl = str(kServerUrl);
    mData->gameHandle = TPlatform::GetConfig(str(TPlatform::kQNGameHandle), str());
    // The game's name stands in when no handle of its own is configured.
    if (mData->gameHandle.bytes() == 0)
        mData->gameHandle = TPlatform::GetConfig(str(TPlatform::kGameName), str());
    mData->gameVersion = TPlatform::GetConfig(str(TPlatform::kGameVersion), str());
    mData->language = str(kDefaultLanguage);
    // The default language has to be set before this point, because LoadSettings may replace it
    // and fix it.
    LoadPreferences();
    LoadSettings();
    // Comes last so that an accepted override replaces the built-in address; an empty result
    // leaves that address in place.
    if (const str server = HiscoreReadServerOverride(); server.bytes() > 0)
        mData->serverUrl = server;
}

// Defined here, where TQnHiscoresData is a complete type, because deleting the object behind mData
// needs that.
TQnHiscores::~TQnHiscores() = default;

void TQnHiscores::SetProperty(EProperty property, str const& value)
{
    switch (property) {
    case kLanguage:
        // A language taken from the settings file wins: later requests to change it are ignored
        // without a message.
        if (!mData->languageFixed)
            mData->language = value;
        break;
    case kPlayerName:
        mData->playerName = value;
        // The remembered account belongs to the previous player name and is dropped even when the
        // same name is set again.
        mData->rememberedAccount = str();
        break;
    case kGameMode:
        mData->gameMode = value;
        break;
    }
}

void TQnHiscores::RecordScore(int score, bool replaceOwn, str const& gameData)
{
    TQnHiscoreRow row;
    row.score = score;
    row.name = mData->playerName;
    row.gameData = gameData;
    row.version = mData->gameVersion;
    row.guid = qnGenerateGUIDStr();
    // Creates the mode's table on its first score; the name is then set again on each call, which
    // a new table needs.
    TQnHiscoreTable& table = mData->localTables[mData->gameMode];
    table.name = mData->gameMode;
    if (replaceOwn) {
        if (const int own = table.FindPlayer(mData->playerName); own >= 0) {
            // An equal score does not replace the old one: with 500 stored, a new 500 leaves the
            // row as it is, while 600 goes on to replace it.
            if (table.rows[size_t(own)].score >= score) {
                SavePreferences();
                return;
            }
            // The new row takes over the old row's guid, so the player's entry keeps its identity.
            // It must be copied before the erase, which destroys that row.
            row.guid = table.rows[size_t(own)].guid;
            table.rows.erase(table.rows.begin() + own);
        }
    }
    table.InsertRow(row);
    SavePreferences();
}

int TQnHiscores::GetScoreCount(bool local) const
{
    if (!local)
        return mData->serverTable.GetRowCount();
    TQnHiscoreTable const* table = mData->CurrentTable();
    return table ? table->GetRowCount() : 0;
}

bool TQnHiscores::GetScore(bool local, int index, int* rank, str* name, bool* flag, int* score, str* gameData) const
{
    // The server table always exists, though it may be empty; the local one is null when the
    // current mode has no table.
    TQnHiscoreTable const* table = local ? mData->CurrentTable() : &mData->serverTable;
    if (!table || index < 0 || index >= table->GetRowCount())
        return false;
    TQnHiscoreRow const& row = table->rows[size_t(index)];
    // Each output pointer may be null when the caller does not want that value. The rank is the
    // one stored in the row, not worked out from the index.
    if (rank)
        *rank = row.rank;
    if (name)
        *name = row.name;
    if (flag)
        *flag = row.flag;
    if (score)
        *score = row.score;
    if (gameData)
        *gameData = row.gameData;
    return true;
}

bool TQnHiscores::GetUserScore(bool unsubmittedOnly, int* score, int* rank, str* gameData) const
{
    TQnHiscoreTable const* table = mData->CurrentTable();
    if (!table)
        return false;
    // Returns the first matching row in table order, so the result is the player's best only as
    // long as the rows stand best first. Keep that order when changing how rows are added.
    for (TQnHiscoreRow const& row : table->rows) {
        if (row.name != mData->playerName || (unsubmittedOnly && row.submitted))
            continue;
        row.CopyScore(score, rank, gameData);
        return true;
    }
    return false;
}

bool TQnHiscores::GetUserBestScore(EUserScore which, int* score, int* rank, str* gameData) const
{
    // Both local cases share GetUserScore and so depend on its row order; a value outside the
    // enumeration gives false.
    switch (which) {
    case kBestUnsubmitted:
        return GetUserScore(true, score, rank, gameData);
    case kServerScore:
        return GetUserGlobalScore(score, rank, gameData);
    case kBestLocal:
        return GetUserScore(false, score, rank, gameData);
    }
    return false;
}

// Clears the player from the tables of all modes, not just the current one. The logins and the
// server table stay as they are.
void TQnHiscores::ClearPlayerData(str const& player)
{
    for (auto& [mode, table] : mData->localTables)
        table.RemovePlayer(player);
    mData->medals.erase(player);
    SavePreferences();
}

void TQnHiscores::SavePreferences()
{
    // Without local tables to keep, changes live in memory only and the file is left alone.
    if (!mData->keepLocalTables)
        return;
    // The header is written once, and then each login, table and medal list follows as a top-level
    // element without a common root. LoadPreferences looks for them as siblings, so adding a root
    // would hide them from it.
    std::string text = kHiscoreXmlHeader;
    for (auto const& [player, login] : mData->logins) {
        TiXmlElement user("user");
        user.SetAttribute("player", login.player.get_utf8());
        user.SetAttribute("name", login.name.get_utf8());
        user.SetAttribute("pass", login.password.get_utf8());
        text += HiscorePrintDocument(user);
    }
    for (auto const& [mode, table] : mData->localTables) {
        TiXmlElement score("score");
        score.SetAttribute("name", mode.get_utf8());
        for (TQnHiscoreRow const& row : table.rows) {
            TiXmlElement element("row");
            element.SetAttribute("rank", row.rank);
            element.SetAttribute("score", row.score);
            element.SetAttribute("submit", row.submitted ? 1 : 0);
            HiscoreSetAttrIfAny(&element, "guid", row.guid);
            HiscoreSetAttrIfAny(&element, "name", row.name);
            HiscoreSetAttrIfAny(&element, "gameData", row.gameData);
            HiscoreSetAttrIfAny(&element, "version", row.version);
            score.InsertEndChild(element);
        }
        text += HiscorePrintDocument(score);
    }
    for (auto const& [player, list] : mData->medals) {
        TiXmlElement element("medals");
        element.SetAttribute("user", player.get_utf8());
        for (TQnMedal const& medal : list.medals) {
            TiXmlElement child("medal");
            child.SetAttribute("medalname", medal.name.get_utf8());
            child.SetAttribute("type", medal.type.get_utf8());
            child.SetAttribute("mode", medal.mode.get_utf8());
            child.SetAttribute("gameData", medal.gameData.get_utf8());
            child.SetAttribute("submit", medal.submitted ? 1 : 0);
            element.InsertEndChild(child);
        }
        text += HiscorePrintDocument(element);
    }
    // The text is sealed completely before the file is touched, so a failure here, shown by an
    // empty result, leaves the previous file in place.
    const std::vector<uint8_t> bytes = HiscoreSealFile(mData->cipher, text);
    if (bytes.empty()) {
        qnWriteDbg(str("ERROR: HiScores: the score data could not be enciphered"));
        return;
    }
    const str path = TFile::TranslateResource(str(kPrefFile), false);
    if (path.bytes() == 0 || !HiscoreWriteFile(std::string(path.view()), bytes))
        qnWriteDbg(str("ERROR: HiScores: could not write ") + str(kPrefFile));
}

void TQnHiscores::LoadPreferences()
{
    TFile file;
    if (!file.Open(str(kPrefFile), kFileRead))
        return;
    const long size = file.Size();
    if (size <= 8)
        return;
    if (size > kMaxHiscoreFileBytes) {
        qnWriteDbg(str::getFormattedUnsafe("ERROR: HiScores: %s holds %ld bytes, more than its tables can; ignoring saved score data",
                                           kPrefFile, size));
        return;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short read discards everything, as a partial file could not be opened correctly.
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return;
    // An empty optional means the content was refused; nothing has been put in the maps yet, so
    // the store starts without saved data.
    const std::optional<std::vector<uint8_t>> plain = HiscoreOpenFile(mData->cipher, bytes);
    if (!plain) {
        qnWriteDbg(str("ERROR: HiScores: Checksum did not match! Ignoring saved score data.\n"));
        return;
    }
    TXmlDocument document(kPrefFile);
    document.LoadText(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    // Each record was printed as a document of its own: the parser reads them as siblings.
    for (TiXmlElement* user = document.FirstChildElement("user"); user; user = user->NextSiblingElement("user")) {
        TQnHiscoreUserInfo login{HiscoreAttr(user, "player"), HiscoreAttr(user, "name"), HiscoreAttr(user, "pass")};
        // When two records name the same player, the later one wins.
        mData->logins[login.player] = login;
    }
    for (TiXmlElement* score = document.FirstChildElement("score"); score; score = score->NextSiblingElement("score")) {
        // A table saved without rows is skipped, so its mode has no table after loading until a
        // score is recorded.
        if (!score->FirstChildElement("row"))
            continue;
        TQnHiscoreTable table;
        table.name = HiscoreAttr(score, "name");
        for (TiXmlElement* row = score->FirstChildElement("row"); row; row = row->NextSiblingElement("row")) {
            // Counts accepted rows only: a dropped row does not use up a place. The check precedes
            // the reading, so a table of exactly kMaxRows loads without the message.
            if (table.GetRowCount() >= TQnHiscoreTable::kMaxRows) {
                qnWriteDbg(str("ERROR: HiScores: the table ") + table.name + str(" holds more rows than allowed; the rest are dropped"));
                break;
            }
            // A row whose rank or score is out of its range (or no number) is dropped with its line.
            TQnHiscoreRow entry;
            entry.rank = rangedNumber::Int(row, "rank", kRankRange, -1);
            entry.score = rangedNumber::Int(row, "score", kScoreRange, -1);
            // A score of 0 is valid and passes; only the fallback -1 is below zero.
            if (entry.rank < 0 || entry.score < 0)
                continue;
            // A missing or invalid switch counts as not submitted, so the score can still be
            // offered for submission.
            entry.submitted = rangedNumber::Int(row, "submit", kFlagRange, 0) == 1;
            entry.guid = HiscoreAttr(row, "guid");
            entry.name = HiscoreAttr(row, "name");
            entry.gameData = HiscoreAttr(row, "gameData");
            entry.version = HiscoreAttr(row, "version");
            // Rows are appended in file order with their saved ranks, not placed by InsertRow, so
            // the order written by SavePreferences is the order restored.
            table.rows.push_back(entry);
        }
        mData->localTables[table.name] = table;
    }
    for (TiXmlElement* list = document.FirstChildElement("medals"); list; list = list->NextSiblingElement("medals")) {
        const str user = HiscoreAttr(list, "user");
        if (user.bytes() == 0)
            continue;
        TQnMedalsTable& medals = mData->medals[user];
        // A second list for the same user replaces the first instead of adding to it.
        medals.medals.clear();
        for (TiXmlElement* medal = list->FirstChildElement("medal"); medal; medal = medal->NextSiblingElement("medal"))
            medals.medals.push_back(TQnMedal{HiscoreAttr(medal, "medalname"), HiscoreAttr(medal, "type"), HiscoreAttr(medal, "mode"),
                                             HiscoreAttr(medal, "gameData"), rangedNumber::Int(medal, "submit", kFlagRange, 0) == 1});
    }
}

// These words are stored in the medals and in the file, where KeepMedal compares them and
// GetEarnedMedalInfo turns them back. Changing one would stop saved medals from matching.
str TQnHiscores::MedalTypeToStr(EMedalType type)
{
    return str(type == kGameMedal ? "game" : "type");
}

void TQnHiscores::KeepMedal(str const& name, EMedalType type, str const& gameData)
{
    TQnMedalsTable& list = mData->medals[mData->playerName];
    const str typeText = MedalTypeToStr(type);
    for (TQnMedal const& medal : list.medals)
        if (medal.name == name && medal.type == typeText && (type != kModeMedal || medal.mode == mData->gameMode))
            return;
    list.medals.push_back(TQnMedal{name, typeText, mData->gameMode, gameData, false});
    SavePreferences();
}

int TQnHiscores::GetNumMedalsEarned() const
{
    TQnMedalsTable const* list = mData->PlayerMedals();
    return list ? int(list->medals.size()) : 0;
}

int TQnHiscores::GetNumMedalsToSubmit() const
{
    TQnMedalsTable const* list = mData->PlayerMedals();
    return list ? list->CountUnsubmitted() : 0;
}

bool TQnHiscores::GetEarnedMedalInfo(int index, str* name, EMedalType* type, str* mode, str* gameData) const
{
    TQnMedalsTable const* list = mData->PlayerMedals();
    if (!list || index < 0 || index >= int(list->medals.size()))
        return false;
    TQnMedal const& medal = list->medals[size_t(index)];
    if (name)
        *name = medal.name;
    // Only "game" gives kGameMedal; any other stored text is reported as a mode medal.
    if (type)
        *type = medal.type == str("game") ? kGameMedal : kModeMedal;
    if (mode)
        *mode = medal.mode;
    if (gameData)
        *gameData = medal.gameData;
    return true;
}

void TQnHiscores::LoadSettings()
{
    // Both values are reset first, so a missing or unreadable file leaves the language free to
    // change and no default error text. The language itself is not reset.
    mData->languageFixed = false;
    mData->defaultErrorText = str();
    // The configuration read at start names whatever is wrong with the file: this read keeps quiet.
    TXmlDocument settings;
    settings.SetQuiet(true);
    if (!TFile::Exists(str("settings.xml")) || !settings.LoadFile(str("settings.xml")))
        return;
    TiXmlElement* root = settings.FirstChildElement("settings");
    if (!root)
        return;
    if (TiXmlElement* language = root->FirstChildElement("hiscorelanguage")) {
        // GetText gives null for an element without text. An empty element therefore sets an empty
        // language and still fixes it against SetProperty.
        mData->language = str(language->GetText() ? language->GetText() : "");
        mData->languageFixed = true;
    }
    if (TiXmlElement* error = root->FirstChildElement("hiscoredefaulterror"))
        mData->defaultErrorText = str(error->GetText() ? error->GetText() : "");
}

} // namespace CV50
