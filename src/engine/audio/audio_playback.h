#pragma once
// The clock of the audio sources: every source with a voice is advanced once per frame, at the start
// of the frame, to the frame's game time, so `isPlaying` reads the same to every component of a frame.
// The frame hook is added with the first voice and removed by the process reset. Main thread only.

#include <cstddef>

#include "engine/base/object.h"

namespace hollin::engine {

class AudioSource;

class AudioPlayback {
  public:
    /// Keeps `source` advancing until it has no voice left.
    static void Track(AudioSource& source);
    /// Advances every tracked source to Time::time(); the frame hook calls this.
    static void AdvanceAll();
    /// Sources with a voice (playing or paused).
    static std::size_t TrackedCount();
};

}  // namespace hollin::engine
