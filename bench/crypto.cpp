// Handshake crypto throughput: DES (codebook with padding) and Base64 against OpenSSL's DES-ECB and
// EVP_EncodeBlock / EVP_DecodeBlock in the same run, and the key exchange and HMAC rates.
//
// Each DES operation includes the key schedule (as every DesEncode / DesDecode call does) and OpenSSL's
// includes its key set-up, with standard padding so both produce the same number of blocks. OpenSSL
// writes into a buffer allocated once; ours returns a new vector per call. Base64 is measured both ways:
// the allocating Encode / Decode, and EncodeInto / DecodeInto into a caller's buffer like EVP's.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "crypto/base64.h"
#include "crypto/crypt.h"

namespace {

using hollin::crypto::Base64;
using hollin::crypto::Crypt;

// The generator is fixed by the seed, so equal n and seed give the same bytes on every run. Each
// byte keeps the low 8 bits of one 64-bit draw.
std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// Returns null when the legacy provider or the cipher is not available, so callers must check. The
// statics are set on the first call and reused; the cipher stays owned here, and callers must not
// free it.
const EVP_CIPHER* OpenSslDesEcb() {
    // Kept loaded for the process: loading a provider explicitly turns off the default fallback.
    static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* const fallback = OSSL_PROVIDER_load(nullptr, "default");
    static EVP_CIPHER* const cipher = legacy ? EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr) : nullptr;
    (void)fallback;
    return cipher;
}

// DesBlock views this as a span of exactly 8 bytes, so it must not become shorter.
const std::vector<std::uint8_t> kKey = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};

