/*
 * Converts text between UTF-8 and the forms Java uses. javaModifiedUtf8 takes its input apart with
 * decode, one character at a time, and writes UTF-16 units through appendUnit; utf8FromUtf16 goes
 * the other way, joining surrogate halves before appendUtf8 writes them. Both put kReplacement in
 * place of malformed input and carry on, so bad text never stops a conversion. No state is kept
 * between calls.
 */
#include "engine/platform/java_text.hpp"

#include <cstdint>

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The character starting at text[at] and its length in bytes; kReplacement over one byte when
// the bytes there are no well-formed UTF-8.
std::pair<char32_t, size_t> decode(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return uint8_t(text[at + i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    // The smallest character that needs this length; anything below it is overlong. E0 80 80
    // decodes to 0, under 0x800, and is refused.
    char32_t c = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // Tested before any continuation byte is read, so byte(i) stays inside the text. Only the lead
    // is consumed: a final E2 82 gives two U+FFFD, one per byte.
    if (at + length > text.size()) return {kReplacement, 1};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {kReplacement, 1};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kReplacement, 1};
    return {c, length};
}

// One UTF-16 unit (a NUL included) in the two or three bytes modified UTF-8 gives it.
void appendUnit(std::string& out, char32_t unit) {
    // Zero is kept out of this branch so that it comes out as C0 80 from the next one.
    if (unit != 0 && unit < 0x80) {
        out += char(unit);
    } else if (unit < 0x800) {
        out += char(0xC0 | (unit >> 6));
        out += char(0x80 | (unit & 0x3F));
    } else {
        out += char(0xE0 | (unit >> 12));
        out += char(0x80 | ((unit >> 6) & 0x3F));
        out += char(0x80 | (unit & 0x3F));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isHighHalf(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowHalf(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::string utf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (isHighHalf(u) && i + 1 < units.size() && isLowHalf(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The ++i consumes the low half,
            // which would otherwise be seen again as a lone one.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00));
        } else {
            appendUtf8(out, isHighHalf(u) || isLowHalf(u) ? kReplacement : u);
        }
    }
    return out;
}

std::string javaModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const auto [c, length] = decode(utf8, at);
        at += length;
        if (c >= 0x10000) {
            // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D
            // and lower ten bits 0x200 give DE00.
            appendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            appendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            appendUnit(out, c);
        }
    }
    return out;
}

}  // namespace eng
