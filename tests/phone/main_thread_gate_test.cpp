/*
 * Checks that a gate takes the thread of its first caller as the main one and refuses calls from
 * others, with a log line for each refusal, until a reset.
 */
#include "phone/main_thread_gate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.hpp"

namespace {

class MainThreadGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone.
        eng::Log::setSink([this](eng::LogPriority, std::string_view tag, std::string_view text) {
            lines_.push_back(std::string(tag) + ": " + std::string(text));
        });
    }
    void TearDown() override { eng::Log::setSink(nullptr); }

    bool admitElsewhere(phone::MainThreadGate& gate, const char* call) {
        bool admitted = true;
        std::thread other([&] { admitted = gate.admit(call); });
        // Joining first makes it sound to read the result and the lines logged on the other
        // thread.
        other.join();
        return admitted;
    }

    std::vector<std::string> lines_;
};

TEST_F(MainThreadGateTest, TheFirstCallersThreadIsTheOnlyOneAdmitted) {
    phone::MainThreadGate gate;
    EXPECT_TRUE(gate.admit("nativeSurfaceSize"));
    EXPECT_TRUE(gate.admit("nativeStart"));
    EXPECT_FALSE(admitElsewhere(gate, "nativeFrame"));
    EXPECT_TRUE(gate.admit("nativeFrame"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "phone: refused nativeFrame: not called on the game's main thread");
}

TEST_F(MainThreadGateTest, AnotherThreadFirstBecomesTheMainOne) {
    phone::MainThreadGate gate;
    EXPECT_TRUE(admitElsewhere(gate, "nativeStart"));
    EXPECT_FALSE(gate.admit("nativeFrame"));
    // After the reset the next caller, here the test's own thread, becomes the main one.
    gate.reset();
    EXPECT_TRUE(gate.admit("nativeStart"));
    EXPECT_FALSE(admitElsewhere(gate, "nativeStop"));
    EXPECT_EQ(lines_.size(), 2u);
}

}  // namespace
