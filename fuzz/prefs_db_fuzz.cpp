// Fuzz target: the preferences database as the game loads it at start and at a change of player:
// the settings (volumes, mute, voice-over), the player list and the players' progress. An input
// that starts as a SQLite file does ("SQLite format 3") is the file itself: damaged or foreign
// files. Any other input is a list of records written into a database of the game's own schema
// and cipher key, one a line:
//   <scope> <key> <type> <value>     scope "g" (this installation's globals), "u<n>" (the player
//                                    at index n, 0 to 15, made with those before it) or "m" (the
//                                    file's own records: the key check, the last installation)
//   p <position>                     one more player row at that position
// where the type tells how the value is stored: "=" text enciphered as the game stores it, "x"
// hex bytes enciphered, "b" hex bytes as they are, "i" an integer, "r" a real, "t" plain text.
// The settings open the file as at start (which loads the current player's progress), another
// player is made current, and the settings and progress are read as the screens read
// them. No crash, no sanitizer report; the volumes stay within 0 to 100 percent; and the file the
// game leaves lists the players the game listed (a damaged file never costs the other players).
// The level packs are not read: their goals are not this target's input.
#include "core/platform.h"
#include "fs/encrypt.h"
#include "fs/file.h"
#include "online/prefs_db.h"
#include "shell/settings.h"
#include "shell/user_data.h"
#include "fuzz_built_world.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using CV50::str;

constexpr char kSqliteMagic[] = "SQLite format 3";
// The cipher key of the game's files here (the seeds were written with it).
constexpr const char* kKey = "fuzzPrefsKey";
constexpr int kMaxUserIndex = 15;

// The preferences file's place, a user folder of the process's scratch folder, and the file
// the game makes when there is none.
struct TWorld {
    TWorld()
    {
        const fs::path user = fuzzbuilt::Root() / "user";
        fs::create_directories(user);
        CV50::TFile::SetUserDataDirs(str(user.c_str()), str(user.c_str()), str(user.c_str()));
        CV50::TPlatform::SetConfig(str("encryptionkey"), str(kKey));
        file = user / "prefsdb.dat";
        Clear();
        // An empty database as the game makes it: the schema, the key check, this installation.
        CV50::TPrefsDB(true);
        std::ifstream in(file, std::ios::binary);
        empty.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Clear();
    }
    // Removes the files of the store and whatever the game set beside them (journals, damaged
    // copies, the score file).
    void Clear() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(file.parent_path(), error))
            fs::remove(entry.path(), error);
    }

    fs::path file;
    std::string empty;
    // The game's cipher for values written enciphered.
    CV50::TEncrypt cipher{str(kKey)};
};

void Check(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "prefs_db: %s\n", what);
    std::abort();
}

void Hex(std::string_view text, std::string& bytes)
{
    bytes.clear();
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const char pair[3] = {text[i], text[i + 1], '\0'};
        bytes += char(std::strtol(pair, nullptr, 16));
    }
}

// Writes the records into the empty database, in memory, and returns the file's bytes. One
// connection and its statements serve every input: each starts again from the empty image.
// The values are gathered per table and written many rows to a statement, in the input's
// order (a later record of the same key replaces an earlier one): one statement per record
// cost two allocations a record in SQLite, most of an input's time.
class TRecordWriter {
public:
    TRecordWriter(std::string const& empty, CV50::TEncrypt& cipher) : mEmpty(empty), mCipher(cipher)
    {
        sqlite3_open(":memory:", &mDb);
        Start();
        // The installation the game made in the empty file: the same for every input.
        sqlite3_stmt* select = Prepare("SELECT id FROM installations");
        mInstallation = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : 0;
        sqlite3_reset(select);
    }
    ~TRecordWriter()
    {
        for (auto& [sql, statement] : mStatements)
            sqlite3_finalize(statement);
        sqlite3_close(mDb);
    }

    void Apply(std::string_view line)
    {
        const size_t s1 = line.find(' ');
        const std::string_view scope = line.substr(0, s1);
        const std::string_view rest = s1 == std::string_view::npos ? std::string_view() : line.substr(s1 + 1);
        if (scope == "p") {
            AddUser(std::atoll(std::string(rest).c_str()));
            return;
        }
        const size_t s2 = rest.find(' ');
        const size_t s3 = s2 == std::string_view::npos ? s2 : rest.find(' ', s2 + 1);
        if (s3 == std::string_view::npos)
            return;
        TRow row;
        row.mKey = rest.substr(0, s2);
        const std::string_view type = rest.substr(s2 + 1, s3 - s2 - 1);
        const std::string_view value = rest.substr(s3 + 1);

        ETable table;
        if (scope == "g") {
            table = kGlobals;
            row.mOwner = mInstallation;
        } else if (scope == "m") {
            table = kMeta;
        } else if (scope.size() > 1 && scope[0] == 'u') {
            const int index = std::atoi(std::string(scope.substr(1)).c_str());
            if (index < 0 || index > kMaxUserIndex)
                return;
            while (int(mUsers.size()) <= index)
                AddUser(sqlite3_int64(mUsers.size()));
            table = kUserValues;
            row.mOwner = mUsers[size_t(index)];
        } else {
            return;
        }
        SetValue(row, type, value);
        mRows[table].push_back(row);
    }

