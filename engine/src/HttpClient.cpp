/*
 * Runs HTTP GET requests on one worker thread through libcurl's multi interface and posts the
 * outcome of each finished one to the main-thread queue. A request enters as a Transfer in
 * queued_, which mutex_ guards; the worker swaps that list out, starts each transfer and keeps it
 * in active_ until curl reports it done. active_ belongs to the worker until the destructor has
 * joined it, so it needs no lock. Both a new request and a stop change the shared state first and
 * then wake the worker from its poll.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/StringFormat.h"

namespace eng {

namespace {

// Where curl writes a body, with the request's cap.
struct BodySink {
    std::vector<char> bytes;
    size_t cap = 0;  // 0: no cap
    bool overCap = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // The subtraction can't wrap, as the body never grows past the cap. With a cap of 10 and 8
    // bytes held, a block of 2 still fits (2 > 2 is false) and a block of 3 is refused whole.
    if (sink->cap != 0 && bytes > sink->cap - sink->bytes.size()) {
        sink->overCap = true;
        return 0;  // curl ends the transfer with a write error
    }
    sink->bytes.insert(sink->bytes.end(), data, data + bytes);
    return bytes;
}

void initCurlOnce() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!done)
        ENG_LOG_ERROR("http: libcurl did not initialise");
}

}  // namespace

// curl holds raw pointers into this object (the body sink, the error buffer, the header list), so
// it must stay at one address while its handle lives. The lists therefore move a unique_ptr and
// never the Transfer itself.
struct HttpClient::Transfer {
    HttpRequest request;
    HttpCallback callback;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    BodySink body;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // A transfer that was queued but never started has no handle. The handle goes before the
        // header list, which curl doesn't copy.
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

HttpClient& HttpClient::getInstance() {
    // Stopped at exit, so that no transfer is mid-way while the program's statics go.
    static HttpClient* instance = [] {
        auto* client = new HttpClient();
        // Exit handlers and static destructors run in reverse order, so the client goes before the
        // statics that were built ahead of this first call.
        std::atexit([] { delete instance; });
        return client;
    }();
    return *instance;
}

HttpClient::HttpClient() {
    initCurlOnce();
    // Must come before the thread starts, since run() reads multi_ at once.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Without this the join could wait out the worker's poll, up to a second.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    // Unfinished transfers go here, on the caller's thread: their callbacks may hold objects
    // that must not be released on the worker.
    active_.clear();
    queued_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// send() takes these values for requests with no positive time-out of their own; transfers already
// sent keep what they have.
void HttpClient::setTimeouts(long connectSeconds, long transferSeconds) {
    connectTimeout_ = connectSeconds;
    transferTimeout_ = transferSeconds;
}

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers,
                     HttpCallback callback) {
    get(HttpRequest{url, headers}, std::move(callback));
}

void HttpClient::get(HttpRequest request, HttpCallback callback) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->body.cap = transfer->request.maxBodyBytes;
    transfer->callback = std::move(callback);
    send(std::move(transfer));
}

// The owner is checked when the response is delivered, not when the transfer ends, so an owner
// that goes in between counts as gone. The transfer itself isn't cancelled.
void HttpClient::get(HttpRequest request, HttpCallback callback, std::weak_ptr<const void> owner) {
    // Copied first, because the request is moved from below and the log line still needs it.
    const std::string url = request.url;
    get(std::move(request), [url, callback = std::move(callback),
                             owner = std::move(owner)](const HttpResponse& response) {
        if (owner.expired()) {
            ENG_LOG_DEBUG("http: response to %s dropped: its owner is gone", loggable(url).c_str());
            return;
        }
        if (callback)
            callback(response);
    });
}

void HttpClient::send(std::unique_ptr<Transfer> transfer) {
    // A line break would let one header line smuggle in others.
    HttpRequest& request = transfer->request;
    auto& headers = request.headers;
    for (auto it = headers.begin(); it != headers.end();) {
        if (it->find_first_of("\r\n") == std::string::npos) {
            ++it;
            continue;
        }
        ENG_LOG_WARN("http: header line with a line break dropped from %s",
                     loggable(request.url).c_str());
        it = headers.erase(it);
    }
    // Zero or less means "not set": a request with 0 and a default of 10 gets 10 seconds.
    if (request.connectSeconds <= 0)
        request.connectSeconds = connectTimeout_;
    if (request.transferSeconds <= 0)
        request.transferSeconds = transferTimeout_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                break;
            // The swap empties the shared list in one short step, so send() doesn't wait while the
            // transfers are started.
            fresh.swap(queued_);
        }
        for (auto& transfer : fresh) {
            start(*transfer);
            active_.push_back(std::move(transfer));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            // finish() gets both values as copies, because removing the handle from the multi
            // handle ends the life of the message.
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result);
        }
        // Returns on socket activity, on a wakeup or after a second. A wakeup sent before the poll
        // begins still ends it at once, so a request queued since the swap isn't held up.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& transfer : active_)
        curl_multi_remove_handle(multi, transfer->easy);
}

void HttpClient::start(Transfer& t) {
    CURL* easy = curl_easy_init();
    t.easy = easy;
    for (const std::string& line : t.request.headers) {
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // time-outs must not raise SIGALRM in a game
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, t.request.connectSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, t.request.transferSeconds);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.body);
    if (t.body.cap != 0) {
        // A declared length over the cap fails before any byte is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.body.cap));
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

void HttpClient::finish(void* easy, int result) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
    if (it == active_.end())
        return;
    std::unique_ptr<Transfer> t = std::move(*it);
    active_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);

    auto response = std::make_shared<HttpResponse>();
    const auto code = static_cast<CURLcode>(result);
    // Stays 0 when the server never answered, for example after a failed connect.
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response->status);
    response->body = std::move(t->body.bytes);
    // Tested before the general error: a block refused by appendBody comes back as a plain write
    // error, which wouldn't mention the cap.
    if (t->body.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        response->error = "body over " + std::to_string(t->body.cap) + " bytes";
        response->body.clear();
    } else if (code != CURLE_OK) {
        response->error = t->error[0] ? t->error : curl_easy_strerror(code);
    } else if (response->status < 200 || response->status > 299) {
        // start() doesn't ask curl to follow redirects, so a 302 ends here as an error too. The
        // body is kept, unlike in the over-cap case.
        response->error = "HTTP status " + std::to_string(response->status);
    } else {
        response->succeeded = true;
    }
    if (!response->succeeded) {
        ENG_LOG_DEBUG("http: GET %s failed: %s", loggable(t->request.url).c_str(),
                      loggable(response->error).c_str());
    }

    // Posted for failures as well as successes. The callback moves out of the transfer, so it
    // leaves with the closure and isn't destroyed on the worker together with t.
    MainThreadQueue::post([callback = std::move(t->callback), response] {
        if (callback)
            callback(*response);
    });
}

}  // namespace eng
