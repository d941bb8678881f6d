#pragma once
// The engine's one UTF-8 decoder and encoder.
//
// Well-formed means the sequences of Unicode's table 3-7: no overlong forms, no surrogates
// (U+D800..U+DFFF), nothing above U+10FFFF. Every reader of UTF-8 in the engine and above it (text
// layout, JSON documents, message buffers, input fields) decodes through here, so ill-formed bytes are
// refused the same way everywhere: each maximal ill-formed subpart reads as one U+FFFD (the Unicode
// recommended practice), and decoding always moves forward by at least one byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hollin::engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// The length (1..4) of the well-formed sequence that starts at `s[i]`, or 0 when it is ill-formed;
/// then `subpart` (when given) is the length of its maximal ill-formed subpart, at least 1.
std::size_t SequenceLength(std::string_view s, std::size_t i, std::size_t* subpart = nullptr);

/// The code point at `s[i]`, advancing `i` past it; an ill-formed subpart gives U+FFFD and is skipped
/// whole. `i` must be below `s.size()`.
char32_t Next(std::string_view s, std::size_t& i);

/// Whether the whole text is well-formed.
bool IsValid(std::string_view s);
inline bool IsValid(std::span<const std::uint8_t> bytes) {
    return IsValid(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// The text with each maximal ill-formed subpart replaced by U+FFFD; well-formed text comes back as it is.
std::string Sanitize(std::string_view s);
inline std::string Sanitize(std::span<const std::uint8_t> bytes) {
    return Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// Every code point of the text (ill-formed parts as U+FFFD).
std::u32string Decode(std::string_view s);

/// Appends the UTF-8 form of `c`; a value that is not a Unicode scalar value (a surrogate, or above
/// U+10FFFF) appends U+FFFD instead.
void Append(std::string& out, char32_t c);
std::string Encode(std::u32string_view s);

/// The number of code points of the text, as Next counts them.
std::size_t CodePointCount(std::string_view s);

}  // namespace hollin::engine::utf8
