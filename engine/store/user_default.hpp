#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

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
    // fresh store is started. Returns false only when even a fresh file cannot be made.
    bool open(const std::string& directory);
    void close();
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
    UserDefault() = default;
    bool openFile(const std::string& file);
    void ensureOpen();
    void write(const std::string& key, const Value& value);
    bool read(const std::string& key, Value& out);

    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace eng
