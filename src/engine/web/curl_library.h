#pragma once
// libcurl, loaded when the first web request needs it (engine/base/shared_library.h): a run that
// makes none does not load it, nor the thirty-odd libraries it depends on.

#include <curl/curl.h>

#include "engine/base/shared_library.h"

namespace hollin::engine::detail {

// clang-format off: one function a line
#define HOLLIN_CURL_FUNCTIONS(X) \
    X(curl_global_init)          \
    X(curl_easy_init)            \
    X(curl_easy_cleanup)         \
    X(curl_easy_setopt)          \
    X(curl_easy_getinfo)         \
    X(curl_easy_strerror)        \
    X(curl_multi_init)           \
    X(curl_multi_cleanup)        \
    X(curl_multi_setopt)         \
    X(curl_multi_add_handle)     \
    X(curl_multi_remove_handle)  \
    X(curl_multi_perform)        \
    X(curl_multi_info_read)      \
    X(curl_multi_timeout)        \
    X(curl_multi_poll)           \
    X(curl_multi_wakeup)         \
    X(curl_slist_append)         \
    X(curl_slist_free_all)
// clang-format on

struct CurlLibrary {
    HOLLIN_CURL_FUNCTIONS(HOLLIN_LIBRARY_POINTER)
};

/// The loaded library. Throws std::runtime_error when it cannot be loaded.
const CurlLibrary& Curl();

}  // namespace hollin::engine::detail
