#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Lifeline.h"
#include "engine/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;

// Binds the socket to 127.0.0.1 on a port the system picks, and answers that port.
int bindToFreeLoopbackPort(int s) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per connection.
// Routes marked `held` answer only once release() is called.
class TestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool held = false;
    };

    explicit TestServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        port_ = bindToFreeLoopbackPort(listener_);
        listen(listener_, 16);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~TestServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        acceptor_.join();
        for (std::thread& t : connections_)
            t.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // Bounded wait until `n` requests have come in.
    bool waitForRequests(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return requests_.size() >= n; });
    }

    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void acceptLoop() {
        for (;;) {
            int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0)
                return;
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                close(connection);
                return;
            }
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection) {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            head.append(buffer, static_cast<size_t>(n));
        }
        if (head.rfind("GET ", 0) != 0) {
            close(connection);
            return;
        }
        std::string path = head.substr(4, head.find(' ', 4) - 4);
        auto route = routes_.find(path);
        Reply reply = route != routes_.end() ? route->second : Reply{404, "no route", false};
        {
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back(head);
            changed_.notify_all();
            if (reply.held)
                changed_.wait(lock, [&] { return released_ || stopping_; });
        }
        std::string answer = "HTTP/1.1 " + std::to_string(reply.status) +
                             " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + reply.body;
        send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(connection);
    }

    std::map<std::string, Reply> routes_;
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

// A port nothing listens on: bound, then closed again.
int closedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    const int port = bindToFreeLoopbackPort(s);
    close(s);
    return port;
}

// Steps frames until `done` holds; false after 10 s of real time.
bool stepFramesUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        eng::Director::getInstance()->stepFrame(1.f / 30);
        std::this_thread::yield();
    }
    return true;
}

// Waits, without running them, until `n` closures are queued for the main thread.
bool waitForQueued(size_t n) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (eng::MainThreadQueue::pendingCount() < n) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct Answer {
    eng::HttpResponse response;
    bool onMainThread = false;
};

// Sends a GET and keeps what comes back.
std::shared_ptr<std::optional<Answer>> fetch(eng::HttpClient& client, const std::string& url,
                                             const std::vector<std::string>& headers = {}) {
    auto answer = std::make_shared<std::optional<Answer>>();
    const auto mainThread = std::this_thread::get_id();
    client.get(url, headers, [answer, mainThread](const eng::HttpResponse& response) {
        *answer = Answer{response, std::this_thread::get_id() == mainThread};
    });
    return answer;
}

std::string text(const std::vector<char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(HttpClient, OkResponseBringsStatusBodyAndHeadersOnTheMainThread) {
    TestServer server({{"/vandrel/info.php", {200, "{\"ad_visible\":1}"}}});
    eng::HttpClient client;
    auto answer = fetch(client, server.url("/vandrel/info.php"),
                        {"Content-Type: application/json; charset=utf-8"});
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));

    const Answer& a = **answer;
    EXPECT_TRUE(a.response.succeeded);
    EXPECT_EQ(a.response.status, 200);
    EXPECT_EQ(text(a.response.body), "{\"ad_visible\":1}");
    EXPECT_EQ(a.response.error, "");
    EXPECT_TRUE(a.onMainThread);
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_EQ(request.rfind("GET /vandrel/info.php HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/json; charset=utf-8\r\n"),
              std::string::npos);
}

// The shared client's worker is still running when the test ends: the program must exit cleanly.
TEST(HttpClient, SharedClientAnswersToo) {
    TestServer server({{"/ok", {200, "shared"}}});
    auto answer = fetch(eng::HttpClient::getInstance(), server.url("/ok"));
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(text((*answer)->response.body), "shared");
    EXPECT_EQ(&eng::HttpClient::getInstance(), &eng::HttpClient::getInstance());
}

TEST(HttpClient, FailuresSayWhyAndNeverCountAsSuccess) {
    TestServer server({{"/gone", {404, "not here"}}, {"/broken", {500, ""}}});
    struct Case {
        std::string url;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {server.url("/gone"), 404, "not here"},
        {server.url("/broken"), 500, ""},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x", 0, ""},
        {"ftp://127.0.0.1/x", 0, ""},
        {"file:///etc/hostname", 0, ""},
        {"", 0, ""},
    };
    eng::HttpClient client;
    for (const Case& c : cases) {
        auto answer = fetch(client, c.url);
        ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); })) << c.url;
        const eng::HttpResponse& r = (*answer)->response;
        EXPECT_FALSE(r.succeeded) << c.url;
        EXPECT_EQ(r.status, c.status) << c.url;
        EXPECT_EQ(text(r.body), c.body) << c.url;
        EXPECT_FALSE(r.error.empty()) << c.url;
    }
    EXPECT_EQ(server.requests().size(), 2u);  // the other schemes never reached the network
}

