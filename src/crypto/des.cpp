// Single DES (64-bit block, 56-bit key, 16 rounds), table-driven, and the server's codebook form with
// 0x80-then-zeros padding.
//
// Every table is generated at compile time from the standard's S-boxes and bit permutations, and the
// linear parts of the fast code (the initial and final permutations as swap networks, the key schedule)
// are proved equal to the plain bit-by-bit permutations by static_asserts over all 64 basis vectors: a
// map that only moves bits is fixed by what it does to each single bit.
//
// Bit numbering follows the standard: bit 1 of a block or key is the most significant bit of byte 0.
// In the rounds, both halves are kept rotated left by one place, so that the expansion's 6-bit groups
// for S-boxes 8, 6, 4, 2 sit at bits 0, 8, 16, 24 of the half and, after a rotation right by 4, those
// for S-boxes 7, 5, 3, 1.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "crypto/crypt.h"
#include "crypto/error_sink.h"

namespace hollin::crypto {
namespace {

using Table64 = std::array<std::uint32_t, 64>;

// ---- The standard's tables -------------------------------------------------------------------------

constexpr int kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,  //
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,  //
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,  //
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
};

constexpr int kPermutationP[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,  //
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25,
};

constexpr int kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,  //
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,  //
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,  //
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};

constexpr int kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,   //
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,  //
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

constexpr int kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

constexpr bool EveryRowIsAPermutation() {
    for (const auto& box : kSBoxes) {
        for (const auto& row : box) {
            unsigned seen = 0;
            for (std::uint8_t v : row) seen |= 1u << v;
            if (seen != 0xFFFF) return false;
        }
    }
    return true;
}
static_assert(EveryRowIsAPermutation(), "an S-box row is mistyped");

// ---- Plain bit permutations (the reference for the fast code) --------------------------------------

// Bit `pos` (1 = most significant) of a value `width` bits wide.
constexpr std::uint64_t Bit(std::uint64_t value, int pos, int width) {
    return (value >> (width - pos)) & 1;
}

// Output bit i (1 = most significant) is input bit table[i - 1].
template <int OutWidth>
constexpr std::uint64_t Permute(std::uint64_t in, int in_width, const int (&table)[OutWidth]) {
    std::uint64_t out = 0;
    for (int i = 0; i < OutWidth; ++i) out = (out << 1) | Bit(in, table[i], in_width);
    return out;
}

constexpr std::uint64_t InitialPermutation(std::uint64_t block) {
    return Permute(block, 64, kInitialPermutation);
}

constexpr std::uint64_t FinalPermutation(std::uint64_t block) {
    // The inverse of the initial permutation: input bit i goes back to position IP[i].
    std::uint64_t out = 0;
    for (int i = 0; i < 64; ++i) out |= Bit(block, i + 1, 64) << (64 - kInitialPermutation[i]);
    return out;
}

constexpr std::uint32_t Rotl28(std::uint32_t v, int n) {
    return ((v << n) | (v >> (28 - n))) & 0x0FFFFFFF;
}

// Which S-box the 6-bit group g (1..8) of a round key feeds, as (word, shift) in the round-key pair.
constexpr int GroupWord(int g) {
    return g % 2 == 0 ? 0 : 1;
}
constexpr int GroupShift(int g) {
    return 8 * ((8 - g) / 2);
}

// The round keys from the standard's description, one bit at a time.
constexpr DesKeySchedule ReferenceKeySchedule(std::uint64_t key) {
    const std::uint64_t cd = Permute(key, 64, kPermutedChoice1);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & 0x0FFFFFFF;
    std::uint32_t d = static_cast<std::uint32_t>(cd) & 0x0FFFFFFF;
    DesKeySchedule sk{};
    for (int round = 0; round < 16; ++round) {
        c = Rotl28(c, kKeyShifts[round]);
        d = Rotl28(d, kKeyShifts[round]);
        const std::uint64_t k = Permute((std::uint64_t{c} << 28) | d, 56, kPermutedChoice2);
        for (int g = 1; g <= 8; ++g) {
            const auto group = static_cast<std::uint32_t>((k >> (48 - 6 * g)) & 63);
            sk[2 * round + GroupWord(g)] |= group << GroupShift(g);
        }
    }
    return sk;
}

