/*
 * Serves canned HTTP replies to clients under test, including slow, cut-off and silent ones. The
 * factories build a reply, route files it under a path, and serve sends it. One thread accepts
 * connections and starts a worker thread for each; the mutex guards the routes and counts that the
 * workers share with the test. The polls watch a wake pipe, next to the stopping flag, to learn
 * that the server is being destroyed.
 */
#include "support/http_test_server.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "support/loopback_http.hpp"

namespace testing_support {

using loopback_http::sendAll;

namespace {
// Far beyond any request head the game's clients send.
constexpr size_t kMaxHead = 65536;
}  // namespace

HttpReply HttpReply::ok(std::string body) {
    HttpReply r;
    r.body = std::move(body);
    return r;
}

HttpReply HttpReply::unsized(std::string body) {
    HttpReply r = ok(std::move(body));
    r.sendLength = false;
    return r;
}

HttpReply HttpReply::file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return ok(bytes.str());
}

HttpReply HttpReply::code(int code, std::string body) {
    HttpReply r = ok(std::move(body));
    r.status = code;
    return r;
}

HttpReply HttpReply::silence() {
    // The 100 bytes are never sent; they only give the head a length to announce, so that the
    // client waits for a body.
    HttpReply r = ok(std::string(100, 'x'));
    r.kind = Kind::HeadersThenSilence;
    return r;
}

HttpReply HttpReply::drip(std::string body, int intervalMs) {
    HttpReply r = ok(std::move(body));
    r.kind = Kind::Drip;
    r.dripIntervalMs = intervalMs;
    return r;
}

HttpReply HttpReply::closeMidBody(std::string body) {
    HttpReply r = ok(std::move(body));
    r.kind = Kind::CloseMidBody;
    return r;
}

HttpReply HttpReply::redirect(std::string location) {
    HttpReply r;
    r.kind = Kind::Redirect;
    r.status = 302;
    r.location = std::move(location);
    return r;
}

HttpReply HttpReply::redirectToItself() {
    // The empty location is filled in by serve with the path of the request.
    return redirect("");
}

HttpTestServer::HttpTestServer() {
    // A failure here leaves port_ at 0 and no thread running, a state the destructor copes with
    // through its checks.
    if (::pipe(wakePipe_) != 0) return;
    listenFd_ = loopback_http::listenOnLoopback(0, 64);
    if (listenFd_ < 0) return;
    port_ = loopback_http::boundPort(listenFd_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    stopping_ = true;
    if (wakePipe_[1] >= 0) {
        char c = 1;
        // Nobody reads this byte, so the pipe stays readable and wakes every thread that polls it,
        // not just the first.
        [[maybe_unused]] ssize_t n = ::write(wakePipe_[1], &c, 1);
    }
    // The acceptor is joined first because it alone adds to workers_; the descriptors close last,
    // since workers may poll the pipe until they are joined.
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& w : workers_) w.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int fd : wakePipe_)
        if (fd >= 0) ::close(fd);
}

void HttpTestServer::route(const std::string& path, HttpReply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::string HttpTestServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string HttpTestServer::url(const std::string& path) const {
    return base() + (path.starts_with("/") ? path.substr(1) : path);
}

int HttpTestServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int HttpTestServer::totalRequests() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [path, n] : counts_) total += n;
    return total;
}

uint16_t HttpTestServer::unusedPort() {
    // Closed again before anyone connected: the kernel refuses connections to it.
    const int fd = loopback_http::listenOnLoopback(0, 1);
    const uint16_t port = loopback_http::boundPort(fd);
    ::close(fd);
    return port;
}

// Waits for the server to stop or for fd to become readable (or hang up). True when stopping.
bool HttpTestServer::waitUntilStopOr(int fd, int timeoutMs) {
    pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    ::poll(fds, 2, timeoutMs);
    return stopping_ || (fds[0].revents & POLLIN);
}

void HttpTestServer::acceptLoop() {
    while (!stopping_) {
        pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (stopping_ || (fds[0].revents & POLLIN)) break;
        if (!(fds[1].revents & POLLIN)) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // fd is captured by value because the worker may outlive this turn of the loop; the worker
        // also closes it.
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void HttpTestServer::serve(int fd) {
    const auto request =
        loopback_http::readRequest(fd, kMaxHead, [&] { return !waitUntilStopOr(fd, 5000); });
    if (!request) return;
    const std::string& path = request->target;

    HttpReply reply = HttpReply::code(404, "not found");
    {
        std::lock_guard lock(mutex_);
        // Counted before the lookup, so paths that end in 404 count as well. The reply is copied
        // out so that no lock is held during a slow send.
        ++counts_[path];
        auto it = routes_.find(path);
        if (it != routes_.end()) reply = it->second;
    }

    const std::string location =
        reply.kind == HttpReply::Kind::Redirect
            ? "Location: " + (reply.location.empty() ? path : reply.location) + "\r\n"
            : "";
    // When a length is sent it is that of the whole body, whatever the kind, which is what makes
    // the CloseMidBody and HeadersThenSilence replies fall short of it.
    const std::string head = loopback_http::replyHead(
        reply.status, reply.sendLength ? std::optional(reply.body.size()) : std::nullopt, location);
    if (!sendAll(fd, head)) return;

    switch (reply.kind) {
        case HttpReply::Kind::Body:
        case HttpReply::Kind::Redirect:
            sendAll(fd, reply.body);
            break;
        case HttpReply::Kind::HeadersThenSilence:
            // Until the client gives up (its time-out) or the server stops.
            while (!waitUntilStopOr(fd, 100)) {
                char buffer[2048];
                // Does not block: 0 means the client closed, while EAGAIN or EWOULDBLOCK means
                // only that nothing has arrived yet.
                ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) break;
            }
            break;
        case HttpReply::Kind::Drip:
            for (char c : reply.body) {
                // Doubles as the pause before each byte: with a quiet client, 20 bytes at 50 ms
                // take about a second.
                if (waitUntilStopOr(fd, reply.dripIntervalMs)) break;
                if (!sendAll(fd, std::string(1, c))) break;
            }
            break;
        case HttpReply::Kind::CloseMidBody:
            // A body of 5 bytes is announced as 5, but only 2 are sent.
            sendAll(fd, reply.body.substr(0, reply.body.size() / 2));
            break;
    }
    ::shutdown(fd, SHUT_WR);
}

}  // namespace testing_support
