#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Content lookup and the writable directory. A bare name is looked up in the content root first
// and then in each appended search directory, in the order they were added; relative search
// directories are taken relative to the content root.
class FileUtils {
public:
    static FileUtils& instance();

    void setContentRoot(const std::string& dir);
    const std::string& contentRoot() const { return contentRoot_; }
    void addSearchPath(const std::string& dir);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }

    // The full path of the first match, or empty when the name is found nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // A full path as fullPathForFilename gives it, relative to the content root ("sounds/a.mp3"),
    // the name an app finds it by among its packed content; unchanged when it lies outside.
    std::string contentRelative(const std::string& fullPath) const;
    // Whole file as bytes; nullopt when missing or unreadable.
    std::optional<std::string> readFile(const std::string& name) const;

    // Where the store, downloads and screenshots go: an absolute path ending with '/', a relative
    // one taken from the working directory when it is set. Created on demand.
    void setWritablePath(const std::string& dir);
    const std::string& writablePath() const { return writablePath_; }

    // As a fresh process has it: no content root, no search paths, the working directory as
    // the writable one.
    void reset();

private:
    std::string resolveDir(const std::string& dir) const;

    std::string contentRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_ = "./";
};

}  // namespace eng
