#pragma once

#include <cstddef>

namespace eng::net {

// Bounds applied to every transfer. Feeds and pictures come over plain HTTP from a server we do
// not control, so nothing may hang the game or fill the device: each bound that is exceeded ends
// the transfer as a failure.
struct TransferLimits {
    double connectTimeout = 10;  // seconds to establish the connection
    double totalTimeout = 30;    // seconds for the whole transfer, redirects included
    long lowSpeedBytes = 32;     // abort when slower than this many bytes per second ...
    long lowSpeedSeconds = 10;   // ... for this many whole seconds
    size_t maxBodyBytes = 1 << 20;
    long maxRedirects = 3;
};

}  // namespace eng::net
