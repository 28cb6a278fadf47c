// What the store does when its file goes from under it while the game runs: the data directory
// removed, or a plain file put in its place.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/diagnostics.hpp"
#include "store_fixture.hpp"

namespace eng::testing {
namespace {

struct Notice {
    const char* name;
    // What makes the store look at its file once the directory is gone.
    std::function<void(UserDefault&)> after;
    int rowsThen;  // in the file made again, right after
};

void PrintTo(const Notice& notice, std::ostream* out) {
    *out << notice.name;
}

class RemovedDirectoryTest : public StoreTest, public ::testing::WithParamInterface<Notice> {};

TEST_P(RemovedDirectoryTest, IsMadeAgainWithEveryValueOfTheRun) {
    store().setInt("useCase", 3);
    store().setString("exitImagePath", "a.png");
    std::filesystem::remove_all(dir);

    GetParam().after(store());
    EXPECT_TRUE(store().isOpen());
    EXPECT_EQ(rowsInFile(file()), GetParam().rowsThen);
    store().setBool("soundState", false);
    store().setInt("useCase", 4);
    ASSERT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_NE(Diagnostics::errors()[0].message.find("a fresh store was started there"),
              std::string::npos)
        << Diagnostics::errors()[0].message;
    EXPECT_EQ(storeLog(LogPriority::Error).size(), 1u);

    reopen();
    EXPECT_EQ(store().getInt("useCase"), 4);
    EXPECT_EQ(store().getString("exitImagePath"), "a.png");
    EXPECT_FALSE(store().getBool("soundState", true));
    EXPECT_EQ(store().entries().size(), size_t(GetParam().rowsThen + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Notices, RemovedDirectoryTest,
    ::testing::Values(Notice{"AtTheNextWrite", [](UserDefault& s) { s.setString("seen", "yes"); },
                             3},
                      Notice{"AtTheCheck", [](UserDefault& s) { s.checkFile(); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ADirectoryReplacedByAFileKeepsTheRunInMemoryWithOneError) {
    store().setInt("useCase", 3);
    std::filesystem::remove_all(dir);
    writeBytes(dir, "x");

    store().setBool("soundState", false);
    store().checkFile();
    store().setInt("useCase", 4);
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(store().getInt("useCase"), 4);
    EXPECT_FALSE(store().getBool("soundState", true));
    ASSERT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_NE(Diagnostics::errors()[0].message.find("values are kept in memory"), std::string::npos)
        << Diagnostics::errors()[0].message;
    EXPECT_EQ(storeLog(LogPriority::Error).size(), 1u);
    EXPECT_EQ(readBytes(dir), "x");

    // Once the directory is back, the next open takes every value of the run into it.
    std::filesystem::remove(dir);
    std::filesystem::create_directory(dir);
    ASSERT_TRUE(store().open(dir));
    reopen();
    EXPECT_EQ(store().getInt("useCase"), 4);
    EXPECT_FALSE(store().getBool("soundState", true));
}

}  // namespace
}  // namespace eng::testing
