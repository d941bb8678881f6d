// The quick JSON check behind template and scene assets must agree with the JSON parser that later
// reads them: on a table of edge cases, and on many damaged variants of real documents.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/base/json_limits.h"
#include "engine/bundles/asset_json.h"

namespace hollin::engine {
namespace {

using namespace std::string_literals;

// Puts each text to two judges, the engine's check and nlohmann::json::accept, which answers
// without throwing and serves as the reference. A fixed table feeds two tests, one for plain
// agreement and one for the combined nesting and syntax check. A third test makes its own texts by
// editing valid documents at random. Texts that both sides refuse pass as well as texts that both
// accept, since only a difference fails.
bool ParserAccepts(const std::string& text) {
    return nlohmann::json::accept(text);
}

// Built once and shared by the two table tests. The entries with a zero byte need the s suffix,
// which keeps the literal's full length; a plain literal would be cut at its first zero, and the
// case with junk after the zero would become a valid object.
const std::vector<std::string>& EdgeCases() {
    static const std::vector<std::string> cases = {
        "",
        " ",
        "{}",
        "[]",
        " \n\t\r 3 \n",
        "[1,2]",
        "[1,]",
        "[,1]",
        R"({"a":1,})",
        R"({"a" 1})",
        "{1:2}",
        R"({"a":1 "b":2})",
        R"("x")",
        "01",
        "-0",
        "-",
        "1.",
        ".5",
        "1e",
        "1e+",
        "1E-5",
        "-0.0e-0",
        "1e400",
        "-1e400",
        "1e-400",
        "1" + std::string(400, '0'),
        "0." + std::string(400, '0') + "1",
        "0.0e999999",
        "123456789012345678901234567890",
        "1e308",
        "1.8e308",
        "tru",
        "true ",
        "nul",
        "[true,false,null]",
        "True",
        R"("\u00e9")",
        R"("\ud83d\ude00")",
        R"("\ud83d")",
        R"("\ude00")",
        R"("\ud83dx")",
        R"("\uZZZZ")",
        R"("\x")",
        R"("\/\b\f\n\r\t\"\\")",
        "\"a\tb\"",
        "\"a\x01\"",
        "\"\xc3\xa9\"",
        "\"\xc3\"",
        "\"\xc0\xaf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf0\x9f\x98\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xff\"",
        "\xef\xbb\xbf{}",
        "\xef\xbb{}",
        "{}\xef\xbb\xbf",
        "[[[[]]]]",
        "[[]",
        "{}}",
        "{} {}",
        R"(["a":1])",
        R"({"a":[1,{"b":null}],"c":{"d":[]}})",
        "\"unterminated",
        "[\"a\"\0]"s,
        "{\"a\":1}\0"s,
        "{\"a\":1}\0junk"s,
        "\0"s,
        std::string(10000, '[') + std::string(10000, ']'),
        "[[{}],[[]]]",
        "[1,}[[[[",
        R"(["[[[[[", {"a":"{{{{"}])",
        "[[[[1]]",
    };
    return cases;
}

TEST(DocumentCheckTest, AgreesWithTheParserOnEdgeCases) {
    // Only the first 60 bytes are printed, as one case is 20000 brackets long.
    for (const auto& c : EdgeCases())
        EXPECT_EQ(IsWellFormedJson(c), ParserAccepts(c)) << "\"" << c.substr(0, 60) << "\"";
}

TEST(DocumentCheckTest, OnePassGivesWhatTheBoundsCheckThenTheSyntaxCheckGive) {
    // The nesting bound first (its message wins for a text both too deep and malformed), then the
    // syntax: what the template loader did in two passes.
    for (const std::size_t depth : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{128}}) {
        for (const auto& c : EdgeCases()) {
            // Depth is asked before syntax, so the unclosed "[[]" is expected as too deep at bound
            // 1 but as malformed at bound 2. "[[[[]]]]" nests four levels: too deep at 1, 2 and 3,
            // well formed at 128.
            const JsonCheck expected = JsonNestingDepth(c, depth) > depth ? JsonCheck::TooDeep
                                       : IsWellFormedJson(c)              ? JsonCheck::WellFormed
                                                                          : JsonCheck::Malformed;
            EXPECT_EQ(CheckJsonDocument(c, depth), expected)
                << "depth " << depth << ": \"" << c.substr(0, 60) << "\"";
        }
    }
}

TEST(DocumentCheckTest, AgreesWithTheParserOnDamagedDocuments) {
    const std::vector<std::string> seeds = {
        R"({"name":"Button","rect":{"sizeDelta":[160,48.5]},"components":[{"type":"AudioSource",)"
        R"("fields":{"clip":"Sounds/click.wav","loop":false,"volume":-1.25e-3}}],"children":[]})",
        R"({"name":"main_city","objects":[{"name":"Gate \u00e9\ud83d\ude00","tag":null,"layer":0,)"
        R"("transform":{"position":[0,1E2,-10]}}]})",
    };
    // The last five bytes are not valid UTF-8 on their own, so an edit can break a string's
    // encoding as well as the syntax.
    const std::string alphabet = "{}[],:\"\\ue.E+-0123456789tfnlrsa \t\n\xc3\xa9\xed\xf0\x80";
    // The standard fixes the output of mt19937 for a given seed, so a failing document comes back
    // on the next run.
    std::mt19937 rng(12345);
    int checked = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string doc = seeds[round % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 3);
        // One to three edits pile up on the same copy. The test for empty keeps the modulo below
        // from dividing by zero.
        for (int e = 0; e < edits && !doc.empty(); ++e) {
            // An index of an existing byte, so an insertion lands before some byte and never after
            // the last one.
            const std::size_t at = rng() % doc.size();
            const char ch = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0:
                    doc.erase(at, 1);
                    break;
                case 1:
                    doc.insert(doc.begin() + static_cast<std::ptrdiff_t>(at), ch);
                    break;
                default:
                    doc[at] = ch;
                    break;
            }
        }
        ASSERT_EQ(IsWellFormedJson(doc), ParserAccepts(doc)) << doc;
        ++checked;
    }
    EXPECT_EQ(checked, 4000);
}

}  // namespace
}  // namespace hollin::engine
