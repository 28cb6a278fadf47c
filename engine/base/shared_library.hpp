#pragma once

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// A library the process opens itself when it first needs it, rather than one the loader opens
// before main: what the first picture need not wait for (the sound mixer and the transfer
// library, with the dozens of libraries each brings). Once open it stays open for the life of
// the process: a library unloaded leaves dangling whatever it handed out (threads, call-backs)
// and hides its leftovers from the leak checker's filters.
class SharedLibrary {
public:
    // The first of names the system's loader opens; a bare name is looked for the way the
    // libraries a program names are. When none opens, error() gives each name and why.
    static SharedLibrary open(const std::vector<std::string>& names);

    bool loaded() const { return handle_ != nullptr; }
    // The name it was opened by; empty when it was not.
    const std::string& name() const { return name_; }
    // Why it is not open, or which function the last find() missed.
    const std::string& error() const { return error_; }

    // Sets function to the library's function of that name; false, with function null and
    // error() naming it, when the library has none (or is not open).
    template <typename Function>
    bool find(Function& function, const char* symbol) {
        static_assert(sizeof(Function) == sizeof(void*), "a function pointer");
        void* address = lookUp(symbol);
        function = nullptr;
        if (address) std::memcpy(&function, &address, sizeof function);
        return address != nullptr;
    }

    // As find(), for a table of functions that is of no use unless it has every one: true
    // while the library is open and each function asked for so far was found.
    template <typename Function>
    void need(Function& function, const char* symbol) {
        complete_ = find(function, symbol) && complete_;
    }
    bool complete() const { return loaded() && complete_; }

private:
    void* lookUp(const char* symbol);

    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
    bool complete_ = true;
};

// A library's table of functions, or why it cannot be had.
template <typename Table>
struct LoadedTable {
    Table functions;
    bool complete = false;
    std::string error;
};

// The table of the library of that name, loaded by load the first time it is asked for and kept
// for the life of the process, as the library is; null, with why told, when it cannot be had.
template <typename Table>
const Table* loadedOnce(const std::string& name, std::string* why,
                        LoadedTable<Table> (*load)(const std::string&)) {
    static std::mutex mutex;
    static auto* tables = new std::map<std::string, LoadedTable<Table>>;  // never destroyed
    std::lock_guard lock(mutex);
    auto it = tables->find(name);
    if (it == tables->end()) it = tables->emplace(name, load(name)).first;
    if (!it->second.complete && why) *why = it->second.error;
    return it->second.complete ? &it->second.functions : nullptr;
}

}  // namespace eng
