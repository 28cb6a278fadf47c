#pragma once

#include <string>
#include <string_view>

namespace eng {

// Bytes as UTF-16, the form Java strings hold: well-formed UTF-8 as it is (four-byte sequences
// as surrogate pairs), and each byte of anything else (stray continuation bytes, overlong forms,
// encoded surrogates, code points past U+10FFFF, a sequence cut short) as one U+FFFD.
std::u16string utf16FromUtf8(std::string_view bytes);

}  // namespace eng
