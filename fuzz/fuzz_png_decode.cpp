// Textures come from bundles: any bytes must decode or be refused with PngError, within the limits.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/ui/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        hollin::engine::ui::DecodePng(std::span<const std::uint8_t>(data, size));
    } catch (const hollin::engine::ui::PngError&) {
    }
    return 0;
}
