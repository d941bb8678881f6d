#include "engine/web/curl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace hollin::engine::detail {

namespace {

// The soname of the library the headers describe (libcurl's ABI 4).
constexpr const char* kLibraryName = "libcurl.so.4";

template <class F>
void Resolve(void* library, const char* name, F& out) {
    void* symbol = ::dlsym(library, name);
    if (!symbol) throw std::runtime_error(std::string(kLibraryName) + " has no " + name);
    out = reinterpret_cast<F>(symbol);
}

CurlLibrary Load() {
    // Never closed: transfers and curl's own threads may use it until the process ends.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        throw std::runtime_error(std::string("cannot load ") + kLibraryName +
                                 " for web requests: " + (why ? why : "unknown error"));
    }
    CurlLibrary c{};
    Resolve(library, "curl_global_init", c.global_init);
    Resolve(library, "curl_easy_init", c.easy_init);
    Resolve(library, "curl_easy_cleanup", c.easy_cleanup);
    Resolve(library, "curl_easy_setopt", c.easy_setopt);
    Resolve(library, "curl_easy_getinfo", c.easy_getinfo);
    Resolve(library, "curl_easy_strerror", c.easy_strerror);
    Resolve(library, "curl_multi_init", c.multi_init);
    Resolve(library, "curl_multi_cleanup", c.multi_cleanup);
    Resolve(library, "curl_multi_setopt", c.multi_setopt);
    Resolve(library, "curl_multi_add_handle", c.multi_add_handle);
    Resolve(library, "curl_multi_remove_handle", c.multi_remove_handle);
    Resolve(library, "curl_multi_perform", c.multi_perform);
    Resolve(library, "curl_multi_info_read", c.multi_info_read);
    Resolve(library, "curl_multi_timeout", c.multi_timeout);
    Resolve(library, "curl_multi_poll", c.multi_poll);
    Resolve(library, "curl_multi_wakeup", c.multi_wakeup);
    Resolve(library, "curl_slist_append", c.slist_append);
    Resolve(library, "curl_slist_free_all", c.slist_free_all);
    return c;
}

}  // namespace

const CurlLibrary& Curl() {
    static const CurlLibrary library = Load();
    return library;
}

}  // namespace hollin::engine::detail
