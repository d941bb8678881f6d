#pragma once
// libcurl, loaded when the first web request needs it instead of at the start of every process.
//
// The library and the thirty-odd libraries it depends on take a few milliseconds to map and relocate,
// which a run that never makes a web request (most runs of a game's tests, a player before its first
// update) should not pay. Curl() opens "libcurl.so.4" once (thread-safe), looks up the functions the
// web client uses and keeps them for the rest of the process; a machine without the library gets a
// std::runtime_error that names it and why it failed to load.

#include <curl/curl.h>

namespace hollin::engine::detail {

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* handle);
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURLMcode (*multi_setopt)(CURLM* multi, CURLMoption option, ...);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* handle);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* handle);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_timeout)(CURLM* multi, long* milliseconds);
    CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd extra[], unsigned extra_count, int timeout_ms,
                            int* ret);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

/// The loaded library. Throws std::runtime_error when it cannot be loaded.
const CurlLibrary& Curl();

}  // namespace hollin::engine::detail
