#include "engine/platform/java_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(JavaTextTest, TextBecomesJavasModifiedUtf8WithBadBytesReplaced) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain https://example.com/a?b=1", "plain https://example.com/a?b=1"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // two and three bytes stay
        {"a\0b"s,
         "a\xc0\x80"
         "b"},                                                     // a NUL is two bytes
        {"\xf0\x9f\x98\x80", "\xed\xa0\xbd\xed\xb8\x80"},          // U+1F600 as two halves
        {"\xf4\x8f\xbf\xbf", "\xed\xaf\xbf\xed\xbf\xbf"},          // U+10FFFF, the last
        {"x\xffy", "x\xef\xbf\xbdy"},                              // a byte no UTF-8 has
        {"\x80", "\xef\xbf\xbd"},                                  // a stray continuation
        {"\xc3", "\xef\xbf\xbd"},                                  // cut off at the end
        {"\xe2\x82z", "\xef\xbf\xbd\xef\xbf\xbdz"},                // cut off before a letter
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate's own bytes
        {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // > U+10FFFF
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::javaModifiedUtf8(c.in), c.out) << c.in;
}

TEST(JavaTextTest, JavasUnitsBecomeUtf8) {
    EXPECT_EQ(eng::utf8FromUtf16(u"id\u00e9"), "id\xc3\xa9");
    EXPECT_EQ(eng::utf8FromUtf16(u"a\0b"s), "a\0b"s);
    EXPECT_EQ(eng::utf8FromUtf16(u"\xd83d\xde00"), "\xf0\x9f\x98\x80");
    // Halves without their other half.
    EXPECT_EQ(eng::utf8FromUtf16(u"\xd800!"), "\xef\xbf\xbd!");
    EXPECT_EQ(eng::utf8FromUtf16(u"\xde00\xd83d"), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
