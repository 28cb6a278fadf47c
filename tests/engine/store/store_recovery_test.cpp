// What the store does with a file it cannot read, and with one it merely cannot reach.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/diagnostics.hpp"
#include "store_fixture.hpp"

namespace eng::testing {
namespace {

void execOrFail(sqlite3* db, const char* sql) {
    char* error = nullptr;
    int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}

// A database made by some other program, at our file name.
void makeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    execOrFail(db, sql);
    sqlite3_close(db);
}

// Compares file contents without printing kilobytes of binary on failure.
::testing::AssertionResult hasBytes(const std::string& path, const std::string& expected) {
    if (!fileExists(path)) return ::testing::AssertionFailure() << path << " does not exist";
    std::string actual = readBytes(path);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path << " holds " << actual.size() << " other bytes, expected " << expected.size();
}

bool diagnosticsMention(const std::string& text) {
    for (const EngineError& e : Diagnostics::errors()) {
        if (e.message.find(text) != std::string::npos) return true;
    }
    return false;
}

struct Damage {
    const char* name;
    // Replaces the closed store file (which holds the key "old") with something unreadable.
    std::function<void(const std::string& file)> apply;
};

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Leaves a damaged file in place of the store and returns its bytes.
    std::string damage() {
        store().setString("old", "value");
        store().close();
        GetParam().apply(file());
        return readBytes(file());
    }
    void expectMovedAside(int n, const std::string& bytes) {
        std::string aside = file() + ".corrupt-" + std::to_string(n);
        EXPECT_TRUE(hasBytes(aside, bytes));
    }
};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    std::string bytes = damage();
    ASSERT_TRUE(store().open(dir));
    EXPECT_TRUE(store().isOpen());
    EXPECT_TRUE(store().entries().empty());
    EXPECT_EQ(store().getString("old", "default"), "default");
    expectMovedAside(1, bytes);
    EXPECT_TRUE(diagnosticsMention(".corrupt-1"));
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
    auto errors = storeLog(LogPriority::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved aside"), std::string::npos) << errors[0];

    // The fresh store is a real one.
    store().setInt("new", 4);
    reopen();
    EXPECT_EQ(store().getInt("new"), 4);
    EXPECT_FALSE(fileExists(file() + ".corrupt-2"));
}

TEST_P(DamagedFileTest, ASecondDamagedFileTakesTheNextNumber) {
    std::string first = damage();
    ASSERT_TRUE(store().open(dir));
    std::string second = damage();
    ASSERT_TRUE(store().open(dir));
    expectMovedAside(1, first);
    expectMovedAside(2, second);
    EXPECT_TRUE(diagnosticsMention(".corrupt-2"));
    EXPECT_TRUE(store().entries().empty());
}

