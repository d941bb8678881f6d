// The text and Base64 encodings that scripts use around the handshake.

#include "crypto/base64.h"
#include "crypto/crypt.h"

namespace hollin::crypto {

Bytes Crypt::SecB64Encode(ByteView bytes) {
    return Base64::Inst().Encode(bytes);
}

Bytes Crypt::SecB64Decode(ByteView bytes) {
    return Base64::Inst().Decode(bytes);
}

std::string Crypt::ByteToAsciiString(ByteView bytes) {
    // Starting from all '?' means only bytes below 0x80 need writing, and the text keeps one
    // character per input byte.
    std::string text(bytes.size(), '?');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] < 0x80) text[i] = static_cast<char>(bytes[i]);
    }
    return text;
}

std::string Crypt::HexEncode(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2 + 1);
    for (std::uint8_t b : bytes) {
        // The high half comes first, so byte 0xAF becomes "AF"; the line break follows the last
        // byte, not each one.
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    text.push_back('\n');
    return text;
}

}  // namespace hollin::crypto
