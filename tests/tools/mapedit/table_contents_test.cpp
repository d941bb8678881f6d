// The param check: what it lets through must load and only build data; what it refuses is refused
// for a reason a designer can act on.

#include <gtest/gtest.h>

#include "mapedit_fixture.h"
#include "tools/mapedit/table_contents.h"

namespace hollin::tools::mapedit::testing {
namespace {

// Checks CheckTableContents from both sides. Accepted params must give no problem and must also
// load through CanonicalTable, alone and wrapped in a spawn entry, so that the checker is measured
// against real loading and not just against itself. Refused params must give a message that starts
// with a byte position and contains the expected reason. The nesting limit is tested on either
// side of its bound.
TEST(CheckTableContents, AcceptsPlainDataThatLoads) {
    const char* accepted[] = {
        "",
        "  ",
        "1,2",
        "1, 2, 3,",
        "1; 2;",
        "-1, - 2.5, .5, 3., 1e3, 1E-3, 2.5e+2, 0x1F, 0XaB",
        "true, false, nil",
        R"("a", 'b', "q\"uote", 'it\'s', "\\", "\a\b\f\n\r\t\v", "\65\066\0067", "\255")",
        "\"line\\\nbreak\"",
        "[[long]], [==[with ]] inside]==], [=[[[x]]]=]",
        "name = \"王掌柜\", hp = 10",
        "[1] = 2, [\"k\"] = 'v', [{}] = {}, [true] = false",
        "{1, {2, {3}}}, {}, {{}}",
        "x=1,y=2\n,z=3",
        "_under_score = 1, a1 = 2",
        "\"中文\", [\"键\"] = 1",
    };
    for (const char* p : accepted) {
        SCOPED_TRACE(p);
        const auto problem = CheckTableContents(p);
        EXPECT_FALSE(problem) << *problem;
        // rfind with position 0 looks for the text at the very start only, so this says that the
        // result is not an error marker. An "<error" further inside a string value would not
        // count.
        EXPECT_EQ(CanonicalTable(p).rfind("<error", 0), std::string::npos) << CanonicalTable(p);
        // As the export writes it, inside a spawn entry.
        EXPECT_EQ(CanonicalTable("{ 1,{ " + std::string(p) + " }, 2 }").rfind("<error", 0),
                  std::string::npos);
    }
}

TEST(CheckTableContents, RefusesWhatIsNotPlainData) {
    const struct {
        // A std::string rather than a pointer, because one case holds a zero byte, at which a C
        // string would end. That case passes its length of 3 explicitly.
        std::string param;
        const char* reason;
    } refused[] = {
        {"1 }, 30 }, }, } os.exit(1) --", "unexpected '}'"},
        {"os.exit(1)", "'os' is a name"},
        {"x = os", "expected a value"},
        {"print\"hi\"", "'print' is a name"},
        {"function() end", "reserved word"},
        {"1 -- note", "comments"},
        {"--[[ c ]] 1", "comments"},
        {"1 + 2", "unexpected character '+'"},
        {"1 2", "expected ',' or ';'"},
        {",1", "expected a value"},
        {"1,,2", "expected a value"},
        {"{1", "expected '}'"},
        {"1}", "unexpected '}'"},
        {"\"open", "not closed"},
        {"\"a\nb\"", "line break inside a quoted string"},
        {"\"\\x41\"", "escape"},
        {"\"\\z\"", "escape"},
        {"\"\\256\"", "above 255"},
        {"[[a [[b]] c]]", "may not hold"},
        {"[==[open]=]", "not closed"},
        {"[=x", "invalid long bracket"},
        {"[nil] = 1", "nil cannot be a key"},
        {"end = 1", "reserved word"},
        {"goto = 1", "reserved word"},
        {"1LL", "not a plain number"},
        {"0x", "not a plain number"},
        {"1.2.3", "not a plain number"},
        {"1e", "not a plain number"},
        {"1x", "not a plain number"},
        {"- -1", "expected a number after '-'"},
        {"-x", "expected a number after '-'"},
        {"...", "unexpected character '.'"},
        {"a.b = 1", "'a' is a name"},
        {std::string("1,\0", 3) + "2", "zero byte"},
        {"\xe4\xb8\xad = 1", "unexpected byte 0xe4"},
        {std::string(kMaxTableDepth + 1, '{') + std::string(kMaxTableDepth + 1, '}'), "nest deeper"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.param);
        const auto problem = CheckTableContents(c.param);
        // Stops here when nothing was reported, since the next lines dereference the result.
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        EXPECT_EQ(problem->rfind("at byte ", 0), 0u) << *problem;
    }
    // The limit is inclusive: exactly kMaxTableDepth nested tables pass, while one more is refused
    // in the list above.
    EXPECT_FALSE(CheckTableContents(std::string(kMaxTableDepth, '{') + std::string(kMaxTableDepth, '}')));
}

}  // namespace
}  // namespace hollin::tools::mapedit::testing
