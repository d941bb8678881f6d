#pragma once
// PNG files to and from RGBA images, through libpng. Pure functions; safe on any thread.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/ui/painter.h"

namespace hollin::engine::ui {

class PngError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct PngLimits {
    /// Largest side and pixel count decoded or encoded; larger images are refused before any pixel
    /// memory is committed.
    static constexpr int kMaxSide = 8192;
    static constexpr std::int64_t kMaxPixels = 8192LL * 4320;
};

/// Decodes any PNG colour type and bit depth to 8-bit RGBA. Throws PngError for a damaged file or one
/// over the limits.
RgbaImage DecodePng(std::span<const std::uint8_t> bytes);
/// Encodes 8-bit RGBA. Throws PngError for an empty image or one over the limits.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
/// Encodes and writes atomically. Throws PngError or std::filesystem::filesystem_error.
void WritePngFile(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace hollin::engine::ui
