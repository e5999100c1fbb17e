// The preferences database's public face: scopes, the current user and its value cache.
#include "online/prefs_db.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "fs/ranged_number.h"
#include "online/prefs_db_data.h"

#include <optional>
#include <string>

namespace CV50 {

namespace {

const str kCurUserKey("curuser");

// A missing key is only logged and construction goes on, so the configuration must hold the key
// before a TPrefsDB is made.
str EncryptionKey()
{
    str key = TPlatform::GetConfig(str(TPlatform::kEncryptionKey), str());
    if (key.bytes() == 0)
        qnWriteDbg("ERROR: No encryption key set before TPrefsDB construction!");
    return key;
}

} // namespace

TPrefsDB::TPrefsDB(bool writable) : mCipher(EncryptionKey()), mWritable(writable)
{
    // The store takes mCipher by reference, so the cipher must outlive it: mCipher is declared
    // before mData, hence built first and destroyed last.
    mData = std::make_unique<TPrefsDBData>(TFile::TranslateResource(str("user:prefsdb.dat"), false), writable, mCipher);
}

// The final commit is made by the destructor of mData, not here.
TPrefsDB::~TPrefsDB() = default;

// Turns the "curuser" entry into an index once and keeps it until a global write sets mCurrentUser
// back to -2.
int TPrefsDB::ResolveCurrentUser()
{
    if (mCurrentUser == kCurrentUser) {
        // Asking for the global scope explicitly matters: Find answers it before it would call
        // ResolveCurrentUser, which would otherwise recurse without end.
        const int stored = GetInt(kCurUserKey, kGlobal, kGlobal);
        mCurrentUser = stored < 0 ? kGlobal : stored;
        // The cached values may belong to the previous user.
        mCache.clear();
    }
    return mCurrentUser;
}

str TPrefsDB::GetStr(str const& key, str const& defaultValue, int user)
{
    return Find(key, user).value_or(defaultValue);
}

std::optional<str> TPrefsDB::Find(str const& key, int user)
{
    if (user == kGlobal)
        return mData->FindGlobalStr(key);
    const int current = ResolveCurrentUser();
    // Only the current user is cached. With user 2 current, a read for 2 or -2 may use the cache,
    // while a read for 0 goes straight to the store.
    if (user >= 0 && user != current)
        return mData->FindUserStr(user, key);
    if (current == kGlobal)
        return mData->FindGlobalStr(key);

    if (!(key == kCurUserKey)) {
        auto cached = mCache.find(key);
        // An empty cached text is not trusted as an answer; the store is asked again.
        if (cached != mCache.end() && cached->second.bytes() != 0)
            return cached->second;
    }
    // Only found values are cached: a cached default would answer later reads that give
    // another default.
    std::optional<str> value = mData->FindUserStr(current, key);
    if (value)
        mCache[key] = *value;
    return value;
}

void TPrefsDB::SetStr(str const& key, str const& value, int user, bool commit)
{
    ForgetNamedInt(key);
    // Resolved before the write, because a write for the current user needs his index, and
    // resolving later would clear the cache.
    const int current = user == kGlobal ? kGlobal : ResolveCurrentUser();
    if (user >= 0 && user != current) {
        mData->SetUserStr(user, key, value);
    } else if (user == kGlobal || current == kGlobal) {
        mData->SetGlobalStr(key, value);
        // The key written may have been "curuser", so the index is forgotten and read again on
        // next use.
        mCurrentUser = kCurrentUser;
    } else {
        mData->SetUserStr(current, key, value);
        mCache[key] = value;
    }
    if (commit)
        SavePrefs();
}

str TPrefsDB::IntPlace(str const& key)
{
    // GetInt records a bad value under this text and ForgetNamedInt erases it by the same text, so
    // both must build it here.
    return str::getFormatted("preferences: %s", key);
}

void TPrefsDB::ForgetNamedInt(str const& key)
{
    if (!mNamedInts.empty())
        mNamedInts.erase(IntPlace(key));
}

int TPrefsDB::GetInt(str const& key, int defaultValue, int user)
{
    // No text for the default: a profile's load reads thousands of integers, most never stored.
    const std::optional<str> value = Find(key, user);
    if (!value)
        return defaultValue;
    constexpr rangedNumber::sRange kWhole{-2147483648.0, 2147483647.0};
    const rangedNumber::TPlace place(IntPlace(key), mNamedInts);
    // A text that is refused gives 0 and not defaultValue, which is for absent keys only. A
    // fraction such as "2.7" is cut to 2.
    const std::optional<double> number = rangedNumber::Number(value->get_utf8(), place, kWhole, rangedNumber::eOutOfRange::kRefuse);
    return number ? rangedNumber::ToInt(*number) : 0;
}

void TPrefsDB::SetInt(str const& key, int value, int user, bool commit)
{
    SetStr(key, str::getFormatted("%d", value), user, commit);
}

int TPrefsDB::GetBinary(str const& key, void* buffer, unsigned size, int user)
{
    const int scope = user == kCurrentUser ? ResolveCurrentUser() : user;
    // Binary reads skip the cache and go to the store, which every write has reached.
    return scope >= 0 ? mData->GetUserBin(scope, key, buffer, size) : mData->GetGlobalBin(key, buffer, size);
}

void TPrefsDB::SetBinary(str const& key, void const* data, unsigned size, int user, bool commit)
{
    ForgetNamedInt(key);
    const int scope = user == kCurrentUser ? ResolveCurrentUser() : user;
    if (scope >= 0) {
        mData->SetUserBin(scope, key, data, size);
        // Keeps GetStr in step with the new bytes. While the current user is unresolved,
        // mCurrentUser is -2 and matches no scope here; resolving him clears the cache anyway.
        if (scope == mCurrentUser)
            mCache[key] = str(static_cast<const char*>(data), size);
    } else {
        mData->SetGlobalBin(key, data, size);
        if (user == kGlobal)
            mCurrentUser = kCurrentUser;
    }
    if (commit)
        SavePrefs();
}

void TPrefsDB::ForEachValue(int user, TPrefsValueVisit const& visit)
{
    // The cache holds nothing the store lacks: every write reaches both.
    const int scope = user == kGlobal ? kGlobal : user >= 0 ? user : ResolveCurrentUser();
    // A current user of -1 lands in the global branch, and an index without a user visits nothing.
    if (scope >= 0)
        mData->ForEachUserValue(scope, visit);
    else
        mData->ForEachGlobalValue(visit);
}

int TPrefsDB::GetCurrentUser()
{
    return ResolveCurrentUser();
}

void TPrefsDB::SetCurrentUser(int user)
{
    if (user == kCurrentUser)
        user = kGlobal;
    SetInt(kCurUserKey, user, kGlobal, false);
    // Must follow SetInt, whose global write has just set mCurrentUser to -2.
    mCurrentUser = user;
    mCache.clear();
}

int TPrefsDB::GetNumUsers() const
{
    return mData->GetNumUsers();
}

bool TPrefsDB::DeleteUser(unsigned index, bool commit)
{
    // Compared as unsigned, so a negative index converted by a caller becomes huge and is refused.
    if (index >= unsigned(mData->GetNumUsers()))
        return false;
    // "curuser" is not adjusted. With users 0, 1 and 2 and user 2 current, deleting 1 moves him to
    // index 1, and the caller must store that through SetCurrentUser.
    const bool deleted = mData->DeleteUser(int(index));
    // Later users moved down (or a deletion that failed half-way took some values): the cached
    // values may now belong to another index.
    mCache.clear();
    if (deleted && commit)
        SavePrefs();
    return deleted;
}

bool TPrefsDB::SavePrefs()
{
    // A read-only database answers false without trying a commit.
    return mWritable && mData->Commit();
}

} // namespace CV50
