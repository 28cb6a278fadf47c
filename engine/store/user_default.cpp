#include "engine/store/user_default.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/diagnostics.hpp"
#include "engine/base/log.hpp"

namespace eng {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "userdefault.sqlite";

// How long a statement waits for another connection's lock before giving up: kBusySteps waits of
// kBusyStepMs. Everything runs on the main thread, so this is a stall of the frame loop; short,
// but long enough to ride out a checkpoint by another process.
constexpr int kBusyStepMs = 10;
constexpr int kBusySteps = 20;

// The stored type tags; part of the file format.
enum StoredType : int { kBool = 0, kInt = 1, kString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS user_default("
    "key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO user_default(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// A failure that says we cannot get at the file right now (locked, busy, no permission, a
// read-only place, no space, the disk failing), as opposed to one about its bytes.
bool isOutOfReach(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Any other failure to read the file is the file's own: damaged bytes need not say "corrupt".
// A damaged schema can also answer "out of memory" or "too big", and a file kept because it only
// said so would cost every later run all it writes. Moved aside, it is still there to look at.
bool isDamage(int code) {
    return code != SQLITE_OK && !isOutOfReach(code);
}

// Another connection holds the file: it may well be free again in a moment.
bool isLock(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(" (") + msg + ")";
    }
    return text;
}

// Runs a statement that returns no rows we care about.
int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Our table with exactly the columns we read and write, keyed by "key". Anything else is another
// program's database and not ours to write into.
bool hasOurShape(sqlite3* db, bool& tableExists, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA table_info(user_default)", -1, &stmt, nullptr);
    if (code != SQLITE_OK) return false;
    static const char* const kColumns[] = {"key", "type", "value"};
    int count = 0;
    bool matches = true;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (count < 3) {
            std::string name = columnText(stmt, 1);
            int pk = sqlite3_column_int(stmt, 5);
            if (name != kColumns[count] || (pk != 0) != (count == 0)) matches = false;
        }
        ++count;
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) return false;
    code = SQLITE_OK;
    tableExists = count > 0;
    return !tableExists || (matches && count == 3);
}

int countTables(sqlite3* db, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", -1,
                              &stmt, nullptr);
    if (code != SQLITE_OK) return -1;
    int tables = -1;
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
        tables = sqlite3_column_int(stmt, 0);
        code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return tables;
}

// What names a file whatever its path: its device and inode (POSIX, so on the phone too). Zeros
// when nothing is at the path, or something that is not a plain file.
UserDefault::FileId identify(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The file format's write version (header byte 18): 1 for a rollback journal, 2 for WAL; -1
// when the file is too short to have a header.
int writeVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[19] = {};
    if (!in.read(header, sizeof header)) return -1;
    return static_cast<unsigned char>(header[18]);
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

bool hasContent(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

// A file name as a URI path: the characters a URI gives a meaning are escaped.
std::string uriOf(const std::string& file) {
    std::string uri = "file:";
    for (unsigned char c : file) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += char(c);
        }
    }
    return uri;
}

// Reads the whole file once (damage shows now, not at some later write in the middle of play)
// and checks that it is ours: the table user_default, or no table at all.
// Foreign: not a store we can read (reason says why). Failed: the reading itself failed (code).
enum class Check { Ok, Foreign, Failed };

Check checkStore(sqlite3* db, bool& tableExists, std::string& reason, int& code) {
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if ((code & 0xff) == SQLITE_ERROR) {
        // The statement is sound, so this is the file's schema refusing to be read: a schema
        // format number no SQLite knows ("unsupported file format"), damaged or not ours. Left
        // in place it would keep every later run in memory, losing what each run writes.
        reason = describe(db, code);
        return Check::Foreign;
    }
    if (code != SQLITE_OK) return Check::Failed;
    std::string verdict;
    while ((code = sqlite3_step(check)) == SQLITE_ROW) {
        if (verdict.empty()) verdict = columnText(check, 0);
    }
    sqlite3_finalize(check);
    if (code != SQLITE_DONE) return Check::Failed;
    code = SQLITE_OK;
    if (verdict != "ok") {
        reason = "integrity check failed: " + verdict;
        return Check::Foreign;
    }
    if (!hasOurShape(db, tableExists, code)) {
        if (code != SQLITE_OK) return Check::Failed;
        reason = "table user_default has a different shape";
        return Check::Foreign;
    }
    if (!tableExists) {
        int tables = countTables(db, code);
        if (code != SQLITE_OK) return Check::Failed;
        if (tables > 0) {
            reason = "a database without the user_default table";
            return Check::Foreign;
        }
    }
    return Check::Ok;
}

// Reads every row into out; returns the SQLite result code.
int loadAll(sqlite3* db, std::map<std::string, UserDefault::Value>& out) {
    sqlite3_stmt* stmt = nullptr;
    int code =
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM user_default", -1, &stmt, nullptr);
    if (code != SQLITE_OK) return code;
    int skipped = 0;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        const void* keyBytes = sqlite3_column_blob(stmt, 0);
        std::string key(static_cast<const char*>(keyBytes),
                        keyBytes ? size_t(sqlite3_column_bytes(stmt, 0)) : 0);
        int type = sqlite3_column_int(stmt, 1);
        sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
        int storage = sqlite3_column_type(stmt, 2);
        if (type == kBool && storage == SQLITE_INTEGER && (number == 0 || number == 1)) {
            out[key] = number == 1;
        } else if (type == kInt && storage == SQLITE_INTEGER && number >= INT32_MIN &&
                   number <= INT32_MAX) {
            out[key] = int32_t(number);
        } else if (type == kString && (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
            const void* bytes = sqlite3_column_blob(stmt, 2);
            out[key] = std::string(static_cast<const char*>(bytes),
                                   bytes ? size_t(sqlite3_column_bytes(stmt, 2)) : 0);
        } else {
            ++skipped;
        }
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) return code;
    // A stray row (written by hand, say) reads as missing; its key's next write replaces it.
    if (skipped > 0) Log::printf(LogPriority::Warn, kTag, "ignored %d unreadable rows", skipped);
    return SQLITE_OK;
}

}  // namespace

