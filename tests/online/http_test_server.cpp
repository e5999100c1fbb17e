// The online tests' HTTP server: one thread, one connection at a time, HTTP/1.1 with
// Content-Length bodies, every connection closed after its answer.
#include "online/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace httptest {

// Runs a scripted HTTP server on its own thread: the constructor binds a loopback socket and
// starts Serve, which accepts a connection and hands it to HandleConnection. That reads one
// request, asks the test's handler for a reply, records the request and only then answers, so a
// client that has its answer finds its request in Requests(). The two threads share the request
// list under mMutex and the atomic mStop; mHeld belongs to the server thread until the destructor
// has joined it.
std::string TRequest::Header(std::string const& name) const
{
    for (std::string const& line : headers) {
        const size_t colon = line.find(':');
        // The colon must stand exactly at the name's length, so asking for "Content" does not
        // match a "Content-Type" line.
        if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), colon) == 0) {
            const size_t start = line.find_first_not_of(' ', colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

TTestServer::TTestServer(THandler handler) : mHandler(std::move(handler))
{
    mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(mListen, 16);
    socklen_t length = sizeof address;
    ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Serve(); });
}

TTestServer::~TTestServer()
{
    // Both loops poll for at most 20 ms, so the thread soon sees the flag. The descriptors are
    // closed after the join, when nothing polls them any more.
    mStop = true;
    mThread.join();
    ::close(mListen);
    for (int fd : mHeld)
        ::close(fd);
}

std::string TTestServer::Url(std::string const& path) const
{
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::vector<TRequest> TTestServer::Requests()
{
    std::lock_guard lock(mMutex);
    return mRequests;
}

int TTestServer::ClosedPort()
{
    // Binding without listening gets a free port number from the kernel; closing gives it back, so
    // another socket may take it later.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

void TTestServer::Serve()
{
    while (!mStop) {
        pollfd waiting{mListen, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            HandleConnection(fd);
    }
}

void TTestServer::HandleConnection(int fd)
{
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    char buffer[65536];
    // Read the head, then as much body as Content-Length announces.
    while (!mStop) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, size_t(n));
        // The search covers all data so far, so a blank line split over two reads is still found.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const size_t at = data.find("\ncontent-length:") != std::string::npos ? data.find("\ncontent-length:")
                                                                                    : data.find("\nContent-Length:");
            // 16 is the length of "\ncontent-length:". A match beyond the head lies in the body
            // and counts as no length, as does npos.
            bodyLength = at < headerEnd ? size_t(std::strtoul(data.c_str() + at + 16, nullptr, 10)) : 0;
        }
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength)
            break;
    }
    if (headerEnd == std::string::npos) {
        ::close(fd);
        return;
    }
    TRequest request;
    const std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    request.method = first.substr(0, first.find(' '));
    // The target lies between the first and last space: in "GET /a?b HTTP/1.1" these are at 3 and
    // 8, which leaves 4 characters.
    request.target = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
    while (lineEnd != std::string::npos) {
        const size_t next = head.find("\r\n", lineEnd + 2);
        request.headers.push_back(head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2));
        lineEnd = next;
    }
    request.body = data.substr(headerEnd + 4, bodyLength);
    // The handler runs on the server thread and outside the lock, so it may call Requests()
    // itself.
    const TReply reply = mHandler(request);
    {
        std::lock_guard lock(mMutex);
        mRequests.push_back(request);
    }
    if (reply.kind == TReply::kNoResponse) {
        mHeld.push_back(fd);
        return;
    }
    // A stalled 5-byte body is announced as 20 bytes, so the client waits for 15 more; the 10
    // keeps even an empty body short.
    const size_t announced = reply.kind == TReply::kStallBody ? reply.body.size() * 2 + 10 : reply.body.size();
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.code) + " OK\r\nContent-Type: " + reply.contentType
                               + "\r\nContent-Length: " + std::to_string(announced) + "\r\nConnection: close\r\n\r\n"
                               + reply.body;
    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    if (reply.kind == TReply::kStallBody) {
        mHeld.push_back(fd);
        return;
    }
    ::close(fd);
}

} // namespace httptest
