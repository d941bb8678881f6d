// The engine's UTF-8 decoder on any bytes: decoding always moves forward and ends; the cleaned text is
// well-formed; a text is well-formed exactly when cleaning leaves it as it is; the decoder, the
// cleaner and the encoder agree on every replacement; and the code-point count is the decoder's.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hollin::engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::u32string decoded;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t before = i;
        const char32_t c = utf8::Next(text, i);
        if (i <= before || i > text.size()) std::abort();                // no progress, or past the end
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) std::abort();  // not a scalar value
        decoded.push_back(c);
    }
    const std::string clean = utf8::Sanitize(text);
    if (!utf8::IsValid(clean)) std::abort();
    if (utf8::IsValid(text) != (clean == text)) std::abort();
    if (utf8::Decode(text) != decoded) std::abort();
    if (utf8::Encode(decoded) != clean) std::abort();
    if (utf8::CodePointCount(text) != decoded.size()) std::abort();
    if (utf8::Decode(clean) != decoded) std::abort();  // cleaning changes no code point
    return 0;
}
