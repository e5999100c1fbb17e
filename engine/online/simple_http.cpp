// TSimpleHttp over libcurl: one multi handle per request, advanced without waiting by the
// frame loop and by status polls; time-outs measured on a replaceable millisecond clock.
#include "online/simple_http.h"

#include "core/debug.h"
#include "core/monotonic_time.h"
#include "fs/file.h"
#include "fs/regular_file.h"

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace CV50 {

namespace {

// One set of limits for all transfers, created at first use. They are read at each check, so a
// change also affects transfers already running.
TSimpleHttp::TLimits& HttpLimits()
{
    static TSimpleHttp::TLimits limits;
    return limits;
}

std::function<unsigned()>& HttpClock()
{
    static std::function<unsigned()> clock;
    return clock;
}

unsigned HttpNow()
{
    // An empty function means that no clock was set, and the engine's own time is used.
    return HttpClock() ? HttpClock()() : qnMsSinceStart();
}

// The test program sets FRYHAVEN_HTTP_LOOPBACK_ONLY=1: nothing but this machine is reached.
bool HttpLoopbackOnly()
{
    const char* value = std::getenv("FRYHAVEN_HTTP_LOOPBACK_ONLY");
    // An unset variable, an empty value and "0" all leave the restriction off; any other value
    // turns it on.
    return value && std::strcmp(value, "0") != 0 && *value;
}

// Accepts literal addresses only; a host name, even "localhost", gives false, so DoRequest tests
// that name itself. Brackets around an IPv6 address, as in [::1], are removed first because
// inet_pton doesn't take them.
bool HttpIsLoopbackAddress(std::string_view host)
{
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The scheme and host of an address, for messages: never the path's arguments.
std::string HttpHostOf(std::string const& url, bool* isHttp)
{
    std::string host;
    *isHttp = false;
    if (CURLU* parts = curl_url()) {
        char* scheme = nullptr;
        char* name = nullptr;
        if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK
            && curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK
            && curl_url_get(parts, CURLUPART_HOST, &name, 0) == CURLUE_OK) {
            *isHttp = std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0;
            host = name;
        }
        // Strings from curl_url_get belong to the caller. Both start as null, which curl_free
        // accepts, so this also covers an address that failed to parse.
        curl_free(scheme);
        curl_free(name);
        curl_url_cleanup(parts);
    }
    return host;
}

void HttpGlobalInit()
{
    // The static makes libcurl's global set-up run once, however many requests are started.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

// Writes the file in one step, so that a failed transfer never leaves half a file.
bool HttpWriteFile(std::string const& path, std::string const& bytes)
{
    const std::string temp = path + ".part";
    std::FILE* file = OpenRegularStream(temp.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the stream is closed even after a short write.
    // Its result counts too, since buffered bytes may fail to reach the disk only at this point.
    // The rename then puts the complete file in place of the old one.
    if (std::fclose(file) == 0 && written && std::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temp.c_str());
    return false;
}

} // namespace

// One request from its arguments to its result. Poll drives it and ends it through Finish or Fail,
// and both release the curl handles with AbortRequest before setting the final status.
class THttpData {
public:
    THttpData(str const& url, bool post, str const& target) : url(url.view()), target(target.view()), post(post) {}
    // Besides freeing the handles, this takes the object off the Running list, which holds plain
    // pointers and would otherwise keep one to a destroyed request.
    ~THttpData() { AbortRequest(); }

    void AddArg(str const& name, str const& value);
    void DoRequest();
    void AbortRequest();
    // Advances the transfer and applies the time-outs.
    void Poll();
    void Fail(const char* why);
    void Finish(CURLcode result);

    // The transfers that PollAll advances. DoRequest adds an entry and AbortRequest removes it;
    // the list owns nothing.
    static std::vector<THttpData*>& Running()
    {
        static std::vector<THttpData*> running;
        return running;
    }
    static size_t OnBody(char* bytes, size_t size, size_t count, void* self);
    static size_t OnHeader(char* bytes, size_t size, size_t count, void* self);
    static int OnConnected(void* self, char* primaryIp, char* localIp, int primaryPort, int localPort);

    std::string url;
    std::string target;
    bool post;
    std::string args;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool started = false;
    // Kept apart from status, which stays kRunning when a request can't be started; GetStatus
    // looks at this flag first.
    bool startFailed = false;
    int status = TSimpleHttp::kRunning;
    std::string reply;
    bool tooLarge = false;
    unsigned startMs = 0;
    // Selects the time-out: until the first header the wait is measured from startMs, afterwards
    // from responseMs.
    bool responseArrived = false;
    unsigned responseMs = 0;
};

// Builds the form text, for example "lang=en&ver=1.0". Only the value is escaped; the name goes in
// as given, so it must not contain reserved characters.
void THttpData::AddArg(str const& name, str const& value)
{
    if (!args.empty())
        args += '&';
    args += name.view();
    args += '=';
    args += TSimpleHttp::HttpSafeString(value).view();
}

size_t THttpData::OnHeader(char*, size_t size, size_t count, void* self)
{
    auto* data = static_cast<THttpData*>(self);
    // Only the first header line sets the time. With redirects that line belongs to the first
    // response, so the body limit covers the hops that follow too.
    if (!data->responseArrived) {
        data->responseArrived = true;
        data->responseMs = HttpNow();
    }
    // libcurl treats any other count as an error and ends the transfer.
    return size * count;
}

size_t THttpData::OnBody(char* bytes, size_t size, size_t count, void* self)
{
    auto* data = static_cast<THttpData*>(self);
    const size_t n = size * count;
    // Tested before appending, so the stored reply never exceeds the limit; a reply of exactly the
    // limit still passes. The flag keeps the reason, because libcurl itself reports only a write
    // error.
    if (data->reply.size() + n > HttpLimits().maxReplyBytes) {
        data->tooLarge = true;
        return 0; // ends the transfer with an error
    }
    data->reply.append(bytes, n);
    return n;
}

// libcurl calls this once connected and before it sends the request. It sees the address actually
// reached, which covers host names that resolve elsewhere and redirects, neither of which the
// check in DoRequest can see.
int THttpData::OnConnected(void*, char* primaryIp, char*, int, int)
{
    if (!HttpLoopbackOnly() || HttpIsLoopbackAddress(primaryIp))
        return CURL_PREREQFUNC_OK;
    qnWriteDbg(str("ERROR: HTTP: only the loopback address may be reached here"));
    return CURL_PREREQFUNC_ABORT;
}

void THttpData::DoRequest()
{
    // Starting again drops a transfer still in progress and clears startFailed, while the
    // arguments collected so far are kept.
    AbortRequest();
    HttpGlobalInit();
    reply.clear();
    tooLarge = false;
    responseArrived = false;
    status = TSimpleHttp::kRunning;
    started = true;

    bool isHttp = false;
    const std::string host = HttpHostOf(url, &isHttp);
    if (!isHttp) {
        qnWriteDbg(str("ERROR: HTTP: not an http or https address"));
        startFailed = true;
        return;
    }
    if (HttpLoopbackOnly() && host != "localhost" && !HttpIsLoopbackAddress(host)) {
        qnWriteDbg(str("ERROR: HTTP: only the loopback address may be reached here, not ") + str(std::string_view(host)));
        startFailed = true;
        return;
    }
    // An empty translation means that the target has no path. Checking it now avoids downloading
    // something that could not be stored.
    if (!target.empty() && TFile::TranslateResource(str(std::string_view(target)), false).bytes() == 0) {
        qnWriteDbg(str("ERROR: HTTP: no file for the download target ") + str(std::string_view(target)));
        startFailed = true;
        return;
    }
    multi = curl_multi_init();
    easy = curl_easy_init();
    if (!multi || !easy) {
        qnWriteDbg(str("ERROR: HTTP: the transfer could not be created"));
        // AbortRequest frees whichever handle was created. It also resets startFailed, so the flag
        // has to be set after it.
        AbortRequest();
        startFailed = true;
        return;
    }
    // A GET carries its arguments in the address, a POST in its body.
    const std::string full = (!post && !args.empty()) ? url + "?" + args : url;
    curl_easy_setopt(easy, CURLOPT_URL, full.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same protocols, so a reply can't lead the transfer to another
    // scheme such as file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &THttpData::OnConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &THttpData::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &THttpData::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size has to be set before the body, because COPYPOSTFIELDS uses it to decide how
        // much to copy.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(args.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, args.c_str());
    }
    curl_multi_add_handle(multi, easy);
    startMs = HttpNow();
    Running().push_back(this);
    // Begins the transfer at once instead of at the next frame. An immediate failure may already
    // end the request here, so the start time and the list entry must be in place.
    Poll();
}

// Releases the curl side only; status and reply are left for the caller to set. The easy handle
// must leave the multi handle before either is cleaned up, and the header list is freed last
// because the transfer uses it. The pointers are nulled, so a second call finds nothing to
// release.
void THttpData::AbortRequest()
{
    std::erase(Running(), this);
    if (multi && easy)
        curl_multi_remove_handle(multi, easy);
    if (easy)
        curl_easy_cleanup(easy);
    if (multi)
        curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    easy = nullptr;
    multi = nullptr;
    headers = nullptr;
    startFailed = false;
}

void THttpData::Fail(const char* why)
{
    bool isHttp = false;
    // Names only the host, since the rest of the address may contain arguments.
    qnWriteDbg(str("ERROR: HTTP: request to ") + str(std::string_view(HttpHostOf(url, &isHttp))) + str(" failed: ") + str(why));
    AbortRequest();
    reply.clear();
    status = TSimpleHttp::kFailed;
}

void THttpData::Finish(CURLcode result)
{
    if (result != CURLE_OK) {
        Fail(tooLarge ? "the reply is too large" : curl_easy_strerror(result));
        return;
    }
    long code = 0;
    // The code must be read while the easy handle still exists, before AbortRequest. It matters
    // only for downloads: without a target, a 404 page also ends as kFinished with its body as the
    // contents.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    if (!target.empty()) {
        // A download keeps the file it replaces unless the server sent the file itself.
        const std::string path(TFile::TranslateResource(str(std::string_view(target)), false).view());
        if (code < 200 || code > 299 || !HttpWriteFile(path, reply)) {
            Fail(code < 200 || code > 299 ? "the server did not send the file" : "the file could not be written");
            return;
        }
        reply.clear();
    }
    AbortRequest();
    status = TSimpleHttp::kFinished;
}

void THttpData::Poll()
{
    // A finished, failed or never started request has nothing to advance.
    if (!multi || status != TSimpleHttp::kRunning)
        return;
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            // The message belongs to the multi handle, which Finish destroys, so the result is
            // passed by value and the loop is left at once.
            Finish(message->data.result);
            return;
        }
    }
    const unsigned now = HttpNow();
    // Unsigned subtraction stays right when the clock wraps: with a start of 4294967290 and a
    // present time of 10, the difference is 16 ms.
    if (!responseArrived && now - startMs >= HttpLimits().responseMs)
        Fail("no response in time");
    else if (responseArrived && now - responseMs >= HttpLimits().bodyMs)
        Fail("the reply did not complete in time");
}

