// A tiny HTTP/1.1 server on 127.0.0.1 and a port the system picks, one thread per connection,
// for tests of code that talks to the web client. Routes marked `held` answer only once
// release() is called (or the server goes); a path without a route gets the default reply, 404
// unless set.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool held = false;
        bool unsized = false;    // no Content-Length: the body ends when the connection closes
        int byteIntervalMs = 0;  // above 0: the body goes out one byte at a time, this far apart
    };

    explicit TestHttpServer(std::map<std::string, Reply> routes = {});
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;
    // Adds or replaces a route; requests that come in later see it.
    void setRoute(const std::string& path, Reply reply);
    // The reply to paths without a route.
    void setDefaultReply(Reply reply);
    void release();

    // Bounded wait (10 s) until `n` requests have come in.
    bool waitForRequests(size_t n);
    // The head of every request so far, oldest first.
    std::vector<std::string> requests() const;
    // How many requests asked for `path`.
    size_t requestCount(const std::string& path) const;

private:
    void acceptLoop();
    void serve(int connection);

    std::map<std::string, Reply> routes_;
    Reply defaultReply_{404, "no route"};
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> requests_;
    bool released_ = false;
    bool stopping_ = false;
};

// A loopback port nothing listens on: bound, then closed again.
int closedLoopbackPort();

}  // namespace testkit
