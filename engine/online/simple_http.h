// TSimpleHttp: one HTTP request at a time without blocking the main thread, over libcurl's
// multi interface. Prepare a request (address, GET or POST, optionally a resource to download
// into), add named arguments, start it, then poll its status once per frame; the frame loop
// advances every transfer (PollAll). A reply is kept in memory (capped) or, for a download,
// written to its file once complete. Only http and https, certificates checked; under the test
// program (FRYHAVEN_HTTP_LOOPBACK_ONLY=1) every host but this machine's loopback is refused.
// Arguments and bodies never reach the debug output. Main thread only.
#pragma once
#include "core/str.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace CV50 {

class THttpData;

class TSimpleHttp {
public:
    enum EStatus { kRunning = 0, kFinished = 1, kFailed = 2 };

    // How long a request may wait for its response (from its start) and for the rest of its
    // body (from the response's arrival), and the largest reply kept.
    struct TLimits {
        unsigned responseMs = 15000;
        unsigned bodyMs = 15000;
        size_t maxReplyBytes = size_t(4) << 20;
    };

    TSimpleHttp();
    // Cancels a running transfer.
    ~TSimpleHttp();
    TSimpleHttp(TSimpleHttp const&) = delete;
    TSimpleHttp& operator=(TSimpleHttp const&) = delete;

    // Replaces any previous request (cancelling it) with a prepared one; nothing is sent.
    void Init(str const& url, bool post, str const& downloadTarget = str());
    // Appends "name=value" (the value percent-encoded), joined by "&"; ignored without a request.
    void AddArg(str const& name, str const& value);
    void AddArg(str const& name, int value);
    // Starts the prepared request, cancelling its transfer when one is running.
    void DoRequest(int unused = 0);
    // kRunning also while prepared but not started; kFailed without a request or when it
    // could not start. A finished request stays finished.
    int GetStatus();
    // The reply of a finished in-memory request, NUL-terminated; null otherwise. Valid until
    // the request is replaced or deleted.
    const char* GetContents();
    // Waits up to ms for network activity of this request, then advances it.
    void Wait(unsigned ms);

    // The text with the reserved characters percent-encoded; every other character, non-ASCII
    // included, is copied unchanged.
    static str HttpSafeString(str const& text);
    // Advances every transfer in progress; called once per frame.
    static void PollAll();

    static void SetLimits(TLimits const& limits);
    static TLimits GetLimits();
    // The millisecond clock the time-outs are measured on; an empty function restores the
    // monotonic clock.
    static void SetClock(std::function<unsigned()> clock);

private:
    std::unique_ptr<THttpData> mData;
};

} // namespace CV50
