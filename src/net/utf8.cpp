/*
 * Splits bytes into UTF-8 sequences, either to judge them or to repair them. A shared helper
 * measures the sequence at one position; the check stops at the first failure, while the repair
 * uses the subpart length that the helper reports to step over bad bytes and go on.
 */
#include "net/utf8.h"

namespace hollin::net::utf8 {
namespace {

// The length of the well-formed sequence that starts at bytes[i], or, when it is ill-formed, 0 with
// `subpart` set to the length of its maximal subpart (at least 1).
std::size_t SequenceLength(std::span<const std::uint8_t> bytes, std::size_t i, std::size_t& subpart) {
    const std::uint8_t lead = bytes[i];
    subpart = 1;
    if (lead < 0x80) return 1;
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The lead byte narrows the second one: E0 80 would be overlong, and ED A0 a surrogate. ED
        // A0 80 fails at k = 1 with subpart 1, so Sanitize replaces its three bytes one by one.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return 0;
        const std::uint8_t b = bytes[i + k];
        const bool fits = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!fits) return 0;
        // Counts the bytes that fitted so far. For E2 82 at the end of the input, k = 1 sets 2 and
        // k = 2 finds no byte, so Sanitize replaces both with one U+FFFD.
        subpart = k + 1;
    }
    return length;
}

}  // namespace

bool IsValid(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0, subpart = 0;
    while (i < bytes.size()) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(bytes, i, subpart);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Sanitize(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0, subpart = 0;
    while (i < bytes.size()) {
        const std::size_t length = SequenceLength(bytes, i, subpart);
        if (length == 0) {
            out.append(kReplacement);
            i += subpart;
        } else {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
            i += length;
        }
    }
    return out;
}

}  // namespace hollin::net::utf8
