/*
 * Runs the HTTP client against a local test server and checks what its handlers receive and when.
 * Transfers run on a network thread, and their results are posted to the main queue, so a handler
 * runs only when the test drains that queue, directly or through settle. Client limits, the hold
 * on transfers and the chosen transfer library are shared by the whole process, so the tests that
 * change them put them back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/diagnostics.hpp"
#include "engine/net/http_client.hpp"
#include "net_fixture.hpp"
#include "support/net_failures.hpp"

using eng::net::HttpClient;
using eng::net::HttpResponse;
using testing_support::HttpReply;
using testing_support::NetFailure;

namespace {

class HttpClientTest : public net_testing::NetTest {
protected:
    void SetUp() override {
        // The limits are saved before they are replaced, so TearDown can restore what was there,
        // including after a test that changes a limit itself.
        saved_ = HttpClient::instance().limits();
        HttpClient::instance().setLimits(testing_support::failureLimits());
    }
    void TearDown() override {
        HttpClient::instance().setLimits(saved_);
        NetTest::TearDown();
    }

    // Sends one GET and returns every response its handler saw.
    std::vector<HttpResponse> get(const std::string& url, const std::string& tag = "t") {
        std::vector<HttpResponse> seen;
        // The handler writes to a local vector by reference, which is sound only because settle
        // waits for the answer before this function returns. The thread check proves that the
        // handler runs on the main thread, so the vector needs no lock.
        HttpClient::instance().send({url, tag, [&seen](HttpClient*, const HttpResponse& r) {
                                         EXPECT_EQ(std::this_thread::get_id(), mainThread_);
                                         seen.push_back(r);
                                     }});
        EXPECT_TRUE(settle());
        return seen;
    }

    // Initialised during static initialisation, which happens on the main thread before any test
    // runs.
    static inline std::thread::id mainThread_ = std::this_thread::get_id();
    eng::net::TransferLimits saved_;
};

TEST_F(HttpClientTest, DeliversStatusBodyAndTagOnTheMainThread) {
    server.route("/feed.xml", HttpReply::ok("<name>A</name>"));
    auto seen = get(server.url("feed.xml"), "Get Response");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].succeeded);
    EXPECT_EQ(seen[0].statusCode, 200);
    EXPECT_EQ(seen[0].tag, "Get Response");
    EXPECT_EQ(seen[0].body, "<name>A</name>");
    EXPECT_EQ(server.requests("/feed.xml"), 1);
}

TEST_F(HttpClientTest, HandlerWaitsForTheMainQueue) {
    server.route("/a", HttpReply::ok("x"));
    int calls = 0;
    HttpClient::instance().send(
        {server.url("a"), "t", [&](HttpClient*, const HttpResponse&) { ++calls; }});
    EXPECT_GE(eng::net::activeTransfers(), 1u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The queue is deliberately not drained while waiting. A transfer stops counting as active
    // once its result is posted, so the count reaches 0 with the handler still unrun. The deadline
    // keeps a stuck transfer from hanging the test.
    while (eng::net::activeTransfers() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(calls, 0);  // posted, not yet run
    eng::MainQueue::instance().drain();
    EXPECT_EQ(calls, 1);
}

// The transfer library is opened by the network thread on the first transfer. Without it the
// game goes on offline: one engine error says why, each request fails with the reason, and the
// real library serves once the thread starts again.
TEST_F(HttpClientTest, WithoutTheTransferLibraryRequestsFailAndTheGameGoesOffline) {
    server.route("/feed.xml", HttpReply::ok("<name>A</name>"));
    eng::Diagnostics::clear();
    // The library is opened when the network thread starts, so a running thread has to be stopped
    // before another name can take effect. The same holds for the second shutdown below.
    eng::net::shutdown();
    eng::net::useTransferLibrary("libno-such-transfer.so.4");
    const auto first = get(server.url("feed.xml"));
    // A second request checks that the failure is reported to each caller, while the engine error
    // is logged only once.
    const auto second = get(server.url("feed.xml"));
    eng::net::shutdown();
    eng::net::useTransferLibrary("");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    for (const auto& r : {first[0], second[0]}) {
        EXPECT_FALSE(r.succeeded);
        // Status 0 means that no HTTP answer was received; the reason is in the error text.
        EXPECT_EQ(r.statusCode, 0);
        EXPECT_NE(r.error.find("libno-such-transfer.so.4"), std::string::npos) << r.error;
    }
    EXPECT_EQ(server.requests("/feed.xml"), 0);
    ASSERT_EQ(eng::Diagnostics::errors().size(), 1u);
    EXPECT_NE(eng::Diagnostics::errors()[0].message.find("libno-such-transfer.so.4"),
              std::string::npos);
    // The error was expected and is cleared so that it does not count against what follows.
    eng::Diagnostics::clear();

    const auto served = get(server.url("feed.xml"));
    ASSERT_EQ(served.size(), 1u);
    EXPECT_TRUE(served[0].succeeded) << served[0].error;
    EXPECT_EQ(served[0].body, "<name>A</name>");
}

// The window holds transfers while it shows its first picture: they wait, counted as active,
// begin when released, and a shutdown meanwhile drops them unanswered.
TEST_F(HttpClientTest, HeldTransfersWaitForTheReleaseAndAShutdownDropsThem) {
    server.route("/feed.xml", HttpReply::ok("<name>A</name>"));
    int answered = 0;
    auto count = [&answered](HttpClient*, const HttpResponse& r) {
        EXPECT_TRUE(r.succeeded) << r.error;
        ++answered;
    };
    eng::net::shutdown();
    eng::net::holdTransfers(true);
    HttpClient::instance().send({server.url("feed.xml"), "t", count});
    EXPECT_EQ(eng::net::activeTransfers(), 1u);
    // Gives a transfer that wrongly ignored the hold time to reach the server; without the pause
    // the zero checks could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    eng::MainQueue::instance().drain();
    EXPECT_EQ(server.requests("/feed.xml"), 0);
    EXPECT_EQ(answered, 0);
    eng::net::holdTransfers(false);
    EXPECT_TRUE(settle());
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(server.requests("/feed.xml"), 1);

    // Second half: the held transfer is dropped by the shutdown, so lifting the hold afterwards
    // must start nothing, and both counts stay at 1.
    eng::net::shutdown();
    eng::net::holdTransfers(true);
    HttpClient::instance().send({server.url("feed.xml"), "t", count});
    eng::net::shutdown();
    EXPECT_EQ(eng::net::activeTransfers(), 0u);
    eng::net::holdTransfers(false);
    EXPECT_TRUE(settle());
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(server.requests("/feed.xml"), 1);
}

TEST_F(HttpClientTest, KeepsZeroBytesAndEmptyBodies) {
    // The length is given explicitly because a string built from the literal alone would end at
    // the zero byte, after "ab".
    server.route("/zero", HttpReply::ok(std::string("ab\0cd", 5)));
    server.route("/empty", HttpReply::ok(""));
    auto zero = get(server.url("zero"));
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_TRUE(zero[0].succeeded);
    EXPECT_EQ(zero[0].body, std::string("ab\0cd", 5));
    // An empty body is still a success and must not be taken for a failed transfer.
    auto empty = get(server.url("empty"));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(empty[0].succeeded);
    EXPECT_TRUE(empty[0].body.empty());
}

TEST_F(HttpClientTest, FollowsARedirectOnTheSameScheme) {
    server.route("/old", HttpReply::redirect(server.url("new")));
    server.route("/new", HttpReply::ok("moved"));
    auto seen = get(server.url("old"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].succeeded);
    EXPECT_EQ(seen[0].body, "moved");
}

TEST_F(HttpClientTest, OverlappingRequestsEachGetTheirOwnResponse) {
    server.route("/slow", HttpReply::drip("slow", 30));
    server.route("/fast", HttpReply::ok("fast"));
    std::vector<std::string> order;
    auto record = [&order](HttpClient*, const HttpResponse& r) {
        order.push_back(r.tag + "=" + r.body);
    };
    HttpClient::instance().send({server.url("slow"), "s", record});
    HttpClient::instance().send({server.url("fast"), "f", record});
    ASSERT_TRUE(settle());
    // The slow request is sent first but answered last, which shows that the transfers overlap.
    // Pairing tag with body shows that the answers are not mixed up.
    EXPECT_EQ(order, (std::vector<std::string>{"f=fast", "s=slow"}));
}

// Every way a response can go wrong ends as one failed response, never as a hang or a crash.
class HttpClientFailureTest : public HttpClientTest,
                              public ::testing::WithParamInterface<NetFailure> {};

TEST_P(HttpClientFailureTest, ReportsOneFailedResponse) {
    const NetFailure& c = GetParam();
    // serveFailure sets up the failing route and returns the base address, to which the path's
    // last part is added.
    auto seen = get(testing_support::serveFailure(server, c, {"/r"}) + "r");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].succeeded);
    EXPECT_EQ(seen[0].statusCode, c.status);
    EXPECT_FALSE(seen[0].error.empty());
    // The number of requests is part of each case, so an unexpected retry or a missing attempt is
    // noticed too.
    EXPECT_EQ(server.requests("/r"), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Network, HttpClientFailureTest,
                         ::testing::ValuesIn(testing_support::netFailures()),
                         testing_support::failureName);

TEST_F(HttpClientTest, RefusesSchemesOtherThanHttp) {
    // A local file address must give one ordinary failed response, with nothing of the file in the
    // body.
    auto seen = get("file:///etc/hostname");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].succeeded);
    EXPECT_TRUE(seen[0].body.empty());
}

TEST_F(HttpClientTest, ShutdownCancelsTransfersAndDropsTheirHandlers) {
    server.route("/hang", HttpReply::silence());
    server.route("/done", HttpReply::ok("done"));
    int calls = 0;
    auto count = [&calls](HttpClient*, const HttpResponse&) { ++calls; };
    // This transfer is left to finish without draining, so its handler is already queued at
    // shutdown, while the next one is still waiting for the server. The shutdown has to drop both
    // kinds.
    HttpClient::instance().send({server.url("done"), "d", count});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (eng::net::activeTransfers() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    HttpClient::instance().send({server.url("hang"), "h", count});  // under way at shutdown
    EXPECT_EQ(eng::net::activeTransfers(), 1u);
    eng::net::shutdown();
    EXPECT_EQ(eng::net::activeTransfers(), 0u);
    eng::MainQueue::instance().drain();  // the finished one was queued before shutdown
    EXPECT_EQ(calls, 0);

    // The client works again afterwards.
    auto seen = get(server.url("done"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].succeeded);
}

TEST_F(HttpClientTest, ConnectTimeOutIsASetting) {
    // The setter writes into the same limits that limits() returns, so the two ways of reading the
    // value must agree.
    HttpClient::instance().setTimeoutForConnect(4);
    EXPECT_DOUBLE_EQ(HttpClient::instance().getTimeoutForConnect(), 4);
    EXPECT_DOUBLE_EQ(HttpClient::instance().limits().connectTimeout, 4);
}

}  // namespace
