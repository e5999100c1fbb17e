// GamePrefs: the user folders pointed at the game's folder, the game's key configured for the
// database's lifetime.
#include "support/game_prefs.h"

#include "core/platform.h"
#include "fs/file.h"

namespace testsupport {

namespace {

// The key the game configures at start-up.
constexpr const char* kGameKey = "mwzqtnrpKEXV";

void SetKey(const char* key)
{
    CV50::TPlatform::SetConfig(CV50::str("encryptionkey"), CV50::str(key));
}

} // namespace

std::filesystem::path GameUserFolder(const std::filesystem::path& dataHome)
{
    return dataHome / "fryhaven/fryhaven-3-collectors";
}

GamePrefs::GamePrefs(const std::filesystem::path& userFolder, bool writable)
{
    std::filesystem::create_directories(userFolder);
    const CV50::str folder(userFolder.c_str());
    CV50::TFile::SetUserDataDirs(folder, folder, folder);
    SetKey(kGameKey);
    mDb = std::make_unique<CV50::TPrefsDB>(writable);
}

GamePrefs::~GamePrefs()
{
    mDb.reset();
    SetKey("");
}

} // namespace testsupport
