/*
 * Provides the socket and HTTP basics for a server on 127.0.0.1. Such a server calls
 * listenOnLoopback, then boundPort if it asked for port 0, and for each accepted connection
 * readRequest, replyHead and sendAll. Nothing here keeps state between calls, and failures come
 * back as return values.
 */
#include "support/loopback_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

namespace loopback_http {
namespace {

sockaddr_in loopback(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

int listenOnLoopback(uint16_t port, int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = loopback(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, backlog) != 0) {
        // close may overwrite errno, so the cause of the bind or listen failure is kept for the
        // caller.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

uint16_t boundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

std::optional<Request> readRequest(int fd, size_t maxHead, const std::function<bool()>& mayRead) {
    std::string head;
    char buffer[4096];
    // The whole head is searched each time because the blank line that ends it may be split
    // between two reads.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < maxHead) {
        if (mayRead && !mayRead()) return std::nullopt;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        head.append(buffer, size_t(n));
    }
    std::istringstream line(head.substr(0, head.find("\r\n")));
    Request request;
    // "GET /a HTTP/1.1" gives method GET and target /a; the version is left unread.
    line >> request.method >> request.target;
    return request;
}

std::string replyHead(int status, std::optional<size_t> contentLength,
                      const std::string& extraHeaders) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
                       "\r\nConnection: close\r\n" + extraHeaders;
    // Without a length the client takes the closing of the connection as the end of the body.
    if (contentLength) head += "Content-Length: " + std::to_string(*contentLength) + "\r\n";
    return head + "\r\n";
}

bool sendAll(int fd, std::string_view data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a vanished peer
        // into an error instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

}  // namespace loopback_http
