// libFuzzer target for the feed scanner and its grouping into games: the feed text comes from a
// server we do not control.
// Input: one byte giving the tag's length (mod 16), the tag, then the feed text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "promotion/feed_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t tagLength = std::min<size_t>(data[0] % 16, size - 1);
    const std::string tag(reinterpret_cast<const char*>(data + 1), tagLength);
    const std::string text(reinterpret_cast<const char*>(data + 1 + tagLength),
                           size - 1 - tagLength);
    const auto values = promotion::getData(text, tag);
    // Every value is a piece of the text, and there are never more values than opening tags.
    size_t openings = 0;
    for (size_t p = text.find("<" + tag); p != std::string::npos; p = text.find("<" + tag, p + 1))
        ++openings;
    if (values.size() > openings) std::abort();
    for (const auto& v : values)
        if (text.find(v) == std::string::npos) std::abort();
    // Grouped by game, every value is still a piece of the text.
    for (const auto& game : promotion::getGames(text, {tag, "link"}))
        for (const auto& [key, v] : game)
            if (text.find(v) == std::string::npos) std::abort();
    return 0;
}
