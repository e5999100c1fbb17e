// cDataContainer: the game's blackboard, typed values that one area of the game leaves for
// another (the next cutscene, tutorial click counters, effect targets, a mini-game's level
// values). Nothing is held in memory: every call goes to the preferences database in the scope
// of the profile named by the global "curuser", read afresh each time, so a profile switch
// switches every value. Integers and floats are 4 raw little-endian bytes (not the database's
// decimal text); strings are the database's strings. Writes never commit. Main thread only.
// The file is the player's, and anything may be stored under any key: every number is read
// with the range of what it means.
#pragma once
#include "core/str.h"
#include "fs/ranged_number.h"

#include <set>

namespace CV50 {
class TPrefsDB;
}

class cDataContainer {
public:
    // Replaces any instance with one over the database (not owned).
    static cDataContainer* Create(CV50::TPrefsDB* prefs);
    static cDataContainer* GetInstance() { return gDataConteiner; }
    // Deletes the instance; the database is untouched.
    static void Delete();

    virtual ~cDataContainer() = default;

    // The global "curuser", -1 when none.
    int GetUserIndex();
    // A value of up to 4 bytes reads as those bytes (zero-filled); a longer one reads as 0;
    // an absent one as the default, silently. Held to the range of what it means (a count, a
    // score, a switch, a position): out of it, one "ERROR: " line naming the key and the value
    // as stored, then the nearer end; a float that is no finite number, the line and the
    // default. A key is named once until it is written again.
    int GetInt(CV50::str const& key, int defaultValue, CV50::rangedNumber::sRange const& range);
    float GetFloat(CV50::str const& key, float defaultValue, CV50::rangedNumber::sRange const& range);
    // The same without a range, for values any number may be: every stored int as it is; a float
    // that is no finite number is named as above and reads as the default.
    int GetInt(CV50::str const& key, int defaultValue);
    float GetFloat(CV50::str const& key, float defaultValue);
    CV50::str GetStr(CV50::str const& key, CV50::str const& defaultValue);
    void SetInt(CV50::str const& key, int value);
    void SetFloat(CV50::str const& key, float value);
    void SetStr(CV50::str const& key, CV50::str const& value);

private:
    explicit cDataContainer(CV50::TPrefsDB* prefs) : mPrefs(prefs) {}
    // The stored bytes of up to 4 in a zeroed word, read as an int or a float; the default
    // when absent.
    template <class T>
    T ReadWord(CV50::str const& key, T defaultValue);
    // The word read and held to the range (the default when it is refused).
    template <class T>
    T Ranged(CV50::str const& key, T defaultValue, CV50::rangedNumber::sRange const& range);

    static cDataContainer* gDataConteiner;
    CV50::TPrefsDB* mPrefs;
    // The keys whose stored values were named in an error line and not written since.
    std::set<CV50::str> mNamed;
};
