// Many writes as one commit, and a store another process holds locked.
#include <sqlite3.h>

#include <string>

#include "engine/base/diagnostics.hpp"
#include "store_fixture.hpp"

namespace eng::testing {
namespace {

// Another process's connection holding the store's write lock until release().
class Locker {
public:
    explicit Locker(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Locker() {
        release();
        sqlite3_close(db_);
    }
    void release() {
        if (sqlite3_get_autocommit(db_) == 0) {
            EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

void writeKeys(UserDefault& store, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i)
        store.setString(prefix + std::to_string(i), "v" + std::to_string(i));
}

int keysWithPrefix(UserDefault& store, const std::string& prefix) {
    int found = 0;
    for (const auto& entry : store.entries()) {
        if (entry.key.compare(0, prefix.size(), prefix) == 0) ++found;
    }
    return found;
}

TEST_F(StoreTest, ABatchReachesTheFileInOneCommitWhenItEnds) {
    {
        UserDefault::Batch batch;
        writeKeys(store(), "moregameName", 3000);
        store().setBool("downloadmoreapps", false);
        {
            UserDefault::Batch inner;
            store().setInt("useCase", 4);
        }
        // Reads see the writes at once; the file sees none of them until the outermost end.
        EXPECT_EQ(store().getString("moregameName2999"), "v2999");
        EXPECT_EQ(store().getInt("useCase"), 4);
        EXPECT_EQ(rowsInFile(file()), 0);
    }
    EXPECT_EQ(rowsInFile(file()), 3002);
    EXPECT_TRUE(Diagnostics::errors().empty());

    reopen();
    EXPECT_EQ(keysWithPrefix(store(), "moregameName"), 3000);
    EXPECT_EQ(store().getString("moregameName0"), "v0");
    EXPECT_EQ(store().getString("moregameName1234"), "v1234");
    EXPECT_FALSE(store().getBool("downloadmoreapps", true));
    EXPECT_EQ(store().getInt("useCase"), 4);
}

// The first write finds the lock and waits the time-out once (20 steps of 10 ms); no later
// write waits at all until the file is free, and none of them is lost.
TEST_F(StoreTest, OnceTheStoreProvesLockedWritesNoLongerWaitAndNoneIsLost) {
    Locker other(file());
    store().setBool("cookiesShow", true);
    EXPECT_EQ(busyWaits, 20);
    EXPECT_EQ(waitedMs, 200);

    writeKeys(store(), "single", 500);
    {
        UserDefault::Batch batch;
        writeKeys(store(), "moregamelinkget", 2000);
    }
    EXPECT_EQ(busyWaits, 20);
    EXPECT_EQ(store().getString("single499"), "v499");
    EXPECT_EQ(store().getString("moregamelinkget1999"), "v1999");
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_EQ(storeLog(LogPriority::Error).size(), 1u);

    other.release();
    store().setInt("useCase", 1);
    EXPECT_EQ(busyWaits, 20);
    EXPECT_EQ(rowsInFile(file()), 1 + 500 + 2000 + 1);

    reopen();
    EXPECT_TRUE(store().getBool("cookiesShow"));
    EXPECT_EQ(keysWithPrefix(store(), "single"), 500);
    EXPECT_EQ(keysWithPrefix(store(), "moregamelinkget"), 2000);
    EXPECT_EQ(store().getString("moregamelinkget7"), "v7");
    EXPECT_EQ(store().getInt("useCase"), 1);
}

// Closing tries once more, so a lock let go after the last write loses nothing either.
TEST_F(StoreTest, ClosingWritesWhatALockKeptWaiting) {
    Locker other(file());
    {
        UserDefault::Batch batch;
        writeKeys(store(), "moregameName", 100);
    }
    EXPECT_EQ(rowsInFile(file()), 0);
    other.release();
    reopen();
    EXPECT_EQ(keysWithPrefix(store(), "moregameName"), 100);
    EXPECT_EQ(store().getString("moregameName99"), "v99");
}

// A disk that fills in the middle of a run: writes stay in memory, the trouble is told once, and
// everything reaches the file with the first write after room is made.
TEST_F(StoreTest, WritesOnAFullDiskWaitInMemoryUntilThereIsRoom) {
    store().setBool("cookiesShow", true);
    {
        FileSizeLimit full(0);
        writeKeys(store(), "single", 50);
        {
            UserDefault::Batch batch;
            writeKeys(store(), "moregameName", 500);
        }
        EXPECT_EQ(store().getString("moregameName499"), "v499");
    }
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_EQ(storeLog(LogPriority::Error).size(), 1u);
    EXPECT_EQ(busyWaits, 0);

    store().setInt("useCase", 3);
    reopen();
    EXPECT_TRUE(store().getBool("cookiesShow"));
    EXPECT_EQ(keysWithPrefix(store(), "single"), 50);
    EXPECT_EQ(keysWithPrefix(store(), "moregameName"), 500);
    EXPECT_EQ(store().getString("single49"), "v49");
    EXPECT_EQ(store().getInt("useCase"), 3);
}

}  // namespace
}  // namespace eng::testing
