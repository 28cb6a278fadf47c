/*
 * Finds files by name and reads them whole, and keeps the folder the game may write to. Existence
 * checks and reads both go through fullPathForFilename(), so they agree on which file a name
 * means. File system problems come back as an empty path or no value instead of an exception, as
 * the error codes are passed in and not examined further.
 */
#include "engine/files/file_utils.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace eng {

FileUtils& FileUtils::instance() {
    static FileUtils* utils = new FileUtils;  // never destroyed: see services.hpp
    return *utils;
}

void FileUtils::setContentRoot(const std::string& dir) {
    contentRoot_ = dir;
}

void FileUtils::addSearchPath(const std::string& dir) {
    searchPaths_.push_back(dir);
}

std::string FileUtils::resolveDir(const std::string& dir) const {
    if (!dir.empty() && dir.front() == '/') return dir;
    if (contentRoot_.empty()) return dir;
    return (fs::path(contentRoot_) / dir).string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    std::vector<std::string> dirs;
    dirs.push_back(contentRoot_.empty() ? std::string(".") : contentRoot_);
    // Search paths are joined to the root at each lookup, so the root may be set after they were
    // added. The root itself comes first, then the paths in the order added; the first match wins.
    for (const auto& d : searchPaths_) dirs.push_back(resolveDir(d));
    for (const auto& d : dirs) {
        fs::path candidate = fs::path(d) / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
    return {};
}

std::string FileUtils::contentRelative(const std::string& fullPath) const {
    std::string root = contentRoot_.empty() ? std::string(".") : contentRoot_;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // Works on the text of the paths alone. With root "game/content/", "game/content/ui/a.png"
    // gives "ui/a.png", while "game/b.png" gives "../b.png", which lies outside and is returned
    // unchanged.
    const fs::path relative =
        fs::path(fullPath).lexically_normal().lexically_relative(fs::path(root).lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return fullPath;
    return relative.generic_string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file copies nothing and gives an empty string, which stays distinct from the
    // nullopt of a file that cannot be opened.
    out << in.rdbuf();
    return out.str();
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Made absolute once: the paths stored under it (downloaded pictures) must name the same
    // file whatever the working directory, and a relative name would be looked up in the content
    // search paths instead.
    std::error_code ec;
    const fs::path absolute = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    writablePath_ = (ec ? fs::path(dir) : absolute.lexically_normal()).string();
    if (writablePath_.empty()) writablePath_ = "./";
    // Ends in a slash so that a file name can be appended directly.
    if (writablePath_.back() != '/') writablePath_ += '/';
    fs::create_directories(writablePath_, ec);
}

void FileUtils::reset() {
    *this = FileUtils();
}

}  // namespace eng