// ---- Generated tables --------------------------------------------------------------------------------

// Nibble-to-bit spreading for Permuted Choice 1: the key is an 8x8 bit matrix (bytes by bit columns)
// that PC1 reads column by column. LHs spreads a high nibble (columns 1-4) so that column j lands in byte
// 4-j of the word; RHs spreads a low nibble (columns 5-8) in the opposite order.
constexpr std::array<std::uint32_t, 16> MakeSpread(bool reversed) {
    std::array<std::uint32_t, 16> t{};
    for (std::uint32_t n = 0; n < 16; ++n) {
        for (int b = 0; b < 4; ++b) {
            const std::uint32_t bit = (n >> b) & 1;
            t[n] |= bit << (8 * (reversed ? 3 - b : b));
        }
    }
    return t;
}
constexpr std::array<std::uint32_t, 16> LHs = MakeSpread(false);
constexpr std::array<std::uint32_t, 16> RHs = MakeSpread(true);

// Permuted Choice 2 by nibbles of the 28-bit halves C and D: for nibble j (0 = most significant) and its
// value, the bits it contributes to the two round-key words.
struct NibbleContribution {
    std::array<std::array<std::uint32_t, 16>, 7> word0{};
    std::array<std::array<std::uint32_t, 16>, 7> word1{};
};

constexpr NibbleContribution MakePc2Table(bool half_d) {
    NibbleContribution t{};
    for (int o = 1; o <= 48; ++o) {
        int source = kPermutedChoice2[o - 1];  // 1..28 in C, 29..56 in D
        if ((source > 28) != half_d) continue;
        if (half_d) source -= 28;
        const int nibble = (source - 1) / 4;
        const int bit_in_nibble = 3 - (source - 1) % 4;
        const int g = (o - 1) / 6 + 1;
        const int bit_in_group = 5 - (o - 1) % 6;
        const std::uint32_t out_bit = 1u << (GroupShift(g) + bit_in_group);
        for (std::uint32_t v = 0; v < 16; ++v) {
            if (!((v >> bit_in_nibble) & 1)) continue;
            (GroupWord(g) == 0 ? t.word0 : t.word1)[nibble][v] |= out_bit;
        }
    }
    return t;
}
constexpr NibbleContribution kPc2C = MakePc2Table(false);
constexpr NibbleContribution kPc2D = MakePc2Table(true);

// S-box k (1..8) for each 6-bit input (first expansion bit most significant): its 4 output bits at their
// place in the 32-bit round output, passed through P, rotated left by one like the halves.
constexpr Table64 MakeSBox(int k) {
    Table64 t{};
    for (std::uint32_t v = 0; v < 64; ++v) {
        const std::uint32_t row = ((v >> 4) & 2) | (v & 1);
        const std::uint32_t col = (v >> 1) & 15;
        const std::uint32_t placed = std::uint32_t{kSBoxes[k - 1][row][col]} << (28 - 4 * (k - 1));
        t[v] = std::rotl(static_cast<std::uint32_t>(Permute(placed, 32, kPermutationP)), 1);
    }
    return t;
}
constexpr Table64 SB1 = MakeSBox(1), SB2 = MakeSBox(2), SB3 = MakeSBox(3), SB4 = MakeSBox(4);
constexpr Table64 SB5 = MakeSBox(5), SB6 = MakeSBox(6), SB7 = MakeSBox(7), SB8 = MakeSBox(8);

// ---- The fast linear steps ------------------------------------------------------------------------------

// Moves the bits of x selected by mask << shift and those of y selected by mask into each other's places.
constexpr void DeltaSwap(std::uint32_t& x, std::uint32_t& y, int shift, std::uint32_t mask) {
    const std::uint32_t t = ((x >> shift) ^ y) & mask;
    y ^= t;
    x ^= t << shift;
}

