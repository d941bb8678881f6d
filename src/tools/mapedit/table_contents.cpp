/*
 * Decides whether a text is plain data that can stand between the braces of a Lua table, without
 * running it. The Checker is a recursive descent parser with one token of look-ahead: Run loads
 * the first token, Contents, Field and Value consume tokens by calling Advance, and Advance picks
 * the scanner for the next one. Operators, calls and variables have no rule in the grammar, so
 * they end in a refusal. The first problem throws a Refusal, which CheckTableContents turns into a
 * message with a byte offset.
 */
#include "tools/mapedit/table_contents.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

namespace hollin::tools::mapedit {

namespace {

// These tests compare ASCII ranges directly, so the outcome does not depend on the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}
// Bytes a VM may read as part of a number or a name: letters, digits, '_', '.', and (in one of the
// VMs) every byte from 0x80 up.
bool IsWordByte(char c) {
    return IsLetter(c) || IsDigit(c) || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Not every Lua version reserves "goto"; refusing it as a key gives the same answer for all of
// them. The three literals are listed too, but Name recognises them before it searches here.
constexpr std::array<std::string_view, 22> kReserved = {
    "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
    "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};

enum class Kind { End, Name, Number, String, Nil, True, False, Punct };

// The text is a view into the checked string, quotes included for string tokens. punct is set only
// for Kind::Punct, and offset counts bytes from 0 for the messages.
struct Token {
    Kind kind = Kind::End;
    char punct = 0;
    std::string_view text;
    size_t offset = 0;
};

/// Thrown inside the checker only; CheckTableContents turns it into its result.
struct Refusal {
    std::string message;
};

// Between calls tok_ is the current token, not yet consumed, and pos_ is the byte just after it.
// Each parsing method starts with tok_ on its first token and leaves it on the first token it does
// not own.
class Checker {
  public:
    explicit Checker(std::string_view text) : s_(text) {}

    void Run() {
        // Scanned up front so that a zero byte is refused wherever it is, inside strings as well.
        if (auto zero = s_.find('\0'); zero != std::string_view::npos)
            Fail(zero, "a zero byte is not allowed");
        Advance();
        Contents(0);
        // Contents also stops at a '}' it did not open. Without this test a param such as "1 }, {
        // 2" would pass and close the surrounding table in the export early.
        if (tok_.kind != Kind::End) Fail(tok_.offset, fmt::format("unexpected {}", Describe(tok_)));
    }

  private:
    // Never returns, which lets callers treat the code after a failed test as unreachable.
    [[noreturn]] static void Fail(size_t offset, std::string what) {
        throw Refusal{fmt::format("at byte {}: {}", offset, what)};
    }

    static std::string Describe(const Token& t) {
        switch (t.kind) {
            case Kind::End:
                return "end of text";
            case Kind::Punct:
                return fmt::format("'{}'", t.punct);
            default:
                return fmt::format("'{}'", t.text);
        }
    }

    bool IsPunct(char c) const { return tok_.kind == Kind::Punct && tok_.punct == c; }

    void Expect(char c) {
        if (!IsPunct(c)) Fail(tok_.offset, fmt::format("expected '{}', found {}", c, Describe(tok_)));
        Advance();
    }

    // contents := [ field { sep field } [sep] ], ended by '}' or the end of the text.
    void Contents(int depth) {
        // Leaves the closing '}' for the caller to consume. Empty text is accepted, and so is "1,
        // 2,", where the loop ends after the last comma; "1 2" lacks a separator, and in "1,,2"
        // Value refuses the second comma.
        while (tok_.kind != Kind::End && !IsPunct('}')) {
            Field(depth);
            if (IsPunct(',') || IsPunct(';'))
                Advance();
            else if (tok_.kind != Kind::End && !IsPunct('}'))
                Fail(tok_.offset, fmt::format("expected ',' or ';', found {}", Describe(tok_)));
        }
    }

    void Field(int depth) {
        if (IsPunct('[')) {
            Advance();
            // Lua raises an error at run time for a nil key, so text that parses would still fail
            // to load.
            if (tok_.kind == Kind::Nil) Fail(tok_.offset, "nil cannot be a key");
            Value(depth);
            Expect(']');
            Expect('=');
            Value(depth);
        } else if (tok_.kind == Kind::Name) {
            // Copied because the messages and the look-ahead need the name after the scan has
            // moved on.
            const Token name = tok_;
            // Look at the next byte before reading on, so "os.exit" is reported as the name it is.
            size_t next = pos_;
            while (next < s_.size() && IsBlank(s_[next])) ++next;
            // Only one '=' is looked for. "a == 1" gets past this test, but Value then meets the
            // second '=' and refuses it.
            if (next >= s_.size() || s_[next] != '=')
                Fail(name.offset, fmt::format("'{}' is a name: only numbers, strings, true, false, nil and "
                                              "tables are allowed as values",
                                              name.text));
            Advance();
            Expect('=');
            Value(depth);
        } else {
            Value(depth);
        }
    }

    // depth is the number of tables opened so far inside the text, so a table written at the top
    // level counts as level 1. The limit also bounds the recursion between Contents, Field and
    // Value.
    void Value(int depth) {
        switch (tok_.kind) {
            case Kind::Nil:
            case Kind::True:
            case Kind::False:
            case Kind::Number:
            case Kind::String:
                Advance();
                return;
            case Kind::Punct:
                if (tok_.punct == '-') {
                    // The minus is a token of its own, so "- 5" is accepted, while "- -5" fails
                    // because a number must follow directly.
                    Advance();
                    if (tok_.kind != Kind::Number)
                        Fail(tok_.offset,
                             fmt::format("expected a number after '-', found {}", Describe(tok_)));
                    Advance();
                    return;
                }
                if (tok_.punct == '{') {
                    if (depth + 1 > kMaxTableDepth)
                        Fail(tok_.offset, fmt::format("tables nest deeper than {} levels", kMaxTableDepth));
                    Advance();
                    Contents(depth + 1);
                    Expect('}');
                    return;
                }
                break;
            default:
                break;
        }
        Fail(tok_.offset, fmt::format("expected a value, found {}", Describe(tok_)));
    }

    // ---- tokens ----

    void Advance() {
        while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
        const size_t start = pos_;
        // Set to End first, so running out of text needs no further work and the offset points at
        // the end.
        tok_ = Token{Kind::End, 0, {}, start};
        if (pos_ >= s_.size()) return;
        const char c = s_[pos_];
        // Must come before the punctuation test, which would take '-' alone. In the export a
        // comment would swallow the closing braces on the rest of the line.
        if (c == '-' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '-') Fail(start, "comments are not allowed");
        if (c == '[') {
            // Counts the '=' signs of a long bracket: for "[==[" the level is 2 and the body
            // starts four bytes in. A '[' with neither '=' nor another '[' after it falls through
            // as the start of a key.
            size_t p = pos_ + 1;
            while (p < s_.size() && s_[p] == '=') ++p;
            if (p < s_.size() && s_[p] == '[') return LongString(start, p - pos_ - 1, p + 1);
            if (p != pos_ + 1) Fail(start, "an invalid long bracket");
        }
        if (c == ',' || c == ';' || c == '[' || c == ']' || c == '=' || c == '{' || c == '}' || c == '-') {
            ++pos_;
            tok_ = Token{Kind::Punct, c, s_.substr(start, 1), start};
            return;
        }
        if (c == '"' || c == '\'') return ShortString(start, c);
        // A point starts a number only with a digit after it, so ".5" is one while ".." is refused
        // below.
        if (IsDigit(c) || (c == '.' && pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1]))) return Number(start);
        if (IsLetter(c)) return Name(start);
        const auto byte = static_cast<unsigned char>(c);
        Fail(start, byte > 0x20 && byte < 0x7f ? fmt::format("unexpected character '{}'", c)
                                               : fmt::format("unexpected byte 0x{:02x}", byte));
    }

    void Name(size_t start) {
        while (pos_ < s_.size() && (IsLetter(s_[pos_]) || IsDigit(s_[pos_]))) ++pos_;
        const std::string_view word = s_.substr(start, pos_ - start);
        // These have to be tested before the reserved words, which contain them and would refuse
        // them.
        if (word == "nil") return Set(Kind::Nil, start);
        if (word == "true") return Set(Kind::True, start);
        if (word == "false") return Set(Kind::False, start);
        for (auto reserved : kReserved)
            if (word == reserved) Fail(start, fmt::format("'{}' is a reserved word", word));
        Set(Kind::Name, start);
    }

    void Number(size_t start) {
        // Take the whole span a VM would read as one number, then accept only the plain forms.
        const bool hex =
            s_[pos_] == '0' && pos_ + 1 < s_.size() && (s_[pos_ + 1] == 'x' || s_[pos_ + 1] == 'X');
        // Stepping over one byte first also makes the look back at s_[pos_ - 1] stay within the
        // number.
        ++pos_;  // the first digit, or the point before one
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            const char prev = s_[pos_ - 1];
            // A sign belongs to the number only after a decimal exponent: "1e+5" is one span, but
            // "0x1e+5" stops before the '+', which is then refused. Taking all word bytes makes
            // "12abc" or "3..2" fail as a whole instead of splitting into tokens.
            if (IsWordByte(c) || (!hex && (c == '+' || c == '-') && (prev == 'e' || prev == 'E')))
                ++pos_;
            else
                break;
        }
        const std::string_view n = s_.substr(start, pos_ - start);
        if (!(hex ? PlainHex(n) : PlainDecimal(n))) Fail(start, fmt::format("'{}' is not a plain number", n));
        Set(Kind::Number, start);
    }

