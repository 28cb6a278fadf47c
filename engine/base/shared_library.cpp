#include "engine/base/shared_library.hpp"

#include <dlfcn.h>

namespace eng {

SharedLibrary SharedLibrary::open(const std::vector<std::string>& names) {
    SharedLibrary library;
    for (const std::string& name : names) {
        // Every symbol bound now: a library missing a function fails here, not in the middle of
        // a sound. Its own symbols stay its own, so two versions never mix.
        if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            library.handle_ = handle;
            library.name_ = name;
            library.error_.clear();
            return library;
        }
        const char* why = dlerror();
        if (!library.error_.empty()) library.error_ += "; ";
        library.error_ += why ? why : name + ": cannot be opened";
    }
    if (names.empty()) library.error_ = "no library named";
    return library;
}

void* SharedLibrary::lookUp(const char* symbol) {
    if (!handle_) {
        error_ = std::string("no library open to find ") + symbol + " in";
        return nullptr;
    }
    dlerror();  // the error of an earlier call must not pass for this one's
    void* address = dlsym(handle_, symbol);
    if (!address) error_ = name_ + " has no " + symbol;
    return address;
}

}  // namespace eng