UserDefault& UserDefault::instance() {
    static UserDefault* store = new UserDefault;  // never destroyed: see services.hpp
    return *store;
}

UserDefault::~UserDefault() {
    closeFile();
}

bool UserDefault::open(const std::string& directory) {
    // Writes made since the last file was closed are newer than anything on disk.
    std::map<std::string, Value> pending;
    for (const std::string& key : unsaved_) pending.emplace(key, values_.at(key));
    closeFile();
    values_.clear();
    unsaved_.clear();
    writeFailureReported_ = false;
    trouble_ = Trouble::None;

    std::string file = directory;
    if (!file.empty() && file.back() != '/') file += '/';
    file += kFileName;

    std::string reason;
    int code = SQLITE_OK;
    const OpenResult result = openOrStartAfresh(file, reason, code);
    if (result != OpenResult::Ok) {
        // A file we may not write is still this player's settings: read it, rather than start
        // the run as if the game had never been played. A locked file is not read around its
        // lock, and a damaged one is not read at all.
        const bool read = !isLock(code) && !isDamage(code) && readWithoutWriting(file);
        std::string message = "cannot open " + file + " for writing: " + reason +
                              (read ? "; its values were read, and this run's writes are kept "
                                      "in memory"
                                    : "; values are kept in memory for this run");
        Log::write(LogPriority::Error, kTag, message);
        Diagnostics::error("UserDefault: " + message);
    }

    Batch carried(*this);
    for (auto& [key, value] : pending) write(key, std::move(value));
    return result == OpenResult::Ok;
}

void UserDefault::close() {
    // A file locked a while ago may be free by now: worth one more wait before the values go.
    trouble_ = Trouble::None;
    flush(nullptr);
    closeFile();
    values_.clear();
    unsaved_.clear();
    writeFailureReported_ = false;
}

void UserDefault::closeFile() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    // The last connection to close checkpoints the log into the main file and removes it.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    fileId_ = {};
}

UserDefault::OpenResult UserDefault::openOrStartAfresh(const std::string& file, std::string& reason,
                                                       int& code) {
    OpenResult result = openFile(file, reason, code);
    if (result == OpenResult::NotAStore) {
        if (!moveAside(file)) {
            result = OpenResult::Unavailable;
            reason = "it could not be moved aside";
            code = SQLITE_CORRUPT;
        } else {
            result = openFile(file, reason, code);
            // A file we just created cannot be foreign; if it reads as one, give up on the disk.
            if (result == OpenResult::NotAStore) result = OpenResult::Unavailable;
        }
    }
    if (result == OpenResult::Ok) path_ = file;
    return result;
}

