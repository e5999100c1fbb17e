// TPrefsDB: the preferences database, small named values for the whole installation (scope
// -1), for each player profile (scope 0, 1, 2 ...) or for the current profile (scope -2, the
// global integer "curuser"; the global scope when no profile is current). Values are
// enciphered with the configured "encryptionkey" before they are stored. That key ships with
// the game, so this only keeps the file from being read or edited as text: it is obfuscation,
// not security. Neither the key nor any value is ever written to the debug output.
// Writes reach "user:prefsdb.dat" only at a commit: a write or deletion asked to commit,
// SavePrefs and the destruction of a writable database. A commit that fails keeps the writes for
// the next one; a caller that acts on another file once his writes are stored asks SavePrefs.
// Main thread only.
#pragma once
#include "core/str.h"
#include "fs/encrypt.h"
#include "online/prefs_db_data.h"

#include <map>
#include <optional>
#include <set>
#include <memory>

namespace CV50 {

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
    // Kept as decimal text. A stored text reads back only when the whole of it is one number
    // within the int range (cut toward zero); anything else ("", "12abc", "0x1F") reads as 0
    // with one "ERROR: " line naming the key and the text, once until the key is written again.
    // Nothing stored: the default.
    int GetInt(str const& key, int defaultValue, int user);
    void SetInt(str const& key, int value, int user, bool commit);
    // 0 when copied; -1 when absent; otherwise the value's length, nothing copied (buffer null
    // or smaller than the value).
    int GetBinary(str const& key, void* buffer, unsigned size, int user);
    void SetBinary(str const& key, void const* data, unsigned size, int user, bool commit);
    // Visits every value stored in the scope (resolved as GetStr resolves it), each as GetStr
    // would read it, in no set order: a reader of many keys, most of them never stored, walks
    // what is stored instead of asking for each. The visit must not use the database.
    void ForEachValue(int user, TPrefsValueVisit const& visit);

    // The current profile's index, -1 when none.
    int GetCurrentUser();
    // Stores the index as "curuser" (-2 is stored as -1); never commits.
    void SetCurrentUser(int user);
    int GetNumUsers() const;
    // Removes the user's row when it exists; later users move down one index. Commits when
    // asked: a caller that also moves the current user commits both together. False when the
    // user stays (no such user, or the store could not remove him).
    bool DeleteUser(unsigned index, bool commit);
    // Commits when writable. True when every write so far is in the file; false for a database
    // that keeps its writes in memory or a commit that failed (the writes wait for the next).
    bool SavePrefs();

private:
    // The stored value, none when absent.
    std::optional<str> Find(str const& key, int user);
    // Reads "curuser" into the cache when it is unknown; clears the value cache then.
    int ResolveCurrentUser();
    // Where a stored integer is, as its error line names it; a write lets it be named again.
    static str IntPlace(str const& key);
    void ForgetNamedInt(str const& key);

    TEncrypt mCipher;
    bool mWritable;
    std::unique_ptr<TPrefsDBData> mData;
    // -2 while "curuser" has not been read since it last changed, -1 when no user is current.
    int mCurrentUser = kCurrentUser;
    // The current user's values read or written since he became current.
    std::map<str, str> mCache;
    // The keys whose stored integers were named as no number and not written since.
    std::set<str> mNamedInts;
};

} // namespace CV50
