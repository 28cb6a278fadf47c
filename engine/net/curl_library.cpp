/*
 * Binds the curl functions the engine uses by name at run time. CurlLibrary::get passes load to
 * loadedOnce; load opens the named library, fills a table of function pointers and then runs
 * curl's global initialisation through it. The table is marked complete only after all of this
 * succeeds; otherwise the result carries an error text.
 */
#include "engine/net/curl_library.hpp"

#include "engine/base/shared_library.hpp"

namespace eng::net {

namespace {

LoadedTable<CurlLibrary> load(const std::string& name) {
    LoadedTable<CurlLibrary> loaded;
    SharedLibrary library = SharedLibrary::open({name});
    CurlLibrary& c = loaded.functions;
    if (library.loaded()) {
        library.need(c.globalInit, "curl_global_init");
        library.need(c.easyInit, "curl_easy_init");
        library.need(c.easySetopt, "curl_easy_setopt");
        library.need(c.easyGetinfo, "curl_easy_getinfo");
        library.need(c.easyCleanup, "curl_easy_cleanup");
        library.need(c.easyStrerror, "curl_easy_strerror");
        library.need(c.multiInit, "curl_multi_init");
        library.need(c.multiAddHandle, "curl_multi_add_handle");
        library.need(c.multiRemoveHandle, "curl_multi_remove_handle");
        library.need(c.multiPerform, "curl_multi_perform");
        library.need(c.multiInfoRead, "curl_multi_info_read");
        library.need(c.multiPoll, "curl_multi_poll");
        library.need(c.multiWakeup, "curl_multi_wakeup");
        library.need(c.multiCleanup, "curl_multi_cleanup");
        library.need(c.multiStrerror, "curl_multi_strerror");
    }
    // Failed lookups are judged together here, before the first call through the table, since any
    // pointer in it may be unset until then.
    if (!library.complete()) {
        loaded.error = "cannot use the transfer library: " + library.error();
        return loaded;
    }
    // Once for the library's life in the process, which is the process's.
    if (const CURLcode started = c.globalInit(CURL_GLOBAL_DEFAULT); started != CURLE_OK) {
        // easyStrerror can be called although the start failed: it was found with the rest, and it
        // needs no running library to name a code.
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
    return loadedOnce<CurlLibrary>(name, why, load);
}

}  // namespace eng::net
