/*
 * Gives scripts audio clips, including clips whose samples a script computes, and the sources that
 * play them. For a generated clip, control goes from the script into CreateAudioClip and back out
 * to the script's reader for the samples, all within the one Create call. An AudioSource takes its
 * plain settings from a field list, while its playback state and operations are written out here.
 */
#include "script/faces/faces.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <fmt/format.h>

#include "binding/binding.h"
#include "binding/field_properties.h"
#include "engine/audio/audio_fields.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/generated_audio_clip.h"
#include "engine/base/asset.h"
#include "script/faces/engine_convert.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::FunctionRef;
using namespace engine;

}  // namespace

void RegisterAudioFaces(ClassRegistry& r) {
    // `samples` goes out as a double, which holds whole numbers exactly up to 2^53.
    r.Class<AudioClip>("AudioClip")
        .Base<Asset>()
        .Property("length", [](const AudioClip& c) { return c.length(); })
        .Property("channels", [](const AudioClip& c) { return c.channels(); })
        .Property("frequency", [](const AudioClip& c) { return c.frequency(); })
        .Property("samples", [](const AudioClip& c) { return static_cast<double>(c.samples()); })
        // Create(name, lengthSamples, channels, frequency, stream [, pcmreader [, pcmsetposition]]): a
        // clip whose samples a script makes. pcmreader(data) fills the array `data` (interleaved, -1..1)
        // chunk after chunk; pcmsetposition(frame) is told where reading starts. Both run during the call.
        .Static("Create", [](const std::string& name, std::int64_t frames, int channels, int frequency, bool,
                             std::optional<FunctionRef> reader, std::optional<FunctionRef> set_position) {
            // Stays empty when the script gives no reader, and CreateAudioClip is then called with
            // an empty function.
            PcmReadFunction read;
            // Two tests are needed: the argument may be left out, or be present but hold no
            // function. The lambda captures the function by reference to this call's parameter, so
            // it must not be kept or run after Create returns.
            if (reader && *reader)
                read = [&fn = *reader](std::span<float> samples) {
                    // A new Lua array is made for each chunk, with as many elements as the
                    // engine's buffer.
                    const binding::TableRef data =
                        binding::TableRef::NewNumberArray(fn, static_cast<int>(samples.size()));
                    // The script answers by changing the array in place; a return value is not
                    // looked at.
                    fn.Invoke(data);
                    // Copies the array back into the engine's buffer. A result of 0 means that
                    // each element was a number; another result names the offending element and
                    // ends the call with an error.
                    if (const int bad = data.ReadNumbers(samples))
                        throw binding::HostError(fmt::format(
                            "AudioClip.Create: the PCM reader left element {} of its data not a number",
                            bad));
                };
            PcmSetPositionFunction position;
            if (set_position && *set_position)
                position = [&fn = *set_position](int frame) { fn.Invoke(frame); };
            try {
                return CreateAudioClip(name, frames, channels, frequency, read, position);
            } catch (const GeneratedClipError& e) {
                // Rethrown as a HostError so that the script gets the reason under the name of the
                // function it called.
                throw binding::HostError(std::string("AudioClip.Create: ") + e.what());
            }
        });

    auto source = r.Class<AudioSource>("AudioSource");
    // Adds the plain fields from the engine's field list, so a new plain field belongs in that
    // list and only computed properties and operations belong below.
    binding::FieldProperties(source);
    source.Base<Component>()
        .Property("isPlaying", [](const AudioSource& a) { return a.isPlaying(); })
        .Property(
            "time", [](const AudioSource& a) { return a.time(); },
            [](AudioSource& a, float t) { a.SetTime(t); })
        .Method("Play", [](AudioSource& a) { a.Play(); })
        .Method("Stop", [](AudioSource& a) { a.Stop(); })
        .Method("Pause", [](AudioSource& a) { a.Pause(); })
        .Method("UnPause", [](AudioSource& a) { a.UnPause(); })
        .Method("PlayOneShot", [](AudioSource& a, const Ref<AudioClip>& c,
                                  std::optional<float> scale) { a.PlayOneShot(c, scale.value_or(1)); })
        .Static("PlayClipAtPoint",
                [](const Ref<AudioClip>& c, Vector3 position, std::optional<float> volume) {
                    // An omitted volume means 1, full scale, as the omitted scale of PlayOneShot
                    // does.
                    return AudioSource::PlayClipAtPoint(c, position, volume.value_or(1));
                });
}

}  // namespace hollin::script
