#pragma once
// Signed resource lists: the proof that a "files.txt" is the one its studio published.
//
// An MD5 in "files.txt" proves that a file matches the list, but the list comes from the same server
// as the files. A studio therefore signs the list's exact bytes with its Ed25519 private key, and the
// signature travels beside it as "files.txt.sig" (the 64 raw bytes of the signature, nothing else).
// A player built with the studio's public keys refuses a list whose signature is missing or does not
// verify under one of them; a player built without keys reads lists as before.
//
// Keys: a private key is a PKCS#8 PEM file ("hollin-pack keygen" writes one, readable by its owner
// only); a public key is given as its 32 raw bytes in 64 hexadecimal digits. Several public keys may
// be trusted at once, so that a studio can move to a new key: ship players that trust the old and the
// new key, sign with the new one, then drop the old one in a later build.
//
// Signing and verification go through OpenSSL's EVP interface. The trusted keys are a process-wide
// setting read on the main thread: the build's HOLLIN_PATCH_PUBLIC_KEYS unless changed (tests).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text_bytes.h"

namespace hollin::engine {

/// The file beside "files.txt" that holds its signature.
inline constexpr const char* kListSignatureFile = "files.txt.sig";

using PublicKey = std::array<std::uint8_t, 32>;
using Signature = std::array<std::uint8_t, 64>;

/// A key that cannot be read, made or used. what() says why.
class SigningError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ListSigning {
  public:
    /// The public keys lists must be signed with; empty when lists are not checked.
    static const std::vector<PublicKey>& TrustedKeys();
    static void SetTrustedKeys(std::vector<PublicKey> keys);
    /// Whether lists must carry a good signature.
    static bool Required() { return !TrustedKeys().empty(); }

    /// Reads keys written as 64 hexadecimal digits each, separated by commas or white space. Throws
    /// SigningError for anything else.
    static std::vector<PublicKey> ParseKeys(std::string_view text);
    static std::string ToHex(const PublicKey& key);

    /// Why `list` is not acceptable under the trusted keys, or nothing when it is (always nothing
    /// when no key is trusted). `signature` is the content of "files.txt.sig", or nothing when that
    /// file is missing.
    static std::optional<std::string> Check(std::span<const std::uint8_t> list,
                                            const std::optional<std::span<const std::uint8_t>>& signature);
    static std::optional<std::string> Check(std::string_view list,
                                            const std::optional<std::span<const std::uint8_t>>& signature) {
        return Check(TextBytes(list), signature);
    }
};

/// Makes a key pair: the private key as a PKCS#8 PEM file at `private_key_file` (created with mode
/// 0600; an existing file is never replaced) and returns the public key. Throws SigningError.
PublicKey GenerateSigningKey(const std::filesystem::path& private_key_file);
/// The public key of a private key file. Throws SigningError.
PublicKey PublicKeyOf(const std::filesystem::path& private_key_file);
/// Signs `bytes` with the private key in `private_key_file`. Throws SigningError.
Signature SignList(const std::filesystem::path& private_key_file, std::span<const std::uint8_t> bytes);
inline Signature SignList(const std::filesystem::path& private_key_file, std::string_view text) {
    return SignList(private_key_file, TextBytes(text));
}
/// Whether `signature` is a good signature of `bytes` under `key`.
bool VerifyList(const PublicKey& key, std::span<const std::uint8_t> bytes,
                std::span<const std::uint8_t> signature);

}  // namespace hollin::engine
