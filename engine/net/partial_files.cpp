/*
 * Recognises unfinished downloads by the tail of their name and deletes them from a single
 * directory.
 */
#include "engine/net/partial_files.hpp"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/base/log.hpp"

namespace eng::net {

namespace {
constexpr const char* kMarker = ".part-";
constexpr size_t kMarkerLength = 6;
// mkstemp's six letters and digits.
constexpr size_t kUniqueLength = 6;
}  // namespace

// For "a.png.part-x7Kq2Z", 17 characters long, the marker is looked for at 17 - 6 - 6 = 5. A bare
// ".part-x7Kq2Z" is refused, since no target name precedes it.
bool isPartialDownload(const std::string& fileName) {
    if (fileName.size() <= kMarkerLength + kUniqueLength) return false;
    const size_t marker = fileName.size() - kUniqueLength - kMarkerLength;
    if (fileName.compare(marker, kMarkerLength, kMarker) != 0) return false;
    for (size_t i = fileName.size() - kUniqueLength; i < fileName.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(fileName[i]))) return false;
    }
    return true;
}

int removePartialDownloads(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // A directory that is missing or cannot be read ends the loop through ec, giving 0 if nothing
    // was removed. The calls inside use error codes of their own, so one stubborn file does not
    // stop the walk.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (!isPartialDownload(it->path().filename().string())) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    if (removed > 0)
        Log::printf(LogPriority::Debug, "net", "removed %d partial downloads of an earlier run",
                    removed);
    return removed;
}

}  // namespace eng::net