void DesEncode(benchmark::State& state) {
    const auto text = RandomBytes(static_cast<std::size_t>(state.range(0)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::DesEncode(kKey, text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void DesDecode(benchmark::State& state) {
    // Decoding needs ciphertext made under the same key, so it is prepared here, before timing
    // starts.
    const auto cipher = Crypt::DesEncode(kKey, RandomBytes(static_cast<std::size_t>(state.range(0)), 2));
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::DesDecode(kKey, cipher));
    // Counts the plaintext size, not the slightly longer ciphertext, so decode rates compare
    // directly with encode rates.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Shared body of the two OpenSSL DES benchmarks. The flag chooses the direction, and for
// decryption a real ciphertext is first built from the same random bytes.
void OpenSslDes(benchmark::State& state, bool encrypt) {
    const EVP_CIPHER* des = OpenSslDesEcb();
    if (!des) {
        state.SkipWithError("OpenSSL legacy provider (DES) not available");
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0));
    auto input = RandomBytes(n, 3);
    // Decryption checks the padding in its final step, which random bytes would almost always
    // fail, so the input has to be a real encryption.
    if (!encrypt) {
        input.resize(n + 8 - n % 8);  // a whole number of blocks with valid padding
        EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
        // Padding adds 1 to 8 bytes, so 16 spare bytes are enough for the ciphertext.
        std::vector<std::uint8_t> plain = RandomBytes(n, 3), cipher(n + 16);
        int len = 0, fin = 0;
        EVP_EncryptInit_ex2(c, des, kKey.data(), nullptr, nullptr);
        EVP_EncryptUpdate(c, cipher.data(), &len, plain.data(), static_cast<int>(n));
        EVP_EncryptFinal_ex(c, cipher.data() + len, &fin);
        EVP_CIPHER_CTX_free(c);
        // Drops the spare room, since decryption must get exactly the bytes written. For n = 64
        // the update gives 64 and the final step 8, so 72 remain.
        cipher.resize(static_cast<std::size_t>(len + fin));
        input = cipher;
    }
    std::vector<std::uint8_t> out(input.size() + 16);
    // One context serves all iterations, which keeps its allocation out of the timing.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int len = 0, fin = 0;
        // The final step writes after the len bytes of the update. When decrypting 72 bytes, the
        // update gives 64 and holds back the last block, and the final step then finds it to be
        // all padding and adds 0.
        if (EVP_CipherInit_ex2(ctx, des, kKey.data(), nullptr, encrypt ? 1 : 0, nullptr) != 1 ||
            EVP_CipherUpdate(ctx, out.data(), &len, input.data(), static_cast<int>(input.size())) != 1 ||
            EVP_CipherFinal_ex(ctx, out.data() + len, &fin) != 1) {
            // SkipWithError does not leave the loop by itself, so the break is needed; the context
            // is still freed below.
            state.SkipWithError("OpenSSL DES failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// BENCHMARK registers a function that takes only the state, so this wrapper and the next one fix
// the direction.
void OpenSslDesEncrypt(benchmark::State& state) {
    OpenSslDes(state, true);
}
void OpenSslDesDecrypt(benchmark::State& state) {
    OpenSslDes(state, false);
}

void DesBlock(benchmark::State& state) {
    hollin::crypto::DesKeySchedule sk;
    // The schedule is built once outside the loop, so this benchmark times the block cipher alone,
    // unlike DesEncode and DesDecode.
    Crypt::des_main_ks(sk, std::span<const std::uint8_t, 8>(kKey.data(), 8));
    std::vector<std::uint8_t> block = RandomBytes(8, 4);
    for (auto _ : state) {
        // The block is both input and output, so each call works on the result of the one before.
        Crypt::des_crypt(sk, block, 0, block, 0);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * 8);
}

void Base64Encode(benchmark::State& state) {
    // The three encode benchmarks share seed 5 and the three decode ones seed 6, so each group
    // works on the same data.
    const auto input = RandomBytes(static_cast<std::size_t>(state.range(0)), 5);
    for (auto _ : state) benchmark::DoNotOptimize(Base64::Inst().Encode(input));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Base64Decode(benchmark::State& state) {
    const auto encoded = Base64::Inst().Encode(RandomBytes(static_cast<std::size_t>(state.range(0)), 6));
    for (auto _ : state) benchmark::DoNotOptimize(Base64::Inst().Decode(encoded));
    // Counts decoded bytes, not characters of text, as the encode benchmarks do.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same work into a caller's buffer, as EVP_EncodeBlock / EVP_DecodeBlock do.
void Base64EncodeInto(benchmark::State& state) {
    const auto input = RandomBytes(static_cast<std::size_t>(state.range(0)), 5);
    std::vector<std::uint8_t> out(Base64::EncodedSize(input.size()));
    for (auto _ : state) {
        Base64::Inst().EncodeInto(input, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Base64DecodeInto(benchmark::State& state) {
    const auto encoded = Base64::Inst().Encode(RandomBytes(static_cast<std::size_t>(state.range(0)), 6));
    std::vector<std::uint8_t> out(Base64::DecodedSize(encoded));
    for (auto _ : state) {
        Base64::Inst().DecodeInto(encoded, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void EvpEncodeBlock(benchmark::State& state) {
    const auto input = RandomBytes(static_cast<std::size_t>(state.range(0)), 5);
    // EVP_EncodeBlock ends its text with a zero byte, which needs the extra place.
    std::vector<unsigned char> out(Base64::EncodedSize(input.size()) + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_EncodeBlock(out.data(), input.data(), static_cast<int>(input.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void EvpDecodeBlock(benchmark::State& state) {
    const auto input = RandomBytes(static_cast<std::size_t>(state.range(0)), 6);
    std::vector<unsigned char> encoded(Base64::EncodedSize(input.size()) + 1);
    // The returned length leaves out the terminating zero, so n is the exact text length to
    // decode.
    const int n = EVP_EncodeBlock(encoded.data(), input.data(), static_cast<int>(input.size()));
    // EVP_DecodeBlock writes 3 bytes for every 4 characters, padding included: 1024 bytes encode
    // to 1368 characters and decode to 1026 bytes. A buffer of the encoded size holds that.
    std::vector<unsigned char> out(encoded.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), encoded.data(), n));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Makes the keys before timing starts, so key generation does not count in the benchmarks that use
// them.
std::vector<std::vector<std::uint8_t>> RandomKeys(std::size_t count) {
    std::vector<std::vector<std::uint8_t>> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back(Crypt::RandomKey());
    return keys;
}

void DhExchange(benchmark::State& state) {
    const auto keys = RandomKeys(256);
    std::size_t i = 0;
    // The mask 255 wraps the index over the 256 keys (256 gives 0 again). It works only while the
    // count is a power of two and the mask is one less.
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::DhExchange(keys[i++ & 255]));
    state.SetItemsProcessed(state.iterations());
}

void DhSecret(benchmark::State& state) {
    const auto keys = RandomKeys(256);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Crypt::DhSecret(keys[i & 255], keys[(i + 1) & 255]));
        // Stepped on its own line because the call above reads i twice. At i = 255 the pair is key
        // 255 and key 0.
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void Hmac64(benchmark::State& state) {
    const auto keys = RandomKeys(256);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Crypt::Hmac64(keys[i & 255], keys[(i + 1) & 255]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void RandomKey(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::RandomKey());
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// These sizes are multiples of 8, so padding adds a whole block: 64 bytes become 9 blocks and 1024
// become 129. The extra block is timed but not counted in the bytes.
BENCHMARK(DesEncode)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(OpenSslDesEncrypt)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(DesDecode)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(OpenSslDesDecrypt)->Arg(64)->Arg(1024)->Arg(16384);
// Has no Arg because the work is always one block; a benchmark that reads state.range(0) needs
// one.
BENCHMARK(DesBlock);
// 48 bytes encode to 64 characters without padding, while 1024 and 65536 each leave one byte over
// after groups of three and so exercise the padded ending.
BENCHMARK(Base64Encode)->Arg(48)->Arg(1024)->Arg(65536);
BENCHMARK(Base64EncodeInto)->Arg(48)->Arg(1024)->Arg(65536);
BENCHMARK(EvpEncodeBlock)->Arg(48)->Arg(1024)->Arg(65536);
BENCHMARK(Base64Decode)->Arg(48)->Arg(1024)->Arg(65536);
BENCHMARK(Base64DecodeInto)->Arg(48)->Arg(1024)->Arg(65536);
BENCHMARK(EvpDecodeBlock)->Arg(48)->Arg(1024)->Arg(65536);
BENCHMARK(DhExchange);
BENCHMARK(DhSecret);
BENCHMARK(Hmac64);
BENCHMARK(RandomKey);
