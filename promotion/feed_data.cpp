#include "promotion/feed_data.hpp"

namespace promotion {

std::vector<std::string> getData(const std::string& text, const std::string& tag) {
    std::vector<std::string> values;
    const std::string opening = "<" + tag;
    const std::string closing = "</" + tag;
    size_t p = 0;
    for (;;) {
        size_t open = text.find(opening, p);
        if (open == std::string::npos) break;
        size_t end = text.find('>', open);
        if (end == std::string::npos) break;
        size_t start = end + 1;
        size_t close = text.find(closing, start);
        if (close == std::string::npos) break;
        values.push_back(text.substr(start, close - start));
        p = close;
    }
    return values;
}

}  // namespace promotion
