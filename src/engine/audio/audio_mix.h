#pragma once
// Recording what the audio sources play, and mixing it into one WAV file so that a person can listen
// to a headless run and a test can check what sounded when.
//
// While recording, each stretch of a voice is one segment: from game time `start` (to `end`, or the
// end of the run while open) its clip plays from `offset` clip seconds at `rate` clip seconds per
// game second, times `gain`, wrapping round when it loops. The mix places segments by game time
// (Time::time(), scaled), so sample n of the file is what sounded at game time n / sample rate.
//
// Mixing reads every clip through its decoder (clip_decoder.h: WAV, Ogg Vorbis, MP3, FLAC; long
// clips stream): mono goes to both output channels, a clip's first two channels are its left and
// right, each clip is resampled to the output rate with linear interpolation. A clip that cannot be
// decoded is left silent and named in the warnings.
//
// Mixing goes forward in time through cursors (MixCursor): each consumer (the live output of a
// window, the --audio-out file) mixes from where it stopped up to the game time it has reached, once
// a frame. A closed segment that every cursor has passed is dropped, with its decoder once no
// segment plays its clip, so a long session does not grow. The file is written in blocks through a
// temporary file beside it and renamed into place, its sums clipped to full scale as 16-bit stereo
// PCM. Main thread only.

#include <cstdint>
#include <filesystem>
#include <fstream>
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
        /// Increasing in the order segments were opened (Open's result).
        int id = 0;
        Ref<AudioClip> clip;
        double start = 0, end = 0, offset = 0, rate = 1;
        float gain = 1;
        bool loop = false;
        bool open = true;
    };
    /// The segments not yet dropped, in the order opened.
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

/// A consumer's place in the mix. While a cursor lives, the segments it has not passed are kept.
class MixCursor {
  public:
    /// Starts at game time `from` (0: the start of the run). Throws std::invalid_argument for a rate
    /// outside AudioMix::kMinSampleRate..kMaxSampleRate.
    explicit MixCursor(int sample_rate, double from = 0);
    ~MixCursor();
    MixCursor(const MixCursor&) = delete;
    MixCursor& operator=(const MixCursor&) = delete;

    /// Mixes from where the cursor stands up to game time `until` (nothing when it is not later) and
    /// appends the interleaved stereo frames to `out`, unclipped. Returns the number of frames. Clips
    /// that cannot be decoded are named once each in `warnings`.
    std::uint64_t MixUntil(double until, std::vector<float>& out, std::vector<std::string>& warnings);
    /// The same up to output frame `last` (exclusive).
    std::uint64_t MixFrames(std::uint64_t last, std::vector<float>& out, std::vector<std::string>& warnings);
    /// The output frame the next MixUntil starts at.
    std::uint64_t frame() const { return frame_; }
    int sampleRate() const { return rate_; }

  private:
    int rate_;
    std::uint64_t frame_;
    int id_;
};

/// The --audio-out file written as the run goes: each Advance mixes up to a game time and appends
/// it; Finish writes the rest, the header's sizes, and renames the file into place.
class MixFile {
  public:
    /// Opens "<path>.part". Throws std::invalid_argument for a bad rate and
    /// std::filesystem::filesystem_error naming the file when it cannot be written.
    MixFile(std::filesystem::path path, int sample_rate, double from = 0);
    /// Without Finish, the partial file is removed.
    ~MixFile();
    MixFile(const MixFile&) = delete;
    MixFile& operator=(const MixFile&) = delete;

    /// Mixes and writes up to game time `until`. Throws as the constructor, and std::invalid_argument
    /// once the file would pass what a WAV file can hold.
    void Advance(double until);
    /// Advances to `until` and closes the file in place. Returns the frames written and warnings.
    AudioMix::Result Finish(double until);

  private:
    std::filesystem::path path_, temp_;
    std::ofstream out_;
    MixCursor cursor_;
    AudioMix::Result result_;
    std::vector<float> block_;
    std::vector<char> bytes_;
    bool finished_ = false;
};

}  // namespace hollin::engine
