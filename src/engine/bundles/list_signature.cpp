/*
 * Makes Ed25519 keys, signs list bytes with them and decides whether a list is accepted, all
 * through OpenSSL. The signing side opens the private key file anew on each call and throws
 * SigningError with OpenSSL's text when something fails. The accepting side works from raw 32-byte
 * public keys in one process-wide list: ListSigning::Check walks that list and hands each key to
 * VerifyList, which answers only true or false. OpenSSL's error queue is shared by both sides, so
 * whoever reads or causes an error there also empties it.
 */
#include "engine/bundles/list_signature.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "engine/base/process_local.h"

#ifndef HOLLIN_PATCH_PUBLIC_KEYS
#define HOLLIN_PATCH_PUBLIC_KEYS ""
#endif

namespace hollin::engine {

namespace {

struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyCtxDeleter {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
// The result of fclose is lost here. That does no harm to a file being read; code that writes must
// release the pointer and close the file itself to learn of a failed flush, as GenerateSigningKey
// does.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

/// OpenSSL's last error, for a message.
std::string OpenSslError() {
    // Takes the earliest queued code, usually the root cause, and drops the rest, so that a later
    // message cannot pick up leftovers of this failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// Shared by PublicKeyOf and SignList, so both refuse the same files. PEM_read_PrivateKey accepts
// other kinds of key too, such as RSA, hence the separate test of the key type.
PkeyPtr ReadPrivateKey(const std::filesystem::path& file) {
    std::unique_ptr<FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (!in) throw SigningError("cannot read the signing key " + file.string());
    PkeyPtr key(PEM_read_PrivateKey(in.get(), nullptr, nullptr, nullptr));
    if (!key) throw SigningError(file.string() + " is not a PEM private key: " + OpenSslError());
    if (EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        throw SigningError(file.string() + " is not an Ed25519 key");
    return key;
}

PublicKey RawPublicKey(EVP_PKEY* key) {
    PublicKey raw{};
    // Goes in as the room in the buffer and comes back as the bytes written; anything but 32 would
    // leave part of the key zero.
    std::size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, raw.data(), &length) != 1 || length != raw.size())
        throw SigningError("cannot read the public key: " + OpenSslError());
    return raw;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A reset brings back the build's keys.
std::vector<PublicKey>& Trusted() {
    // A function-local static is built on the first call, so it does not depend on the order in
    // which other files' globals are initialized.
    static ProcessLocal<std::vector<PublicKey>> keys{
        ProcessState::Stage::Engine, [] { return ListSigning::ParseKeys(HOLLIN_PATCH_PUBLIC_KEYS); }};
    return *keys;
}

}  // namespace

const std::vector<PublicKey>& ListSigning::TrustedKeys() {
    return Trusted();
}

// Assigns into the same vector that TrustedKeys returns by reference: such a reference sees the
// new keys, but iterators and references to single keys become invalid.
void ListSigning::SetTrustedKeys(std::vector<PublicKey> keys) {
    Trusted() = std::move(keys);
}

// Walks the text word by word, jumping over runs of separators, so doubled commas and trailing
// line ends do no harm. Text of separators alone gives no keys; one bad word discards the whole
// result by throwing.
std::vector<PublicKey> ListSigning::ParseKeys(std::string_view text) {
    std::vector<PublicKey> keys;
    constexpr std::string_view kSeparators = ", \t\r\n";
    std::size_t i = text.find_first_not_of(kSeparators);
    while (i != std::string_view::npos) {
        // The last word has no separator behind it; min turns npos into the end of the text, which
        // keeps the length and the next search in range.
        const std::size_t end = std::min(text.find_first_of(kSeparators, i), text.size());
        const std::string_view word = text.substr(i, end - i);
        PublicKey key{};
        // The length is tested first because the loop indexes two characters per byte; a shorter
        // word must not get there.
        bool hex = word.size() == 2 * key.size();
        for (std::size_t b = 0; hex && b < key.size(); ++b) {
            const int high = HexDigit(word[2 * b]), low = HexDigit(word[2 * b + 1]);
            hex = high >= 0 && low >= 0;
            // High digit first: "a7" gives 10 * 16 + 7 = 167. After a bad digit the value is
            // meaningless, but the loop ends and the key is never stored.
            key[b] = static_cast<std::uint8_t>(high * 16 + low);
        }
        if (!hex)
            throw SigningError("a public key is 64 hexadecimal digits, not \"" +
                               std::string(word.substr(0, 80)) + "\"");
        keys.push_back(key);
        i = text.find_first_not_of(kSeparators, end);
    }
    return keys;
}

// Writes the high half of each byte first, so ParseKeys reads the result back to the same key: 167
// becomes "a7".
std::string ListSigning::ToHex(const PublicKey& key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : key) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::optional<std::string> ListSigning::Check(std::span<const std::uint8_t> list,
                                              const std::optional<std::span<const std::uint8_t>>& signature) {
    const auto& keys = TrustedKeys();
    // Tested before the signature is looked at, so without keys even a missing or malformed
    // signature is no reason to refuse.
    if (keys.empty()) return std::nullopt;
    if (!signature) return std::string("the list has no signature (") + kListSignatureFile + " is missing)";
    // VerifyList would refuse a wrong length as well, but only with false; testing here lets the
    // message name the size.
    if (signature->size() != Signature{}.size())
        return "the list's signature is " + std::to_string(signature->size()) + " bytes, not 64";
    // One matching key is enough, whatever its place in the list.
    for (const PublicKey& key : keys)
        if (VerifyList(key, list, *signature)) return std::nullopt;
    return "the list's signature does not verify under this build's public key" +
           std::string(keys.size() > 1 ? "s" : "");
}

// The key is made before the file is created, so a failed generation leaves no file behind.
PublicKey GenerateSigningKey(const std::filesystem::path& private_key_file) {
    PkeyPtr key;
    {
        std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
        EVP_PKEY* made = nullptr;
        if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1)
            throw SigningError("cannot make a key: " + OpenSslError());
        key.reset(made);
    }
    // Created for its owner only, and never over an existing key.
    const int fd = ::open(private_key_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SigningError("cannot create " + private_key_file.string() +
                           (errno == EEXIST ? ": it exists already (a key is never replaced)" : ""));
    std::unique_ptr<FILE, FileCloser> out(::fdopen(fd, "wb"));
    // fdopen takes over the descriptor only when it succeeds; after a failure it has to be closed
    // by hand.
    if (!out) {
        ::close(fd);
        throw SigningError("cannot write " + private_key_file.string());
    }
    // The null cipher writes the key unencrypted, so the mode given at creation is what limits who
    // can read it.
    const bool written =
        PEM_write_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Buffered bytes may reach the disk only now, so a full disk can show up here rather than in
    // the write. Releasing the pointer keeps the deleter from closing the file a second time.
    const bool closed = std::fclose(out.release()) == 0;
    if (!written || !closed) {
        // A partial file left in place would make the next attempt fail on O_EXCL.
        std::filesystem::remove(private_key_file);
        throw SigningError("cannot write " + private_key_file.string() + ": " + OpenSslError());
    }
    return RawPublicKey(key.get());
}

PublicKey PublicKeyOf(const std::filesystem::path& private_key_file) {
    // The temporary key lives until the end of the full expression, so the raw pointer stays valid
    // throughout the call.
    return RawPublicKey(ReadPrivateKey(private_key_file).get());
}

Signature SignList(const std::filesystem::path& private_key_file, std::span<const std::uint8_t> bytes) {
    const PkeyPtr key = ReadPrivateKey(private_key_file);
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    Signature signature{};
    std::size_t length = signature.size();
    // No digest is named because Ed25519 does its own hashing; OpenSSL therefore takes the whole
    // message in one call instead of in pieces.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature.data(), &length, bytes.data(), bytes.size()) != 1 ||
        length != signature.size())
        throw SigningError("cannot sign with " + private_key_file.string() + ": " + OpenSslError());
    return signature;
}

bool VerifyList(const PublicKey& key, std::span<const std::uint8_t> bytes,
                std::span<const std::uint8_t> signature) {
    if (signature.size() != Signature{}.size()) return false;
    PkeyPtr pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    if (!pkey) {
        ERR_clear_error();
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    const bool good =
        ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) == 1 &&
        EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), bytes.data(), bytes.size()) == 1;
    // A failed verification can leave entries in the queue, which OpenSslError would then report
    // for some unrelated later failure.
    ERR_clear_error();
    return good;
}

}  // namespace hollin::engine
