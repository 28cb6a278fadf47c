#pragma once

#include <string>
#include <string_view>

namespace eng {

// Text from anywhere (a feed, a stored key, the device) as the bytes JNI's NewStringUTF takes:
// Java's modified UTF-8. A NUL becomes the two bytes C0 80, a character beyond U+FFFF its two
// UTF-16 halves of three bytes each, and a byte that starts no valid UTF-8 character (a stray
// continuation, a cut-off or overlong sequence, a surrogate, anything past U+10FFFF) becomes
// U+FFFD, so that CheckJNI never sees bytes it would abort on and Java never reads other
// characters than were meant. The result holds no zero byte.
std::string javaModifiedUtf8(std::string_view utf8);

// A Java string's UTF-16 units as UTF-8 (the game's text): a NUL stays a zero byte, a pair of
// halves becomes its one four-byte character and a lone half U+FFFD.
std::string utf8FromUtf16(std::u16string_view units);

}  // namespace eng
