#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The persisted key-value store. Every write outside a batch is committed before the call
// returns, so a value once written survives any later crash of the process. Until open() is
// called (and after a failed open) the store lives in memory only.
//
// A write that cannot reach the file (locked by another process, disk full) stays in memory,
// where reads see it, and is written with the next write that can. Once the file has been found
// locked, later writes no longer wait for it: each tries once and moves on, so a store held by
// another process costs one wait, not one per write.
class UserDefault {
public:
    using Value = std::variant<bool, int32_t, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Many writes, one commit: while a batch lives, writes land in memory (reads see them at once)
    // and reach the file together, in one transaction, when the outermost batch ends. A feed of
    // thousands of keys then costs one commit instead of thousands on the main thread.
    class Batch {
    public:
        explicit Batch(UserDefault& store = UserDefault::instance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefault& store_;
    };

    // How the store waits, one step at a time, for another connection to let go of the file.
    // The default sleeps; tests give one that counts and moves virtual time.
    using BusyWait = std::function<void(int milliseconds)>;
    void setBusyWait(BusyWait wait) { busyWait_ = std::move(wait); }

    static UserDefault& instance();

    // Opens (creating if needed) the store file "<directory>/userdefault.sqlite". A file that is
    // not a readable store is moved aside (its name gains ".corrupt-<n>") with a log line, and a
    // fresh store is started. A readable file that is locked or cannot be reached is left alone.
    // A file that can be read but not written (a read-only directory, a full disk) is read, with
    // one error saying that this run's writes stay in memory.
    // Returns false when no file could be used for writing: the store then lives in memory for
    // this run. Values written while no file was open are carried into the file, as they are the
    // newest.
    bool open(const std::string& directory);
    // Closes the file, after one more try at writing what is waiting; what was written stays in
    // it. The store is then empty and in memory only.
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

    // Makes sure the open file is still the one at its path. One that is not (the file or the
    // data directory removed or replaced while the game runs) would take this run's writes into
    // a file no later run sees: says so once, starts a fresh store at the path holding every
    // value of this run, or, when no file can be made there, keeps them in memory. One stat;
    // every write that reaches the file does it too.
    void checkFile();

    // Reads the file through a second connection, as the next run would open it. Empty when it
    // reads as a sound store holding every value this run has written to it; else what is
    // wrong. Empty too while no file is open.
    std::string verifyFile();

    ~UserDefault();

    // The device and inode that name a file, whatever its path; all zero when unknown.
    struct FileId {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool known() const { return device != 0 || inode != 0; }
        bool operator==(const FileId& other) const {
            return device == other.device && inode == other.inode;
        }
        bool operator!=(const FileId& other) const { return !(*this == other); }
    };

private:
    enum class OpenResult { Ok, NotAStore, Unavailable };
    // What a failed write last ran into, so that the same trouble is logged once, not per write.
    enum class Trouble { None, Locked, Other };

    UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Opens the file, or moves a damaged one aside and starts a fresh one; sets path_ on success.
    OpenResult openOrStartAfresh(const std::string& file, std::string& reason, int& code);
    OpenResult openFile(const std::string& file, std::string& reason, int& code);
    // The open file is no longer at its path: a fresh store there, or memory, for every value.
    void followLostFile();
    bool fileMoved() const;
    bool readWithoutWriting(const std::string& file);
    void closeFile();
    bool moveAside(const std::string& file);
    void write(const std::string& key, Value value);
    int persist(const std::string& key, const Value& value);
    // Writes every unsaved key, in one transaction when there are several; newest is the key
    // just written, if any.
    void flush(const std::string* newest);
    void reportWriteFailure(const std::string& what, int code);
    static int onBusy(void* self, int attempt);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // prepared once per open: a write costs one step
    std::string path_;
    FileId fileId_;  // what path_ named when it was opened
    // What reads see: the file's content plus every write of this run.
    std::map<std::string, Value> values_;
    // Keys whose latest value is not yet in the file (no file open, or its write failed).
    std::set<std::string> unsaved_;
    bool writeFailureReported_ = false;
    Trouble trouble_ = Trouble::None;
    int batchDepth_ = 0;
    BusyWait busyWait_;
};

}  // namespace eng
