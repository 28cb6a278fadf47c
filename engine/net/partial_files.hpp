#pragma once

#include <string>

namespace eng::net {

// A download is written to "<target>.part-XXXXXX" next to its target and renamed into place
// once complete; a process killed meanwhile leaves the partial file behind.
bool isPartialDownload(const std::string& fileName);

// Removes the partial downloads an earlier run left in the directory (not below it), before any
// download of this run has started. Answers how many went.
int removePartialDownloads(const std::string& directory);

}  // namespace eng::net