    static bool PlainHex(std::string_view n) {
        // "0x" needs at least one digit after it. Hexadecimal fractions and exponents such as
        // "0x1.8" or "0x1p4" fail on the point or the 'p'.
        if (n.size() < 3) return false;
        for (size_t i = 2; i < n.size(); ++i)
            if (!IsHexDigit(n[i])) return false;
        return true;
    }

    static bool PlainDecimal(std::string_view n) {
        size_t i = 0, digits = 0;
        while (i < n.size() && IsDigit(n[i])) ++i, ++digits;
        if (i < n.size() && n[i] == '.') {
            ++i;
            while (i < n.size() && IsDigit(n[i])) ++i, ++digits;
        }
        // Digits are counted on both sides of the point, so "5." and ".5" pass.
        if (digits == 0) return false;
        if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
            ++i;
            if (i < n.size() && (n[i] == '+' || n[i] == '-')) ++i;
            size_t exp_digits = 0;
            while (i < n.size() && IsDigit(n[i])) ++i, ++exp_digits;
            if (exp_digits == 0) return false;
        }
        // Anything left over means a malformed number: in "1.2.3" the scan stops at the second
        // point.
        return i == n.size();
    }

    void ShortString(size_t start, char quote) {
        ++pos_;
        while (true) {
            if (pos_ >= s_.size()) Fail(start, "a string is not closed");
            const char c = s_[pos_];
            if (c == quote) {
                ++pos_;
                return Set(Kind::String, start);
            }
            if (IsLineBreak(c)) Fail(pos_, "a line break inside a quoted string (write \\n)");
            if (c != '\\') {
                ++pos_;
                continue;
            }
            // A backslash must have a partner inside the text. Reading the two bytes together
            // keeps an escaped quote from ending the string.
            if (pos_ + 1 >= s_.size()) Fail(start, "a string is not closed");
            const char e = s_[pos_ + 1];
            if (e == 'a' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't' || e == 'v' ||
                e == '\\' || e == '"' || e == '\'') {
                pos_ += 2;
            } else if (IsLineBreak(e)) {
                pos_ += 2;
                // "\r\n" and "\n\r" are one line break.
                if (pos_ < s_.size() && IsLineBreak(s_[pos_]) && s_[pos_] != e) ++pos_;
            } else if (IsDigit(e)) {
                size_t p = pos_ + 1;
                int value = 0;
                // Takes at most three digits, as Lua does: "\0015" is byte 1 followed by the
                // character 5, and "\300" is refused because it does not fit a byte.
                for (int k = 0; k < 3 && p < s_.size() && IsDigit(s_[p]); ++k, ++p)
                    value = value * 10 + (s_[p] - '0');
                if (value > 255) Fail(pos_, "an escape \\ddd above 255");
                pos_ = p;
            } else {
                Fail(pos_, fmt::format("the escape '\\{}' is not allowed", s_.substr(pos_ + 1, 1)));
            }
        }
    }

