#pragma once
// The bytes of a text, for the byte-span interfaces (hashing, signing, writing files, message buffers),
// without copying.

#include <cstdint>
#include <span>
#include <string_view>

namespace hollin::engine {

inline std::span<const std::uint8_t> TextBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace hollin::engine
