// The decode workers: how many the cores a process may use call for, and the thread that needs
// a picture at once working instead of sleeping while the workers are taken up with others.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/picture_decoder.hpp"
#include "support/png_bytes.hpp"
#include "support/temp_dir.hpp"

namespace eng {
namespace {

TEST(DecodeWorkers, OneCoreFewerThanThereAreFromOneToFour) {
    const struct {
        unsigned cores, workers;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {8, 4}, {15, 4}, {64, 4}};
    for (const auto& c : cases) EXPECT_EQ(decodeWorkersFor(c.cores), c.workers) << c.cores;
}

// The cores counted are the ones the process may run on, as taskset or a phone's small cluster
// leaves it, not every core of the machine.
TEST(DecodeWorkers, CoresAreThoseTheAffinityAllows) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) allowed.push_back(cpu);
    ASSERT_FALSE(allowed.empty());
    for (size_t count : {size_t(1), size_t(2)}) {
        if (count > allowed.size()) continue;
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (size_t i = 0; i < count; ++i) CPU_SET(allowed[i], &fewer);
        ASSERT_EQ(sched_setaffinity(0, sizeof(fewer), &fewer), 0);
        EXPECT_EQ(usableCores(), count);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(usableCores(), allowed.size());
}

// Every worker kept busy: each opens a pipe with nothing on the other end, and waits there
// until the test lets it go. Any other picture then waits in the queue.
class BusyWorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const unsigned workers = decodeWorkerCount();
        ASSERT_GE(workers, 1u);
        for (unsigned i = 0; i < workers; ++i) {
            pipes_.push_back(dir_.file("busy" + std::to_string(i) + ".png"));
            ASSERT_EQ(mkfifo(pipes_.back().c_str(), 0600), 0);
            busy_.push_back(decodeInBackground(pipes_.back()));
        }
        for (const PendingDecode& b : busy_) ASSERT_TRUE(waitUntil([&] { return b.started(); }));
    }
    void TearDown() override {
        for (size_t i = released_; i < pipes_.size(); ++i) release(i);
        for (PendingDecode& b : busy_) b.take();
    }

    // Opening the other end lets the worker read on: it finds no picture there and is done.
    void release(size_t i) {
        const int fd = open(pipes_[i].c_str(), O_WRONLY);
        if (fd >= 0) close(fd);
        released_ = std::max(released_, i + 1);
    }
    std::string picture(const std::string& name, int w, int h) {
        std::ofstream(dir_.file(name), std::ios::binary) << testing_support::pngPicture(w, h);
        return dir_.file(name);
    }
    // Not a timing: a bound, so that a fault fails the test rather than hanging it.
    template <class Done>
    static bool waitUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }

    testing_support::TempDir dir_;
    std::vector<std::string> pipes_;
    std::vector<PendingDecode> busy_;
    size_t released_ = 0;
};

// A picture needed now that no worker has taken is decoded by the thread that needs it.
TEST_F(BusyWorkersTest, APictureNoWorkerTookIsDecodedByItsTaker) {
    PendingDecode needed = decodeInBackground(picture("needed.png", 12, 9));
    const DecodedPicture got = needed.take();
    ASSERT_NE(got.surface, nullptr) << got.why;
    EXPECT_EQ(got.surface->w, 12);
    EXPECT_EQ(got.surface->h, 9);
}

// Waiting for a picture a worker is decoding, the taker decodes what waits in the queue: the
// worker is let go only once the queued picture has been started, which no worker can do.
TEST_F(BusyWorkersTest, TheTakerDecodesTheQueueWhileAWorkerHasItsPicture) {
    PendingDecode queued = decodeInBackground(picture("queued.png", 20, 10));
    bool startedMeanwhile = false;
    std::thread releaser([&] {
        startedMeanwhile = waitUntil([&] { return queued.started(); });
        release(0);
    });
    const DecodedPicture fromPipe = busy_[0].take();
    releaser.join();
    EXPECT_TRUE(startedMeanwhile);
    EXPECT_EQ(fromPipe.surface, nullptr);
    const DecodedPicture got = queued.take();
    ASSERT_NE(got.surface, nullptr) << got.why;
    EXPECT_EQ(got.surface->w, 20);
    EXPECT_EQ(got.surface->h, 10);
}

}  // namespace
}  // namespace eng
