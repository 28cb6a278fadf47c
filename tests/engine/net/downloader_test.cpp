/*
 * Checks that the downloader puts a file under its target name only when it is complete and
 * accepted, and that results reach the handlers installed at the moment of handing over. A test
 * sets up replies on a local server, creates tasks into a temporary directory, lets the fixture
 * settle so that transfers end and handlers run, then compares the recorded results with the files
 * on disk. Ways to fail come from a table shared with the HTTP client's tests.
 */
#include "engine/net/downloader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/diagnostics.hpp"
#include "engine/net/http_client.hpp"
#include "net_fixture.hpp"
#include "support/net_failures.hpp"
#include "support/temp_dir.hpp"

using eng::net::Downloader;
using eng::net::DownloadError;
using eng::net::DownloadTask;
using testing_support::HttpReply;
using testing_support::NetFailure;

namespace {

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as empty text,
// not as an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make them comparable.
    std::sort(names.begin(), names.end());
    return names;
}

class DownloaderTest : public net_testing::NetTest {
protected:
    void SetUp() override {
        downloader = std::make_shared<Downloader>();
        downloader->setLimits(testing_support::failureLimits());
        install("first");
    }

    // Installs a pair that records each result with the pair's name.
    void install(const std::string& pair) {
        downloader->setOnFileTaskSuccess([this, pair](const DownloadTask& t) {
            results.push_back(pair + " ok " + t.identifier);
        });
        downloader->setOnTaskError([this, pair](const DownloadTask& t, const DownloadError& e) {
            results.push_back(pair + " error " + t.identifier);
            errorStatuses.push_back(e.statusCode);
        });
    }

    testing_support::TempDir dir;
    std::shared_ptr<Downloader> downloader;
    std::vector<std::string> results;
    std::vector<long> errorStatuses;
};

TEST_F(DownloaderTest, WritesTheFileUnderItsTargetNameOnly) {
    // The length is given because the data has a zero byte inside: without it the string would end
    // after 6 of the 8 bytes.
    std::string picture("\x89PNG\r\n\0\x1a", 8);
    server.route("/p.png", HttpReply::ok(picture));
    downloader->createDownloadFileTask(server.url("p.png"), dir.file("moregameName0.jpg"), "id0");
    ASSERT_TRUE(settle());
    EXPECT_EQ(results, std::vector<std::string>{"first ok id0"});
    EXPECT_EQ(readAll(dir.file("moregameName0.jpg")), picture);
    // Listing the directory also proves that no working file is left beside the finished one.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"moregameName0.jpg"});
}

TEST_F(DownloaderTest, ReportsToThePairInstalledWhenTheResultIsHandedOver) {
    server.route("/a", HttpReply::ok("a"));
    server.route("/b", HttpReply::code(404));
    downloader->createDownloadFileTask(server.url("a"), dir.file("a"), "a");
    downloader->createDownloadFileTask(server.url("b"), dir.file("b"), "b");
    install("second");  // both tasks are under way or finished, not yet handed over
    ASSERT_TRUE(settle());
    // The two transfers may finish in either order, so results are sorted before comparing; error
    // then comes before ok.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"second error b", "second ok a"}));
}

TEST_F(DownloaderTest, AHandlerMayReplaceThePairWhileItRuns) {
    server.route("/a", HttpReply::ok("a"));
    downloader->setOnFileTaskSuccess([this](const DownloadTask& t) {
        install("later");
        // This line still uses the captured pointer after install has replaced the handler being
        // run, so the downloader has to keep a running handler alive until it returns.
        results.push_back("replaced by " + t.identifier);
    });
    downloader->createDownloadFileTask(server.url("a"), dir.file("a"), "a");
    downloader->createDownloadFileTask(server.url("a"), dir.file("b"), "b");
    ASSERT_TRUE(settle());
    ASSERT_EQ(results.size(), 2u);
    // Either task may finish first, so only the beginnings of the entries are compared.
    EXPECT_TRUE(results[0].starts_with("replaced by "));
    EXPECT_TRUE(results[1].starts_with("later ok "));
}

TEST_F(DownloaderTest, NoHandlerRunsAfterTheDownloaderHasGone) {
    server.route("/a", HttpReply::ok("a"));
    downloader->createDownloadFileTask(server.url("a"), dir.file("a"), "a");
    // The transfer outlives the downloader: the file is still completed, but there is no longer
    // anyone to report to.
    downloader.reset();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(readAll(dir.file("a")), "a");  // the file itself was finished
}

