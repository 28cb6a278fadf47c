#pragma once

#include <string>
#include <vector>

namespace promotion {

// The values of every element whose name begins with tag, in document order, exactly as they
// stand between the opening tag's '>' and the next closing tag. The feeds are tiny and written
// by hand on the feed server, so a prefix scan is all the markup ever needed; nothing is
// trimmed or unescaped.
std::vector<std::string> getData(const std::string& text, const std::string& tag);

}  // namespace promotion