UserDefault::OpenResult UserDefault::openFile(const std::string& file, std::string& reason,
                                              int& code) {
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(
        file.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    auto fail = [&](int failure) {
        code = failure;
        reason = describe(db, failure);
        sqlite3_close_v2(db);
        // A file that is not there is not damaged: its directory is missing or refuses it.
        return isDamage(failure) && exists(file) ? OpenResult::NotAStore : OpenResult::Unavailable;
    };
    auto foreign = [&] {
        sqlite3_close_v2(db);
        code = SQLITE_NOTADB;
        return OpenResult::NotAStore;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_busy_handler(db, &UserDefault::onBusy, this);
    // Until the file has been found readable, closing it must not delete its write-ahead log:
    // if the file is moved aside, the log goes with it, as it was.
    int keepLog = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);

    bool tableExists = false;
    switch (checkStore(db, tableExists, reason, code)) {
        case Check::Ok:
            break;
        case Check::Foreign:
            return foreign();
        case Check::Failed:
            return fail(code);
    }
    // A header naming a write version no SQLite knows makes the file read-only for good, however
    // sound the rest: kept, it would keep every later run in memory.
    if (writeVersion(file) > 2) {
        reason =
            "its header forbids writing (write version " + std::to_string(writeVersion(file)) + ")";
        return foreign();
    }
    // A file we may read but not write (its own permissions) is read by the caller instead.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY);

    // WAL: a commit is one append to the log, and a crash mid-write never damages the main file.
    // synchronous=NORMAL: the log is synced at checkpoints, not at every commit. A committed write
    // survives any crash or kill of the process (the data is in the OS page cache); only a power
    // cut may lose the last few writes, and never corrupts the file. FULL would add an fsync to
    // every write, and the game writes keys from touch handlers on the main thread, where a flash
    // sync of several milliseconds would cost frames.
    sqlite3_stmt* mode = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &mode, nullptr);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_step(mode);
    std::string journal = code == SQLITE_ROW ? columnText(mode, 0) : "";
    sqlite3_finalize(mode);
    if (code != SQLITE_ROW) return fail(code);
    if (journal != "wal") {
        Log::printf(LogPriority::Warn, kTag, "%s: journal mode stays %s", file.c_str(),
                    journal.c_str());
    }
    if ((code = exec(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK) return fail(code);
    if (!tableExists && (code = exec(db, kCreateTable)) != SQLITE_OK) return fail(code);

    keepLog = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);

    std::map<std::string, Value> loaded;
    code = loadAll(db, loaded);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (code != SQLITE_OK) return fail(code);
    code = SQLITE_OK;
    db_ = db;
    values_ = std::move(loaded);
    // Taken right after SQLite opened it, so it names the file this connection writes to.
    fileId_ = identify(file);
    return OpenResult::Ok;
}

bool UserDefault::readWithoutWriting(const std::string& file) {
    // First as any reader would, which also sees the log of a run that ended without closing; a
    // read-only directory without that log's index cannot be opened so. Then as an unchanging
    // file, which reads the main file alone: only right when no log or journal holds anything
    // the main file lacks.
    for (bool unchanging : {false, true}) {
        if (unchanging && (exists(file + "-journal") || hasContent(file + "-wal"))) break;
        sqlite3* db = nullptr;
        const std::string name = unchanging ? uriOf(file) + "?immutable=1" : file;
        int code = sqlite3_open_v2(
            name.c_str(), &db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
            nullptr);
        std::map<std::string, Value> loaded;
        bool tableExists = false;
        std::string reason;
        if (code == SQLITE_OK) {
            sqlite3_busy_handler(db, &UserDefault::onBusy, this);
            if (checkStore(db, tableExists, reason, code) != Check::Ok) {
                code = code == SQLITE_OK ? SQLITE_NOTADB : code;
            } else if (tableExists) {
                code = loadAll(db, loaded);
            }
        }
        if (code != SQLITE_OK) {
            Log::printf(LogPriority::Debug, kTag, "cannot read %s%s: %s", file.c_str(),
                        unchanging ? " as unchanging" : "",
                        reason.empty() ? describe(db, code).c_str() : reason.c_str());
        }
        sqlite3_close_v2(db);
        if (code == SQLITE_OK) {
            values_ = std::move(loaded);
            return true;
        }
        if (isLock(code) || isDamage(code)) break;
    }
    return false;
}

bool UserDefault::moveAside(const std::string& file) {
    static const char* const kCompanions[] = {"", "-wal", "-shm"};
    std::string target;
    for (int n = 1;; ++n) {
        target = file + ".corrupt-" + std::to_string(n);
        bool taken = false;
        for (const char* suffix : kCompanions) taken = taken || exists(target + suffix);
        if (!taken) break;
    }
    if (std::rename(file.c_str(), target.c_str()) != 0) {
        Log::printf(LogPriority::Error, kTag, "cannot move %s aside to %s", file.c_str(),
                    target.c_str());
        return false;
    }
    // The log and index belong to the damaged file: left behind, they would be replayed into the
    // fresh one. Kept next to it under matching names, they still open together.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = file + suffix;
        if (exists(from) && std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            std::error_code ec;
            std::filesystem::remove(from, ec);
        }
    }
    std::string message =
        file + " is not a readable store; moved aside to " + target + ", starting a fresh store";
    Log::write(LogPriority::Error, kTag, message);
    Diagnostics::error("UserDefault: " + message);
    return true;
}

