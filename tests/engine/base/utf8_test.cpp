// The engine's UTF-8 decoder: well-formed text kept, every maximal ill-formed subpart (overlong forms,
// surrogates, values past U+10FFFF, truncations, stray bytes) read as one U+FFFD, the same way by the
// validator, the cleaner and the code-point decoder; the encoder refuses what is not a scalar value.

#include "engine/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace hollin::engine {
namespace {

constexpr std::string_view R = "\xEF\xBF\xBD";  // U+FFFD

std::string Rs(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += R;
    return out;
}

TEST(Utf8, KeepsWellFormedTextAndDecodesItsValues) {
    const std::pair<std::string_view, std::u32string> cases[] = {
        {"", U""},
        {"plain", U"plain"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE4\xB8\xAD", U"\u4E2D"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xEF\xBF\xBF", U"\uFFFF"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"\xED\x9F\xBF", U"\uD7FF"},
        {"\xEE\x80\x80", U"\uE000"},
    };
    for (const auto& [bytes, code_points] : cases) {
        SCOPED_TRACE(std::string(bytes));
        EXPECT_TRUE(utf8::IsValid(bytes));
        EXPECT_EQ(utf8::Sanitize(bytes), bytes);
        EXPECT_EQ(utf8::Decode(bytes), code_points);
        EXPECT_EQ(utf8::Encode(code_points), bytes);
        EXPECT_EQ(utf8::CodePointCount(bytes), code_points.size());
    }
}

TEST(Utf8, ReadsEachMaximalIllFormedSubpartAsOneReplacement) {
    const std::pair<std::string_view, std::string> cases[] = {
        {"\x80", Rs(1)},              // a stray continuation byte
        {"\xC0\xAF", Rs(2)},          // overlong lead
        {"\xC1\xBF", Rs(2)},          // overlong lead
        {"\xE0\x80\xAF", Rs(3)},      // overlong 3-byte form
        {"\xF0\x8F\xBF\xBF", Rs(4)},  // overlong 4-byte form
        {"\xED\xA0\x80", Rs(3)},      // a surrogate
        {"\xED\xBF\xBF", Rs(3)},      // a surrogate
        {"\xF4\x90\x80\x80", Rs(4)},  // above U+10FFFF
        {"\xE2\x82", Rs(1)},          // truncated at the end
        {"\xF0\x9F\x98"
         "A",
         Rs(1) + "A"},  // truncated, then ASCII
        {"a\xE2\x82\xACz\xFF", "a\xE2\x82\xACz" + Rs(1)},
        {"\xF5\xBF", Rs(2)},
        {"\xE4\xB8\xE4\xB8\xAD", Rs(1) + "\xE4\xB8\xAD"},  // a cut sequence before a whole one
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(in)));
        EXPECT_FALSE(utf8::IsValid(in));
        EXPECT_EQ(utf8::Sanitize(in), out);
        // The decoder agrees with the cleaner: the same replacements at the same places.
        EXPECT_EQ(utf8::Encode(utf8::Decode(in)), out);
        EXPECT_EQ(utf8::CodePointCount(in), utf8::Decode(out).size());
    }
}

TEST(Utf8, EncodingRefusesWhatIsNotAScalarValue) {
    EXPECT_EQ(utf8::Encode(std::u32string{char32_t{0xD800}}), R);
    EXPECT_EQ(utf8::Encode(std::u32string{char32_t{0x110000}}), R);
    EXPECT_EQ(utf8::Encode(std::u32string{char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}}),
              "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80");
}

}  // namespace
}  // namespace hollin::engine
