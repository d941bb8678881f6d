/*
 * Turns a small line-based rule language into lists of actions and picks the list for a connection
 * or a message. Parse splits the text into lines and hands each rule to ParseRule, which reads it
 * through a LineReader; every error is a RulesError carrying the line number, and Load adds the
 * path. Lookups scan the rules in file order and the first match decides, so specific rules belong
 * above general ones.
 */
#include "tools/devserver/reply_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace hollin::devserver {

namespace {

/// Reads one line's tokens: words, and byte pieces (hexadecimal runs and quoted texts).
class LineReader {
  public:
    // Keeps a view, not a copy, so the text must outlive the reader.
    LineReader(std::string_view text, int line) : text_(text), line_(line) {}

    bool AtEnd() {
        SkipSpace();
        return pos_ >= text_.size();
    }
    char Peek() {
        SkipSpace();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    // On a mismatch only spaces have been skipped, so the caller can try the next token from the
    // same place. pos_ never passes the end, which keeps substr from throwing.
    bool Consume(std::string_view token) {
        SkipSpace();
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    /// A run of letters.
    std::string Word() {
        SkipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        // Empty when the next character is not a letter; ParseRule reports that as an error.
        return std::string(text_.substr(start, pos_ - start));
    }
    /// Hexadecimal pairs and quoted texts up to the next ';' or "=>" or the end; at least one byte piece.
    Bytes Payload() {
        // Pieces are joined in order: 0a "hi" ff gives the bytes 0a 68 69 ff. A ';' or "=>" inside
        // quotes does not end the payload, because Quoted consumes it.
        Bytes out;
        bool any = false;
        for (;;) {
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] == ';' || text_.substr(pos_, 2) == "=>") break;
            if (text_[pos_] == '"') {
                Quoted(out);
            } else if (std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
                HexPair(out);
            } else {
                Fail(std::string("unexpected '") + text_[pos_] + "' in the bytes");
            }
            // Counts pieces, not bytes, so "" is a valid empty payload: = "" matches just an empty
            // message, and ^ "" matches every message.
            any = true;
            if (out.size() > ReplyRules::kMaxPayload)
                Fail("more than " + std::to_string(ReplyRules::kMaxPayload) + " bytes");
        }
        if (!any) Fail("bytes are missing (hexadecimal pairs or a \"quoted text\")");
        return out;
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw RulesError("line " + std::to_string(line_) + ": " + why);
    }

  private:
    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // The caller must have checked isxdigit. Either case works: 'F' is lowered to 'f', giving 5 +
    // 10 = 15.
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    }
    void HexPair(Bytes& out) {
        // Both digits must be adjacent: "0a0b" is two bytes, while "0 a" fails.
        if (pos_ + 1 >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_ + 1])))
            Fail("hexadecimal digits come in pairs");
        // For "3f" this is 3 * 16 + 15 = 63.
        out.push_back(static_cast<std::uint8_t>(HexValue(text_[pos_]) * 16 + HexValue(text_[pos_ + 1])));
        pos_ += 2;
    }
    void Quoted(Bytes& out) {
        ++pos_;  // the opening quote
        for (;;) {
            // Checked on every round, since a text cannot continue on the next line.
            if (pos_ >= text_.size()) Fail("a quoted text is not closed");
            const char c = text_[pos_++];
            if (c == '"') return;
            if (c != '\\') {
                out.push_back(static_cast<std::uint8_t>(c));
                continue;
            }
            if (pos_ >= text_.size()) Fail("a quoted text ends in '\\'");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'x':
                    // pos_ is already past the 'x', so the digits are at pos_ and pos_ + 1; "\x41"
                    // adds the single byte 0x41.
                    if (pos_ + 1 >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_])) ||
                        !std::isxdigit(static_cast<unsigned char>(text_[pos_ + 1])))
                        Fail("\\x takes two hexadecimal digits");
                    out.push_back(
                        static_cast<std::uint8_t>(HexValue(text_[pos_]) * 16 + HexValue(text_[pos_ + 1])));
                    pos_ += 2;
                    break;
                default:
                    Fail(std::string("unknown escape \\") + e);
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_;
};

