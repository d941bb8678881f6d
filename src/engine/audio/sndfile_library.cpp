/*
 * Resolves libsndfile's functions once, on the first Sndfile() call; if loading throws, the static
 * stays unset and the next call tries again.
 */
#include "engine/audio/sndfile_library.h"

namespace hollin::engine {

const SndfileLibrary& Sndfile() {
    static const SndfileLibrary library = LoadLibraryTable<SndfileLibrary>(
        "libsndfile.so.1", "decoding sound", [](const SharedLibrary& library, SndfileLibrary& table) {
            HOLLIN_SNDFILE_FUNCTIONS(HOLLIN_LIBRARY_RESOLVE)
        });
    return library;
}

}  // namespace hollin::engine
