#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/net/transfer_limits.hpp"

namespace eng::net {

class HttpClient;

struct HttpResponse {
    std::string tag;         // the request's tag
    bool succeeded = false;  // a complete 2xx response within the bounds
    long statusCode = 0;     // 0 when no response arrived
    std::string body;        // the bytes as received, zero bytes included
    std::string error;       // why it failed, for the log
};

using HttpHandler = std::function<void(HttpClient*, const HttpResponse&)>;

struct HttpRequest {
    std::string url;
    std::string tag;
    HttpHandler handler;
};

// HTTP GET off the main thread. The handler runs on the main thread, from the main-thread queue,
// for every request: a failure of any kind is a response whose succeeded flag is false.
class HttpClient {
public:
    static HttpClient& instance();

    void send(HttpRequest request);

    // Applies to requests sent afterwards.
    void setTimeoutForConnect(double seconds) { limits_.connectTimeout = seconds; }
    double getTimeoutForConnect() const { return limits_.connectTimeout; }
    void setLimits(const TransferLimits& limits) { limits_ = limits; }
    const TransferLimits& limits() const { return limits_; }
    static TransferLimits defaultLimits();

private:
    HttpClient() : limits_(defaultLimits()) {}

    TransferLimits limits_;
};

}  // namespace eng::net
