// TPrefsDBData: the store behind the preferences database, one SQLite file. Every installation
// key has its own globals and its own user rows (an empty user row still counts); values are
// the cipher's binary output, keys plain text compared byte for byte. One transaction stays
// open under SQLite's rollback journal and is committed only when the owner asks, so a crash
// loses the writes since the last commit and never damages the file. A store that may not
// commit, a file or folder that cannot be written, a file held by another running copy and a
// damaged file all leave a copy in memory.
#pragma once
#include "core/str.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
    // Removes the user (later users move down one index) in the open transaction.
    void DeleteUser(int index);
    // Commits the open transaction when the store may write its file.
    void Commit();
    str const& GetInstallKey() const { return mInstallKey; }

private:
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

    // The prepared statement for the SQL text, reset and unbound, or null on failure.
    sqlite3_stmt* Statement(const char* sql);
    // The SQLite result code of running the text.
    int Exec(const char* sql);
    void Close();
    void LogError(const char* what);

    bool mWritable;
    TEncrypt& mCipher;
    sqlite3* mDb = nullptr;
    // True while the connection is the file and commits reach it.
    bool mFileBacked = false;
    std::map<const char*, sqlite3_stmt*> mStatements;
    str mInstallKey;
    int64_t mInstallation = 0;
    // The user rows of the installation in index order.
    std::vector<int64_t> mUsers;
};

} // namespace CV50
