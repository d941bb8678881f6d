#pragma once
// Header readers for the media kinds that the engine measures without decoding them.
// Pure functions over bytes; safe on any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace hollin::engine {

/// The bytes do not form the kind of file their name says. The message says what is wrong.
class AssetFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WavInfo {
    int channels = 0;
    int frequency = 0;  // sample frames per second
    int bits_per_sample = 0;
    std::uint64_t samples = 0;  // sample frames in the data chunk
    /// The sample encoding: 1 integer PCM, 3 IEEE float; an extensible format gives its sub-format's.
    int format_tag = 0;
    /// Bytes per sample frame (all channels).
    int block_align = 0;
    /// Where the sample frames start in the file, and how many of their bytes the file holds.
    std::size_t data_offset = 0;
    std::size_t data_bytes = 0;
};

/// The format tag of integer PCM samples.
inline constexpr int kWavPcm = 1;

/// Reads a RIFF/WAVE header: the "fmt " chunk and the size of the "data" chunk. A data chunk that
/// claims more bytes than the file holds (a cut-off recording) is measured by the bytes present.
/// Throws AssetFormatError when there is no RIFF/WAVE signature, no usable "fmt " or "data" chunk,
/// or the format has zero channels, rate or block size.
WavInfo ReadWavInfo(std::span<const std::uint8_t> bytes);

/// The 44-byte header of a 16-bit integer PCM WAV file of `frames` sample frames. The caller keeps
/// frames * channels * 2 + 36 within 32 bits (a RIFF size field).
std::vector<std::uint8_t> Pcm16WavHeader(std::uint64_t frames, int channels, int frequency);
inline constexpr std::uint64_t kWavHeaderBytes = 44;

struct PngInfo {
    int width = 0;
    int height = 0;
};

/// Reads the PNG signature and the IHDR chunk that must follow it. Throws AssetFormatError when the
/// signature or IHDR is missing or a dimension is zero or above 2^31-1.
PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes);

}  // namespace hollin::engine
