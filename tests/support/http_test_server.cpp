/*
 * Serves canned HTTP replies to tests from threads of the same process. The acceptor thread hands
 * each connection to a worker, which reads one request head, counts its path, copies the matching
 * reply and sends it in the manner its kind asks for. Routes and counts are shared with the test's
 * thread under one mutex. Stopping goes through a flag and a pipe that the waiting threads poll
 * beside their own socket.
 */
#include "support/http_test_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// send() may take only part of the data, so this loops until all of it has gone. MSG_NOSIGNAL
// turns a write to a departed client into an error return; otherwise SIGPIPE could end the whole
// test process.
bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

sockaddr_in loopback(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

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

// A file that cannot be opened gives the same reply as an empty one: 200 with an empty body.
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
    // The 100 bytes are never sent; they only make the head announce a Content-Length of 100 for
    // the client to wait on.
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
    // The empty location is a marker that serve() replaces with the path of the request.
    return redirect("");
}

HttpTestServer::HttpTestServer() {
    if (::pipe(wakePipe_) != 0) return;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 lets the kernel pick a free port, which getsockname() then reads back.
    sockaddr_in addr = loopback(0);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0)
        return;
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, so the thread finds the socket and port set. The socket already listens, so a
    // client may connect before the first accept().
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters. The byte in the pipe is never read, so it stays readable and wakes each
// thread that polls it. Once the acceptor is joined, workers_ can no longer grow and is walked
// without a lock. The descriptors are closed last because the threads poll them until they end.
HttpTestServer::~HttpTestServer() {
    stopping_ = true;
    if (wakePipe_[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(wakePipe_[1], &c, 1);
    }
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
    // base() ends in a slash, so "/a" and "a" give the same address.
    return base() + (path.starts_with("/") ? path.substr(1) : path);
}

int HttpTestServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // Keys are request targets as received: a query string is part of the key, and paths answered
    // with 404 are counted too.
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
    // Bound and closed without listening: the kernel refuses connections to it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Waits for the server to stop or for fd to become readable (or hang up). True when stopping.
bool HttpTestServer::waitUntilStopOr(int fd, int timeoutMs) {
    pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    ::poll(fds, 2, timeoutMs);
    // False does not tell a readable fd from a time-out; callers that care find out from recv().
    return stopping_ || (fds[0].revents & POLLIN);
}

void HttpTestServer::acceptLoop() {
    while (!stopping_) {
        pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before accept(), so no worker is started once the stop has been seen.
        if (stopping_ || (fds[0].revents & POLLIN)) break;
        if (!(fds[1].revents & POLLIN)) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void HttpTestServer::serve(int fd) {
    std::string request;
    char buffer[2048];
    // The head may arrive in pieces. Searching all that has been gathered also finds a blank line
    // split between two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (waitUntilStopOr(fd, 5000)) return;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, size_t(n));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, path;
    // "GET /a HTTP/1.1" gives "GET" and "/a"; the method is read only to get past it.
    line >> method >> path;

    HttpReply reply = HttpReply::code(404, "not found");
    {
        std::lock_guard lock(mutex_);
        // Counted before anything is sent, so a client that has its reply will find the request in
        // the count. The reply is copied so that sending needs no lock and route() may replace the
        // entry meanwhile.
        ++counts_[path];
        auto it = routes_.find(path);
        if (it != routes_.end()) reply = it->second;
    }

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                       "\r\nConnection: close\r\n";
    if (reply.kind == HttpReply::Kind::Redirect)
        head += "Location: " + (reply.location.empty() ? path : reply.location) + "\r\n";
    // The length is that of the whole body, even for the kinds that send less or nothing of it.
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "\r\n";
    if (!sendAll(fd, head)) return;

    switch (reply.kind) {
        case HttpReply::Kind::Body:
        case HttpReply::Kind::Redirect:
            sendAll(fd, reply.body);
            break;
        case HttpReply::Kind::HeadersThenSilence:
            // Until the client gives up (its time-out) or the server stops.
            while (!waitUntilStopOr(fd, 100)) {
                // Looks without blocking: 0 means the client closed, EAGAIN that it is still
                // waiting, and stray bytes are dropped.
                ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) break;
            }
            break;
        case HttpReply::Kind::Drip:
            for (char c : reply.body) {
                // The pause comes before each byte, the first included: 10 bytes at 50 ms take
                // about half a second. A stop cuts it short.
                if (waitUntilStopOr(fd, reply.dripIntervalMs)) break;
                if (!sendAll(fd, std::string(1, c))) break;
            }
            break;
        case HttpReply::Kind::CloseMidBody:
            // Integer division rounds down: of 5 announced bytes 2 are sent, of a single one none.
            sendAll(fd, reply.body.substr(0, reply.body.size() / 2));
            break;
    }
    ::shutdown(fd, SHUT_WR);
}

}  // namespace testing_support
