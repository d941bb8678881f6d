/*
 * Runs the validator and the sanitizer over the same inputs: text that IsValid accepts must come
 * back from Sanitize unchanged, and text it refuses must come back with one U+FFFD for each
 * ill-formed piece.
 */
#include "net/utf8.h"

#include <gtest/gtest.h>

#include "engine/base/text_bytes.h"

namespace hollin::net {
namespace {

constexpr std::string_view R = "\xEF\xBF\xBD";  // U+FFFD

std::string Clean(std::string_view s) {
    return utf8::Sanitize(engine::TextBytes(s));
}
bool Valid(std::string_view s) {
    return utf8::IsValid(engine::TextBytes(s));
}

TEST(Utf8, KeepsWellFormedText) {
    // The last three sit at edges: U+FFFF is a noncharacter yet well formed, U+10FFFF is the last
    // code point, and U+D7FF is the last before the surrogates.
    for (std::string_view s : {"", "plain", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF",
                               "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"}) {
        EXPECT_TRUE(Valid(s)) << s;
        EXPECT_EQ(Clean(s), s);
    }
}

TEST(Utf8, ReplacesEachMaximalIllFormedSubpart) {
    // E0 80 AF gives three marks because 80 cannot follow E0, so each byte fails alone; E2 82
    // gives one, being a good start cut short.
    const std::pair<std::string_view, std::string> cases[] = {
        {"\x80", std::string(R)},
        {"\xC0\xAF", std::string(R) + std::string(R)},                       // overlong lead
        {"\xE0\x80\xAF", std::string(R) + std::string(R) + std::string(R)},  // overlong 3-byte
        {"\xED\xA0\x80", std::string(R) + std::string(R) + std::string(R)},  // surrogate
        {"\xF4\x90\x80\x80",
         std::string(R) + std::string(R) + std::string(R) + std::string(R)},  // above U+10FFFF
        {"\xE2\x82", std::string(R)},                                         // truncated
        {"\xF0\x9F\x98"
         "A",
         std::string(R) + "A"},  // truncated, then ASCII
        {"a\xE2\x82\xACz\xFF", "a\xE2\x82\xACz" + std::string(R)},
        {"\xF5\xBF", std::string(R) + std::string(R)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_FALSE(Valid(in));
        EXPECT_EQ(Clean(in), out);
    }
}

}  // namespace
}  // namespace hollin::net
