/*
 * Fills the SDL function table once, at the first call; if loading throws, the next call tries
 * again.
 */
#include "engine/base/sdl_library.h"

namespace hollin::engine {

const SdlLibrary& Sdl() {
    static const SdlLibrary library = LoadLibraryTable<SdlLibrary>(
        "libSDL2-2.0.so.0", "the window and live sound",
        [](const SharedLibrary& library, SdlLibrary& table) { HOLLIN_SDL_FUNCTIONS(HOLLIN_LIBRARY_RESOLVE) });
    return library;
}

}  // namespace hollin::engine
