#pragma once
// UTF-8 well-formedness, for the texts of the message buffers.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hollin::net::utf8 {

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValid(std::span<const std::uint8_t> bytes);

/// The bytes decoded as UTF-8 and encoded again: well-formed sequences are kept, and each maximal
/// ill-formed subpart becomes U+FFFD (the Unicode recommended practice for replacement).
std::string Sanitize(std::span<const std::uint8_t> bytes);

}  // namespace hollin::net::utf8
