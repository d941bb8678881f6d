/*
 * Opens a library and looks up its functions, turning each failure into an exception that names
 * the library and its purpose.
 */
#include "engine/base/shared_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace hollin::engine {

SharedLibrary::SharedLibrary(std::string soname, std::string purpose)
    : soname_(std::move(soname)), purpose_(std::move(purpose)) {
    handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror may return null, which must not reach the string concatenation.
        const char* why = ::dlerror();
        throw std::runtime_error("cannot load " + soname_ + " for " + purpose_ + ": " +
                                 (why ? why : "unknown error"));
    }
}

void* SharedLibrary::Symbol(const char* name) const {
    void* symbol = ::dlsym(handle_, name);
    if (!symbol) throw std::runtime_error(soname_ + " has no " + name + ", which " + purpose_ + " need");
    return symbol;
}

}  // namespace hollin::engine
