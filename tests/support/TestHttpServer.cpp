/*
 * Serves canned replies over real sockets: an acceptor thread gives each connection its own
 * thread, which reads one request head, records it, picks a reply and sends it. One mutex guards
 * the routes, requests, flags and connection list, and one condition variable announces new
 * requests, release and shutdown. The destructor wakes all waits and joins the threads.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testkit {

namespace {

// Binds the socket to 127.0.0.1 on a port the system picks, and answers that port.
int bindToFreeLoopbackPort(int s) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The port was left 0 for bind, which makes the system choose one; getsockname reads back
    // which.
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Needs a head that starts with "GET ", which serve checks before recording one. For "GET /a
// HTTP/1.1" the next space is at 6, so 2 characters from 4 on give "/a". A query string stays part
// of the path.
std::string pathOf(const std::string& head) {
    return head.substr(4, head.find(' ', 4) - 4);
}

}  // namespace

TestHttpServer::TestHttpServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = bindToFreeLoopbackPort(listener_);
    // Listening starts before the constructor returns, so a client can connect to url() right
    // away.
    listen(listener_, 16);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Wakes the acceptor out of a blocking accept, which then fails and ends the loop.
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    // The acceptor is joined first because it adds to connections_; after that the list can't
    // change under the loop.
    acceptor_.join();
    for (std::thread& t : connections_)
        t.join();
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::setRoute(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
}

void TestHttpServer::setDefaultReply(Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultReply_ = std::move(reply);
}

void TestHttpServer::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stays set, so held routes asked for later answer at once.
        released_ = true;
    }
    changed_.notify_all();
}

bool TestHttpServer::waitForRequests(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_.size() >= n; });
}

std::vector<std::string> TestHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t TestHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const std::string& head : requests_)
        if (pathOf(head) == path)
            ++n;
    return n;
}

void TestHttpServer::acceptLoop() {
    for (;;) {
        int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            close(connection);
            return;
        }
        connections_.emplace_back([this, connection] {
            serve(connection);
            close(connection);
        });
    }
}

void TestHttpServer::serve(int connection) {
    std::string head;
    char buffer[1024];
    // A head may arrive in several pieces, so reading goes on until the blank line that ends it,
    // or until the client closes or fails.
    while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    // Anything but a GET is closed without an answer and isn't recorded.
    if (head.rfind("GET ", 0) != 0)
        return;
    Reply reply;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto route = routes_.find(pathOf(head));
        // A copy, so a setRoute while this request is held doesn't change its reply.
        reply = route != routes_.end() ? route->second : defaultReply_;
        // Recorded before the hold, so waitForRequests can tell that a held request has arrived.
        requests_.push_back(head);
        changed_.notify_all();
        if (reply.held)
            changed_.wait(lock, [&] { return released_ || stopping_; });
    }
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n";
    if (!reply.unsized)
        answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    if (reply.byteIntervalMs <= 0) {
        answer += reply.body;
        send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        return;
    }
    send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    for (char byte : reply.body) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The wait is the pause between bytes and gives up the lock meanwhile. Only stopping cuts
        // it short, not release(). A 5-byte body at 100 ms takes about half a second.
        if (changed_.wait_for(lock, std::chrono::milliseconds(reply.byteIntervalMs),
                              [&] { return stopping_; }) ||
            send(connection, &byte, 1, MSG_NOSIGNAL) != 1) {
            return;
        }
    }
}

// The socket is bound but never put to listen.
int closedLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    const int port = bindToFreeLoopbackPort(s);
    close(s);
    return port;
}

}  // namespace testkit
