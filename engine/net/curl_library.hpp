#pragma once

#include <curl/curl.h>

#include <string>

namespace eng::net {

// libcurl's functions the transfer thread calls, found in the library when that thread first
// starts rather than by the loader before main: libcurl brings its TLS, name lookup and
// authentication libraries, some thirty of them, which the first picture has no use for.
struct CurlLibrary {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_strerror) multiStrerror = nullptr;

    // The name the loader knows the libcurl the build was made against by (its soname).
    static const char* defaultName();
    // The library of that name, opened, searched and initialised on the first call for it from
    // any thread and kept for the process; nullptr when it cannot be opened, lacks a function or
    // does not start, *why then saying which.
    static const CurlLibrary* get(const std::string& name, std::string* why);
};

}  // namespace eng::net
