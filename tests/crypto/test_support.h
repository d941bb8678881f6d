#pragma once
// Small helpers shared by the crypto tests.

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/error_sink.h"

namespace hollin::crypto::testing {

inline std::vector<std::uint8_t> Hex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw std::invalid_argument("not a hex digit");
    };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return out;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::vector<std::uint8_t> RandomBytes(std::mt19937_64& rng, std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

/// Collects the crypto error lines while it lives; the default sink comes back afterwards.
class ErrorLines {
  public:
    ErrorLines() {
        SetErrorSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~ErrorLines() { SetErrorSink(nullptr); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

/// OpenSSL's DES-ECB from the legacy provider, or unavailable when that provider is not installed.
/// The providers stay loaded for the rest of the process: loading one explicitly turns off OpenSSL's
/// fallback to its default provider, so unloading them would leave the process without one.
class OpenSslDes {
  public:
    OpenSslDes() {
        static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* const fallback = OSSL_PROVIDER_load(nullptr, "default");
        (void)fallback;
        if (legacy) cipher_ = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }
    ~OpenSslDes() { EVP_CIPHER_free(cipher_); }
    OpenSslDes(const OpenSslDes&) = delete;
    OpenSslDes& operator=(const OpenSslDes&) = delete;

    bool Available() const { return cipher_ != nullptr; }

    /// ECB without padding over whole blocks.
    std::vector<std::uint8_t> Crypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& in,
                                    bool encrypt) const {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        std::vector<std::uint8_t> out(in.size() + 8);
        int len = 0, final_len = 0;
        const bool ok =
            EVP_CipherInit_ex2(ctx, cipher_, key.data(), nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
            EVP_CipherUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(in.size())) == 1 &&
            EVP_CipherFinal_ex(ctx, out.data() + len, &final_len) == 1;
        EVP_CIPHER_CTX_free(ctx);
        if (!ok) throw std::runtime_error("OpenSSL DES-ECB failed");
        out.resize(static_cast<std::size_t>(len + final_len));
        return out;
    }

  private:
    EVP_CIPHER* cipher_ = nullptr;
};

}  // namespace hollin::crypto::testing
