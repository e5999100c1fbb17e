// TPrefsDBData: the store behind the preferences database, one SQLite file. Every installation
// key has its own globals and its own user rows (an empty user row still counts); values are
// the cipher's binary output, keys plain text compared byte for byte. One transaction stays
// open under SQLite's rollback journal and is committed only when the owner asks, so a crash
// loses the writes since the last commit and never damages the file. A write or commit that
// fails (a full disk, an I/O error) keeps the writes for a later commit: in the transaction when
// it stays open, else in a copy in memory whose writes each commit tries to store in the file.
// A store that may not commit, a file or folder that cannot be written, a file held by another
// running copy and a damaged file all leave a copy in memory.
#pragma once
#include "core/str.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace CV50 {

class TEncrypt;

// Given each stored value of a scope: its key's bytes as stored and its decrypted value.
using TPrefsValueVisit = std::function<void(std::string_view key, str const& value)>;

class TPrefsDBData {
public:
    // Opens (or creates) the file. With writable false the file is only read.
    TPrefsDBData(str const& path, bool writable, TEncrypt& cipher);
    // Commits when writable, then closes the file.
    ~TPrefsDBData();
    TPrefsDBData(TPrefsDBData const&) = delete;
    TPrefsDBData& operator=(TPrefsDBData const&) = delete;

    // The decrypted value as text, none when absent (or no such user).
    std::optional<str> FindGlobalStr(str const& key);
    std::optional<str> FindUserStr(int index, str const& key);
    // Visits every value of the scope that decrypts, in no set order (nothing for no such user);
    // the visit must not use the store.
    void ForEachGlobalValue(TPrefsValueVisit const& visit);
    void ForEachUserValue(int index, TPrefsValueVisit const& visit);
    // Writes the text's bytes; a user write creates the missing user rows first.
    void SetGlobalStr(str const& key, str const& text);
    void SetUserStr(int index, str const& key, str const& text);
    // 0 when copied; -1 when absent; otherwise the value's length (buffer null or too small).
    int GetGlobalBin(str const& key, void* buffer, unsigned size);
    int GetUserBin(int index, str const& key, void* buffer, unsigned size);
    void SetGlobalBin(str const& key, void const* data, unsigned size);
    void SetUserBin(int index, str const& key, void const* data, unsigned size);

    int GetNumUsers() const { return int(mUsers.size()); }
    // Removes the user (later users move down one index) in the open transaction. False when
    // there is no such user or the store could not remove him (he stays).
    bool DeleteUser(int index);
    // Commits the open transaction. True when the writes are in the file; false when the store
    // has no file to commit to or the commit failed (the writes then wait for the next one).
    bool Commit();
    str const& GetInstallKey() const { return mInstallKey; }

private:
    // A value bound to a write's statement.
    struct TBound {
        enum class EKind { kInteger, kText, kBlob };
        static TBound Integer(int64_t value) { return {EKind::kInteger, value, {}}; }
        static TBound Text(std::string_view text) { return {EKind::kText, 0, std::string(text)}; }
        static TBound Blob(void const* data, size_t size)
        {
            return {EKind::kBlob, 0, std::string(static_cast<const char*>(data), size)};
        }

        EKind mKind;
        int64_t mInteger;
        std::string mBytes;
    };
    // A statement that changes the file, with its values: kept until it is committed, so that it
    // can be made again (in memory, then in the file) when SQLite rolls the transaction back.
    struct TWrite {
        const char* mSql;
        std::vector<TBound> mValues;
        // An upsert: a later write of the same row (the same values but the last) replaces it.
        bool mReplacesRow = false;
    };

    // Where a value lives: a table and its owner (the installation row or a user row).
    struct TScope {
        const char* mSelect;
        const char* mSelectAll;
        const char* mUpsert;
        int64_t mOwner;
    };

    bool OpenFile(std::string const& path);
    // The SQLite result code of a harmless write in the open transaction.
    int ProbeWrite();
    // Moves the open connection's content (or nothing) into a private in-memory database.
    void MoveToMemory(bool copyContent);
    bool IsUsable();
    void SetAside(std::string const& path);
    void CreateSchema();
    void SelectInstallation();
    str ComputeInstallKey();

    bool ReadRaw(TScope const& scope, str const& key, std::string* out);
    bool ReadMeta(const char* key, std::string* out);
    void WriteRaw(TScope const& scope, str const& key, void const* data, unsigned size);
    bool Decrypt(std::string_view stored, std::string* plain);
    TScope GlobalScope() const;
    TScope UserScope(int index) const;
    // The user row at the index, creating empty rows up to it.
    int64_t GetUser(int index);
    int GetBin(TScope const& scope, str const& key, void* buffer, unsigned size);
    std::optional<str> FindStr(TScope const& scope, str const& key);
    void ForEachValue(TScope const& scope, TPrefsValueVisit const& visit);

    // Runs the write and keeps it until the next commit; on failure says what failed and keeps
    // the transaction's other writes. True when it was made (in memory when the file lost the
    // transaction).
    bool Write(const char* what, TWrite write);
    // The SQLite result code of running the write's statement with its values.
    int Step(TWrite const& write);
    // After a failed write or commit: when SQLite rolled the file's transaction back, the store
    // goes on in memory with the file's committed rows and the writes since.
    void KeepUncommittedWrites();
    // Makes the writes kept in memory again in the file and commits them; true when they are in
    // it (the file's connection, without a transaction, replaces the memory copy).
    bool StoreInFile();
    // The prepared statement for the SQL text, reset and unbound, or null on failure.
    sqlite3_stmt* Statement(const char* sql);
    // The SQLite result code of running the text.
    int Exec(const char* sql);
    void FinalizeStatements();
    void Close();
    void LogError(const char* what);

    bool mWritable;
    TEncrypt& mCipher;
    std::string mPath;
    sqlite3* mDb = nullptr;
    // True while the connection is the file and commits reach it.
    bool mFileBacked = false;
    // True while the store works in memory after the file lost a transaction: each commit tries
    // to store the writes since the file's last commit in it.
    bool mWaitingForFile = false;
    std::map<const char*, sqlite3_stmt*> mStatements;
    str mInstallKey;
    int64_t mInstallation = 0;
    // The user rows of the installation in index order.
    std::vector<int64_t> mUsers;
    // The writes since the file's last commit, in order, and where each row an upsert wrote sits
    // among them: a value written every frame is kept once.
    std::vector<TWrite> mUncommitted;
    std::unordered_map<std::string, size_t> mUncommittedRows;
};

} // namespace CV50