TSimpleHttp::TSimpleHttp() = default;

TSimpleHttp::~TSimpleHttp() = default;

// Replaces the whole request, which aborts one still running and discards its arguments; AddArg
// and DoRequest therefore come after it.
void TSimpleHttp::Init(str const& url, bool post, str const& downloadTarget)
{
    mData = std::make_unique<THttpData>(url, post, downloadTarget);
}

void TSimpleHttp::AddArg(str const& name, str const& value)
{
    if (mData)
        mData->AddArg(name, value);
}

void TSimpleHttp::AddArg(str const& name, int value)
{
    AddArg(name, str::getFormatted("%d", value));
}

void TSimpleHttp::DoRequest(int)
{
    if (mData)
        mData->DoRequest();
}

int TSimpleHttp::GetStatus()
{
    // No request at all counts as failed, whereas one that was set up but not yet started counts
    // as running.
    if (!mData || mData->startFailed)
        return kFailed;
    if (!mData->started)
        return kRunning;
    mData->Poll();
    return mData->status;
}

const char* TSimpleHttp::GetContents()
{
    if (!mData)
        return nullptr;
    if (!mData->target.empty()) {
        qnWriteDbg(str("Called GetContents on TSimpleHttp that is downloading to file.  This is illegal."));
        return nullptr;
    }
    // The pointer leads into the request's own buffer, so it must be copied before the next Init
    // or DoRequest.
    return mData->started && mData->status == kFinished ? mData->reply.c_str() : nullptr;
}

