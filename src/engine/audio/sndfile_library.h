#pragma once
// libsndfile, loaded when the first compressed or non-WAV sound is decoded
// (engine/base/shared_library.h): a run that decodes none does not load it, nor its codec libraries.

#include <sndfile.h>

#include "engine/base/shared_library.h"

namespace hollin::engine {

#define HOLLIN_SNDFILE_FUNCTIONS(X) X(sf_open_virtual) X(sf_close) X(sf_readf_float) X(sf_seek) X(sf_strerror)

struct SndfileLibrary {
    HOLLIN_SNDFILE_FUNCTIONS(HOLLIN_LIBRARY_POINTER)
};

/// The loaded library. Throws std::runtime_error when it cannot be loaded.
const SndfileLibrary& Sndfile();

}  // namespace hollin::engine
