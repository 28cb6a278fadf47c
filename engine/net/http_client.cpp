/*
 * Wraps each request in a transfer job whose finish step builds the response on the network thread
 * and returns the closure that calls the handler on the main thread.
 */
#include "engine/net/http_client.hpp"

#include <memory>

#include "engine/net/net_service.hpp"

namespace eng::net {

HttpClient& HttpClient::instance() {
    static HttpClient* client = new HttpClient;  // never destroyed: see services.hpp
    return *client;
}

TransferLimits HttpClient::defaultLimits() {
    TransferLimits limits;
    limits.connectTimeout = 10;
    limits.totalTimeout = 20;
    limits.lowSpeedBytes = 32;
    limits.lowSpeedSeconds = 10;
    limits.maxBodyBytes = size_t(1) << 20;  // a feed is a few kilobytes
    limits.maxRedirects = 3;
    return limits;
}

void HttpClient::send(HttpRequest request) {
    // With targetPath empty and failOnHttpError false, a 404 still reaches the handler with its
    // status and body, succeeded being false.
    TransferJob job;
    job.url = request.url;
    job.limits = limits_;
    auto handler = std::make_shared<HttpHandler>(std::move(request.handler));
    std::string tag = std::move(request.tag);
    job.finish = [this, handler, tag](TransferResult&& result) -> std::function<void()> {
        // An empty handler yields no task, so nothing is posted to the main queue.
        if (!*handler) return nullptr;
        // Shared, so that copying the returned closure does not copy the body.
        auto response = std::make_shared<HttpResponse>();
        response->tag = tag;
        response->succeeded = result.succeeded;
        response->statusCode = result.statusCode;
        response->body = std::move(result.body);
        response->error = std::move(result.error);
        return [this, handler, response] { (*handler)(this, *response); };
    };
    submit(std::move(job));
}

}  // namespace eng::net
