#pragma once
// Recording what the audio sources play, and mixing it into one WAV file so that a person can listen
// to a headless run and a test can check what sounded when.
//
// While recording, each stretch of a voice is one segment: from game time `start` (to `end`, or the
// end of the run while open) its clip plays from `offset` clip seconds at `rate` clip seconds per
// game second, times `gain`, wrapping round when it loops. The mix places segments by game time
// (Time::time(), scaled), so sample n of the file is what sounded at game time n / sample rate.
//
// Mixing reads 8- and 16-bit integer PCM clips with one or two channels: mono goes to both output
// channels, each clip is resampled to the output rate with linear interpolation, the sum is clipped
// to full scale and written as 16-bit stereo PCM. Clips in other encodings are left silent and named
// in the result's warnings. The file is written in blocks through a temporary file beside it and
// renamed into place, so memory stays bounded by a block whatever the run's length. Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/asset.h"

namespace hollin::engine {

class AudioMix {
  public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr int kMinSampleRate = 8000, kMaxSampleRate = 192000;

    /// Starts noting segments from now on (voices already sounding are noted from their next change).
    static void StartRecording();
    static bool recording();

    /// Opens a segment; returns its id, or -1 when not recording or `gain` is 0.
    static int Open(const Ref<AudioClip>& clip, double start, double offset, double rate, float gain,
                    bool loop);
    /// Ends segment `id` at game time `end` (nothing for -1).
    static void Close(int id, double end);

    struct Segment {
        Ref<AudioClip> clip;
        double start = 0, end = 0, offset = 0, rate = 1;
        float gain = 1;
        bool loop = false;
        bool open = true;
    };
    static const std::vector<Segment>& Segments();

    struct Result {
        std::uint64_t frames = 0;
        /// One line per clip that could not be mixed, saying why.
        std::vector<std::string> warnings;
    };
    /// Mixes game time 0 to `until` at `sample_rate` and writes the file. Throws std::invalid_argument
    /// for a rate outside kMinSampleRate..kMaxSampleRate or a run longer than a WAV file can hold, and
    /// std::filesystem::filesystem_error (naming the file) when it cannot be written.
    static Result Write(const std::filesystem::path& path, double until,
                        int sample_rate = kDefaultSampleRate);
};

}  // namespace hollin::engine
