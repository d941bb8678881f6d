#pragma once
// The checks that every 64-bit key argument goes through (internal to the crypto library).
//
// Lengths are checked before values: for two keys, a key of the wrong length is reported even when the
// other key is 0. The first refusal ends the operation.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "crypto/crypt.h"
#include "crypto/error_sink.h"

namespace hollin::crypto::detail {

inline bool HasKeyLength(ByteView key) {
    if (key.size() == 8) return true;
    ReportError("Invalid uint64 key");
    return false;
}

inline bool IsNonZero(std::uint64_t value) {
    if (value != 0) return true;
    ReportError("Invalid key, Can't be 0");
    return false;
}

/// The key's value, or an empty optional after reporting why it is refused.
inline std::optional<std::uint64_t> KeyValue(ByteView key) {
    if (!HasKeyLength(key)) return std::nullopt;
    const std::uint64_t value = Crypt::bytes_to_long(key.first<8>());
    if (!IsNonZero(value)) return std::nullopt;
    return value;
}

/// Both keys' values, or an empty optional after reporting the first refusal.
inline std::optional<std::pair<std::uint64_t, std::uint64_t>> KeyValues(ByteView key1, ByteView key2) {
    if (!HasKeyLength(key1) || !HasKeyLength(key2)) return std::nullopt;
    const std::uint64_t a = Crypt::bytes_to_long(key1.first<8>());
    const std::uint64_t b = Crypt::bytes_to_long(key2.first<8>());
    if (!IsNonZero(a) || !IsNonZero(b)) return std::nullopt;
    return std::pair{a, b};
}

}  // namespace hollin::crypto::detail
