#pragma once
// libogg and libvorbis, loaded when the first Ogg Vorbis clip's headers are checked
// (engine/base/shared_library.h): a run that decodes none does not load them.

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include "engine/base/shared_library.h"

namespace hollin::engine {

// clang-format off: one function a line
#define HOLLIN_OGG_FUNCTIONS(X) \
    X(ogg_sync_init)            \
    X(ogg_sync_clear)           \
    X(ogg_sync_buffer)          \
    X(ogg_sync_wrote)           \
    X(ogg_sync_pageout)         \
    X(ogg_stream_init)          \
    X(ogg_stream_clear)         \
    X(ogg_stream_pagein)        \
    X(ogg_stream_packetout)     \
    X(ogg_page_serialno)
// clang-format on
// clang-format off: one function a line
#define HOLLIN_VORBIS_FUNCTIONS(X) \
    X(vorbis_info_init)            \
    X(vorbis_info_clear)           \
    X(vorbis_comment_init)         \
    X(vorbis_comment_clear)        \
    X(vorbis_synthesis_idheader)   \
    X(vorbis_synthesis_headerin)
// clang-format on

struct OggLibrary {
    HOLLIN_OGG_FUNCTIONS(HOLLIN_LIBRARY_POINTER)
};
struct VorbisLibrary {
    HOLLIN_VORBIS_FUNCTIONS(HOLLIN_LIBRARY_POINTER)
};

/// The loaded libraries. Throw std::runtime_error when they cannot be loaded.
const OggLibrary& Ogg();
const VorbisLibrary& Vorbis();

}  // namespace hollin::engine
