/*
 * Converts between bytes and Base64 text with lookup tables that the constructor derives once from
 * the configured symbol order. Encode and Decode size a vector and pass it to EncodeInto and
 * DecodeInto, which do the work and also serve callers with their own buffer. Both handle whole
 * groups in a fast loop and finish a padded last group separately.
 */
#include "crypto/base64.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "crypto/error_sink.h"

#ifndef HOLLIN_BASE64_ALPHABET
#error "HOLLIN_BASE64_ALPHABET must be defined by the build (see src/crypto/CMakeLists.txt)"
#endif

namespace hollin::crypto {
namespace {

constexpr std::string_view kStandardSymbols =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kAlphabet = HOLLIN_BASE64_ALPHABET;

// With exactly 64 places and each of the 64 symbols seen once, no place is left for a duplicate, a
// "=" or a byte of 128 or more.
constexpr bool IsPermutationOfStandard(std::string_view order) {
    if (order.size() != 64) return false;
    for (char symbol : kStandardSymbols) {
        int seen = 0;
        for (char c : order) seen += (c == symbol) ? 1 : 0;
        if (seen != 1) return false;
    }
    return true;
}
static_assert(IsPermutationOfStandard(kAlphabet),
              "HOLLIN_BASE64_ALPHABET must hold each of the 64 standard Base64 symbols exactly once");

constexpr std::uint8_t kPad = '=';
// Bit 31 lies above the 24 bits a decoded group uses, so the flag survives the OR of four table
// entries and one test covers the whole group.
constexpr std::uint32_t kNotAscii = 0x80000000u;

// The input as readable text for the error line: printable ASCII as is, anything else as '?', so that a
// hostile input cannot forge further log lines.
std::string PrintableText(std::span<const std::uint8_t> input) {
    std::string text;
    text.reserve(input.size());
    for (std::uint8_t c : input) text.push_back((c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?');
    return text;
}

// Called once a group's flag is set, to find the offending byte for the error text. The scan
// starts at that group because earlier ones have passed; the final throw is reached only if the
// tables and this scan disagree.
[[noreturn]] void RefuseSymbol(std::span<const std::uint8_t> input, std::size_t group_start) {
    for (std::size_t i = group_start; i < input.size(); ++i) {
        if (input[i] >= 0x80) {
            throw std::invalid_argument("Base64 decode: byte " + std::to_string(input[i]) + " at offset " +
                                        std::to_string(i) + " is not a Base64 symbol");
        }
    }
    throw std::logic_error("Base64 decode: refused symbol not found");
}

}  // namespace

const Base64& Base64::Inst() {
    static const Base64 instance;
    return instance;
}

Base64::Base64() {
    for (std::size_t i = 0; i < 64; ++i) {
        code_[i] = static_cast<std::uint8_t>(kAlphabet[i]);
        reverse_[code_[i]] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t v = 0; v < pair_.size(); ++v) {
        const std::uint8_t two[2] = {code_[v >> 6], code_[v & 63]};
        // Copying the two bytes keeps the first symbol first in memory on any byte order, as
        // EncodeInto copies them out the same way.
        std::memcpy(&pair_[v], two, 2);
    }
    for (std::size_t c = 0; c < 256; ++c) {
        for (std::size_t pos = 0; pos < 4; ++pos) {
            // The shifts are 18, 12, 6 and 0 for positions 0 to 3. The c < 128 test also keeps the
            // index inside reverse_.
            shifted_[pos][c] =
                c < 128 ? static_cast<std::uint32_t>(reverse_[c]) << (18 - 6 * pos) : kNotAscii;
        }
    }
}

std::vector<std::uint8_t> Base64::Encode(std::span<const std::uint8_t> input) const {
    std::vector<std::uint8_t> out(EncodedSize(input.size()));
    EncodeInto(input, out);
    return out;
}

void Base64::EncodeInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const {
    const std::size_t n = input.size();
    if (output.size() < EncodedSize(n)) throw std::length_error("Base64 encode: output too small");
    const std::uint8_t* in = input.data();
    std::uint8_t* o = output.data();
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, o += 4) {
        // For the bytes 4D 61 6E, v is 0x4D616E; its halves 0x4D6 and 0x16E select the symbols
        // numbered 19, 22, 5 and 46.
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        std::memcpy(o, &pair_[v >> 12], 2);
        std::memcpy(o + 2, &pair_[v & 0xFFF], 2);
    }
    const std::size_t rest = n - i;
    // Two left-over bytes give 16 bits, filled up with two zero bits to three symbols; one byte
    // gives 8 bits, filled up with four to two symbols.
    if (rest == 2) {
        o[0] = code_[in[i] >> 2];
        o[1] = code_[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
        o[2] = code_[(in[i + 1] & 15) << 2];
        o[3] = kPad;
    } else if (rest == 1) {
        o[0] = code_[in[i] >> 2];
        o[1] = code_[(in[i] & 3) << 4];
        o[2] = kPad;
        o[3] = kPad;
    }
}

std::size_t Base64::DecodedSize(std::span<const std::uint8_t> input) {
    const std::size_t n = input.size();
    // Keeps the two reads from the end within the input.
    if (n < 4) return 0;
    const std::size_t pad = (input[n - 1] == kPad ? 1 : 0) + (input[n - 2] == kPad ? 1 : 0);
    return (n / 4) * 3 - pad;
}

std::vector<std::uint8_t> Base64::Decode(std::span<const std::uint8_t> input) const {
    std::vector<std::uint8_t> out(DecodedSize(input));
    DecodeInto(input, out);
    return out;
}

void Base64::DecodeInto(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const {
    const std::size_t n = input.size();
    const std::size_t out_size = DecodedSize(input);
    if (output.size() < out_size) throw std::length_error("Base64 decode: output too small");
    if (n == 0) return;
    // The output size is checked before this, so zeroing out_size bytes stays in bounds.
    if (n % 4 != 0) {
        ReportError("error buffer: " + PrintableText(input));
        std::fill_n(output.begin(), out_size, std::uint8_t{0});
        return;
    }

    // Recovers the padding count from the size: 8 symbols ending in "==" give out_size 4, so pad
    // is 6 - 4 = 2 and groups is (8 - 2) / 4 = 1.
    const std::size_t pad = (n / 4) * 3 - out_size;
    const std::uint8_t* in = input.data();
    std::uint8_t* o = output.data();
    const std::size_t groups = (n - pad) / 4;
    const auto& t = shifted_;
    for (std::size_t g = 0; g < groups; ++g, in += 4, o += 3) {
        const std::uint32_t v = t[0][in[0]] | t[1][in[1]] | t[2][in[2]] | t[3][in[3]];
        // Tested before this group's bytes are written, though earlier groups are already in the
        // output.
        if (v & kNotAscii) RefuseSymbol(input, g * 4);
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
    }
    if (pad != 0) {
        // The symbols after the whole groups: two when two are padding, three when one is.
        const std::size_t tail = 4 - pad;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < tail; ++k) v |= t[k][in[k]];
        if (v & kNotAscii) RefuseSymbol(input, groups * 4);
        o[0] = static_cast<std::uint8_t>(v >> 16);
        // Three symbols carry 18 bits, enough for two bytes; two carry 12, enough for one.
        if (pad == 1) o[1] = static_cast<std::uint8_t>(v >> 8);
    }
}

}  // namespace hollin::crypto
