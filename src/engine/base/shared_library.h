#pragma once
// Shared libraries loaded when first needed rather than at the start of every process.
//
// Libraries that only some runs use (curl for web requests, SDL for the window and live sound,
// libsndfile for compressed sound) pull in dozens of others; mapping and relocating them at every
// start costs milliseconds that a headless run which never touches them should not pay. Each such
// library gets a table of the functions its users call, filled by HOLLIN_LIBRARY_FUNCTIONS from a
// list of names, and an accessor that opens the library once (thread-safe) and keeps it for the rest
// of the process:
//
//   #define HOLLIN_CURL_FUNCTIONS(X) X(curl_easy_init) X(curl_easy_cleanup)
//   struct CurlLibrary { HOLLIN_CURL_FUNCTIONS(HOLLIN_LIBRARY_POINTER) };
//   const CurlLibrary& Curl();   // in a .cpp: static const auto lib = LoadLibrary<CurlLibrary>(...)
//
// A library or function that cannot be found is a std::runtime_error naming it and what it was
// needed for.

#include <string>

namespace hollin::engine {

/// A member of a function table: a pointer of the declared function's own type, named as it is.
#define HOLLIN_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
/// Fills a table member from the library (`library` is a SharedLibrary in scope).
#define HOLLIN_LIBRARY_RESOLVE(name) library.Resolve(#name, table.name);

class SharedLibrary {
  public:
    /// Opens `soname` ("libcurl.so.4"), needed for `purpose` ("web requests"). Never closed.
    SharedLibrary(std::string soname, std::string purpose);
    /// The address of `name` in the library.
    void* Symbol(const char* name) const;
    template <class F>
    void Resolve(const char* name, F& out) const {
        out = reinterpret_cast<F>(Symbol(name));
    }

  private:
    std::string soname_, purpose_;
    void* handle_ = nullptr;
};

/// A table of `Table` filled from `soname` by `fill(library, table)` (HOLLIN_LIBRARY_RESOLVE lines).
template <class Table, class Fill>
Table LoadLibraryTable(const char* soname, const char* purpose, Fill fill) {
    const SharedLibrary library(soname, purpose);
    Table table{};
    fill(library, table);
    return table;
}

}  // namespace hollin::engine
