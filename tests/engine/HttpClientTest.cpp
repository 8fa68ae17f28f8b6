/*
 * Runs the HTTP client against a small server on the loopback address and checks answers,
 * failures, body caps, time-outs, callback order and what happens when an owner or the client goes
 * away. Transfers run in the background and their callbacks wait in the main thread's queue until
 * the director steps a frame. So most tests send through fetch(), call stepFramesUntil() and then
 * read the shared answer, while waitForQueued() lets answers pile up without running them. Routes
 * that the server holds back stay unanswered until release(), which lets a test fix the order of
 * events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "TestHttpServer.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Lifeline.h"
#include "engine/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;

using TestServer = testkit::TestHttpServer;

// Steps frames until `done` holds; false after 10 s of real time.
bool stepFramesUntil(const std::function<bool()>& done) {
    // The limit is in real time because the transfer is real: the 1/30 s given to each frame is
    // only simulated, and thousands of frames may pass while one response is on its way.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        eng::Director::getInstance()->stepFrame(1.f / 30);
        // Gives the threads of the client and the server a chance to run between frames.
        std::this_thread::yield();
    }
    return true;
}

// Waits, without running them, until `n` closures are queued for the main thread.
bool waitForQueued(size_t n) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Only the count is read here. Stepping a frame would run the closures, and the caller needs
    // them still waiting. More than `n` closures also end the wait.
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
    // The callback holds its own reference to the answer, so the storage is still there if a test
    // ends early and the response comes later. An empty optional means that nothing has come back
    // yet, which is different from a failed response.
    auto answer = std::make_shared<std::optional<Answer>>();
    // The calling thread is taken to be the main thread, so fetch() must be called from the test's
    // own thread.
    const auto mainThread = std::this_thread::get_id();
    client.get(url, headers, [answer, mainThread](const eng::HttpResponse& response) {
        *answer = Answer{response, std::this_thread::get_id() == mainThread};
    });
    return answer;
}

std::string text(const std::vector<char>& bytes) {
    // Built from the whole range rather than from a C string, so NUL bytes are kept.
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
    // rfind() with position 0 can match only at the very start, so this is a prefix check that
    // doesn't search the rest of the request.
    EXPECT_EQ(request.rfind("GET /vandrel/info.php HTTP/1.1\r\n", 0), 0u) << request;
    // The line breaks on both sides show that the header went out as a complete line of its own.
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
    // A status of 0 stands for a request that got no HTTP response at all. An HTTP error keeps
    // both its status and its body, so "/gone" is a failure that still delivers "not here".
    struct Case {
        std::string url;
        long status;
        std::string body;
    };
    // The first two reach the server and are refused there. The others fail earlier: a port nobody
    // listens on, two schemes that are not HTTP, and an empty address.
    const Case cases[] = {
        {server.url("/gone"), 404, "not here"},
        {server.url("/broken"), 500, ""},
        {"http://127.0.0.1:" + std::to_string(testkit::closedLoopbackPort()) + "/x", 0, ""},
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
        // An error text is required for HTTP error statuses too, not just for failed connections,
        // so callers can log it without looking at the status.
        EXPECT_FALSE(r.error.empty()) << c.url;
    }
    EXPECT_EQ(server.requests().size(), 2u);  // the other schemes never reached the network
}

TEST(HttpClient, BodyWithNulBytesArrivesWhole) {
    // The length is given because a string built from the literal alone would end at the first
    // NUL, after 4 bytes. The 13 bytes are 4 + 3 NULs + 1 + 4 + 1 NUL.
    const std::string body("\x89PNG\0\0\0\rIHDR\0", 13);
    TestServer server({{"/icon.png", {200, body}}});
    eng::HttpClient client;
    auto answer = fetch(client, server.url("/icon.png"));
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(text((*answer)->response.body), body);
    EXPECT_EQ((*answer)->response.body.size(), 13u);
}

TEST(HttpClient, BodyOverItsCapFailsWithoutItsBytes) {
    const std::string body(1000, 'x');
    // Both routes send the same 1000 bytes but are set up differently, so the cap has to hold for
    // either way of sending.
    TestServer server({{"/sized", {200, body}}, {"/unsized", {200, body, false, true}}});
    eng::HttpClient client;
    struct Case {
        const char* path;
        size_t cap;
        bool succeeds;
    };
    // The cap is inclusive: 1000 bytes pass a cap of 1000 and fail one of 999. A cap of 0 means no
    // limit, not an empty body.
    const Case cases[] = {
        {"/sized", 1000, true},   {"/sized", 999, false},   {"/sized", 0, true},
        {"/unsized", 1000, true}, {"/unsized", 999, false}, {"/unsized", 1, false},
    };
    for (const Case& c : cases) {
        auto answer = std::make_shared<std::optional<eng::HttpResponse>>();
        client.get(eng::HttpRequest{server.url(c.path), {}, c.cap},
                   [answer](const eng::HttpResponse& r) { *answer = r; });
        ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); })) << c.path;
        const eng::HttpResponse& r = **answer;
        EXPECT_EQ(r.succeeded, c.succeeds) << c.path << " cap " << c.cap;
        // A body over its cap is dropped whole; the caller must not get the first `cap` bytes as
        // if they were the answer.
        EXPECT_EQ(r.body.size(), c.succeeds ? body.size() : 0u) << c.path << " cap " << c.cap;
        if (!c.succeeds) {
            EXPECT_EQ(r.error, "body over " + std::to_string(c.cap) + " bytes");
        }
    }
}

TEST(HttpClient, SlowResponseLetsFramesRunMeanwhile) {
    TestServer server({{"/slow", {200, "late", true}}});
    eng::HttpClient client;
    eng::Director* director = eng::Director::getInstance();
    auto answer = fetch(client, server.url("/slow"));
    // Waits until the request has reached the server, so the frames below really run in the middle
    // of a transfer.
    ASSERT_TRUE(server.waitForRequests(1));

    const uint64_t before = director->getTotalFrames();
    for (int i = 0; i < 30; ++i)
        director->stepFrame(1.f / 30);
    EXPECT_EQ(director->getTotalFrames(), before + 30);
    // The server is still holding the response, so 30 frames must pass without an answer.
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
    // The slow request is known to be at the server before the fast one is sent, which makes the
    // sending order certain: slow, then fast.
    ASSERT_TRUE(server.waitForRequests(1));
    client.get(server.url("/fast"), {},
               [&](const eng::HttpResponse& r) { order.push_back(text(r.body)); });
    ASSERT_TRUE(stepFramesUntil([&] { return order.size() == 1; }));
    // The slow response is let go only after the fast one was delivered, so the expected order
    // doesn't depend on thread timing.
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
    // Both requests share this callback. The lifeline passed along with each is the only thing
    // that can decide whether it runs.
    auto keep = [&](const eng::HttpResponse& r) { delivered.push_back(text(r.body)); };
    client.get(eng::HttpRequest{server.url("/a"), {}}, keep, staying->watch());
    client.get(eng::HttpRequest{server.url("/b"), {}}, keep, leaving->watch());
    ASSERT_TRUE(waitForQueued(2));  // both answers are in; the owner goes before they run

    // The owner goes after its answer was queued and before the queue runs. A check made only when
    // the response arrives would be too early and would still deliver "b".
    leaving.reset();
    eng::Director::getInstance()->stepFrame(1.f / 30);
    EXPECT_EQ(delivered, std::vector<std::string>{"a"});
}

TEST(HttpClient, CopiedLifelineDoesNotKeepTheOriginalAlive) {
    auto original = std::make_unique<eng::Lifeline>();
    // The watch is a weak pointer, so holding it doesn't keep the lifeline alive.
    std::weak_ptr<const void> watch = original->watch();
    eng::Lifeline copy(*original);
    eng::Lifeline assigned;
    // Copying and assigning must each give a lifeline of its own. If the copies shared the
    // original's token, the watch would stay valid after the original was destroyed, and callbacks
    // would run for an owner that is gone.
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
    // Limits of one second end the transfer well inside the 10 s that stepFramesUntil() waits.
    client.setTimeouts(1, 1);
    auto answer = fetch(client, server.url("/never"));
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_FALSE((*answer)->response.succeeded);
    // The server never sent anything, so there is no HTTP status to report.
    EXPECT_EQ((*answer)->response.status, 0);
    EXPECT_NE((*answer)->response.error.find("timed out"), std::string::npos)
        << (*answer)->response.error;
    // The route is still held back here; it is let go before the server is destroyed.
    server.release();
}

TEST(HttpClient, ARequestsOwnTimeOutsEndASilentHostAndATricklingBody) {
    TestServer server({{"/silent", {200, "never", true}},
                       {"/trickle", {200, std::string(1000, 'x'), false, false, 50}}});
    eng::HttpClient client;  // its own time-outs stay at 30 s and 60 s
    // The silent route never starts to answer. The trickling one keeps sending, so only a limit on
    // the transfer as a whole can end it; one that started anew with each piece of data would not.
    for (const char* path : {"/silent", "/trickle"}) {
        SCOPED_TRACE(path);
        auto answer = std::make_shared<std::optional<eng::HttpResponse>>();
        // The cap is 0, so the size can't be what fails. stepFramesUntil() gives up after 10 s,
        // long before the client's own limits, so an answer in time shows that the request's
        // limits were used.
        client.get(eng::HttpRequest{server.url(path), {}, 0, 1, 1},
                   [answer](const eng::HttpResponse& r) { *answer = r; });
        ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
        EXPECT_FALSE((*answer)->succeeded);
        EXPECT_NE((*answer)->error.find("timed out"), std::string::npos) << (*answer)->error;
    }
    server.release();
}

TEST(HttpClient, AFailedUrlIsLoggedOnOneLineWhateverItHolds) {
    testkit::LogCapture log;
    eng::HttpClient client;
    // The address has a carriage return, a line feed and a DEL in it. Written out raw, its second
    // half would look like a log line of its own.
    const std::string url = "http://127.0.0.1:" + std::to_string(testkit::closedLoopbackPort()) +
                            "/a\r\n[error] forged\x7f";
    auto answer = fetch(client, url);
    ASSERT_TRUE(stepFramesUntil([&] { return answer->has_value(); }));
    EXPECT_FALSE((*answer)->response.succeeded);
    const std::vector<eng::LogLine> lines = log.lines();
    const auto failed = std::find_if(lines.begin(), lines.end(), [](const eng::LogLine& line) {
        return line.text.rfind("http: GET ", 0) == 0;
    });
    ASSERT_NE(failed, lines.end());
    EXPECT_NE(failed->text.find("/a??[error] forged? failed: "), std::string::npos) << failed->text;
    for (const eng::LogLine& line : lines) {
        // The parameter is unsigned because plain char may be signed; bytes from 0x80 up would
        // then be negative and count as control characters.
        EXPECT_TRUE(std::none_of(line.text.begin(), line.text.end(), [](unsigned char c) {
            return c < 0x20 || c == 0x7F;
        })) << line.text;
    }
}

TEST(HttpClient, DestroyedClientNeverAnswersItsUnfinishedTransfers) {
    TestServer server({{"/slow", {200, "late", true}}});
    auto client = std::make_unique<eng::HttpClient>();
    auto answer = fetch(*client, server.url("/slow"));
    // Makes sure that the transfer is under way when the client is destroyed, not still waiting to
    // start.
    ASSERT_TRUE(server.waitForRequests(1));
    // The server lets the response go only after this returns, so destroying a client must not
    // wait for the response to come in.
    client.reset();
    server.release();
    // These frames would run any closure that had been queued for the answer.
    for (int i = 0; i < 5; ++i)
        eng::Director::getInstance()->stepFrame(1.f / 30);
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(eng::MainThreadQueue::pendingCount(), 0u);
}

}  // namespace
