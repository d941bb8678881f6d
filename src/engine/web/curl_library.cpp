#include "engine/web/curl_library.h"

namespace hollin::engine::detail {

const CurlLibrary& Curl() {
    // The soname of the library the headers describe (libcurl's ABI 4).
    static const CurlLibrary library = LoadLibraryTable<CurlLibrary>(
        "libcurl.so.4", "web requests", [](const SharedLibrary& library, CurlLibrary& table) {
            HOLLIN_CURL_FUNCTIONS(HOLLIN_LIBRARY_RESOLVE)
        });
    return library;
}

}  // namespace hollin::engine::detail
