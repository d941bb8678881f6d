// Random keys, 64-bit key byte order and the Diffie-Hellman exchange modulo 2^64 - 59.

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "crypto/crypt.h"
#include "crypto/key_value.h"

namespace hollin::crypto {
namespace {

__extension__ typedef unsigned __int128 Uint128;

// x mod P for any 128-bit x, using 2^64 = 59 (mod P): two folds bring x below 2^64 + 59^2, and one
// conditional subtraction finishes.
inline std::uint64_t ReduceModP(Uint128 x) {
    const Uint128 once =
        static_cast<Uint128>(static_cast<std::uint64_t>(x >> 64)) * 59 + static_cast<std::uint64_t>(x);
    const Uint128 twice =
        static_cast<Uint128>(static_cast<std::uint64_t>(once >> 64)) * 59 + static_cast<std::uint64_t>(once);
    return static_cast<std::uint64_t>(twice >= Crypt::P ? twice - Crypt::P : twice);
}

}  // namespace

// Drawn from the kernel's random source directly, so the keys do not depend on how a library's
// providers happen to be configured in this process.
Bytes Crypt::RandomKey() {
    Bytes key(8);
    std::size_t filled = 0;
    while (filled < key.size()) {
        const ssize_t got = getrandom(key.data() + filled, key.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("RandomKey: the secure random source failed: ") +
                                     std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    // A key whose bytes XOR to 0 (the zero key among them) is not handed out. Flipping the lowest bit
    // makes the XOR 1; merely setting it would leave the XOR at 0 whenever that bit was already set.
    std::uint8_t x = 0;
    for (std::uint8_t b : key) x ^= b;
    if (x == 0) key[0] ^= 1;
    return key;
}

std::uint64_t Crypt::bytes_to_long(std::span<const std::uint8_t, 8> x) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | x[static_cast<std::size_t>(i)];
    return value;
}

Bytes Crypt::long_to_bytes(std::uint64_t v) {
    Bytes out(8);
    for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return out;
}

// For a <= P this equals the overflow-free double-and-add (which treats a == P as 0).
std::uint64_t Crypt::mul_mod_p(std::uint64_t a, std::uint64_t b) {
    return ReduceModP(static_cast<Uint128>(a) * b);
}

// The exponent 1 returns the base as given, even a base equal to P; every larger exponent works on the
// reduced base, which is what repeated mul_mod_p gives.
std::uint64_t Crypt::pow_mod_p(std::uint64_t a, std::uint64_t b) {
    if (b == 1) return a;
    std::uint64_t base = a >= P ? a - P : a;
    std::uint64_t result = 1;
    for (;;) {
        if (b & 1) result = mul_mod_p(result, base);
        b >>= 1;
        if (b == 0) break;
        base = mul_mod_p(base, base);
    }
    return result;
}

std::uint64_t Crypt::powmodp(std::uint64_t a, std::uint64_t b) {
    if (a > P) a -= P;
    return pow_mod_p(a, b);
}

std::optional<Bytes> Crypt::DhExchange(ByteView key) {
    const auto x = detail::KeyValue(key);
    if (!x) return std::nullopt;
    return long_to_bytes(powmodp(G, *x));
}

std::optional<Bytes> Crypt::DhSecret(ByteView key1, ByteView key2) {
    const auto keys = detail::KeyValues(key1, key2);
    if (!keys) return std::nullopt;
    return long_to_bytes(powmodp(keys->first, keys->second));
}

}  // namespace hollin::crypto