    // The empty database again, no player made.
    void Start()
    {
        for (auto& [sql, statement] : mStatements)
            sqlite3_reset(statement);
        if (!sqlite3_get_autocommit(mDb))
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        auto* image = static_cast<unsigned char*>(sqlite3_malloc64(mEmpty.size()));
        std::memcpy(image, mEmpty.data(), mEmpty.size());
        const int rc = sqlite3_deserialize(mDb, "main", image, sqlite3_int64(mEmpty.size()), sqlite3_int64(mEmpty.size()),
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        Check(rc == SQLITE_OK, "the records' database did not start empty");
        mUsers.clear();
        for (auto& rows : mRows)
            rows.clear();
        mBytes.clear();
        // One transaction for all the records: a journal per record cost more than the writes.
        sqlite3_exec(mDb, "BEGIN", nullptr, nullptr, nullptr);
    }

    // Writes the gathered values; the file's bytes, the connection's own (no copy), valid until
    // the next Start. The keys are the input's: it must outlive this call.
    std::string_view Bytes()
    {
        for (int table = 0; table < kTables; ++table) {
            std::vector<TRow> const& rows = mRows[table];
            for (size_t first = 0; first < rows.size();) {
                // Whole batches, then the rest in smaller ones: a few statements per table and size.
                size_t count = kBatch;
                while (count > rows.size() - first)
                    count /= 8;
                sqlite3_stmt* insert = Insert(ETable(table), count);
                for (size_t row = 0; row < count; ++row)
                    BindRow(insert, ETable(table), int(row), rows[first + row]);
                sqlite3_step(insert);
                first += count;
            }
        }
        sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_int64 size = 0;
        const unsigned char* bytes = sqlite3_serialize(mDb, "main", &size, SQLITE_SERIALIZE_NOCOPY);
        return bytes ? std::string_view(reinterpret_cast<const char*>(bytes), size_t(size)) : std::string_view();
    }

private:
    enum ETable { kGlobals, kMeta, kUserValues, kTables };
    static constexpr size_t kBatch = 64;

    // A value to write: its bytes lie in mBytes (blobs and texts) or here (numbers).
    struct TRow {
        sqlite3_int64 mOwner = 0;
        std::string_view mKey;
        char mType = 't';
        size_t mAt = 0;
        size_t mSize = 0;
        sqlite3_int64 mInteger = 0;
        double mReal = 0;
    };

    // The statement of the text, prepared once, reset and unbound.
    sqlite3_stmt* Prepare(std::string const& sql)
    {
        sqlite3_stmt*& statement = mStatements[sql];
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        } else {
            sqlite3_prepare_v2(mDb, sql.c_str(), -1, &statement, nullptr);
        }
        return statement;
    }
    // The insertion of count rows into the table.
    sqlite3_stmt* Insert(ETable table, size_t count)
    {
        static const char* const kInserts[kTables] = {
            "INSERT OR REPLACE INTO globals(installation, key, value) VALUES",
            "INSERT OR REPLACE INTO metaglobals(key, value) VALUES",
            "INSERT OR REPLACE INTO user_values(user, key, value) VALUES",
        };
        std::string sql = kInserts[table];
        for (size_t row = 0; row < count; ++row)
            sql += row == 0 ? (table == kMeta ? "(?,?)" : "(?,?,?)") : (table == kMeta ? ",(?,?)" : ",(?,?,?)");
        return Prepare(sql);
    }
    void BindRow(sqlite3_stmt* insert, ETable table, int index, TRow const& row)
    {
        int parameter = index * (table == kMeta ? 2 : 3) + 1;
        if (table != kMeta)
            sqlite3_bind_int64(insert, parameter++, row.mOwner);
        // Without copies: the input and mBytes outlive the step.
        sqlite3_bind_text(insert, parameter++, row.mKey.data(), int(row.mKey.size()), SQLITE_STATIC);
        const char* bytes = mBytes.data() + row.mAt;
        if (row.mType == 'b')
            sqlite3_bind_blob(insert, parameter, bytes, int(row.mSize), SQLITE_STATIC);
        else if (row.mType == 'i')
            sqlite3_bind_int64(insert, parameter, row.mInteger);
        else if (row.mType == 'r')
            sqlite3_bind_double(insert, parameter, row.mReal);
        else
            sqlite3_bind_text(insert, parameter, bytes, int(row.mSize), SQLITE_STATIC);
    }
    void AddUser(sqlite3_int64 position)
    {
        sqlite3_stmt* insert = Prepare("INSERT INTO users(installation, position) VALUES(?1, ?2)");
        sqlite3_bind_int64(insert, 1, mInstallation);
        sqlite3_bind_int64(insert, 2, position);
        sqlite3_step(insert);
        mUsers.push_back(sqlite3_last_insert_rowid(mDb));
    }
    // The row's value as the type stores it: "=" and "x" enciphered blobs, "b" a blob, "i" an
    // integer, "r" a real, anything else text.
    void SetValue(TRow& row, std::string_view type, std::string_view value)
    {
        std::string_view plain = value;
        if (type == "x" || type == "b") {
            Hex(value, mHex);
            plain = mHex;
        }
        row.mAt = mBytes.size();
        if (type == "=" || type == "x") {
            mSealed.resize(plain.size() + 8);
            mCipher.EncryptBinary(plain.data(), int(plain.size()), mSealed.data(), int(mSealed.size()), false);
            mBytes.append(reinterpret_cast<const char*>(mSealed.data()), size_t(mCipher.GetLastSize()));
            row.mType = 'b';
        } else if (type == "i" || type == "r") {
            const std::string number(value);
            row.mType = type[0];
            row.mInteger = std::strtoll(number.c_str(), nullptr, 10);
            row.mReal = std::strtod(number.c_str(), nullptr);
        } else {
            mBytes.append(plain);
            row.mType = type == "b" ? 'b' : 't';
        }
        row.mSize = mBytes.size() - row.mAt;
    }

