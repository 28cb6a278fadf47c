#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The persisted key-value store. Every write is committed before the call returns, so a value
// once written survives any later crash of the process. Until open() is called (and after a
// failed open) the store lives in memory only.
class UserDefault {
public:
    using Value = std::variant<bool, int32_t, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    static UserDefault& instance();

    // Opens (creating if needed) the store file "<directory>/userdefault.sqlite". A file that is
    // not a readable store is moved aside (its name gains ".corrupt-<n>") with a log line, and a
    // fresh store is started. A readable file that is locked or cannot be reached is left alone.
    // Returns false when no file could be used: the store then lives in memory for this run.
    // Values written while no file was open are carried into the file, as they are the newest.
    bool open(const std::string& directory);
    // Closes the file; what was written stays in it. The store is then empty and in memory only.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The file in use; empty while the store lives in memory only.
    const std::string& path() const { return path_; }

    bool getBool(const std::string& key, bool defaultValue = false);
    int32_t getInt(const std::string& key, int32_t defaultValue = 0);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);

    // Every key with its value, ordered by key.
    std::vector<Entry> entries();

    ~UserDefault();

private:
    enum class OpenResult { Ok, NotAStore, Unavailable };

    UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    OpenResult openFile(const std::string& file, std::string& reason);
    void closeFile();
    bool moveAside(const std::string& file);
    void write(const std::string& key, Value value);
    bool persist(const std::string& key, const Value& value);
    void retryUnsaved();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // prepared once per open: a write costs one step
    std::string path_;
    // What reads see: the file's content plus every write of this run.
    std::map<std::string, Value> values_;
    // Keys whose latest value is not yet in the file (no file open, or its write failed).
    std::set<std::string> unsaved_;
    bool writeFailureReported_ = false;
};

}  // namespace eng
