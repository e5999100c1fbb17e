// The real program's preferences as a test sees them: the data folder the game makes under an
// XDG data home, and its preferences database opened in this process with the game's cipher
// key, to seed a profile before a run or to read what the run stored.
#pragma once
#include "online/prefs_db.h"

#include <filesystem>
#include <memory>

namespace testsupport {

// The game's own data folder under that XDG data home.
std::filesystem::path GameUserFolder(const std::filesystem::path& dataHome);

class GamePrefs {
public:
    // Opens "prefsdb.dat" of the folder as the game does; a read-only one keeps its writes.
    GamePrefs(const std::filesystem::path& userFolder, bool writable);
    // Commits when writable, then forgets the key.
    ~GamePrefs();
    GamePrefs(const GamePrefs&) = delete;
    GamePrefs& operator=(const GamePrefs&) = delete;

    CV50::TPrefsDB& Db() { return *mDb; }

private:
    std::unique_ptr<CV50::TPrefsDB> mDb;
};

} // namespace testsupport
