// The preferences store on SQLite: schema, opening and recovery, scopes, values and commits.
#include "online/prefs_db_data.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/encrypt.h"
#include "fs/file.h"
#include "fs/regular_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace CV50 {

namespace {

// The exact table definitions: a file holding any other tables is not ours.
constexpr const char* kSchema[] = {
    "CREATE TABLE installations(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE)",
    "CREATE TABLE globals(installation INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, "
    "PRIMARY KEY(installation, key)) WITHOUT ROWID",
    "CREATE TABLE users(id INTEGER PRIMARY KEY, installation INTEGER NOT NULL, position INTEGER NOT NULL)",
    "CREATE TABLE user_values(user INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, "
    "PRIMARY KEY(user, key)) WITHOUT ROWID",
    "CREATE TABLE metaglobals(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
};

constexpr const char* kSelectGlobal = "SELECT value FROM globals WHERE installation = ?1 AND key = ?2";
// Only text keys: a look-up binds its key as text, which never equals a blob.
constexpr const char* kSelectGlobalValues =
    "SELECT key, value FROM globals WHERE installation = ?1 AND typeof(key) = 'text'";
constexpr const char* kUpsertGlobal = "INSERT INTO globals(installation, key, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(installation, key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectUser = "SELECT value FROM user_values WHERE user = ?1 AND key = ?2";
constexpr const char* kUpsertUser = "INSERT INTO user_values(user, key, value) VALUES(?1, ?2, ?3) "
                                    "ON CONFLICT(user, key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectUserValues = "SELECT key, value FROM user_values WHERE user = ?1 AND typeof(key) = 'text'";
constexpr const char* kSelectMeta = "SELECT value FROM metaglobals WHERE key = ?1";
constexpr const char* kUpsertMeta = "INSERT INTO metaglobals(key, value) VALUES(?1, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectTables = "SELECT sql FROM sqlite_master WHERE type = 'table'";
constexpr const char* kQuickCheck = "PRAGMA quick_check";
constexpr const char* kSelectUserVersion = "PRAGMA user_version";
constexpr const char* kSelectInstallation = "SELECT id FROM installations WHERE key = ?1";
constexpr const char* kInsertInstallation = "INSERT INTO installations(key) VALUES(?1)";
constexpr const char* kSelectUsers = "SELECT id FROM users WHERE installation = ?1 ORDER BY position, id";
constexpr const char* kInsertUser = "INSERT INTO users(installation, position) VALUES(?1, ?2)";
constexpr const char* kDeleteUserValues = "DELETE FROM user_values WHERE user = ?1";
constexpr const char* kDeleteUser = "DELETE FROM users WHERE id = ?1";
constexpr const char* kShiftUsers = "UPDATE users SET position = position - 1 WHERE installation = ?1 AND position > ?2";

// A known text enciphered into the file: another cipher key cannot decrypt it.
constexpr const char* kKeyCheckName = "keycheck";
constexpr const char kKeyCheckText[] = "fryhaven preferences";
constexpr const char* kLastKeyName = "lastkey";

// The file itself, then the files SQLite may open beside it, by the suffixes it gives them.
constexpr const char* kSqliteFileSuffixes[] = {"", "-journal", "-wal", "-shm"};

// A running copy commits in a few milliseconds; waiting longer than this means it holds the file.
constexpr int kBusyTimeoutMs = 250;

// A blob or text column's bytes, valid until the statement steps on (SQLite answers null for an
// empty one).
std::string_view ColumnView(sqlite3_stmt* statement, int column)
{
    const void* bytes = sqlite3_column_blob(statement, column);
    return bytes ? std::string_view(static_cast<const char*>(bytes), size_t(sqlite3_column_bytes(statement, column)))
                 : std::string_view();
}

std::string ColumnBytes(sqlite3_stmt* statement, int column)
{
    return std::string(ColumnView(statement, column));
}

void BindText(sqlite3_stmt* statement, int index, str const& text)
{
    sqlite3_bind_text(statement, index, text.get_utf8(), text.bytes(), SQLITE_TRANSIENT);
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string UpToNul(std::string const& text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

TPrefsDBData::TPrefsDBData(str const& path, bool writable, TEncrypt& cipher)
    : mWritable(writable), mCipher(cipher), mPath(path.get_utf8(), size_t(path.bytes()))
{
    const std::string& file = mPath;

    if (file.empty()) {
        qnWriteDbg("ERROR: preferences database has no file; values are kept in memory only");
        MoveToMemory(false);
    } else if (!writable) {
        // Read into memory: writes of a read-only instance never reach the file.
        OpenFile(file);
        MoveToMemory(mDb != nullptr);
    } else if (OpenFile(file)) {
        int rc = Exec("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK)
            rc = ProbeWrite();
        if (rc == SQLITE_BUSY) {
            qnWriteDbg("ERROR: preferences database is in use by another running copy; values are kept in memory only");
            MoveToMemory(true);
        } else if (rc != SQLITE_OK && rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT) {
            // A file or folder we may not write (or a failing disk): the file is kept as it is.
            LogError("cannot write the file; values are kept in memory only");
            Exec("ROLLBACK"); // a failed write can leave the connection unable to read
            MoveToMemory(true);
        } else if (rc != SQLITE_OK || !IsUsable()) {
            qnWriteDbg("ERROR: preferences database is damaged or not ours; it is set aside and a new one started");
            // Closed as it was found: a write-ahead log is not checkpointed into the file (nor
            // deleted) on the way out, and goes aside with it.
            sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Close();
            SetAside(file);
            if (OpenFile(file) && Exec("BEGIN IMMEDIATE") == SQLITE_OK)
                mFileBacked = true;
            else
                MoveToMemory(false);
        } else {
            mFileBacked = true;
        }
    } else {
        MoveToMemory(false);
    }

    if (!IsUsable()) {
        qnWriteDbg("ERROR: preferences database copy is damaged; defaults are used");
        MoveToMemory(false);
    }
    sqlite3_stmt* tables = Statement(kSelectTables);
    if (!tables || sqlite3_step(tables) != SQLITE_ROW)
        CreateSchema();
    SelectInstallation();
}

TPrefsDBData::~TPrefsDBData()
{
    if (mFileBacked && Exec("COMMIT") != SQLITE_OK)
        LogError("final commit failed");
    else if (mWaitingForFile)
        StoreInFile();
    Close();
}

bool TPrefsDBData::OpenFile(std::string const& path)
{
    Close();
    // SQLite opens whatever the paths name, and a FIFO's read waits for a writer for good: the
    // file and every file SQLite opens beside it when it finds one (the rollback journal, and a
    // write-ahead log and its index, whatever the journal mode) are looked at first; anything
    // but a regular file (or none yet) is refused with its line, and the store stays in memory.
    // The file keeps the bound of every file read; the others are SQLite's own, of any size.
    for (const char* suffix : kSqliteFileSuffixes) {
        const std::string file = path + suffix;
        const long long maxBytes = *suffix ? std::numeric_limits<long long>::max() : kMaxFileBytes;
        if (const int probe = OpenRegularFile(file.c_str(), O_RDONLY, 0, maxBytes); probe >= 0)
            ::close(probe);
        else if (errno != ENOENT)
            return false;
    }
    // A read-only store opens the file for writing too when it may, so that SQLite can roll
    // back what a crashed writer left half done; it never writes values itself.
    const int flags = mWritable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.c_str(), &mDb, flags, nullptr) != SQLITE_OK && !mWritable) {
        Close();
        sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READONLY, nullptr);
    }
    if (!mDb || sqlite3_errcode(mDb) != SQLITE_OK) {
        if (mWritable)
            LogError("cannot open the file");
        Close();
        return false;
    }
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    return true;
}

int TPrefsDBData::ProbeWrite()
{
    // SQLite opens a file it may not write read-only without a word and even begins a write
    // transaction on it; only a write tells, and it needs the journal, so a folder we may not
    // write answers too. The user version is rewritten unchanged.
    sqlite3_stmt* read = Statement(kSelectUserVersion);
    if (!read)
        return sqlite3_errcode(mDb);
    const int rc = sqlite3_step(read);
    if (rc != SQLITE_ROW)
        return rc;
    const std::string write = "PRAGMA user_version = " + std::to_string(sqlite3_column_int(read, 0));
    sqlite3_reset(read);
    return Exec(write.c_str());
}

void TPrefsDBData::MoveToMemory(bool copyContent)
{
    sqlite3* memory = nullptr;
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (copyContent && mDb) {
        if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", mDb, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
    }
    Close();
    mDb = memory;
    mFileBacked = false;
}

bool TPrefsDBData::IsUsable()
{
    sqlite3_stmt* check = Statement(kQuickCheck);
    if (!check || sqlite3_step(check) != SQLITE_ROW || ColumnBytes(check, 0) != "ok")
        return false;
    sqlite3_reset(check);

    // No tables (a new file), or exactly ours: each table one of the definitions, each once.
    sqlite3_stmt* list = Statement(kSelectTables);
    if (!list)
        return false;
    std::bitset<std::size(kSchema)> found;
    bool ours = true;
    while (ours && sqlite3_step(list) == SQLITE_ROW) {
        const auto table = std::find(std::begin(kSchema), std::end(kSchema), ColumnView(list, 0));
        const size_t index = size_t(table - std::begin(kSchema));
        ours = table != std::end(kSchema) && !found[index];
        if (ours)
            found.set(index);
    }
    sqlite3_reset(list);
    if (found.none() && ours)
        return true;
    if (!ours || !found.all())
        return false;

    std::string stored, plain;
    return ReadMeta(kKeyCheckName, &stored) && Decrypt(stored, &plain) && plain == kKeyCheckText;
}

void TPrefsDBData::SetAside(std::string const& path)
{
    // Never overwrite an earlier copy. Every file SQLite keeps beside it goes with it: the
    // journal would be replayed into the new file, and the write-ahead log holds what was
    // committed last (SQLite deletes a log it finds beside a new, empty file).
    std::string aside = path + ".damaged";
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = path + ".damaged" + std::to_string(n);
    for (const char* suffix : kSqliteFileSuffixes) {
        std::error_code error;
        if (*suffix && !std::filesystem::exists(path + suffix, error))
            continue;
        std::filesystem::rename(path + suffix, aside + suffix, error);
        if (error)
            qnWriteDbg(str(("ERROR: cannot set the preferences file " + path + suffix + " aside: " + error.message()).c_str()));
    }
}

void TPrefsDBData::CreateSchema()
{
    for (const char* sql : kSchema)
        Write("cannot create a table", {sql, {}});
    std::vector<uint8_t> check(sizeof kKeyCheckText + 8);
    mCipher.EncryptBinary(kKeyCheckText, int(std::strlen(kKeyCheckText)), check.data(), int(check.size()), false);
    Write("cannot write the key check",
          {kUpsertMeta, {TBound::Text(kKeyCheckName), TBound::Blob(check.data(), size_t(mCipher.GetLastSize()))}, true});
}

void TPrefsDBData::SelectInstallation()
{
    mInstallKey = ComputeInstallKey();
    // "lastkey" is kept raw, with its terminating zero, so an empty "install.txt" can reuse it.
    Write("cannot record the installation key",
          {kUpsertMeta,
           {TBound::Text(kLastKeyName), TBound::Blob(mInstallKey.get_utf8(), size_t(mInstallKey.bytes()) + 1)},
           true});

    bool found = false;
    if (sqlite3_stmt* select = Statement(kSelectInstallation)) {
        BindText(select, 1, mInstallKey);
        if (sqlite3_step(select) == SQLITE_ROW) {
            mInstallation = sqlite3_column_int64(select, 0);
            found = true;
        }
        sqlite3_reset(select);
    }
    if (!found) {
        if (Write("cannot add the installation", {kInsertInstallation, {TBound::Text(mInstallKey.view())}}))
            mInstallation = sqlite3_last_insert_rowid(mDb);
        Commit();
    }

    mUsers.clear();
    if (sqlite3_stmt* users = Statement(kSelectUsers)) {
        sqlite3_bind_int64(users, 1, mInstallation);
        while (sqlite3_step(users) == SQLITE_ROW)
            mUsers.push_back(sqlite3_column_int64(users, 0));
        sqlite3_reset(users);
    }
}

str TPrefsDBData::ComputeInstallKey()
{
    TFile file;
    if (file.Open(str("install.txt"), kFileRead)) {
        std::string content(size_t(std::max(file.Size(), 0L)), '\0');
        content.resize(file.Read(content.data(), content.size()));
        content = UpToNul(content);
        if (!content.empty()) {
            content = LowerAscii(content);
            return mCipher.EncryptStr(str(content.data(), content.size()));
        }
        std::string last;
        if (!ReadMeta(kLastKeyName, &last))
            return str("unknown");
        last = UpToNul(last);
        return str(last.data(), last.size());
    }
    const str configured = TPlatform::GetConfig(str("installkey"), str());
    std::string key = LowerAscii(std::string(configured.get_utf8(), size_t(configured.bytes())));
    if (key.empty())
        key = "unknown";
    return mCipher.EncryptStr(str(key.data(), key.size()));
}

bool TPrefsDBData::Commit()
{
    if (mFileBacked) {
        if (Exec("COMMIT") != SQLITE_OK) {
            LogError("commit failed; the writes wait for the next one");
            KeepUncommittedWrites();
            return false;
        }
    } else if (!mWaitingForFile || !StoreInFile()) {
        return false;
    }
    mUncommitted.clear();
    mUncommittedRows.clear();
    if (Exec("BEGIN IMMEDIATE") == SQLITE_OK) {
        mFileBacked = true;
    } else {
        qnWriteDbg("ERROR: preferences database was taken by another running copy; values are kept in memory only");
        MoveToMemory(true);
    }
    return true;
}

void TPrefsDBData::KeepUncommittedWrites()
{
    // SQLite rolls the whole transaction back when a write or the commit fails on a full disk or
    // an I/O error (a file held by a reader keeps it open, and the writes wait in it): the file's
    // committed rows and the writes since are kept in memory, where the game goes on, and each
    // commit tries to store the writes in the file.
    if (!mFileBacked || !sqlite3_get_autocommit(mDb))
        return;
    qnWriteDbg("ERROR: preferences database: the file lost the writes since the last commit; they are kept in memory "
               "until a commit stores them");
    MoveToMemory(true);
    for (TWrite const& write : mUncommitted)
        Step(write);
    mWaitingForFile = true;
}

bool TPrefsDBData::StoreInFile()
{
    // The kept writes made again in the file, in one transaction on a connection of their own.
    // On the rows of the file's last commit they give new rows the same ids as they did in
    // memory (the next after the largest), so the user list stays right.
    sqlite3* memory = std::exchange(mDb, nullptr);
    FinalizeStatements();
    bool stored = OpenFile(mPath) && Exec("BEGIN IMMEDIATE") == SQLITE_OK;
    for (size_t write = 0; stored && write < mUncommitted.size(); ++write)
        stored = Step(mUncommitted[write]) == SQLITE_DONE;
    if (stored && Exec("COMMIT") == SQLITE_OK) {
        sqlite3_close(memory);
        mWaitingForFile = false;
        return true;
    }
    LogError("the file still cannot take the writes kept in memory");
    Close(); // rolls back what the file took
    mDb = memory;
    return false;
}

// ---- values ----

TPrefsDBData::TScope TPrefsDBData::GlobalScope() const
{
    return TScope{kSelectGlobal, kSelectGlobalValues, kUpsertGlobal, mInstallation};
}

TPrefsDBData::TScope TPrefsDBData::UserScope(int index) const
{
    return TScope{kSelectUser, kSelectUserValues, kUpsertUser, mUsers[size_t(index)]};
}

bool TPrefsDBData::ReadRaw(TScope const& scope, str const& key, std::string* out)
{
    sqlite3_stmt* select = Statement(scope.mSelect);
    if (!select)
        return false;
    sqlite3_bind_int64(select, 1, scope.mOwner);
    BindText(select, 2, key);
    const bool found = sqlite3_step(select) == SQLITE_ROW;
    if (found)
        *out = ColumnBytes(select, 0);
    sqlite3_reset(select);
    return found;
}

bool TPrefsDBData::ReadMeta(const char* key, std::string* out)
{
    sqlite3_stmt* select = Statement(kSelectMeta);
    if (!select)
        return false;
    sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(select) == SQLITE_ROW;
    if (found)
        *out = ColumnBytes(select, 0);
    sqlite3_reset(select);
    return found;
}

void TPrefsDBData::WriteRaw(TScope const& scope, str const& key, void const* data, unsigned size)
{
    std::vector<uint8_t> sealed(size_t(size) + 8);
    if (mCipher.EncryptBinary(data, int(size), sealed.data(), int(sealed.size()), false) != 0)
        return;
    Write("cannot write a value",
          {scope.mUpsert,
           {TBound::Integer(scope.mOwner), TBound::Text(key.view()),
            TBound::Blob(sealed.data(), size_t(mCipher.GetLastSize()))},
           true});
}

bool TPrefsDBData::Decrypt(std::string_view stored, std::string* plain)
{
    // Into the caller's string, whose room a walk over many values reuses.
    plain->resize(stored.size() + 8);
    if (mCipher.DecryptBinary(stored.data(), int(stored.size()), plain->data(), int(plain->size()), false) != 0)
        return false;
    plain->resize(stored.empty() ? 0 : size_t(mCipher.GetLastSize()));
    return true;
}

int TPrefsDBData::GetBin(TScope const& scope, str const& key, void* buffer, unsigned size)
{
    std::string stored, plain;
    if (!ReadRaw(scope, key, &stored) || !Decrypt(stored, &plain))
        return -1;
    if (!buffer || size < plain.size())
        return int(plain.size());
    std::memcpy(buffer, plain.data(), plain.size());
    return 0;
}

std::optional<str> TPrefsDBData::FindStr(TScope const& scope, str const& key)
{
    std::string stored, plain;
    if (!ReadRaw(scope, key, &stored) || !Decrypt(stored, &plain))
        return std::nullopt;
    return str(plain.data(), plain.size());
}

std::optional<str> TPrefsDBData::FindGlobalStr(str const& key)
{
    return FindStr(GlobalScope(), key);
}

std::optional<str> TPrefsDBData::FindUserStr(int index, str const& key)
{
    if (index < 0 || index >= GetNumUsers())
        return std::nullopt;
    return FindStr(UserScope(index), key);
}

void TPrefsDBData::ForEachValue(TScope const& scope, TPrefsValueVisit const& visit)
{
    sqlite3_stmt* select = Statement(scope.mSelectAll);
    if (!select)
        return;
    sqlite3_bind_int64(select, 1, scope.mOwner);
    std::string plain;
    while (sqlite3_step(select) == SQLITE_ROW) {
        if (Decrypt(ColumnView(select, 1), &plain))
            visit(ColumnView(select, 0), str(plain.data(), plain.size()));
    }
    sqlite3_reset(select);
}

void TPrefsDBData::ForEachGlobalValue(TPrefsValueVisit const& visit)
{
    ForEachValue(GlobalScope(), visit);
}

void TPrefsDBData::ForEachUserValue(int index, TPrefsValueVisit const& visit)
{
    if (index >= 0 && index < GetNumUsers())
        ForEachValue(UserScope(index), visit);
}

void TPrefsDBData::SetGlobalStr(str const& key, str const& text)
{
    WriteRaw(GlobalScope(), key, text.get_utf8(), unsigned(text.bytes()));
}

void TPrefsDBData::SetUserStr(int index, str const& key, str const& text)
{
    if (GetUser(index) >= 0)
        WriteRaw(UserScope(index), key, text.get_utf8(), unsigned(text.bytes()));
}

int TPrefsDBData::GetGlobalBin(str const& key, void* buffer, unsigned size)
{
    return GetBin(GlobalScope(), key, buffer, size);
}

int TPrefsDBData::GetUserBin(int index, str const& key, void* buffer, unsigned size)
{
    if (index < 0 || index >= GetNumUsers())
        return -1;
    return GetBin(UserScope(index), key, buffer, size);
}

void TPrefsDBData::SetGlobalBin(str const& key, void const* data, unsigned size)
{
    WriteRaw(GlobalScope(), key, data, size);
}

void TPrefsDBData::SetUserBin(int index, str const& key, void const* data, unsigned size)
{
    if (GetUser(index) >= 0)
        WriteRaw(UserScope(index), key, data, size);
}

// ---- users ----

int64_t TPrefsDBData::GetUser(int index)
{
    if (index < 0)
        return -1;
    while (GetNumUsers() <= index) {
        if (!Write("cannot add a user", {kInsertUser, {TBound::Integer(mInstallation), TBound::Integer(GetNumUsers())}}))
            return -1;
        mUsers.push_back(sqlite3_last_insert_rowid(mDb));
    }
    return mUsers[size_t(index)];
}

bool TPrefsDBData::DeleteUser(int index)
{
    if (index < 0 || index >= GetNumUsers())
        return false;
    const int64_t user = mUsers[size_t(index)];
    if (!Write("cannot delete a user's values", {kDeleteUserValues, {TBound::Integer(user)}}) ||
        !Write("cannot delete a user", {kDeleteUser, {TBound::Integer(user)}}) ||
        !Write("cannot renumber the users", {kShiftUsers, {TBound::Integer(mInstallation), TBound::Integer(index)}}))
        return false;
    mUsers.erase(mUsers.begin() + index);
    return true;
}

// ---- SQLite plumbing ----

bool TPrefsDBData::Write(const char* what, TWrite write)
{
    if (Step(write) != SQLITE_DONE) {
        LogError(what);
        KeepUncommittedWrites();
        // Now in memory, the write is made there and waits with the others.
        if (!mWaitingForFile || Step(write) != SQLITE_DONE)
            return false;
    }
    if (!mFileBacked && !mWaitingForFile)
        return true;
    if (!write.mReplacesRow) {
        // A row written before this write (a user's values before his deletion) and again after
        // it is kept twice, in order.
        mUncommittedRows.clear();
        mUncommitted.push_back(std::move(write));
        return true;
    }
    // The statement (each is one constant text) and the values that name the row.
    std::string row(reinterpret_cast<const char*>(&write.mSql), sizeof write.mSql);
    for (size_t value = 0; value + 1 < write.mValues.size(); ++value) {
        TBound const& bound = write.mValues[value];
        const int64_t length = bound.mKind == TBound::EKind::kInteger ? bound.mInteger : int64_t(bound.mBytes.size());
        row.push_back(char(bound.mKind));
        row.append(reinterpret_cast<const char*>(&length), sizeof length);
        row += bound.mBytes;
    }
    const auto [at, added] = mUncommittedRows.try_emplace(std::move(row), mUncommitted.size());
    if (added)
        mUncommitted.push_back(std::move(write));
    else
        mUncommitted[at->second] = std::move(write);
    return true;
}

int TPrefsDBData::Step(TWrite const& write)
{
    sqlite3_stmt* statement = Statement(write.mSql);
    if (!statement)
        return mDb ? sqlite3_errcode(mDb) : SQLITE_MISUSE;
    int index = 0;
    for (TBound const& bound : write.mValues) {
        ++index;
        const int size = int(bound.mBytes.size());
        switch (bound.mKind) {
        case TBound::EKind::kInteger: sqlite3_bind_int64(statement, index, bound.mInteger); break;
        case TBound::EKind::kText: sqlite3_bind_text(statement, index, bound.mBytes.data(), size, SQLITE_TRANSIENT); break;
        case TBound::EKind::kBlob: sqlite3_bind_blob(statement, index, bound.mBytes.data(), size, SQLITE_TRANSIENT); break;
        }
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

sqlite3_stmt* TPrefsDBData::Statement(const char* sql)
{
    if (!mDb)
        return nullptr;
    auto found = mStatements.find(sql);
    if (found != mStatements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    mStatements.emplace(sql, statement);
    return statement;
}

int TPrefsDBData::Exec(const char* sql)
{
    return mDb ? sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
}

void TPrefsDBData::FinalizeStatements()
{
    for (auto& [sql, statement] : mStatements)
        sqlite3_finalize(statement);
    mStatements.clear();
}

void TPrefsDBData::Close()
{
    FinalizeStatements();
    if (mDb)
        sqlite3_close(mDb);
    mDb = nullptr;
    mFileBacked = false;
}

void TPrefsDBData::LogError(const char* what)
{
    // SQLite's messages name tables and statements, never the bound keys or values.
    qnWriteDbg(str::getFormatted("ERROR: preferences database: %s: %s", str(what),
                                 str(mDb ? sqlite3_errmsg(mDb) : "no database")));
}

} // namespace CV50
