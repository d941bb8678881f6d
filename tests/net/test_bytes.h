/*
 * Turns short text into byte vectors for building and comparing datagrams: one helper reads
 * hexadecimal digits, the other takes characters as they are.
 */
#pragma once
// Byte helpers for the net tests.

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace hollin::net::testing {

/// "12 34 ab" or "1234ab" to bytes.
inline std::vector<std::uint8_t> Hex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    // Holds the first digit of a pair, or -1 while none is waiting. Spaces leave it alone, so "1
    // 2" gives the one byte 0x12.
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c == ' ')
            continue;
        else
            throw std::invalid_argument("not a hex digit");
        if (high < 0) {
            high = v;
        } else {
            // For "34", high is 3 and v is 4: 3 << 4 | 4 is 0x34.
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    // The iterators do not convert to std::uint8_t, so the braces pick the range constructor and
    // copy the characters, not a two-element list.
    return {text.begin(), text.end()};
}

}  // namespace hollin::net::testing
