#pragma once

#include <cstring>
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

private:
    void* lookUp(const char* symbol);

    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace eng