bool UserDefault::getBool(const std::string& key, bool defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* v = std::get_if<bool>(&it->second)) return *v;
    Log::printf(LogPriority::Debug, kTag, "\"%s\" is not a bool", key.c_str());
    return defaultValue;
}

int32_t UserDefault::getInt(const std::string& key, int32_t defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    Log::printf(LogPriority::Debug, kTag, "\"%s\" is not an int", key.c_str());
    return defaultValue;
}

std::string UserDefault::getString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    Log::printf(LogPriority::Debug, kTag, "\"%s\" is not a string", key.c_str());
    return defaultValue;
}

void UserDefault::setBool(const std::string& key, bool value) {
    write(key, value);
}
void UserDefault::setInt(const std::string& key, int32_t value) {
    write(key, value);
}
void UserDefault::setString(const std::string& key, const std::string& value) {
    write(key, value);
}

std::vector<UserDefault::Entry> UserDefault::entries() {
    std::vector<Entry> list;
    list.reserve(values_.size());
    for (const auto& [key, value] : values_) list.push_back({key, value});
    return list;
}

std::string UserDefault::verifyFile() {
    if (!db_) return {};
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path_.c_str(), &db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                               nullptr);
    std::map<std::string, Value> stored;
    bool tableExists = false;
    std::string reason;
    if (code == SQLITE_OK && checkStore(db, tableExists, reason, code) == Check::Ok && tableExists)
        code = loadAll(db, stored);
    if (reason.empty() && code != SQLITE_OK) reason = "cannot read it: " + describe(db, code);
    sqlite3_close_v2(db);
    if (!reason.empty()) return path_ + ": " + reason;
    for (const auto& [key, value] : values_) {
        if (unsaved_.count(key)) continue;
        auto found = stored.find(key);
        if (found == stored.end()) return path_ + ": the written key \"" + key + "\" is missing";
        if (found->second != value)
            return path_ + ": the written key \"" + key + "\" holds another value";
    }
    return {};
}

void UserDefault::write(const std::string& key, Value value) {
    values_[key] = std::move(value);
    unsaved_.insert(key);
    if (batchDepth_ == 0) flush(&key);
}

UserDefault::Batch::Batch(UserDefault& store) : store_(store) {
    ++store_.batchDepth_;
}

UserDefault::Batch::~Batch() {
    if (--store_.batchDepth_ == 0) store_.flush(nullptr);
}

void UserDefault::checkFile() {
    if (!db_ || !fileMoved()) return;
    followLostFile();
    if (batchDepth_ == 0) flush(nullptr);
}

bool UserDefault::fileMoved() const {
    return fileId_.known() && identify(path_) != fileId_;
}

