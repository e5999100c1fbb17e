// Metrics posting over the HTTP client: the permission file and the exit post.
#include "online/post_metrics.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "fs/ranged_number.h"
#include "fs/xml.h"
#include "online/simple_http.h"

#include <ctime>
#include <vector>

namespace CV50 {

namespace {

// A configuration entry, or the default when it is absent or empty.
str PostConfig(const char* key, str const& defaultValue)
{
    const str value = TPlatform::GetConfig(str(key), str());
    return value.bytes() > 0 ? value : defaultValue;
}

// The settings fetch in IsPostMetricsEnabled writes to this file and
// IsPostMetricsDisabledByPostSettings reads it, so both must use the same name.
constexpr char kPostSettingsFile[] = "user:postsettings.xml";
constexpr char kMetricsFile[] = "user:metrics.txt";
constexpr char kDefaultSite[] = "metrics.fryhaven.invalid";
constexpr unsigned long kMaxPostBytes = 65536;

// The host "site" as an address: https unless the entry names its scheme.
str PostAddress(const char* path)
{
    const str site = PostConfig("site", str(kDefaultSite));
    // The comparison is case-sensitive and looks at the start only; any other entry gets https put
    // before it.
    const bool hasScheme = site.view().starts_with("http://") || site.view().starts_with("https://");
    return (hasScheme ? site : str("https://") + site) + str(path);
}

// Runs the request and waits until it has finished or failed.
int PostRunAndWait(TSimpleHttp& http)
{
    http.DoRequest();
    // The loop has no limit of its own: it ends only when the client leaves kRunning, so the
    // calling thread is held until the request succeeds, fails or times out.
    while (http.GetStatus() == TSimpleHttp::kRunning)
        http.Wait(100);
    return http.GetStatus();
}

} // namespace

bool IsPostMetricsDisabledByPostSettings()
{
    // A missing or unparsable file counts as no objection, so posting stays allowed.
    if (!TFile::Exists(str(kPostSettingsFile)))
        return false;
    TXmlDocument settings;
    if (!settings.LoadFile(str(kPostSettingsFile)))
        return false;
    TiXmlElement* root = settings.FirstChildElement();
    TiXmlElement* disable = root ? root->FirstChildElement("disablepostmetrics") : nullptr;
    // A date as yyyymmdd, or below 0 for all time; no number is named and switches nothing off.
    constexpr rangedNumber::sRange kUntil{-2147483648.0, 2147483647.0};
    const long value = disable ? rangedNumber::Int(disable, "until", kUntil, 0) : 0;
    if (value < 0)
        return true;
    if (value == 0)
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The fields are packed so that dates compare as plain numbers: tm_year 99, tm_mon 11 and
    // tm_mday 31 give 19990000 + 1200 + 31 = 19991231.
    const long today = long(local.tm_year + 1900) * 10000 + long(local.tm_mon + 1) * 100 + local.tm_mday;
    // Strictly less: on the named day itself, by local time, posting is allowed again.
    return today < value;
}

bool IsPostMetricsEnabled(bool askService)
{
    // The local checks come first, so a copy that is switched off never contacts the service.
    if (!TPlatform::IsEnabled(str(TPlatform::kPostMetrics)) || IsPostMetricsDisabledByPostSettings())
        return false;
    if (!askService)
        return true;
    const str gameName = TSimpleHttp::HttpSafeString(TPlatform::GetConfig(str(TPlatform::kGameName), str()));
    // A configured "postsettingsparam" replaces the whole query, the game name included.
    const str param = PostConfig("postsettingsparam", str("?game=") + gameName);
    TSimpleHttp http;
    http.Init(PostAddress("/servlet/postSettings") + param, false, str(kPostSettingsFile));
    PostRunAndWait(http);
    // The request's status is not looked at; the file as it now stands decides, so an answer that
    // switches posting off takes effect at once.
    return !IsPostMetricsDisabledByPostSettings();
}

// Does not ask whether posting is allowed; the caller does that through IsPostMetricsEnabled. The
// report file is left in place, so another call posts it again.
void PostMetrics()
{
    if (!TFile::Exists(str(kMetricsFile)))
        return;
    TFile file;
    if (!file.Open(str(kMetricsFile), kFileRead))
        return;
    std::vector<char> report(kMaxPostBytes + 1, '\0');
    const unsigned long read = file.Read(report.data(), kMaxPostBytes);
    file.Close();
    if (read == 0)
        return;
    const str game = TPlatform::GetConfig(str(TPlatform::kQNGameHandle), str());
    const str version = TPlatform::GetConfig(str(TPlatform::kGameVersion), str());
    const str variant("linux");
    const str portal = TPlatform::GetConfig(str("portalname"), str());
    const str guid = PostConfig("postmetricsid", TPlatform::GetConfig(str(TPlatform::kComputerId), str()));
    TSimpleHttp http;
    http.Init(PostAddress("/servlet/exitStats"), true);
    http.AddArg(str("game"), game);
    http.AddArg(str("game_version"), version);
    http.AddArg(str("game_variant"), variant);
    http.AddArg(str("portalname"), portal);
    http.AddArg(str("guid"), guid);
    // The length is given explicitly, so only the bytes read are sent and not the buffer's zero
    // filling.
    http.AddArg(str("game_data"), str(report.data(), read));
    qnWriteDbg(str("PostMetrics{ game = '") + game + str("', game_version = '") + version + str("', game_variant = '")
               + variant + str("', portalname = '") + portal + str("', guid = '") + guid + str("' }"));
    PostRunAndWait(http);
}

} // namespace CV50