// The block words (most significant first) to the halves after the initial permutation, rotated left by 1.
constexpr void InitialPermutationWords(std::uint32_t& x, std::uint32_t& y) {
    DeltaSwap(x, y, 4, 0x0F0F0F0F);
    DeltaSwap(x, y, 16, 0x0000FFFF);
    DeltaSwap(y, x, 2, 0x33333333);
    DeltaSwap(y, x, 8, 0x00FF00FF);
    y = std::rotl(y, 1);
    const std::uint32_t t = (x ^ y) & 0xAAAAAAAA;
    x ^= t;
    y ^= t;
    x = std::rotl(x, 1);
}

// The exact inverse: rotated halves back to block words through the final permutation.
constexpr void FinalPermutationWords(std::uint32_t& x, std::uint32_t& y) {
    x = std::rotr(x, 1);
    const std::uint32_t t = (x ^ y) & 0xAAAAAAAA;
    x ^= t;
    y ^= t;
    y = std::rotr(y, 1);
    DeltaSwap(y, x, 8, 0x00FF00FF);
    DeltaSwap(y, x, 2, 0x33333333);
    DeltaSwap(x, y, 16, 0x0000FFFF);
    DeltaSwap(x, y, 4, 0x0F0F0F0F);
}

constexpr void KeySchedule(std::uint32_t* sk, const std::uint8_t* key) {
    std::uint32_t columns_1_to_4 = 0;  // byte j (from the top) holds bit column j+1 of the 8 key bytes
    std::uint32_t columns_8_to_5 = 0;  // byte j (from the top) holds bit column 8-j
    for (int b = 0; b < 8; ++b) {
        columns_1_to_4 |= LHs[key[b] >> 4] << b;
        columns_8_to_5 |= RHs[key[b] & 15] << b;
    }
    std::uint32_t c = columns_1_to_4 >> 4;
    std::uint32_t d = ((columns_8_to_5 & 0x00FFFFFF) << 4) | (columns_1_to_4 & 15);
    for (int round = 0; round < 16; ++round) {
        c = Rotl28(c, kKeyShifts[round]);
        d = Rotl28(d, kKeyShifts[round]);
        std::uint32_t w0 = 0, w1 = 0;
        for (int j = 0; j < 7; ++j) {
            const std::uint32_t nc = (c >> (24 - 4 * j)) & 15;
            const std::uint32_t nd = (d >> (24 - 4 * j)) & 15;
            w0 |= kPc2C.word0[j][nc] | kPc2D.word0[j][nd];
            w1 |= kPc2C.word1[j][nc] | kPc2D.word1[j][nd];
        }
        sk[2 * round] = w0;
        sk[2 * round + 1] = w1;
    }
}

// ---- Compile-time proofs of the linear steps --------------------------------------------------------------

constexpr bool PermutationNetworksMatchTheTables() {
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t block = std::uint64_t{1} << i;
        const auto hi = static_cast<std::uint32_t>(block >> 32);
        const auto lo = static_cast<std::uint32_t>(block);

        std::uint32_t x = hi, y = lo;
        InitialPermutationWords(x, y);
        const std::uint64_t ip = InitialPermutation(block);
        if (x != std::rotl(static_cast<std::uint32_t>(ip >> 32), 1)) return false;
        if (y != std::rotl(static_cast<std::uint32_t>(ip), 1)) return false;

        x = std::rotl(hi, 1);
        y = std::rotl(lo, 1);
        FinalPermutationWords(x, y);
        if (((std::uint64_t{x} << 32) | y) != FinalPermutation(block)) return false;
    }
    return true;
}
static_assert(PermutationNetworksMatchTheTables(), "the permutation swap networks do not match the tables");

constexpr bool KeyScheduleMatchesTheStandard() {
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t key = std::uint64_t{1} << i;
        std::uint8_t bytes[8] = {};
        for (int b = 0; b < 8; ++b) bytes[b] = static_cast<std::uint8_t>(key >> (56 - 8 * b));
        DesKeySchedule fast{};
        KeySchedule(fast.data(), bytes);
        if (fast != ReferenceKeySchedule(key)) return false;
    }
    return true;
}
static_assert(KeyScheduleMatchesTheStandard(), "the table-driven key schedule does not match the standard");

// ---- The rounds ---------------------------------------------------------------------------------------

