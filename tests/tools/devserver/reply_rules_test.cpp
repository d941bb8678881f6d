// The development server's reply rules: what each form of rule answers, and the faults a rules file is
// refused for, each with its line.

#include "tools/devserver/reply_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace hollin::devserver {
namespace {

using ::testing::HasSubstr;

Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

/// The actions as text: "echo", "send:<bytes>", "close", "drop".
std::string Show(const std::vector<Action>& actions) {
    // Joins the actions with single spaces in the order given, so one string comparison checks
    // both kinds and order: a send of "see you" followed by a close reads "send:see you close". An
    // empty list gives an empty string.
    std::string out;
    for (const Action& a : actions) {
        if (!out.empty()) out += " ";
        switch (a.kind) {
            case Action::Kind::Echo:
                out += "echo";
                break;
            case Action::Kind::Send:
                out += "send:" + std::string(a.bytes.begin(), a.bytes.end());
                break;
            case Action::Kind::Close:
                out += "close";
                break;
            case Action::Kind::Drop:
                out += "drop";
                break;
        }
    }
    return out;
}

// The rules sit in a raw string, so escapes such as \x21 reach Parse undecoded and the parser has
// to turn them into bytes. The blank first line and the # line add nothing to the count of five.
TEST(ReplyRulesTest, TheFirstMatchingRuleDecidesAndUnmatchedMessagesAreEchoed) {
    const ReplyRules rules = ReplyRules::Parse(R"(
# greeting
connect => send "hi" "\x21"
= "ping" => send "pong"
^ 62 79 65 => send "see you" ; close
=70696e67 => drop
= "a\"b\\c\n\t" => drop
)");
    EXPECT_EQ(rules.size(), 5u);
    EXPECT_EQ(Show(rules.ForConnect()), "send:hi!");
    // The hexadecimal 70696e67 in the fourth rule also spells ping, but its drop is not reached
    // because the second rule matches first.
    EXPECT_EQ(Show(rules.ForMessage(B("ping"))), "send:pong") << "the first of two matching rules";
    EXPECT_EQ(Show(rules.ForMessage(B("bye now"))), "send:see you close");
    EXPECT_EQ(Show(rules.ForMessage(B("by"))), "echo") << "shorter than the prefix";
    EXPECT_EQ(Show(rules.ForMessage(B("a\"b\\c\n\t"))), "drop");
    EXPECT_EQ(Show(rules.ForMessage({})), "echo");
    EXPECT_EQ(Show(ReplyRules().ForMessage(B("x"))), "echo") << "no rules at all";
    EXPECT_TRUE(ReplyRules().ForConnect().empty());
    // The catch-all stands first here, so it beats the exact match below it: order decides, not
    // how specific a rule is.
    EXPECT_EQ(Show(ReplyRules::Parse("* => drop\n= \"x\" => echo").ForMessage(B("x"))), "drop");
}

TEST(ReplyRulesTest, FaultsAreRefusedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"* => shout", "line 1: unknown action \"shout\""},
        {"\n\n= 0 => echo", "line 3: hexadecimal digits come in pairs"},
        {"= \"open => echo", "line 1: a quoted text is not closed"},
        {"= => echo", "line 1: bytes are missing"},
        {"* echo", "line 1: \"=>\" is missing after the match"},
        {"sometimes => echo", "line 1: a rule starts with connect"},
        {"connect => echo", "line 1: a connect rule has no message to echo"},
        {"* => send", "line 1: bytes are missing"},
        {"* => echo; ", "line 1: an action is missing"},
        {"* => echo extra", "line 1: unexpected text after the actions"},
        {"= \"\\q\" => echo", "line 1: unknown escape \\q"},
        {"=> echo", "line 1: the rule has no match"},
    };
    for (const auto& c : cases) {
        try {
            ReplyRules::Parse(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const RulesError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.text;
        }
    }
}

TEST(ReplyRulesTest, ARulesFileIsBoundedInSizeAndCount) {
    std::string many;
    // The <= makes kMaxRules + 1 rules, the smallest count over the limit.
    for (std::size_t i = 0; i <= ReplyRules::kMaxRules; ++i) many += "* => drop\n";
    EXPECT_THROW(ReplyRules::Parse(many), RulesError);
    // One byte past kMaxPayload. The message expected below spells the limit out as a number, so
    // the two have to change together.
    const std::string huge = "* => send \"" + std::string(ReplyRules::kMaxPayload + 1, 'x') + "\"";
    try {
        ReplyRules::Parse(huge);
        ADD_FAILURE();
    } catch (const RulesError& e) {
        EXPECT_THAT(e.what(), HasSubstr("more than 65536 bytes"));
    }
    EXPECT_THROW(ReplyRules::Load("/nonexistent/rules.txt"), RulesError);
}

}  // namespace
}  // namespace hollin::devserver
