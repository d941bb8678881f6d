/*
 * Resolves the libogg and libvorbis functions, each library into its own table on first use. The
 * function-local statics are built once even under concurrent first calls, and a load that throws
 * is tried again on the next call.
 */
#include "engine/audio/vorbis_library.h"

namespace hollin::engine {

const OggLibrary& Ogg() {
    static const OggLibrary library = LoadLibraryTable<OggLibrary>(
        "libogg.so.0", "checking Ogg Vorbis sound",
        [](const SharedLibrary& library, OggLibrary& table) { HOLLIN_OGG_FUNCTIONS(HOLLIN_LIBRARY_RESOLVE) });
    return library;
}

const VorbisLibrary& Vorbis() {
    static const VorbisLibrary library =
        LoadLibraryTable<VorbisLibrary>("libvorbis.so.0", "checking Ogg Vorbis sound",
                                        [](const SharedLibrary& library, VorbisLibrary& table) {
                                            HOLLIN_VORBIS_FUNCTIONS(HOLLIN_LIBRARY_RESOLVE)
                                        });
    return library;
}

}  // namespace hollin::engine
