// Values, keys and persistence of the user-default store.

#include <climits>
#include <cstdint>
#include <string>

#include "store_fixture.hpp"

namespace eng::testing {
namespace {

using namespace std::string_literals;

// One value to store and read back. The name becomes the suffix of the generated test's name, so
// it must be unique in the list and hold only letters, digits or underscores.
struct Stored {
    const char* name;
    std::string key;
    UserDefault::Value value;
};

// The alternative held by the variant picks the setter. get_if gives null for the alternatives not
// held, so one call writes at most one entry, and an int32_t 0 goes through setInt, not setBool.
void set(UserDefault& store, const std::string& key, const UserDefault::Value& value) {
    if (auto b = std::get_if<bool>(&value)) store.setBool(key, *b);
    if (auto i = std::get_if<int32_t>(&value)) store.setInt(key, *i);
    if (auto s = std::get_if<std::string>(&value)) store.setString(key, *s);
}

// Reads the key with all three getters, with defaults that no stored value below equals. The
// getter of the stored type must give the value, the other two their default.
void expectHolds(UserDefault& store, const std::string& key, const UserDefault::Value& value) {
    // The hex escape ends at the n, which is no hex digit, so the string starts with the byte 1
    // and then reads as text.
    const std::string noString = "\x01no string";
    const int32_t noInt = 271828;
    bool isBool = std::holds_alternative<bool>(value);
    if (isBool) {
        bool b = std::get<bool>(value);
        // The default is the opposite of the stored value, so a getter that falls back to it
        // fails. For a stored false the call passes true and must still give false.
        EXPECT_EQ(store.getBool(key, !b), b);
    } else {
        // A bool has no spare value that could mark the default, so the key is read twice with
        // opposite defaults. A getter that turned a stored 1 into true would pass the first line
        // and fail the second.
        EXPECT_TRUE(store.getBool(key, true));
        EXPECT_FALSE(store.getBool(key, false));
    }
    if (auto i = std::get_if<int32_t>(&value)) {
        EXPECT_EQ(store.getInt(key, noInt), *i);
    } else {
        EXPECT_EQ(store.getInt(key, noInt), noInt);
    }
    if (auto s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store.getString(key, noString), *s);
    } else {
        EXPECT_EQ(store.getString(key, noString), noString);
    }
}

class StoredValueTest : public StoreTest, public ::testing::WithParamInterface<Stored> {};

// Each case writes one key to a store without entries, then checks it through the getters and
// through the entry list, as the two can fail separately.
TEST_P(StoredValueTest, ReadsBackNowAndAfterReopenAndOtherTypesGiveTheDefault) {
    const Stored& p = GetParam();
    set(store(), p.key, p.value);
    // Checked before the reopen as well, so that a failure here points at the write or the lookup
    // and one after it at persistence.
    expectHolds(store(), p.key, p.value);
    reopen();
    expectHolds(store(), p.key, p.value);
    auto entries = store().entries();
    // Getters look up with the same key that was written, so a key changed alike on both paths
    // would go unnoticed there. The list shows the key as it was kept, and its size shows that
    // reads with the wrong getter added nothing.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, p.key);
    EXPECT_EQ(entries[0].value, p.value);
}

// The s suffix makes a std::string of the literal's full length: "a\0b"s has three bytes, while a
// plain literal would end at the zero byte. It also makes the variant's string alternative the
// plain choice for values.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(
        Stored{"BoolTrue", "touchState", true}, Stored{"BoolFalse", "soundState", false},
        Stored{"IntZero", "load", int32_t(0)}, Stored{"IntNegative", "useCase", int32_t(-7)},
        Stored{"IntMax", "show", int32_t(INT32_MAX)}, Stored{"IntMin", "n", int32_t(INT32_MIN)},
        Stored{"String", "exitImagePath", "NULL"s}, Stored{"EmptyString", "gameName0", ""s},
        Stored{"StringWithZeroAndHighBytes", "blob", "a\0b\xff\xfe\n'\""s},
        Stored{"LongString", "rulesloadMoreAppResponce", std::string(100000, 'x')},
        // Keys come from feeds and content: none of these may be read as SQL or be mangled.
        Stored{"KeyWithQuotes", "it's \"quoted\"", int32_t(1)},
        Stored{"KeyLikeInjection", "x'); DROP TABLE user_default; --", true},
        Stored{"KeyWithZeroByte", "a\0b"s, "zero"s}, Stored{"KeyInvalidUtf8", "\xc3\x28\xff", true},
        Stored{"KeyUnicode", "ImagePathgameName1.png \xe2\x9c\x93", "path"s},
        Stored{"KeyQuestionMarkAndPercent", "?1 %s ?", int32_t(5)},
        Stored{"EmptyKey", "", int32_t(3)}, Stored{"LongKey", std::string(5000, 'k'), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Missing {
    const char* name;
    UserDefault::Value defaultValue;
};

class MissingKeyTest : public StoreTest, public ::testing::WithParamInterface<Missing> {};

// The key "other" is stored first, so the lookup has to miss in a store that holds something, not
// just in an empty one.
TEST_P(MissingKeyTest, GivesTheCallersDefault) {
    store().setInt("other", 1);
    const UserDefault::Value& d = GetParam().defaultValue;
    if (auto b = std::get_if<bool>(&d)) {
        EXPECT_EQ(store().getBool("never", *b), *b);
    } else if (auto i = std::get_if<int32_t>(&d)) {
        EXPECT_EQ(store().getInt("never", *i), *i);
    } else {
        // Strings are the last branch, and std::get throws for a different alternative, so a new
        // value type needs a branch of its own.
        const std::string& s = std::get<std::string>(d);
        EXPECT_EQ(store().getString("never", s), s);
    }
}

// Both bools are listed because a getter with a fixed answer would pass with one of them.
INSTANTIATE_TEST_SUITE_P(Defaults, MissingKeyTest,
                         ::testing::Values(Missing{"BoolTrue", true}, Missing{"BoolFalse", false},
                                           Missing{"Int", int32_t(5)},
                                           Missing{"IntNegative", int32_t(-1)},
                                           Missing{"String", "NULL"s}, Missing{"Empty", ""s}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, FreshStoreHasNoEntriesAndGivesDefaults) {
    EXPECT_TRUE(store().entries().empty());
    EXPECT_TRUE(store().getBool("touchState", true));
    EXPECT_FALSE(store().getBool("cookiesShow", false));
    EXPECT_EQ(store().getInt("useCase", 2), 2);
    // Called without a default, getString gives the empty string for a missing key.
    EXPECT_EQ(store().getString("exitImagePath"), "");
}

TEST_F(StoreTest, OverwriteKeepsTheLatestValueAndType) {
    store().setInt("load", 5);
    store().setInt("load", 1);
    EXPECT_EQ(store().getInt("load", 9), 1);
    store().setString("load", "now a string");
    // The string replaced the number together with its type, so the int getter finds nothing of
    // its own type and gives 9, not the earlier 1.
    EXPECT_EQ(store().getInt("load", 9), 9);
    EXPECT_EQ(store().getString("load"), "now a string");
    store().setBool("flag", true);
    store().setBool("flag", false);
    reopen();
    EXPECT_EQ(store().getString("load"), "now a string");
    EXPECT_EQ(store().getInt("load", 9), 9);
    EXPECT_FALSE(store().getBool("flag", true));
    // Five writes went to two keys, so two entries show that each overwrite replaced its row.
    EXPECT_EQ(store().entries().size(), 2u);
}

TEST_F(StoreTest, EntriesAreOrderedByKeyBytes) {
    // Written out of order, so insertion order cannot pass for key order. The last key has two
    // bytes, a and zero, and must stay apart from "a".
    const std::string keys[] = {"b", "\xff", "a", "A", "ab", "", "a\0"s};
    for (const std::string& key : keys) store().setString(key, "v" + key);
    // A bool among the strings, whose place between "a\0" and "ab" shows that entries are not
    // grouped by type.
    store().setBool("aa", true);
    reopen();
    // Bytes compare as unsigned, so 0xff comes last; as signed chars it would come first. A key
    // that is the start of another precedes it: "a", then "a\0", then "aa".
    const std::string expected[] = {"", "A", "a", "a\0"s, "aa", "ab", "b", "\xff"};
    auto entries = store().entries();
    // Stops the test on a wrong count, as the loop uses the same index for both lists.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i]) << i;
        if (entries[i].key == "aa") {
            EXPECT_EQ(entries[i].value, UserDefault::Value(true));
        } else {
            EXPECT_EQ(entries[i].value, UserDefault::Value("v" + entries[i].key));
        }
    }
}

TEST_F(StoreTest, ReopeningTheOpenStoreKeepsItsValues) {
    store().setInt("HandPointerPosition", 2);
    // Opens the same directory again with no close in between.
    ASSERT_TRUE(store().open(dir));
    EXPECT_EQ(store().getInt("HandPointerPosition"), 2);
    EXPECT_EQ(store().path(), file());
}

TEST_F(StoreTest, WithoutAFileValuesLiveInMemoryAndReachTheNextFileOpened) {
    store().setString("kept", "in file");
    store().close();
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(store().path(), "");
    // Closing also drops the file's values from view: the key is in the file, yet the caller's
    // default comes back.
    EXPECT_EQ(store().getString("kept", "closed"), "closed");

    store().setBool("dDone", true);
    // The file still holds "in file" for this key, so the open below has to settle a conflict, and
    // the value from memory must win.
    store().setString("kept", "newer");
    EXPECT_TRUE(store().getBool("dDone"));
    EXPECT_EQ(store().getString("kept"), "newer");

    ASSERT_TRUE(store().open(dir));
    reopen();
    EXPECT_TRUE(store().getBool("dDone"));
    EXPECT_EQ(store().getString("kept"), "newer");
}

// The game may be killed at any moment: what a process wrote must be there for the next one,
// although it never closed the store.
TEST_F(StoreTest, WritesSurviveTheEndOfAProcessThatNeverClosed) {
    store().setInt("before", 1);
    // SQLite removes the log when the last connection closes cleanly, so the log found further
    // down comes from the child.
    store().close();
    ASSERT_TRUE(writeInAProcessThatNeverCloses([](UserDefault& s) {
        s.setBool("cookiesShow", true);
        // The parent stored 1 here, so reading 2 later can only come from the child's write.
        s.setInt("before", 2);
        s.setString("rulesExitMetaResponce", "<xml/>");
    }));
    // The child's commits are still in the write-ahead log; the next open must replay them.
    EXPECT_TRUE(fileExists(file() + "-wal"));

    ASSERT_TRUE(store().open(dir));
    EXPECT_TRUE(store().getBool("cookiesShow", false));
    EXPECT_EQ(store().getInt("before"), 2);
    EXPECT_EQ(store().getString("rulesExitMetaResponce"), "<xml/>");
}

}  // namespace
}  // namespace eng::testing
