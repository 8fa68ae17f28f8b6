// The web client: asynchronous HTTP GET with libcurl.
//
// Decisions a caller must know:
// - Transfers run on a worker thread the client owns, several at once; each response reaches
//   its callback on the main thread through eng::MainThreadQueue, in the order the responses
//   arrive (not the order of the requests).
// - A callback bound to an owner (a Lifeline's watch) is dropped when the owner is gone by the
//   time its response is handed over.
// - Only http and https URLs are fetched; anything else fails without touching the network.
// - A header line holding a line break is dropped with a warning.
// - A request may cap its body: a longer body fails the transfer (status kept, body dropped).
// - Time-outs: connecting and the whole transfer (default 30 s and 60 s), taken by each request
//   when it is sent; a request may set its own.
// - A URL in the log has its control bytes shown as '?' (a URL may come from outside).
// - Destroying a client stops its worker; transfers not finished by then never answer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

struct HttpResponse {
    bool succeeded = false;  // the transfer completed with a 2xx status
    long status = 0;         // the HTTP status; 0 when no answer came
    std::vector<char> body;  // the bytes as received (NULs included)
    std::string error;       // why it failed; empty on success
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// One GET.
struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    size_t maxBodyBytes = 0;           // a longer body fails, with an empty body; 0: no cap
    long connectSeconds = 0;           // this request's time-outs; 0: the client's
    long transferSeconds = 0;
};

class HttpClient {
public:
    // The shared client; its worker is stopped when the program exits.
    static HttpClient& getInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Header lines are "Name: value".
    void get(const std::string& url, const std::vector<std::string>& headers,
             HttpCallback callback);
    void get(HttpRequest request, HttpCallback callback);
    // The callback runs only while `owner` has not expired (see Lifeline).
    void get(HttpRequest request, HttpCallback callback, std::weak_ptr<const void> owner);

    void setTimeouts(long connectSeconds, long transferSeconds);

private:
    struct Transfer;
    void send(std::unique_ptr<Transfer> transfer);
    void run();
    void start(Transfer& transfer);
    void finish(void* easy, int result);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> queued_;  // sent, not yet picked up by the worker
    bool stopping_ = false;
    void* multi_ = nullptr;                          // the worker's curl multi handle
    std::vector<std::unique_ptr<Transfer>> active_;  // the worker's own
    long connectTimeout_ = 30;
    long transferTimeout_ = 60;
    std::thread worker_;
};

}  // namespace eng