// Reads one match, "=>", then actions separated by ";". For ^ 01 02 => send "ok"; close the result
// is a StartsWith rule with a two-byte pattern and two actions, kept in that order.
Rule ParseRule(std::string_view text, int line) {
    LineReader r(text, line);
    Rule rule;
    rule.line = line;
    if (r.Consume("*")) {
        rule.when = Rule::When::Any;
    } else if (r.Consume("=>")) {
        // "=>" has to be tried before "=": otherwise "=> echo" would be taken for an exact match
        // and fail on '>' with a misleading message.
        r.Fail("the rule has no match before \"=>\"");
    } else if (r.Consume("=")) {
        rule.when = Rule::When::Exactly;
        rule.pattern = r.Payload();
    } else if (r.Consume("^")) {
        rule.when = Rule::When::StartsWith;
        rule.pattern = r.Payload();
    } else if (r.Word() == "connect") {
        rule.when = Rule::When::Connect;
    } else {
        r.Fail("a rule starts with connect, *, = BYTES or ^ BYTES");
    }
    if (!r.Consume("=>")) r.Fail("\"=>\" is missing after the match");
    // The body runs at least once, so a rule cannot be without actions, and a trailing ";" fails
    // because another action is then expected.
    do {
        const std::string word = r.Word();
        Action action;
        if (word == "echo") {
            action.kind = Action::Kind::Echo;
        } else if (word == "send") {
            action.kind = Action::Kind::Send;
            action.bytes = r.Payload();
        } else if (word == "close") {
            action.kind = Action::Kind::Close;
        } else if (word == "drop") {
            action.kind = Action::Kind::Drop;
        } else {
            r.Fail(word.empty() ? "an action is missing" : "unknown action \"" + word + "\"");
        }
        if (rule.when == Rule::When::Connect && action.kind == Action::Kind::Echo)
            r.Fail("a connect rule has no message to echo");
        rule.actions.push_back(std::move(action));
    } while (r.Consume(";"));
    if (!r.AtEnd()) r.Fail("unexpected text after the actions");
    return rule;
}

}  // namespace

ReplyRules ReplyRules::Parse(std::string_view text) {
    ReplyRules rules;
    int line_number = 0;
    std::size_t start = 0;
    // "<=" lets the last line be handled when no newline follows it: for "a\nb" start goes 0, 2, 4
    // and stops beyond the size of 3. Empty text is one blank line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before blank and comment lines are skipped, so error messages match the line
        // numbers an editor shows.
        ++line_number;
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        // '#' starts a comment only as the first character after the indent; later in a rule it is
        // ordinary text.
        if (first == std::string_view::npos || line[first] == '#') continue;
        if (rules.rules_.size() >= kMaxRules)
            throw RulesError("more than " + std::to_string(kMaxRules) + " rules");
        rules.rules_.push_back(ParseRule(line, line_number));
    }
    return rules;
}

ReplyRules ReplyRules::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RulesError(path + ": cannot be read");
    // One byte more than the limit is requested, so a file of exactly the limit is told apart from
    // a larger one without reading the rest.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes)
        throw RulesError(path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
    try {
        return Parse(text);
    } catch (const RulesError& e) {
        throw RulesError(path + ": " + e.what());
    }
}

std::vector<Action> ReplyRules::ForMessage(std::span<const std::uint8_t> message) const {
    for (const Rule& rule : rules_) {
        // Connect rules never match here. The size test must precede std::equal, which would read
        // past the end of a message shorter than the pattern.
        const bool match = rule.when == Rule::When::Any ||
                           (rule.when == Rule::When::Exactly && std::ranges::equal(message, rule.pattern)) ||
                           (rule.when == Rule::When::StartsWith && message.size() >= rule.pattern.size() &&
                            std::equal(rule.pattern.begin(), rule.pattern.end(), message.begin()));
        if (match) return rule.actions;
    }
    // With no matching rule, and so also with no rules at all, the message is echoed.
    return {Action{Action::Kind::Echo, {}}};
}

// Only the first connect rule counts. Without one the list is empty: there is no echo default, as
// no message has arrived yet.
std::vector<Action> ReplyRules::ForConnect() const {
    for (const Rule& rule : rules_)
        if (rule.when == Rule::When::Connect) return rule.actions;
    return {};
}

}  // namespace hollin::devserver
