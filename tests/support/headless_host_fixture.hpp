#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "host/host_session.hpp"
#include "host/input_script.hpp"
#include "host/script_runner.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

// The desktop host's options for a headless run on the built content, keeping its data in
// dataDir; a test sets what else it needs.
inline host::HostOptions headlessOptions(const std::string& dataDir) {
    host::HostOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.contentDir = std::getenv("GAME_CONTENT_DIR");
    return o;
}

// The game as the desktop host runs it headless, from its first scene, with a fresh data
// directory and the built content.
class HeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostOptions o = headlessOptions(data_.path());
        adjust(o);
        session_ = std::make_unique<host::HostSession>(o);
        ASSERT_TRUE(session_->start());
    }
    // Where a test needs other options than the plain headless run.
    virtual void adjust(host::HostOptions&) {}

    // Runs an input script; answers what stopped it, or "" when it ran to its end.
    std::string run(const std::string& text) {
        std::istringstream in(text);
        auto parsed = host::parseScript(in);
        EXPECT_EQ(parsed.error, "");
        return host::runScript(*session_, parsed.commands);
    }

    TempDir data_;
    std::unique_ptr<host::HostSession> session_;
};

}  // namespace testing_support
