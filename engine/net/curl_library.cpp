#include "engine/net/curl_library.hpp"

#include <map>
#include <mutex>

#include "engine/base/shared_library.hpp"

namespace eng::net {

namespace {

struct Loaded {
    CurlLibrary functions;
    bool complete = false;
    std::string error;
};

Loaded load(const std::string& name) {
    Loaded loaded;
    SharedLibrary library = SharedLibrary::open({name});
    CurlLibrary& c = loaded.functions;
    bool complete = library.loaded();
    auto find = [&library, &complete](auto& function, const char* symbol) {
        complete = library.find(function, symbol) && complete;
    };
    if (complete) {
        find(c.globalInit, "curl_global_init");
        find(c.easyInit, "curl_easy_init");
        find(c.easySetopt, "curl_easy_setopt");
        find(c.easyGetinfo, "curl_easy_getinfo");
        find(c.easyCleanup, "curl_easy_cleanup");
        find(c.easyStrerror, "curl_easy_strerror");
        find(c.multiInit, "curl_multi_init");
        find(c.multiAddHandle, "curl_multi_add_handle");
        find(c.multiRemoveHandle, "curl_multi_remove_handle");
        find(c.multiPerform, "curl_multi_perform");
        find(c.multiInfoRead, "curl_multi_info_read");
        find(c.multiPoll, "curl_multi_poll");
        find(c.multiWakeup, "curl_multi_wakeup");
        find(c.multiCleanup, "curl_multi_cleanup");
        find(c.multiStrerror, "curl_multi_strerror");
    }
    if (!complete) {
        loaded.error = "cannot use the transfer library: " + library.error();
        return loaded;
    }
    // Once for the library's life in the process, which is the process's.
    if (const CURLcode started = c.globalInit(CURL_GLOBAL_DEFAULT); started != CURLE_OK) {
        loaded.error =
            "the transfer library " + name + " does not start: " + c.easyStrerror(started);
        return loaded;
    }
    loaded.complete = true;
    return loaded;
}

}  // namespace

const char* CurlLibrary::defaultName() {
    return GAME_CURL_LIBRARY;
}

const CurlLibrary* CurlLibrary::get(const std::string& name, std::string* why) {
    static std::mutex mutex;
    static auto* tables = new std::map<std::string, Loaded>;  // never destroyed: kept open
    std::lock_guard lock(mutex);
    auto it = tables->find(name);
    if (it == tables->end()) it = tables->emplace(name, load(name)).first;
    if (!it->second.complete && why) *why = it->second.error;
    return it->second.complete ? &it->second.functions : nullptr;
}

}  // namespace eng::net
