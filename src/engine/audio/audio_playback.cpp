/*
 * Holds the list of sources that have a voice and moves them on from one frame hook. Track adds a
 * source once and, when no hook is set, the hook; AdvanceAll drops a source when it is gone or its
 * Advance reports no voice left. A dropped source comes back with its next Track.
 */
#include "engine/audio/audio_playback.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/process_local.h"
#include "engine/base/time.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::engine {

namespace {

struct PlaybackState {
    std::vector<Ref<AudioSource>> sources;
    int hook = 0;
};

// The reset callback removes the hook before clearing the state, since the id needed for that is
// lost afterwards.
PlaybackState& P() {
    static ProcessLocal<PlaybackState> state{ProcessState::Stage::Engine, [](PlaybackState& p) {
                                                 if (p.hook != 0) FrameHooks::Remove(p.hook);
                                                 p = PlaybackState{};
                                             }};
    return *state;
}

}  // namespace

void AudioPlayback::Track(AudioSource& source) {
    auto& p = P();
    if (std::none_of(p.sources.begin(), p.sources.end(), [&](const auto& s) { return s.raw() == &source; }))
        p.sources.emplace_back(&source);
    if (p.hook == 0) p.hook = FrameHooks::Add([] { AdvanceAll(); }, "audio");
}

void AudioPlayback::AdvanceAll() {
    const double now = Time::time();
    // Advancing calls no outside code (a finished one-shot object is destroyed at the end of the frame).
    std::erase_if(P().sources, [now](const Ref<AudioSource>& s) { return !s || !s.raw()->Advance(now); });
}

std::size_t AudioPlayback::TrackedCount() {
    return P().sources.size();
}

}  // namespace hollin::engine
