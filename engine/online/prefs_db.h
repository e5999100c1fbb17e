// TPrefsDB: the preferences database, small named values for the whole installation (scope
// -1), for each player profile (scope 0, 1, 2 ...) or for the current profile (scope -2, the
// global integer "curuser"; the global scope when no profile is current). Values are
// enciphered with the configured "encryptionkey" before they are stored. That key ships with
// the game, so this only keeps the file from being read or edited as text: it is obfuscation,
// not security. Neither the key nor any value is ever written to the debug output.
// Writes reach "user:prefsdb.dat" only at a commit: a write or deletion asked to commit,
// SavePrefs and the destruction of a writable database. Main thread only.
#pragma once
#include "core/str.h"
#include "fs/encrypt.h"

#include <map>
#include <optional>
#include <memory>

namespace CV50 {

class TPrefsDBData;

class TPrefsDB {
public:
    static constexpr int kGlobal = -1;
    static constexpr int kCurrentUser = -2;

    // Opens "user:prefsdb.dat"; a read-only database keeps its writes in memory.
    explicit TPrefsDB(bool writable);
    // Commits when writable.
    ~TPrefsDB();
    TPrefsDB(TPrefsDB const&) = delete;
    TPrefsDB& operator=(TPrefsDB const&) = delete;

    str GetStr(str const& key, str const& defaultValue, int user);
    void SetStr(str const& key, str const& value, int user, bool commit);
    // Kept as decimal text; read back with the string class's integer conversion.
    int GetInt(str const& key, int defaultValue, int user);
    void SetInt(str const& key, int value, int user, bool commit);
    // 0 when copied; -1 when absent; otherwise the value's length, nothing copied (buffer null
    // or smaller than the value).
    int GetBinary(str const& key, void* buffer, unsigned size, int user);
    void SetBinary(str const& key, void const* data, unsigned size, int user, bool commit);

    // The current profile's index, -1 when none.
    int GetCurrentUser();
    // Stores the index as "curuser" (-2 is stored as -1); never commits.
    void SetCurrentUser(int user);
    int GetNumUsers() const;
    // Removes the user's row when it exists; later users move down one index. Commits when
    // asked: a caller that also moves the current user commits both together.
    void DeleteUser(unsigned index, bool commit);
    // Commits when writable.
    void SavePrefs();

private:
    // The stored value, none when absent.
    std::optional<str> Find(str const& key, int user);
    // Reads "curuser" into the cache when it is unknown; loads the value cache then.
    int ResolveCurrentUser();
    // Every value of the current user into the cache, in one read: a profile's load asks for
    // thousands of keys, most of them never stored.
    void LoadCache();

    TEncrypt mCipher;
    bool mWritable;
    std::unique_ptr<TPrefsDBData> mData;
    // -2 while "curuser" has not been read since it last changed, -1 when no user is current.
    int mCurrentUser = kCurrentUser;
    // The current user's values as stored and as written since.
    std::map<str, str> mCache;
    // True while the cache holds every value of the current user: a key it lacks is absent.
    bool mCacheComplete = false;
};

} // namespace CV50
