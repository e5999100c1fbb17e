// A small HTTP server for the online tests on 127.0.0.1 at a free port. It records every
// request (request line, headers, body) and answers each with what the test scripted: a
// reply, no answer at all, headers and part of a body, or a reply larger than announced.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

struct TRequest {
    std::string method;
    // The request target: path and query.
    std::string target;
    std::vector<std::string> headers;
    std::string body;

    // The value of a header (case-insensitive name), empty when absent.
    std::string Header(std::string const& name) const;
};

struct TReply {
    enum EKind { kReply, kNoResponse, kStallBody };
    EKind kind = kReply;
    std::string body;
    std::string contentType = "text/xml";
    int code = 200;
};

class TTestServer {
public:
    using THandler = std::function<TReply(TRequest const&)>;

    explicit TTestServer(THandler handler);
    // Releases connections held open and stops.
    ~TTestServer();

    int Port() const { return mPort; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string const& path) const;
    std::vector<TRequest> Requests();

    // A port on which nothing listens.
    static int ClosedPort();

private:
    void Serve();
    void HandleConnection(int fd);

    THandler mHandler;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::vector<TRequest> mRequests;
    std::vector<int> mHeld;
    std::thread mThread;
};

} // namespace httptest