    std::string const& mEmpty;
    CV50::TEncrypt& mCipher;
    sqlite3* mDb = nullptr;
    std::map<std::string, sqlite3_stmt*> mStatements;
    sqlite3_int64 mInstallation = 0;
    std::vector<sqlite3_int64> mUsers;
    // The values of each table in the input's order, and their bytes, the room kept from input
    // to input.
    std::vector<TRow> mRows[kTables];
    std::string mBytes;
    std::string mHex;
    std::vector<uint8_t> mSealed;
};

// The preferences file of the input.
void WriteFile(TWorld& world, std::string_view input)
{
    std::string_view file = input;
    if (input.substr(0, sizeof kSqliteMagic - 1) != kSqliteMagic) {
        static TRecordWriter writer(world.empty, world.cipher);
        writer.Start();
        while (!input.empty()) {
            const size_t end = input.find('\n');
            writer.Apply(input.substr(0, end));
            input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        }
        file = writer.Bytes();
    }
    std::ofstream(world.file, std::ios::binary | std::ios::trunc).write(file.data(), std::streamsize(file.size()));
}

// What the screens read of the current player and the settings.
void ReadAsTheScreensDo(TSettings& settings)
{
    for (int percent : {settings.GetSFXVolume(), settings.GetMusicVolume(), settings.GetVoxVolume()})
        Check(percent >= 0 && percent <= 100, "a volume outside 0 to 100 percent");
    settings.IsVoiceoverEnabled();
    settings.NumEarnedMedals();
    settings.NumMedalsToSubmit();
    TUserData& player = *TUserData::GetInstance();
    for (int mode : {1, 0}) {
        settings.SetCurrentGameMode(mode);
        player.GetCurrLevelNumStr();
        player.GetHighLevelNum();
        player.GetHighScore();
        player.GetCash();
        for (int world = 0; world <= 7; ++world) {
            player.IsWorldShowed(world);
            player.IsWorldPassed(world);
        }
        for (int comic = 0; comic <= 8; ++comic)
            player.IsNeedShowComics(comic);
        player.IsIntroPictureRequired();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static TWorld world;
    WriteFile(world, std::string_view(reinterpret_cast<char const*>(data), size));

    std::vector<str> names;
    {
        // The start, but for the display mode.
        TSettings& settings = *TSettings::CreateSettings();
        settings.SetSoundForCurrentUser();
        ReadAsTheScreensDo(settings);
        const int players = settings.GetNumUsers();
        for (int index = 0; index < players; ++index)
            names.push_back(settings.GetUserName(index));
        // Another player chosen after the one the start loaded, as the player list does.
        const int other = settings.GetCurrentUser() == 0 ? 1 : 0;
        if (other < players) {
            settings.SetCurrentUser(other);
            settings.IsNameInUse(names[size_t(other)]);
            ReadAsTheScreensDo(settings);
        }
        TSettings::DeleteSettings();
    }

    // The next start finds the same players under the same names.
    {
        CV50::TPrefsDB prefs(false);
        Check(prefs.GetNumUsers() == int(names.size()), "the next start lists another number of players");
        for (int index = 0; index < int(names.size()); ++index)
            Check(prefs.GetStr(str("name"), str(), index) == names[size_t(index)], "a player's name changed");
    }
    world.Clear();
    return 0;
}