std::string garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        Damage{"Garbage", [](const std::string& f) { writeBytes(f, garbage(8192)); }},
        Damage{"PlainText", [](const std::string& f) { writeBytes(f, "soundState=1\n"); }},
        Damage{"Truncated",
               [](const std::string& f) {
                   // Enough rows for several pages, then the file cut in the middle of one.
                   std::filesystem::remove(f);
                   makeDatabase(f,
                                "CREATE TABLE user_default(key BLOB PRIMARY KEY NOT NULL, "
                                "type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 400) INSERT INTO user_default "
                                "SELECT CAST('key' || i AS BLOB), 2, randomblob(200) FROM n;");
                   std::string bytes = readBytes(f);
                   ASSERT_GT(bytes.size(), 16384u);
                   writeBytes(f, bytes.substr(0, bytes.size() / 2 + 100));
               }},
        Damage{"HeaderDamaged",
               [](const std::string& f) {
                   std::string bytes = readBytes(f);
                   ASSERT_GT(bytes.size(), 100u);
                   for (size_t i = 16; i < 100; ++i) bytes[i] = char(0xA5);
                   writeBytes(f, bytes);
               }},
        Damage{"SchemaFormatUnknown",
               [](const std::string& f) {
                   // SQLite says "unsupported file format" for it, not that it is damaged.
                   std::string bytes = readBytes(f);
                   ASSERT_GT(bytes.size(), 100u);
                   for (size_t i = 44; i < 48; ++i) bytes[i] = char(0xFF);
                   writeBytes(f, bytes);
               }},
        Damage{"WriteVersionUnknown",
               [](const std::string& f) {
                   // Sound otherwise: SQLite reads it, and refuses every write.
                   std::string bytes = readBytes(f);
                   ASSERT_GT(bytes.size(), 100u);
                   bytes[18] = char(0x15);
                   writeBytes(f, bytes);
               }},
        Damage{"SchemaSaysOutOfMemory",
               [](const std::string& f) {
                   // Small pages, and the schema's one cell claiming the largest payload a
                   // varint can hold: SQLite answers "out of memory", not "corrupt".
                   std::filesystem::remove(f);
                   makeDatabase(f,
                                "PRAGMA page_size = 512;"
                                "CREATE TABLE user_default(key BLOB PRIMARY KEY NOT NULL, "
                                "type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
                                "INSERT INTO user_default VALUES(CAST('old' AS BLOB), 2, 'v');");
                   std::string bytes = readBytes(f);
                   ASSERT_EQ(bytes.size(), 1024u);
                   // Page 1's first cell pointer follows the file header and the page header.
                   const size_t cell = size_t(uint8_t(bytes[108])) << 8 | uint8_t(bytes[109]);
                   ASSERT_EQ(cell, 0x16bu);
                   bytes.replace(cell, 9, 9, char(0xFF));
                   writeBytes(f, bytes);
                   sqlite3* db = nullptr;
                   ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
                   sqlite3_stmt* check = nullptr;
                   EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr),
                             SQLITE_NOMEM);
                   sqlite3_finalize(check);
                   sqlite3_close(db);
               }},
        Damage{"ForeignDatabase",
               [](const std::string& f) {
                   std::filesystem::remove(f);
                   makeDatabase(f,
                                "CREATE TABLE scores(name TEXT, points INTEGER);"
                                "INSERT INTO scores VALUES('a', 1);");
               }},
        Damage{"OurTableOtherShape",
               [](const std::string& f) {
                   std::filesystem::remove(f);
                   makeDatabase(f, "CREATE TABLE user_default(name TEXT, value TEXT);");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, TheLogAndIndexOfADamagedFileMoveWithIt) {
    store().close();
    std::string wal = garbage(5000);
    writeBytes(file(), garbage(4096));
    writeBytes(file() + "-wal", wal);
    // A name already taken by something else is skipped, and left as it is.
    writeBytes(file() + ".corrupt-1", "unrelated");
    ASSERT_TRUE(store().open(dir));
    EXPECT_EQ(readBytes(file() + ".corrupt-1"), "unrelated");
    EXPECT_TRUE(hasBytes(file() + ".corrupt-2", garbage(4096)));
    EXPECT_TRUE(hasBytes(file() + ".corrupt-2-wal", wal));
    EXPECT_FALSE(hasBytes(file() + "-wal", wal));
    store().setBool("works", true);
    reopen();
    EXPECT_TRUE(store().getBool("works"));
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    store().close();
    writeBytes(file(), "");
    ASSERT_TRUE(store().open(dir));
    EXPECT_FALSE(fileExists(file() + ".corrupt-1"));
    EXPECT_TRUE(Diagnostics::errors().empty());
    store().setInt("x", 1);
    reopen();
    EXPECT_EQ(store().getInt("x"), 1);
}

// A store another connection is writing to is readable: it must be opened, never moved aside.
// Writes that cannot get the lock stay in memory and reach the file once it is free.
TEST_F(StoreTest, AStoreLockedForWritingIsReadAndWritesWaitInMemory) {
    store().setString("exitImagePath", "a.png");
    store().close();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    execOrFail(other, "BEGIN IMMEDIATE");
    ASSERT_TRUE(store().open(dir));
    EXPECT_EQ(store().getString("exitImagePath"), "a.png");

    store().setBool("exitVisible", true);
    EXPECT_TRUE(store().getBool("exitVisible"));
    EXPECT_EQ(storeLog(LogPriority::Error).size(), 1u);
    EXPECT_EQ(Diagnostics::errors().size(), 1u);

    execOrFail(other, "COMMIT");
    sqlite3_close(other);
    store().setInt("load", 1);
    reopen();
    EXPECT_TRUE(store().getBool("exitVisible"));
    EXPECT_EQ(store().getInt("load"), 1);
    EXPECT_EQ(store().getString("exitImagePath"), "a.png");
    EXPECT_FALSE(fileExists(file() + ".corrupt-1"));
}

// In rollback-journal mode a writer's exclusive lock keeps every reader out. That is "busy",
// not "damaged": the file is left alone and this run works from memory.
TEST_F(StoreTest, AStoreLockedAgainstReadersIsLeftAloneAndTheRunUsesMemory) {
    store().setInt("useCase", 3);
    store().close();
    std::string before = readBytes(file());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    execOrFail(other, "PRAGMA journal_mode = DELETE");
    execOrFail(other, "BEGIN EXCLUSIVE");
    EXPECT_FALSE(store().open(dir));
    EXPECT_FALSE(store().isOpen());
    EXPECT_FALSE(fileExists(file() + ".corrupt-1"));
    EXPECT_FALSE(storeLog(LogPriority::Error).empty());
    EXPECT_FALSE(Diagnostics::errors().empty());

    store().setBool("status", true);
    EXPECT_TRUE(store().getBool("status"));
    execOrFail(other, "COMMIT");
    sqlite3_close(other);

    ASSERT_TRUE(store().open(dir));
    EXPECT_EQ(store().getInt("useCase"), 3);
    EXPECT_TRUE(store().getBool("status"));
}

TEST_F(StoreTest, ADirectoryThatCannotHoldTheFileLeavesTheStoreInMemory) {
    store().close();
    std::string notADirectory = dir + "/plain-file";
    writeBytes(notADirectory, "x");
    for (const std::string& where : {notADirectory, dir + "/missing/deeper"}) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(store().open(where));
        EXPECT_FALSE(store().isOpen());
        store().setString("newImagePath", "NULL");
        EXPECT_EQ(store().getString("newImagePath"), "NULL");
    }
    EXPECT_EQ(readBytes(notADirectory), "x");
    EXPECT_EQ(storeLog(LogPriority::Error).size(), 2u);
    // What was written meanwhile reaches the file as soon as one can be opened.
    ASSERT_TRUE(store().open(dir));
    reopen();
    EXPECT_EQ(store().getString("newImagePath"), "NULL");
}

