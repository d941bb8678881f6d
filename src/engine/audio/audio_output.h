#pragma once
// Live sound: the mix (audio_mix.h) played through the system's sound device as the game runs.
//
// Each Pump mixes what sounded since the last one, up to the frame's game time, and queues it on
// the device, so a change of a source's clip, volume or mute is heard from the next frame on. The
// queue is bounded: past kMaxQueuedSeconds of sound waiting (game time running faster than the
// device plays it) a frame's sound is dropped rather than queued, and counted; when the game falls
// behind, the device plays silence until the next frame's sound arrives. Main thread only.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_mix.h"

namespace hollin::engine {

class AudioOutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AudioOutput {
  public:
    static constexpr double kMaxQueuedSeconds = 0.25;
    /// Silence queued at the start, so that an uneven frame does not leave the device empty.
    static constexpr double kLeadSeconds = 0.05;

    /// Opens the default sound device (stereo, 48 kHz or what it offers) and starts recording the
    /// mix from game time `from`. Throws AudioOutputError with the system's reason.
    explicit AudioOutput(double from);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Mixes up to game time `until` and queues it.
    void Pump(double until);

    int sampleRate() const { return cursor_.sampleRate(); }
    std::string deviceName() const { return device_name_; }
    /// Frames queued on the device so far, and dropped because the queue was full.
    std::uint64_t queuedFrames() const { return queued_frames_; }
    std::uint64_t droppedFrames() const { return dropped_frames_; }
    /// Clips that could not be decoded (each named once).
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    /// An opened device: its id, its rate and the driver's name.
    struct Device {
        std::uint32_t id = 0;
        int rate = 0;
        std::string name;
    };
    /// Opens SDL's audio subsystem and the default device.
    static Device Open();
    AudioOutput(Device device, double from);

    std::uint32_t device_ = 0;
    std::string device_name_;
    MixCursor cursor_;
    std::vector<float> block_;
    std::vector<std::string> warnings_;
    std::uint64_t queued_frames_ = 0, dropped_frames_ = 0;
};

}  // namespace hollin::engine
