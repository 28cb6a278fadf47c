#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/net/net_service.hpp"
#include "support/http_test_server.hpp"

namespace testing_support {

// The bounds the failure cases below are made for: under them every case ends within about a
// second, and the over-size bodies are over the bound.
inline eng::net::TransferLimits failureLimits() {
    eng::net::TransferLimits limits;
    limits.connectTimeout = 2;
    limits.totalTimeout = 3;
    limits.lowSpeedBytes = 100;
    limits.lowSpeedSeconds = 1;
    limits.maxBodyBytes = 4096;
    limits.maxRedirects = 2;
    return limits;
}

// One way a transfer can go wrong on the network, as the downloader, the HTTP client and the
// promotion feed client each meet it: every one of them must end it as a failure.
struct NetFailure {
    const char* name;
    std::optional<HttpReply> reply;  // how the server answers; none: nothing listens at all
    long status;                     // the status code the failure reports; 0: no response
    int requests;                    // requests the server sees on the path asked for
};

inline void PrintTo(const NetFailure& c, std::ostream* os) {
    *os << c.name;
}

inline std::string failureName(const ::testing::TestParamInfo<NetFailure>& info) {
    return info.param.name;
}

// A complete feed of either kind, so that a client taking a failed transfer for a good one
// would show it in what it keeps.
inline const std::string kFailureFeed =
    "<ads><game><name>x</name><portrait>p</portrait><landscape>l</landscape><image>i</image>"
    "<link>k</link></game></ads>";

inline const std::vector<NetFailure>& netFailures() {
    static const std::vector<NetFailure> cases = {
        {"NothingListening", std::nullopt, 0, 0},
        {"NotFound", HttpReply::code(404, kFailureFeed), 404, 1},
        {"ServerError", HttpReply::code(500, kFailureFeed), 500, 1},
        // Headers, then no byte at all: the low-speed bound ends it.
        {"HeadersThenSilence", HttpReply::silence(), 200, 1},
        // 50 bytes a second, under the low-speed bound of 100.
        {"SlowDrip", HttpReply::drip(kFailureFeed + std::string(200, ' '), 20), 200, 1},
        // The half that arrives holds the whole feed text.
        {"ClosedMidBody", HttpReply::closeMidBody(kFailureFeed + std::string(800, ' ')), 200, 1},
        {"OverSizeAnnounced", HttpReply::ok(kFailureFeed + std::string(5000, ' ')), 200, 1},
        {"OverSizeUnannounced", HttpReply::unsized(kFailureFeed + std::string(5000, ' ')), 200, 1},
        {"RedirectToFile", HttpReply::redirect("file:///etc/passwd"), 302, 1},
        {"RedirectToFtp", HttpReply::redirect("ftp://127.0.0.1/x"), 302, 1},
        // The first request and the two redirects followed; the third is one too many.
        {"RedirectLoop", HttpReply::redirectToItself(), 302, 3},
    };
    return cases;
}

// Has the server answer each of paths (each starting with '/') as the case says, and returns the
// base address to ask them at, "http://127.0.0.1:<port>/": the server's, or one where nothing
// listens.
inline std::string serveFailure(HttpTestServer& server, const NetFailure& c,
                                std::initializer_list<std::string> paths) {
    if (!c.reply) return "http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/";
    for (const std::string& path : paths) server.route(path, *c.reply);
    return server.base();
}

}  // namespace testing_support
