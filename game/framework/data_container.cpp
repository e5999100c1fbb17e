// The blackboard over the preferences database.
#include "framework/data_container.h"

#include "online/prefs_db.h"

#include <bit>
#include <cstdint>
#include <cstring>

using CV50::str;
using CV50::TPrefsDB;

// Keeps the current user's numbers and strings in the preferences database behind a single shared
// instance. A number is stored as its four raw bytes; reading goes through ReadWord for the bytes
// and Ranged for the limits, while strings pass straight through. Create must come before use.
static_assert(std::endian::native == std::endian::little, "blackboard words are stored little-endian");

cDataContainer* cDataContainer::gDataConteiner = nullptr;

namespace {

// Where a stored value is, as its error line names it.
str Where(str const& key)
{
    return str::getFormatted("preferences: blackboard %s", key);
}

} // namespace

cDataContainer* cDataContainer::Create(TPrefsDB* prefs)
{
    // An earlier instance is destroyed, so pointers kept from before a second Create are no longer
    // valid.
    delete gDataConteiner;
    gDataConteiner = new cDataContainer(prefs);
    return gDataConteiner;
}

void cDataContainer::Delete()
{
    delete gDataConteiner;
    gDataConteiner = nullptr;
}

int cDataContainer::GetUserIndex()
{
    // Looked up at each access rather than cached, so a change of "curuser" applies to the very
    // next read or write.
    return mPrefs->GetInt(str("curuser"), TPrefsDB::kGlobal, TPrefsDB::kGlobal);
}

template <class T>
T cDataContainer::ReadWord(str const& key, T defaultValue)
{
    static_assert(sizeof(T) == 4);
    unsigned char word[4] = {};
    // A longer value answers its length and leaves the word zero.
    if (mPrefs->GetBinary(key, word, sizeof word, GetUserIndex()) == -1)
        return defaultValue;
    // The bytes are copied, not converted, so a key must be read as the type it was written:
    // SetInt of 1 read by GetFloat gives about 1.4e-45.
    T value;
    std::memcpy(&value, word, sizeof value);
    return value;
}

template <class T>
T cDataContainer::Ranged(str const& key, T defaultValue, CV50::rangedNumber::sRange const& range)
{
    // A double holds every int32_t and float exactly, so 2147483647 passes through unchanged. The
    // default for an absent key goes through the range check too.
    double value = ReadWord<T>(key, defaultValue);
    const CV50::rangedNumber::TPlace place(Where(key), mNamed);
    return CV50::rangedNumber::Hold(value, range, place, CV50::rangedNumber::eOutOfRange::kClamp) ? T(value)
                                                                                                : defaultValue;
}

int cDataContainer::GetInt(str const& key, int defaultValue, CV50::rangedNumber::sRange const& range)
{
    return Ranged<int32_t>(key, defaultValue, range);
}

float cDataContainer::GetFloat(str const& key, float defaultValue, CV50::rangedNumber::sRange const& range)
{
    return Ranged<float>(key, defaultValue, range);
}

int cDataContainer::GetInt(str const& key, int defaultValue)
{
    return GetInt(key, defaultValue, CV50::rangedNumber::kAnyNumber);
}

float cDataContainer::GetFloat(str const& key, float defaultValue)
{
    return GetFloat(key, defaultValue, CV50::rangedNumber::kAnyNumber);
}

str cDataContainer::GetStr(str const& key, str const& defaultValue)
{
    return mPrefs->GetStr(key, defaultValue, GetUserIndex());
}

void cDataContainer::SetInt(str const& key, int value)
{
    // The text must match the one Ranged builds, or the key's entry would stay in mNamed after a
    // new value is written.
    mNamed.erase(Where(key));
    // Fixes the stored width at the four bytes ReadWord expects.
    const int32_t word = value;
    mPrefs->SetBinary(key, &word, sizeof word, GetUserIndex(), false);
}

void cDataContainer::SetFloat(str const& key, float value)
{
    mNamed.erase(Where(key));
    mPrefs->SetBinary(key, &value, sizeof value, GetUserIndex(), false);
}

void cDataContainer::SetStr(str const& key, str const& value)
{
    mPrefs->SetStr(key, value, GetUserIndex(), false);
}
