// The blackboard over the preferences database.
#include "framework/data_container.h"

#include "online/prefs_db.h"

#include <bit>
#include <cstdint>
#include <cstring>

using CV50::str;
using CV50::TPrefsDB;

static_assert(std::endian::native == std::endian::little, "blackboard words are stored little-endian");

cDataContainer* cDataContainer::gDataConteiner = nullptr;

cDataContainer* cDataContainer::Create(TPrefsDB* prefs)
{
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
    T value;
    std::memcpy(&value, word, sizeof value);
    return value;
}

int cDataContainer::GetInt(str const& key, int defaultValue)
{
    return ReadWord<int32_t>(key, defaultValue);
}

float cDataContainer::GetFloat(str const& key, float defaultValue)
{
    return ReadWord<float>(key, defaultValue);
}

str cDataContainer::GetStr(str const& key, str const& defaultValue)
{
    return mPrefs->GetStr(key, defaultValue, GetUserIndex());
}

void cDataContainer::SetInt(str const& key, int value)
{
    const int32_t word = value;
    mPrefs->SetBinary(key, &word, sizeof word, GetUserIndex(), false);
}

void cDataContainer::SetFloat(str const& key, float value)
{
    mPrefs->SetBinary(key, &value, sizeof value, GetUserIndex(), false);
}

void cDataContainer::SetStr(str const& key, str const& value)
{
    mPrefs->SetStr(key, value, GetUserIndex(), false);
}
