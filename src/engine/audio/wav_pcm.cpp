/*
 * Decides in the PcmReader constructor whether a WAV clip can be read sample by sample. Each
 * refusal sets a reason and returns while frames_ is still 0, which makes Sample answer 0.
 */
#include "engine/audio/wav_pcm.h"

#include <fmt/format.h>

#include "engine/bundles/asset_formats.h"

namespace hollin::engine {

PcmReader::PcmReader(const AudioClip& clip) {
    WavInfo info;
    try {
        info = ReadWavInfo(clip.data());
    } catch (const AssetFormatError& e) {
        reason_ = e.what();
        return;
    }
    if (info.format_tag != kWavPcm) {
        reason_ = fmt::format("its samples are not integer PCM (format {})", info.format_tag);
        return;
    }
    if (info.bits_per_sample != 8 && info.bits_per_sample != 16) {
        reason_ = fmt::format("it has {}-bit samples; 8- and 16-bit ones are mixed", info.bits_per_sample);
        return;
    }
    if (info.channels > 2) {
        reason_ = fmt::format("it has {} channels; mono and stereo clips are mixed", info.channels);
        return;
    }
    bytes_per_sample_ = info.bits_per_sample / 8;
    // A larger block is accepted as padding; a smaller one would make channels overlap the next
    // frame. 16-bit stereo needs 4 bytes.
    if (info.block_align < info.channels * bytes_per_sample_) {
        reason_ =
            fmt::format("its block size {} is too small for {} channels", info.block_align, info.channels);
        return;
    }
    channels_ = info.channels;
    frequency_ = info.frequency;
    block_align_ = static_cast<std::uint64_t>(info.block_align);
    // Division drops a partial last frame: 10 bytes in blocks of 4 give 2 frames.
    frames_ = info.data_bytes / block_align_;
    // A view into the clip's bytes, so the clip must outlive this reader.
    data_ = std::span<const std::uint8_t>(clip.data()).subspan(info.data_offset, info.data_bytes);
    ok_ = true;
}

}  // namespace hollin::engine
