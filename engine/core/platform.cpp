// TPlatform: the configuration map, time and identity of the facade.
#include "core/platform.h"

#include "core/decimal.h"
#include "core/monotonic_time.h"
#include "core/random.h"

#include <map>

namespace CV50 {

namespace {

// One map for the whole process, ordered by str::operator< and compared exactly. Changed on
// the main thread only.
std::map<str, str>& FacadeConfigMap()
{
    static std::map<str, str> map;
    return map;
}

// The settings named for a value that is no number, each with the text named.
std::map<std::string, std::string>& NamedConfigValues()
{
    static std::map<std::string, std::string> named;
    return named;
}

} // namespace

TPlatform* TPlatform::mPlatform = nullptr;

void TPlatform::SetConfig(const str& key, const str& value)
{
    FacadeConfigMap()[key] = value;
    if (key.view() == kDeveloperCode)
        DecideCheatMode();
    if (mPlatform)
        mPlatform->ForwardConfig(key, value);
}

str TPlatform::GetConfig(const str& key, const str& defaultValue)
{
    const std::map<str, str>& map = FacadeConfigMap();
    const auto found = map.find(key);
    return found == map.end() ? defaultValue : found->second;
}

bool TPlatform::IsEnabled(const str& key)
{
    const std::optional<double> value =
        StoredNumber(GetConfig(key).view(), "setting " + std::string(key.view()), NamedConfigValues());
    return value && *value != 0;
}

void TPlatform::DecideCheatMode()
{
    FacadeConfigMap()[str(kCheatMode)] = str(IsEnabled(str(kDeveloperCode)) ? "1" : "0");
}

void TPlatform::ClearConfig()
{
    FacadeConfigMap().clear();
}

void TPlatform::GenerateGUID(uint32_t out[4])
{
    qnGenerateGUID(out);
}

unsigned TPlatform::GetTime() const
{
    return qnMsSinceStart();
}

void TPlatform::Sleep(unsigned ms) const
{
    qnSleepMs(ms);
}

} // namespace CV50
