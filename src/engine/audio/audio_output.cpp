/*
 * Opens a sound device through SDL and feeds it by queueing samples. The constructor opens the
 * device, starts recording, queues a short silence and only then starts playback; each Pump moves
 * the mix cursor on and queues or drops the result. The opened device sets the cursor's rate, so
 * opening has to come first.
 */
#include "engine/audio/audio_output.h"

#include <SDL.h>

#include "engine/base/sdl_library.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hollin::engine {

namespace {
constexpr int kWantedRate = 48000;
constexpr int kChannels = 2;
}  // namespace

AudioOutput::Device AudioOutput::Open() {
    if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw AudioOutputError(std::string("no sound system: ") + Sdl().SDL_GetError());
    SDL_AudioSpec want{}, have{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    const SDL_AudioDeviceID device =
        Sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        // Copied before the subsystem is shut down, which may overwrite SDL's error text.
        const std::string why = Sdl().SDL_GetError();
        Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioOutputError("no sound device: " + why);
    }
    const char* driver = Sdl().SDL_GetCurrentAudioDriver();
    // Held to the range MixCursor accepts; outside it the constructor would throw with the device
    // already open.
    return {device, std::clamp(have.freq, AudioMix::kMinSampleRate, AudioMix::kMaxSampleRate),
            driver ? driver : "?"};
}

AudioOutput::AudioOutput(double from) : AudioOutput(Open(), from) {}

AudioOutput::AudioOutput(Device device, double from)
    : device_(device.id), device_name_(std::move(device.name)), cursor_(device.rate, from) {
    AudioMix::StartRecording();
    // 0.05 s at 48000 Hz is 2400 frames, or 4800 floats.
    std::vector<float> lead(static_cast<std::size_t>(std::lround(kLeadSeconds * device.rate)) * kChannels,
                            0.0f);
    Sdl().SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size() * sizeof(float)));
    Sdl().SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    Sdl().SDL_CloseAudioDevice(device_);
    Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Pump(double until) {
    block_.clear();
    // Mixed even when it is then dropped, so the cursor keeps up with game time and passed
    // segments can be released.
    const std::uint64_t frames = cursor_.MixUntil(until, block_, warnings_);
    if (frames == 0) return;
    // Bytes to seconds: 96000 queued bytes / 8 per frame / 48000 Hz = 0.25 s, which is still
    // accepted.
    const double queued = static_cast<double>(Sdl().SDL_GetQueuedAudioSize(device_)) /
                          (sizeof(float) * kChannels) / cursor_.sampleRate();
    if (queued > kMaxQueuedSeconds) {
        dropped_frames_ += frames;
        return;
    }
    for (float& v : block_) v = std::clamp(v, -1.0f, 1.0f);
    if (Sdl().SDL_QueueAudio(device_, block_.data(), static_cast<Uint32>(block_.size() * sizeof(float))) == 0)
        queued_frames_ += frames;
    else
        dropped_frames_ += frames;
}

}  // namespace hollin::engine