// A store that can be read but not written is still the player's: the cookie notice stays
// accepted and the sound stays off, while the run's writes live in memory.
struct Obstacle {
    const char* name;
    std::function<std::shared_ptr<void>(const std::string& dir)> raise;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
    *out << obstacle.name;
}

class UnwritableStoreTest : public StoreTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(UnwritableStoreTest, IsReadAndTheRunWritesToMemory) {
    store().setBool("cookiesShow", false);
    store().setBool("soundState", false);
    store().setString("rulesExitMetaResponce", "<xml/>");
    store().close();
    const std::string before = readBytes(file());
    Diagnostics::clear();
    {
        std::shared_ptr<void> obstacle = GetParam().raise(dir);
        EXPECT_FALSE(store().open(dir));
        EXPECT_FALSE(store().isOpen());
        EXPECT_FALSE(store().getBool("cookiesShow", true));
        EXPECT_FALSE(store().getBool("soundState", true));
        EXPECT_EQ(store().getString("rulesExitMetaResponce"), "<xml/>");
        EXPECT_EQ(store().entries().size(), 3u);

        store().setBool("soundState", true);
        store().setInt("useCase", 2);
        EXPECT_TRUE(store().getBool("soundState"));
        EXPECT_EQ(store().getInt("useCase"), 2);
    }
    ASSERT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_NE(Diagnostics::errors()[0].message.find("its values were read"), std::string::npos)
        << Diagnostics::errors()[0].message;
    EXPECT_EQ(storeLog(LogPriority::Error).size(), 1u);
    EXPECT_TRUE(hasBytes(file(), before));
    EXPECT_FALSE(fileExists(file() + ".corrupt-1"));

    // Once the file can be written again, the run's writes reach it over what it held.
    ASSERT_TRUE(store().open(dir));
    reopen();
    EXPECT_FALSE(store().getBool("cookiesShow", true));
    EXPECT_TRUE(store().getBool("soundState"));
    EXPECT_EQ(store().getInt("useCase"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, UnwritableStoreTest,
    ::testing::Values(Obstacle{"ReadOnlyDirectory",
                               [](const std::string& dir) -> std::shared_ptr<void> {
                                   return std::make_shared<ReadOnlyDirectory>(dir);
                               }},
                      Obstacle{"FullDisk",
                               [](const std::string&) -> std::shared_ptr<void> {
                                   return std::make_shared<FileSizeLimit>(0);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// After a run that ended without closing, the newest values are in the log next to the file.
TEST_F(StoreTest, AReadOnlyDirectoryStillGivesTheValuesInTheLogOfAnUnclosedRun) {
    store().setInt("before", 1);
    store().close();
    ASSERT_TRUE(writeInAProcessThatNeverCloses([](UserDefault& s) { s.setInt("before", 2); }));
    ASSERT_TRUE(fileExists(file() + "-wal"));

    ReadOnlyDirectory readOnly(dir);
    EXPECT_FALSE(store().open(dir));
    EXPECT_EQ(store().getInt("before"), 2);
}

}  // namespace
}  // namespace eng::testing
