// cDataContainer: the game's blackboard, typed values that one area of the game leaves for
// another (the next cutscene, tutorial click counters, effect targets, a mini-game's level
// values). Nothing is held in memory: every call goes to the preferences database in the scope
// of the profile named by the global "curuser", read afresh each time, so a profile switch
// switches every value. Integers and floats are 4 raw little-endian bytes (not the database's
// decimal text); strings are the database's strings. Writes never commit. Main thread only.
#pragma once
#include "core/str.h"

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
    // an absent one as the default.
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

    static cDataContainer* gDataConteiner;
    CV50::TPrefsDB* mPrefs;
};
