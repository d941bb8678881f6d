/*
 * Decodes and encodes UTF-8. SequenceLength judges the bytes at one position, and Next, IsValid
 * and Sanitize step through a text by its result; Decode and CodePointCount loop over Next. Append
 * does the reverse for one code point, and Encode calls it for each.
 */
#include "engine/base/utf8.h"

namespace hollin::engine::utf8 {

// `i` must be below s.size(), since the lead byte is read unchecked. `part` grows with each byte
// that fits, so a failure reports how far the sequence was good: E2 82 41 returns 0 with subpart
// 2, and the 41 is then read as 'A'.
std::size_t SequenceLength(std::string_view s, std::size_t i, std::size_t* subpart) {
    std::size_t ignored = 0;
    std::size_t& part = subpart ? *subpart : ignored;
    part = 1;
    const auto lead = static_cast<std::uint8_t>(s[i]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte; later ones are 80..BF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // below: an overlong form
        if (lead == 0xED) high = 0x9F;  // above: a surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // below: an overlong form
        if (lead == 0xF4) high = 0x8F;  // above: past U+10FFFF
    } else {
        return 0;  // a continuation byte, an overlong lead (C0, C1) or F5..FF
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= s.size()) return 0;
        const auto b = static_cast<std::uint8_t>(s[i + k]);
        // Only the second byte can have a narrowed range: ED A0 80 fails at A0 with subpart 1, so
        // Next reads the three bytes as three U+FFFD.
        const bool fits = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!fits) return 0;
        part = k + 1;
    }
    return length;
}

char32_t Next(std::string_view s, std::size_t& i) {
    std::size_t subpart = 1;
    const std::size_t length = SequenceLength(s, i, &subpart);
    if (length == 0) {
        i += subpart;
        return kReplacement;
    }
    const auto lead = static_cast<std::uint8_t>(s[i]);
    // The lead gives its payload bits and each later byte adds six: E2 82 AC goes 2, 0x82, 0x20AC.
    char32_t cp = length == 1   ? lead
                  : length == 2 ? (lead & 0x1Fu)
                  : length == 3 ? (lead & 0x0Fu)
                                : (lead & 0x07u);
    for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<std::uint8_t>(s[i + k]) & 0x3Fu);
    i += length;
    return cp;
}

bool IsValid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<std::uint8_t>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(s, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Sanitize(std::string_view s) {
    static constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";
    std::string out;
    // Only a first guess: a lone bad byte grows to three bytes, so the output can outgrow the
    // input.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t subpart = 1;
        const std::size_t length = SequenceLength(s, i, &subpart);
        if (length == 0) {
            out.append(kReplacementBytes);
            i += subpart;
        } else {
            out.append(s.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    // Enough for any text, since each code point uses up at least one byte.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(Next(s, i));
    return out;
}

void Append(std::string& out, char32_t c) {
    // Replaced before the branches pick a length, so U+D800 comes out as EF BF BD, the three-byte
    // form.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) Append(out, c);
    return out;
}

std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

}  // namespace hollin::engine::utf8