// One round: target ^= f(source, round key pair sk[0], sk[1]), both halves in rotated form.
inline void Round(const std::uint32_t* sk, std::uint32_t source, std::uint32_t& target) {
    std::uint32_t t = sk[0] ^ source;
    target ^= SB8[t & 63] ^ SB6[(t >> 8) & 63] ^ SB4[(t >> 16) & 63] ^ SB2[(t >> 24) & 63];
    t = sk[1] ^ std::rotr(source, 4);
    target ^= SB7[t & 63] ^ SB5[(t >> 8) & 63] ^ SB3[(t >> 16) & 63] ^ SB1[(t >> 24) & 63];
}

inline void CryptBlock(const std::uint32_t* sk, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t left = Crypt::GET_UINT32(in, 0);
    std::uint32_t right = Crypt::GET_UINT32(in, 4);
    InitialPermutationWords(left, right);
    for (int pair = 0; pair < 8; ++pair, sk += 4) {
        Round(sk, right, left);
        Round(sk + 2, left, right);
    }
    // The halves leave the rounds swapped.
    FinalPermutationWords(right, left);
    Crypt::PUT_UINT32(right, out, 0);
    Crypt::PUT_UINT32(left, out, 4);
}

void RequireKey(ByteView sec_key) {
    if (sec_key.size() < 8) {
        throw std::invalid_argument("DES key must have at least 8 bytes, got " +
                                    std::to_string(sec_key.size()));
    }
}

}  // namespace

void Crypt::des_main_ks(std::span<std::uint32_t, 32> SK, std::span<const std::uint8_t, 8> key) {
    KeySchedule(SK.data(), key.data());
}

void Crypt::des_crypt(std::span<const std::uint32_t, 32> SK, ByteView input, std::size_t input_offset,
                      std::span<std::uint8_t> output, std::size_t output_offset) {
    if (input_offset > input.size() || input.size() - input_offset < 8) {
        throw std::out_of_range("des_crypt: the input block does not lie within the input");
    }
    if (output_offset > output.size() || output.size() - output_offset < 8) {
        throw std::out_of_range("des_crypt: the output block does not lie within the output");
    }
    std::uint8_t block[8];  // input and output may overlap
    std::memcpy(block, input.data() + input_offset, 8);
    CryptBlock(SK.data(), block, output.data() + output_offset);
}

Bytes Crypt::DesEncode(ByteView sec_key, ByteView text) {
    RequireKey(sec_key);
    DesKeySchedule sk;
    KeySchedule(sk.data(), sec_key.data());

    const std::size_t n = text.size();
    const std::size_t whole = n - n % 8;
    Bytes out(whole + 8);
    for (std::size_t off = 0; off < whole; off += 8)
        CryptBlock(sk.data(), text.data() + off, out.data() + off);

    std::uint8_t last[8] = {};
    if (n > whole) std::memcpy(last, text.data() + whole, n - whole);
    last[n - whole] = 0x80;
    CryptBlock(sk.data(), last, out.data() + whole);
    return out;
}

std::optional<Bytes> Crypt::DesDecode(ByteView sec_key, ByteView text) {
    RequireKey(sec_key);
    DesKeySchedule sk;
    KeySchedule(sk.data(), sec_key.data());
    DesKeySchedule dk;
    for (std::size_t i = 0; i < 32; i += 2) {
        dk[i] = sk[30 - i];
        dk[i + 1] = sk[31 - i];
    }

    const std::size_t n = text.size();
    if (n == 0 || n % 8 != 0) {
        ReportError("Invalid des crypt text length");
        return std::nullopt;
    }
    Bytes plain(n);
    for (std::size_t off = 0; off < n; off += 8) CryptBlock(dk.data(), text.data() + off, plain.data() + off);

    std::size_t padding = 0;
    for (std::size_t i = n; i > n - 8; --i) {
        const std::uint8_t b = plain[i - 1];
        if (b == 0) continue;
        if (b != 0x80) break;
        padding = n - i + 1;
        break;
    }
    if (padding == 0) {
        ReportError("Invalid des crypt text");
        return std::nullopt;
    }
    plain.resize(n - padding);
    return plain;
}

}  // namespace hollin::crypto