TEST(HttpClient, BodyWithNulBytesArrivesWhole) {
    const std::string body("\x89PNG\0\0\0\rIHDR\0", 13);
    TestServer server({{"/icon.png", {200, body}}});
    eng::HttpClient client;
    auto answer = fetch(client, server.url("/icon.png"));
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(text((*answer)->response.body), body);
    EXPECT_EQ((*answer)->response.body.size(), 13u);
}

TEST(HttpClient, SlowResponseLetsFramesRunMeanwhile) {
    TestServer server({{"/slow", {200, "late", true}}});
    eng::HttpClient client;
    eng::Director* director = eng::Director::getInstance();
    auto answer = fetch(client, server.url("/slow"));
    ASSERT_TRUE(server.waitForRequests(1));

    const uint64_t before = director->getTotalFrames();
    for (int i = 0; i < 30; ++i)
        director->stepFrame(1.f / 30);
    EXPECT_EQ(director->getTotalFrames(), before + 30);
    EXPECT_FALSE(answer->has_value());

    server.release();
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(text((*answer)->response.body), "late");
}

TEST(HttpClient, CallbacksFollowTheOrderResponsesArriveIn) {
    TestServer server({{"/slow", {200, "slow", true}}, {"/fast", {200, "fast"}}});
    eng::HttpClient client;
    std::vector<std::string> order;
    client.get(server.url("/slow"), {},
               [&](const eng::HttpResponse& r) { order.push_back(text(r.body)); });
    ASSERT_TRUE(server.waitForRequests(1));
    client.get(server.url("/fast"), {},
               [&](const eng::HttpResponse& r) { order.push_back(text(r.body)); });
    ASSERT_TRUE(stepFramesUntil([&] { return order.size() == 1; }));
    server.release();
    ASSERT_TRUE(stepFramesUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST(HttpClient, CallbackOfAnOwnerThatIsGoneIsDropped) {
    TestServer server({{"/a", {200, "a"}}, {"/b", {200, "b"}}});
    eng::HttpClient client;
    auto staying = std::make_unique<eng::Lifeline>();
    auto leaving = std::make_unique<eng::Lifeline>();
    std::vector<std::string> delivered;
    auto keep = [&](const eng::HttpResponse& r) { delivered.push_back(text(r.body)); };
    client.get(server.url("/a"), {}, keep, staying->watch());
    client.get(server.url("/b"), {}, keep, leaving->watch());
    ASSERT_TRUE(waitForQueued(2));  // both answers are in; the owner goes before they run

    leaving.reset();
    eng::Director::getInstance()->stepFrame(1.f / 30);
    EXPECT_EQ(delivered, std::vector<std::string>{"a"});
}

TEST(HttpClient, CopiedLifelineDoesNotKeepTheOriginalAlive) {
    auto original = std::make_unique<eng::Lifeline>();
    std::weak_ptr<const void> watch = original->watch();
    eng::Lifeline copy(*original);
    eng::Lifeline assigned;
    assigned = *original;
    original.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(copy.watch().expired());
    EXPECT_FALSE(assigned.watch().expired());
}

TEST(HttpClient, HeaderLineWithALineBreakIsDropped) {
    TestServer server({{"/x", {200, "ok"}}});
    eng::HttpClient client;
    testkit::LogCapture log;
    auto answer = fetch(client, server.url("/x"),
                        {"X-Good: 1", "X-Bad: a\r\nX-Injected: b", "X-Also-Bad: c\n"});
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_TRUE((*answer)->response.succeeded);
    const std::string request = server.requests().at(0);
    EXPECT_NE(request.find("\r\nX-Good: 1\r\n"), std::string::npos);
    EXPECT_EQ(request.find("X-Injected"), std::string::npos);
    EXPECT_EQ(request.find("X-Also-Bad"), std::string::npos);
    EXPECT_TRUE(log.contains("line break", eng::LogLevel::Warn));
}

TEST(HttpClient, TransferThatOutlastsItsTimeOutFails) {
    TestServer server({{"/never", {200, "too late", true}}});
    eng::HttpClient client;
    client.setTimeouts(1, 1);
    auto answer = fetch(client, server.url("/never"));
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_FALSE((*answer)->response.succeeded);
    EXPECT_EQ((*answer)->response.status, 0);
    EXPECT_NE((*answer)->response.error.find("timed out"), std::string::npos)
        << (*answer)->response.error;
    server.release();
}

TEST(HttpClient, DestroyedClientNeverAnswersItsUnfinishedTransfers) {
    TestServer server({{"/slow", {200, "late", true}}});
    auto client = std::make_unique<eng::HttpClient>();
    auto answer = fetch(*client, server.url("/slow"));
    ASSERT_TRUE(server.waitForRequests(1));
    client.reset();
    server.release();
    for (int i = 0; i < 5; ++i)
        eng::Director::getInstance()->stepFrame(1.f / 30);
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(eng::MainThreadQueue::pendingCount(), 0u);
}

}  // namespace