void UserDefault::followLostFile() {
    const std::string file = path_;
    const std::string directory = std::filesystem::path(file).parent_path().string();
    // The file went with everything in it, so every value of this run is unsaved now.
    std::map<std::string, Value> known = std::move(values_);
    closeFile();
    values_.clear();
    unsaved_.clear();
    writeFailureReported_ = false;
    trouble_ = Trouble::None;

    std::error_code ec;
    if (!directory.empty()) std::filesystem::create_directories(directory, ec);
    std::string reason;
    int code = SQLITE_OK;
    const OpenResult result = ec ? OpenResult::Unavailable : openOrStartAfresh(file, reason, code);
    if (ec) reason = ec.message();
    // What this run knows is newer than whatever a file found there now holds.
    for (auto& [key, value] : known) {
        values_[key] = std::move(value);
        unsaved_.insert(key);
    }
    std::string message =
        "the store file " + file + " was removed or replaced while the game ran" +
        (result == OpenResult::Ok
             ? "; a fresh store was started there, holding every value of this run"
             : "; no store can be made there (" + reason +
                   "), values are kept in memory for this run");
    Log::write(LogPriority::Error, kTag, message);
    Diagnostics::error("UserDefault: " + message);
}

void UserDefault::flush(const std::string* newest) {
    if (!db_ || unsaved_.empty()) return;
    // Writes to a file no longer at its path would reach no later run.
    if (fileMoved()) {
        followLostFile();
        if (!db_) return;
        newest = nullptr;
    }
    // While the file is in trouble, the newest write alone finds out whether it still is: a
    // full disk must not cost a rewrite of everything waiting at every touch.
    if (trouble_ != Trouble::None && newest && unsaved_.size() > 1) {
        const int code = persist(*newest, values_.at(*newest));
        if (code != SQLITE_OK) {
            reportWriteFailure("\"" + *newest + "\"", code);
            return;
        }
        unsaved_.erase(*newest);
    }
    const bool several = unsaved_.size() > 1;
    int code = SQLITE_OK;
    std::string what = several ? std::to_string(unsaved_.size()) + " keys" : "";
    // IMMEDIATE takes the write lock now, so a locked file shows before any row is written.
    if (several) code = exec(db_, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK) {
        for (const std::string& key : unsaved_) {
            code = persist(key, values_.at(key));
            if (code != SQLITE_OK) {
                if (!several) what = "\"" + key + "\"";
                break;
            }
        }
        if (code == SQLITE_OK && several) code = exec(db_, "COMMIT");
    }
    if (code == SQLITE_OK) {
        if (trouble_ != Trouble::None) {
            Log::printf(LogPriority::Info, kTag, "%s takes writes again", path_.c_str());
        }
        trouble_ = Trouble::None;
        unsaved_.clear();
        return;
    }
    // Everything stays unsaved: the transaction goes as a whole, and is tried again as a whole.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    reportWriteFailure(what, code);
}

int UserDefault::persist(const std::string& key, const Value& value) {
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    // Keys and strings are byte strings: bound as blobs, so embedded zeros and invalid UTF-8
    // survive, and keys compare bytewise as std::string does.
    sqlite3_bind_blob(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (const bool* b = std::get_if<bool>(&value)) {
        sqlite3_bind_int(upsert_, 2, kBool);
        sqlite3_bind_int(upsert_, 3, *b ? 1 : 0);
    } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kString);
        sqlite3_bind_blob(upsert_, 3, s.data(), int(s.size()), SQLITE_STATIC);
    }
    // Outside a transaction the step is its own, committed when it returns.
    int code = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

void UserDefault::reportWriteFailure(const std::string& what, int code) {
    const Trouble trouble = isLock(code) ? Trouble::Locked : Trouble::Other;
    // The same trouble again says nothing new; a full disk would otherwise log every touch.
    if (trouble == trouble_) return;
    trouble_ = trouble;
    std::string message =
        "cannot write " + what + " to " + path_ + ": " + describe(db_, code) +
        "; kept in memory for this run" +
        (trouble == Trouble::Locked ? ", and written once the file is free; until then writes do "
                                      "not wait for it"
                                    : "");
    Log::write(LogPriority::Error, kTag, message);
    // One entry per file in the state report is enough.
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        Diagnostics::error("UserDefault: " + message);
    }
}

// The busy handler: waits for another connection's lock in steps, up to the time-out; once the
// file has been found locked, not at all, so that later writes cost no wait until it is free.
int UserDefault::onBusy(void* self, int attempt) {
    auto& store = *static_cast<UserDefault*>(self);
    if (store.trouble_ == Trouble::Locked || attempt >= kBusySteps) return 0;
    if (store.busyWait_) {
        store.busyWait_(kBusyStepMs);
    } else {
        sqlite3_sleep(kBusyStepMs);
    }
    return 1;
}

}  // namespace eng
