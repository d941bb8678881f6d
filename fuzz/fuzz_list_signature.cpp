// What a signed build reads about signatures: the public keys as text (the build setting and a ".pub"
// file), "files.txt.sig" beside a list, and a private key file given to the packer. The first byte
// picks which. Keys read as text write out as the same text; a list is accepted only with a signature
// that verifies; a private key file is read or refused with SigningError, and a key it holds signs a
// list that its own public key verifies.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "engine/bundles/list_signature.h"

namespace {

using namespace hollin::engine;

const PublicKey kTrusted = [] {
    PublicKey k{};
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return k;
}();

void Keys(std::string_view text) {
    std::vector<PublicKey> keys;
    try {
        keys = ListSigning::ParseKeys(text);
    } catch (const SigningError&) {
        return;
    }
    std::string written;
    for (const PublicKey& k : keys) written += (written.empty() ? "" : ",") + ListSigning::ToHex(k);
    if (ListSigning::ParseKeys(written) != keys) std::abort();
}

void SignatureFile(std::span<const std::uint8_t> bytes) {
    // The first byte of the rest: how many bytes of it are the signature (255: no signature at all).
    if (bytes.empty()) return;
    const std::size_t cut = bytes[0];
    bytes = bytes.subspan(1);
    std::optional<std::span<const std::uint8_t>> signature;
    std::span<const std::uint8_t> list = bytes;
    if (cut != 255) {
        const std::size_t n = std::min<std::size_t>(cut, bytes.size());
        signature = bytes.first(n);
        list = bytes.subspan(n);
    }
    ListSigning::SetTrustedKeys({kTrusted});
    const std::optional<std::string> refusal = ListSigning::Check(list, signature);
    if (!refusal && (!signature || !VerifyList(kTrusted, list, *signature))) std::abort();
    if (refusal && refusal->empty()) std::abort();
}

void PrivateKeyFile(std::span<const std::uint8_t> bytes) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("hollin-fuzz-key-" + std::to_string(::getpid()) + ".pem");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    PublicKey key;
    try {
        key = PublicKeyOf(file);
    } catch (const SigningError&) {
        return;
    }
    const std::string_view list = "a.bin|0123456789abcdef0123456789abcdef|1|1\n";
    const Signature s = SignList(file, list);
    if (!VerifyList(key, TextBytes(list), s)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            Keys(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
            break;
        case 1:
            SignatureFile(rest);
            break;
        default:
            PrivateKeyFile(rest);
            break;
    }
    return 0;
}
