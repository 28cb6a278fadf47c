#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// How the test server answers one path.
struct HttpReply {
    enum class Kind {
        Body,                // status line, headers, the whole body, close
        HeadersThenSilence,  // headers announcing a body, then nothing until the client leaves
        Drip,                // the body one byte at a time, dripInterval apart
        CloseMidBody,        // announces the whole body, sends half of it, closes
        Redirect,            // 302 to location
    };
    Kind kind = Kind::Body;
    int status = 200;
    std::string body;
    bool sendLength = true;  // false: the end of the body is the end of the connection
    std::string location;    // Redirect: where to; empty: the path asked for
    int dripIntervalMs = 50;

    static HttpReply ok(std::string body);
    static HttpReply unsized(std::string body);  // 200 without a length
    static HttpReply file(const std::string& path);
    static HttpReply code(int code, std::string body = "");
    static HttpReply silence();
    static HttpReply drip(std::string body, int intervalMs);
    static HttpReply closeMidBody(std::string body);
    static HttpReply redirect(std::string location);
    static HttpReply redirectToItself();  // a loop: 302 to the very path asked for
};

// An HTTP/1.1 server on 127.0.0.1 at an ephemeral port, in a thread of the test process. Each
// connection gets one reply and is closed. Unknown paths get 404.
class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // path starts with '/'.
    void route(const std::string& path, HttpReply reply);
    uint16_t port() const { return port_; }
    std::string base() const;  // "http://127.0.0.1:<port>/"
    std::string url(const std::string& path) const;
    int requests(const std::string& path) const;
    int totalRequests() const;

    // A loopback port on which nothing listens.
    static uint16_t unusedPort();

private:
    void acceptLoop();
    void serve(int fd);
    bool waitUntilStopOr(int fd, int timeoutMs);

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpReply> routes_;
    std::map<std::string, int> counts_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace testing_support
