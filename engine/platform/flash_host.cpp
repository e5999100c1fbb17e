// TFlashHost: the version check and the states of a movie host without a movie player.
#include "platform/flash_host.h"

#include "fs/file.h"
#include "fs/ranged_number.h"

#include <algorithm>

namespace CV50 {

TFlashHost::TFlashHost(str movie) : mFileExists(TFile::Exists(movie)) {}

TFlashHost::~TFlashHost()
{
    Stop();
}

bool TFlashHost::Start(bool, bool translate, bool)
{
    // A setting that is no number ("12abc") is named and counts for nothing.
    constexpr rangedNumber::sRange kVersion{0, 2147483647};
    const unsigned required =
        std::max(translate ? 6u : 4u, unsigned(rangedNumber::SettingInt("flashmajorversion", kVersion, 0, mNamedSettings)));
    // Showing needs the file and a player; with no player the check above is all that runs.
    mShowing = mFileExists && GetMajorVersion() >= required;
    return mShowing;
}

void TFlashHost::Stop()
{
    mShowing = false;
}

str TFlashHost::GetVariable(str, str defaultValue) const
{
    return defaultValue;
}

void TFlashHost::SetVariable(str, str) {}

} // namespace CV50
