// Base64: decoding any bytes either refuses a non-ASCII symbol or gives the length that the padding
// rule fixes; encoding any bytes decodes back to them.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "crypto/base64.h"
#include "crypto/error_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using hollin::crypto::Base64;
    static const bool quiet = (hollin::crypto::SetErrorSink([](std::string_view) {}), true);
    (void)quiet;
    const Base64& codec = Base64::Inst();
    const std::span<const std::uint8_t> input(data, size);

    std::size_t pad = 0;
    if (size >= 4) pad = (data[size - 1] == '=') + (data[size - 2] == '=');
    try {
        const auto decoded = codec.Decode(input);
        if (decoded.size() != (size / 4) * 3 - pad) std::abort();
    } catch (const std::invalid_argument&) {
        bool has_high = false;
        for (std::size_t i = 0; i < size; ++i) has_high |= data[i] >= 0x80;
        if (!has_high || size % 4 != 0) std::abort();  // refused without cause
    }

    const auto encoded = codec.Encode(input);
    if (encoded.size() != Base64::EncodedSize(size)) std::abort();
    if (codec.Decode(encoded) != std::vector<std::uint8_t>(data, data + size)) std::abort();
    return 0;
}
