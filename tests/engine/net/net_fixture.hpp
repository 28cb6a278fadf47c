#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/main_queue.hpp"
#include "engine/net/net_service.hpp"
#include "support/http_test_server.hpp"

namespace net_testing {

class NetTest : public ::testing::Test {
protected:
    void TearDown() override {
        eng::net::shutdown();
        eng::MainQueue::instance().discard();
    }

    // Workers run in real time: wait (bounded) until every result is posted, then run them.
    static bool settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (eng::net::activeTransfers() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        eng::MainQueue::instance().drain();
        return true;
    }

    testing_support::HttpTestServer server;
};

}  // namespace net_testing
