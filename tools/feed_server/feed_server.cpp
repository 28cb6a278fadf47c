// Development stand-in for the promotion feed server: serves the two sample feeds and the
// pictures they name on loopback, so the promotion screens can be tried without the real one.
//
//   feed_server [--port N] [--feeds DIR] [--pictures DIR] [--quiet]
//
// Feeds are "<DIR>/mobileGameAd.xml" and "<DIR>/mobileGameAd2.xml" (default: the sample feeds of
// the source tree), and a sample privacy page "<DIR>/privacy-mobile.html" for the game's
// --privacy-url. "/pictures/<name>" is the file of that name in --pictures when given and
// present there, otherwise a picture drawn on the fly. The samples name the server as
// "http://127.0.0.1:8765/"; on another port that prefix is rewritten to the server's own.
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "feed_pictures.hpp"
#include "support/loopback_http.hpp"

namespace {

constexpr const char* kSampleBase = "http://127.0.0.1:8765/";

struct Options {
    int port = 8765;
    std::string feeds = FEED_SAMPLES_DIR;
    std::string pictures;
    bool quiet = false;
};

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from == to) return;
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

// A name as it may appear after "/pictures/": no way out of the directory.
bool plainName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

struct Reply {
    int status = 200;
    std::string type = "text/plain";
    std::string body;
};

class Server {
public:
    explicit Server(Options options) : options_(std::move(options)) {
        base_ = "http://127.0.0.1:" + std::to_string(options_.port) + "/";
    }

    Reply answer(const std::string& method, const std::string& target) {
        if (method != "GET" && method != "HEAD") return {405, "text/plain", "GET only\n"};
        std::string path = target.substr(0, target.find('?'));
        if (path == "/mobileGameAd.xml" || path == "/mobileGameAd2.xml") {
            auto feed = readFile(options_.feeds + path);
            if (!feed) return {404, "text/plain", "no such feed\n"};
            replaceAll(*feed, kSampleBase, base_);
            return {200, "application/xml", *feed};
        }
        if (path == "/privacy-mobile.html") {
            auto page = readFile(options_.feeds + path);
            if (!page) return {404, "text/plain", "no privacy page\n"};
            return {200, "text/html; charset=utf-8", *page};
        }
        const std::string prefix = "/pictures/";
        if (path.starts_with(prefix) && plainName(path.substr(prefix.size()))) {
            std::string name = path.substr(prefix.size());
            std::string type = name.ends_with(".png") ? "image/png" : "image/jpeg";
            if (!options_.pictures.empty())
                if (auto file = readFile(options_.pictures + "/" + name)) return {200, type, *file};
            auto cached = pictures_.find(name);
            if (cached == pictures_.end()) {
                auto drawn = drawPicture(name);
                if (!drawn) return {404, "text/plain", "no such picture\n"};
                cached = pictures_.emplace(name, std::move(*drawn)).first;
            }
            return {200, type, cached->second};
        }
        return {404, "text/plain", "not found\n"};
    }

    void handle(int fd) {
        const auto request = loopback_http::readRequest(fd, 65536);
        if (!request) return;
        const std::string& method = request->method;
        const std::string& target = request->target;
        Reply reply = answer(method, target);
        const std::string head = loopback_http::replyHead(reply.status, reply.body.size(),
                                                          "Content-Type: " + reply.type + "\r\n");
        if (loopback_http::sendAll(fd, head) && method != "HEAD")
            loopback_http::sendAll(fd, reply.body);
        if (!options_.quiet)
            std::printf("%s %s -> %d (%zu bytes)\n", method.c_str(), target.c_str(), reply.status,
                        reply.body.size());
        std::fflush(stdout);
    }

    int run() {
        // Development only: never reachable from another machine.
        const int listener = loopback_http::listenOnLoopback(uint16_t(options_.port), 16);
        if (listener < 0) {
            std::fprintf(stderr, "feed_server: cannot listen on 127.0.0.1:%d: %s\n", options_.port,
                         std::strerror(errno));
            return 1;
        }
        std::printf("feed_server: serving %s on %s\n", options_.feeds.c_str(), base_.c_str());
        std::fflush(stdout);
        while (!stopRequested) {
            int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;  // EINTR on a signal: the loop condition decides
            // A client that stalls must not hold the server: one request at a time is plenty.
            timeval timeout{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            handle(fd);
            ::close(fd);
        }
        ::close(listener);
        return 0;
    }

private:
    Options options_;
    std::string base_;
    std::map<std::string, std::string> pictures_;
};

void usage() {
    std::fprintf(stderr,
                 "usage: feed_server [--port N] [--feeds DIR] [--pictures DIR] [--quiet]\n"
                 "  --port N        loopback port (default 8765)\n"
                 "  --feeds DIR     directory holding mobileGameAd.xml, mobileGameAd2.xml and\n"
                 "                  privacy-mobile.html\n"
                 "  --pictures DIR  serve /pictures/<name> from DIR when the file is there\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
            if (options.port <= 0 || options.port > 65535) {
                usage();
                return 2;
            }
        } else if (arg == "--feeds" && hasValue) {
            options.feeds = argv[++i];
        } else if (arg == "--pictures" && hasValue) {
            options.pictures = argv[++i];
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    struct sigaction action {};
    action.sa_handler = onSignal;  // no SA_RESTART: accept() returns so the loop can end
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "feed_server: %s\n", SDL_GetError());
        return 1;
    }
    int rc = Server(std::move(options)).run();
    SDL_Quit();
    return rc;
}
