// DES: the first 8 bytes are the key, the rest the text. Decoding any text either refuses it or gives
// a plain text that encodes back to exactly that text; encoding any text decodes back to it.

#include <cstdint>
#include <cstdlib>

#include "crypto/crypt.h"
#include "crypto/error_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using hollin::crypto::Crypt;
    static const bool quiet = (hollin::crypto::SetErrorSink([](std::string_view) {}), true);
    (void)quiet;
    if (size < 8) return 0;
    const std::span<const std::uint8_t> key(data, 8), text(data + 8, size - 8);

    if (const auto plain = Crypt::DesDecode(key, text)) {
        if (Crypt::DesEncode(key, *plain) != std::vector<std::uint8_t>(text.begin(), text.end()))
            std::abort();
    } else if (!text.empty() && text.size() % 8 == 0) {
        // Refused for its padding: then the last block must not decrypt to a valid one, which re-checking
        // with one block alone confirms.
        if (Crypt::DesDecode(key, text.last(8))) std::abort();
    }

    const auto cipher = Crypt::DesEncode(key, text);
    if (cipher.size() != text.size() + 8 - text.size() % 8) std::abort();
    const auto back = Crypt::DesDecode(key, cipher);
    if (!back || *back != std::vector<std::uint8_t>(text.begin(), text.end())) std::abort();
    return 0;
}
