// TFlashHost: the version check and the states of a movie host without a movie player.
#include "platform/flash_host.h"

#include "core/platform.h"
#include "fs/file.h"

#include <algorithm>

namespace CV50 {

TFlashHost::TFlashHost(str movie) : mFileExists(TFile::Exists(movie)) {}

TFlashHost::~TFlashHost()
{
    Stop();
}

bool TFlashHost::Start(bool, bool translate, bool)
{
    unsigned required = translate ? 6 : 4;
    const str setting = TPlatform::GetConfig(str("flashmajorversion"));
    if (setting.bytes() > 0)
        required = std::max(required, unsigned(std::max(setting.to_int(), 0)));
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