TEST_F(DownloaderTest, ShutdownLeavesNoPartialFileAndRunsNoHandler) {
    server.route("/hang", HttpReply::silence());
    downloader->createDownloadFileTask(server.url("hang"), dir.file("h.jpg"), "h");
    // The pause gives the transfer time to get under way, so that shutdown meets a request still
    // waiting for its answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    eng::net::shutdown();
    // Draining runs whatever shutdown may have left in the queue, so a stray handler would show up
    // in the results.
    eng::MainQueue::instance().drain();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// A failed download reports an error and leaves the target as it was: absent stays absent, and
// the previous run's complete picture is not replaced by a broken one.
class DownloaderFailureTest : public DownloaderTest,
                              public ::testing::WithParamInterface<NetFailure> {};

TEST_P(DownloaderFailureTest, LeavesNoFileUnderTheTargetName) {
    const NetFailure& c = GetParam();
    std::string url = testing_support::serveFailure(server, c, {"/x"}) + "x";
    downloader->createDownloadFileTask(url, dir.file("new.jpg"), "new");
    // The temporary stream closes at the end of this statement, so the old picture is fully on
    // disk before its download starts.
    std::ofstream(dir.file("old.jpg")) << "previous picture";
    downloader->createDownloadFileTask(url, dir.file("old.jpg"), "old");
    ASSERT_TRUE(settle());
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"first error new", "first error old"}));
    EXPECT_EQ(errorStatuses, (std::vector<long>{c.status, c.status}));
    // Two tasks fetch the same address, so the server sees twice the requests that one such
    // failure causes.
    EXPECT_EQ(server.requests("/x"), 2 * c.requests);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"old.jpg"});
    EXPECT_EQ(readAll(dir.file("old.jpg")), "previous picture");
}

INSTANTIATE_TEST_SUITE_P(Network, DownloaderFailureTest,
                         ::testing::ValuesIn(testing_support::netFailures()),
                         testing_support::failureName);

// A file that arrives whole but fails the downloader's check is its task's failure and an engine
// error, and the target keeps what it held; tasks created before the check was set are not
// checked.
TEST_F(DownloaderTest, AFileTheCheckRefusesNeverTakesTheTargetsPlace) {
    // Diagnostics are shared by the whole process. Clearing them first makes the later count of
    // one exact, and clearing them at the end keeps this deliberate error from other tests.
    eng::Diagnostics::clear();
    server.route("/page", HttpReply::ok("<html>Moved</html>"));
    server.route("/ok", HttpReply::ok("GOOD bytes"));
    downloader->createDownloadFileTask(server.url("page"), dir.file("unchecked"), "unchecked");
    // The page's body does not begin with GOOD, so it is refused, and the text returned here
    // reappears at the end of the logged message.
    downloader->setFileCheck([](const std::string& path) -> std::string {
        return readAll(path).starts_with("GOOD") ? "" : "not good";
    });
    std::ofstream(dir.file("old.jpg")) << "previous picture";
    downloader->createDownloadFileTask(server.url("page"), dir.file("old.jpg"), "old");
    downloader->createDownloadFileTask(server.url("ok"), dir.file("new.jpg"), "new");
    ASSERT_TRUE(settle());
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results,
              (std::vector<std::string>{"first error old", "first ok new", "first ok unchecked"}));
    // The server answered properly, so the refused task still reports status 200; the status alone
    // does not tell success from failure.
    EXPECT_EQ(errorStatuses, std::vector<long>{200});
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"new.jpg", "old.jpg", "unchecked"}));
    EXPECT_EQ(readAll(dir.file("old.jpg")), "previous picture");
    ASSERT_EQ(eng::Diagnostics::errors().size(), 1u);
    EXPECT_EQ(eng::Diagnostics::errors()[0].message,
              "download of \"" + server.url("page") + "\" refused: not good");
    eng::Diagnostics::clear();
}

TEST_F(DownloaderTest, PicturesHaveTheirOwnLargerBound) {
    // The bounds are 8388608 bytes for downloads and 1048576 for plain requests.
    EXPECT_EQ(Downloader::defaultLimits().maxBodyBytes, size_t(8) << 20);
    EXPECT_EQ(eng::net::HttpClient::defaultLimits().maxBodyBytes, size_t(1) << 20);
}

}  // namespace
