#include "engine/bundles/asset_json.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/base/json_limits.h"
#include "engine/base/utf8.h"

namespace hollin::engine {

namespace {

class Checker {
  public:
    Checker(std::string_view s, std::size_t max_depth) : s_(s), max_depth_(max_depth) {}

    /// Whether the text is well formed; stops early, with too_deep set, past the nesting bound.
    bool Run() {
        if (s_.size() >= 1 && static_cast<unsigned char>(s_[0]) == 0xef) {
            if (!s_.starts_with("\xef\xbb\xbf")) return false;
            p_ = 3;
        }
        std::vector<char> open;  // '{' or '[' for each container entered and not yet closed
        for (;;) {
            // A value.
            SkipSpace();
            if (p_ >= s_.size()) return false;
            const char c = s_[p_];
            if (c == '{' || c == '[') {
                // An empty container counts as a level too, as the bound's own check counts it.
                if (open.size() >= max_depth_) {
                    too_deep = true;
                    return false;
                }
                ++p_;
                SkipSpace();
                const char close = c == '{' ? '}' : ']';
                if (p_ < s_.size() && s_[p_] == close) {
                    ++p_;
                } else {
                    open.push_back(c);
                    if (c == '{' && !Key()) return false;
                    continue;
                }
            } else if (!Scalar()) {
                return false;
            }
            // What follows a value: a separator, closers, or the end.
            for (;;) {
                SkipSpace();
                // The parser takes a NUL byte for the end of its input, and ignores what follows.
                if (open.empty()) return p_ == s_.size() || s_[p_] == '\0';
                if (p_ >= s_.size()) return false;
                const char c2 = s_[p_++];
                if (c2 == ',') {
                    if (open.back() == '{' && !Key()) return false;
                    break;  // the next value
                }
                if (c2 != (open.back() == '{' ? '}' : ']')) return false;
                open.pop_back();
            }
        }
    }

    bool too_deep = false;

  private:
    void SkipSpace() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
    }

    /// A member name and its ':'.
    bool Key() {
        SkipSpace();
        if (p_ >= s_.size() || s_[p_] != '"' || !String()) return false;
        SkipSpace();
        return p_ < s_.size() && s_[p_++] == ':';
    }

    bool Scalar() {
        const char c = s_[p_];
        if (c == '"') return String();
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        for (std::string_view word : {"true", "false", "null"}) {
            if (s_.substr(p_).starts_with(word)) {
                p_ += word.size();
                return true;
            }
        }
        return false;
    }

    unsigned char At(std::size_t i) const { return i < s_.size() ? static_cast<unsigned char>(s_[i]) : 0; }

    int Hex4() {  // the value of four hexadecimal digits at p_, or -1
        int v = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            const unsigned char h = At(p_);
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= h - '0';
            else if (h >= 'a' && h <= 'f')
                v |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                v |= h - 'A' + 10;
            else
                return -1;
        }
        return v;
    }

    bool String() {
        ++p_;  // the opening quote
        for (;;) {
            const unsigned char b = At(p_);
            if (p_ >= s_.size() || b < 0x20) return false;
            if (b == '"') {
                ++p_;
                return true;
            }
            if (b == '\\') {
                const unsigned char e = At(p_ + 1);
                p_ += 2;
                if (e == 'u') {
                    const int u = Hex4();
                    if (u < 0 || (u >= 0xdc00 && u <= 0xdfff)) return false;
                    if (u >= 0xd800 && u <= 0xdbff) {  // a high surrogate needs its low half
                        if (At(p_) != '\\' || At(p_ + 1) != 'u') return false;
                        p_ += 2;
                        const int low = Hex4();
                        if (low < 0xdc00 || low > 0xdfff) return false;
                    }
                } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' &&
                           e != 'r' && e != 't') {
                    return false;
                }
                continue;
            }
            const std::size_t n = utf8::SequenceLength(s_, p_);
            if (n == 0) return false;
            p_ += n;
        }
    }

    std::size_t Digits() {
        const std::size_t start = p_;
        while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') ++p_;
        return p_ - start;
    }

    bool Number() {
        const std::size_t start = p_;
        if (s_[p_] == '-') ++p_;
        const std::size_t int_start = p_;
        const std::size_t int_digits = Digits();
        if (int_digits == 0 || (int_digits > 1 && s_[int_start] == '0')) return false;
        if (p_ < s_.size() && s_[p_] == '.') {
            ++p_;
            if (Digits() == 0) return false;
        }
        bool exponent = false;
        if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
            ++p_;
            if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
            if (Digits() == 0) return false;
            exponent = true;
        }
        // Only an exponent or more than 308 digits can leave the range of a double.
        if (!exponent && int_digits <= 308) return true;
        double value = 0;
        const char* first = s_.data() + start;
        const char* last = s_.data() + p_;
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc::result_out_of_range) return true;
        return !Overflows(std::string_view(first, static_cast<std::size_t>(last - first)));
    }

    /// For a number that does not fit a double: too large (true) rather than too small. Such a
    /// number's decimal exponent is far from zero, so its sign decides.
    static bool Overflows(std::string_view n) {
        const std::size_t e_at = std::min(n.find_first_of("eE"), n.size());
        const std::string_view mantissa = n.substr(0, e_at);
        const std::size_t first = mantissa.find_first_of("123456789");
        if (first == std::string_view::npos) return false;  // zero
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        long long exp = first < point ? static_cast<long long>(point - first) - 1
                                      : -static_cast<long long>(first - point);
        if (e_at < n.size()) {
            std::string_view digits = n.substr(e_at + 1);
            const bool negative = digits.front() == '-';
            if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
            long long e = 0;
            for (const char d : digits) e = std::min<long long>(e * 10 + (d - '0'), 1'000'000'000'000);
            exp += negative ? -e : e;
        }
        return exp > 0;
    }

    std::string_view s_;
    std::size_t max_depth_;
    std::size_t p_ = 0;
};

}  // namespace

bool IsWellFormedJson(std::string_view text) {
    return Checker(text, static_cast<std::size_t>(-1)).Run();
}

JsonCheck CheckJsonDocument(std::string_view text, std::size_t max_depth) {
    Checker checker(text, max_depth);
    if (checker.Run()) return JsonCheck::WellFormed;
    if (checker.too_deep || JsonNestingDepth(text, max_depth) > max_depth) return JsonCheck::TooDeep;
    return JsonCheck::Malformed;
}

}  // namespace hollin::engine