    void LongString(size_t start, size_t level, size_t body) {
        // Only a bracket of the same level closes the string, so "[=[a]]b]=]" runs to the final
        // "]=]". Backslashes have no meaning inside.
        std::string close = "]" + std::string(level, '=') + "]";
        const size_t end = s_.find(close, body);
        if (end == std::string_view::npos) Fail(start, "a long string is not closed");
        // Some Lua versions reject a nested "[[" at level 0, while higher levels have no such
        // restriction.
        if (level == 0 && s_.substr(body, end - body).find("[[") != std::string_view::npos)
            Fail(start, "a [[...]] string may not hold \"[[\" (use [=[...]=])");
        pos_ = end + close.size();
        Set(Kind::String, start);
    }

    void Set(Kind kind, size_t start) { tok_ = Token{kind, 0, s_.substr(start, pos_ - start), start}; }

    // A view only: the caller's text must outlive the checker and its tokens.
    std::string_view s_;
    size_t pos_ = 0;
    Token tok_;
};

}  // namespace

// An empty optional means the text was accepted. Only Refusal is caught, so other exceptions, such
// as a failed allocation, reach the caller.
std::optional<std::string> CheckTableContents(std::string_view text) {
    try {
        Checker(text).Run();
        return std::nullopt;
    } catch (const Refusal& r) {
        return r.message;
    }
}

}  // namespace hollin::tools::mapedit
