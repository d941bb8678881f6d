#pragma once
// The scrambling of script bytes in script bundles: a byte-wise XOR with the one-byte key that the
// build supplies (the cache setting HOLLIN_SCRIPT_KEY), shared with the player that undoes it.

#include <cstdint>
#include <vector>

namespace hollin::tools {

inline constexpr std::uint8_t kScriptKey = HOLLIN_SCRIPT_KEY;

/// XORs every byte with kScriptKey; applying it twice gives the bytes back.
inline void ScrambleScript(std::vector<std::uint8_t>& bytes) {
    for (auto& b : bytes) b ^= kScriptKey;
}

}  // namespace hollin::tools
