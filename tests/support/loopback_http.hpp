#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The HTTP/1.1 plumbing of the servers on loopback: the tests' server (http_test_server.hpp) and
// the development feed server (tools/feed_server). Each connection carries one request and one
// reply, then is closed.
namespace loopback_http {

// A socket listening on 127.0.0.1 at port (0: one the kernel picks), or -1 with errno saying
// why not.
int listenOnLoopback(uint16_t port, int backlog);
// The port a socket is bound to.
uint16_t boundPort(int fd);

// The first line of a request.
struct Request {
    std::string method;
    std::string target;
};
// Reads the request's head, up to the blank line that ends it and at most maxHead bytes.
// mayRead is asked before each read and can give up (a server that is stopping); without it
// reads wait as long as the socket lets them. Nothing when the client left first.
std::optional<Request> readRequest(int fd, size_t maxHead,
                                   const std::function<bool()>& mayRead = {});

// The status line and headers of a reply that closes the connection; extraHeaders are whole
// lines, each ending in "\r\n". The content length is sent when there is one.
std::string replyHead(int status, std::optional<size_t> contentLength,
                      const std::string& extraHeaders = "");

// False when the client has gone before all was sent.
bool sendAll(int fd, std::string_view data);

}  // namespace loopback_http