void TSimpleHttp::Wait(unsigned ms)
{
    if (!mData || !mData->multi || mData->status != kRunning)
        return;
    // Blocks for at most ms, less if the transfer has activity, then advances it once. It doesn't
    // wait for completion.
    curl_multi_poll(mData->multi, nullptr, 0, int(ms), nullptr);
    mData->Poll();
}

str TSimpleHttp::HttpSafeString(str const& text)
{
    // Each listed character becomes a percent sign and two hex digits, so "a b&c" turns into
    // "a%20b%26c"; other bytes pass unchanged. The percent sign is listed too, so a literal one
    // survives decoding.
    static constexpr std::string_view kReserved = " \"#$%&+,:;<=>?@/[\\]^`{|}";
    std::string out;
    for (char c : text.view()) {
        if (kReserved.find(c) == std::string_view::npos) {
            out += c;
            continue;
        }
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", unsigned(static_cast<unsigned char>(c)));
        out += escape;
    }
    return str(std::string_view(out));
}

void TSimpleHttp::PollAll()
{
    // A poll may end a transfer, which leaves the list: walk a copy.
    const std::vector<THttpData*> running = THttpData::Running();
    for (THttpData* data : running)
        if (std::find(THttpData::Running().begin(), THttpData::Running().end(), data) != THttpData::Running().end())
            data->Poll();
}

void TSimpleHttp::SetLimits(TLimits const& limits)
{
    HttpLimits() = limits;
}

TSimpleHttp::TLimits TSimpleHttp::GetLimits()
{
    return HttpLimits();
}

void TSimpleHttp::SetClock(std::function<unsigned()> clock)
{
    // An empty function brings back the engine's own time. Changing the clock during a transfer
    // mixes two time bases in its time-outs.
    HttpClock() = std::move(clock);
}

} // namespace CV50
