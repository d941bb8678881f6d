// Util: conversions of script values (numbers, or numeric text) and the small text helpers.

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "script/util/shared_random.h"
#include "script/util/util.h"

namespace hollin::script {

namespace {

/// Halves go to the even neighbour, whatever the floating-point environment says.
double RoundHalfEven(double x) {
    const double below = std::floor(x);
    const double diff = x - below;
    if (diff < 0.5) return below;
    if (diff > 0.5) return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

[[noreturn]] void NotANumber(const char* op, std::string_view text) {
    throw std::invalid_argument(fmt::format("{}: '{}' is not a number", op, text));
}

/// The text without surrounding white space and without a leading "+" (one sign at most).
std::string_view Unsigned(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

/// Decimal text: optional sign, digits with an optional point and exponent, surrounding white space.
/// Infinities, NaN and hexadecimal are not numbers here.
template <class F>
F ParseDecimal(const char* op, std::string_view text) {
    const std::string_view s = Unsigned(text);
    if (s.empty() ||
        !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '-' || s.front() == '.'))
        NotANumber(op, text);
    F value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range(fmt::format("{}: '{}' is out of range", op, text));
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) NotANumber(op, text);
    return value;
}

/// Integer text exactly (no detour through double, so every int64 survives), else nullopt.
std::optional<std::int64_t> ParseWhole(std::string_view text) {
    const std::string_view s = Unsigned(text);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

const char* KindOf(const binding::Value& v) {
    if (v.IsNil()) return "nil";
    if (v.Is<bool>()) return "boolean";
    if (v.Is<binding::TableRef>()) return "table";
    if (v.Is<binding::FunctionRef>()) return "function";
    return "value of another kind";
}

/// A number or numeric text rounded to a whole number, checked against [lo, hi].
template <class I>
I ToWhole(const char* op, const binding::Value& o) {
    constexpr auto lo = std::numeric_limits<I>::min();
    constexpr auto hi = std::numeric_limits<I>::max();
    const auto out_of_range = [&](const std::string& shown) -> std::out_of_range {
        return std::out_of_range(fmt::format("{}: {} is outside the range of a {}-bit integer", op, shown,
                                             std::numeric_limits<I>::digits + 1));
    };
    if (const auto* i = o.Get<std::int64_t>()) {
        if (*i < lo || *i > hi) throw out_of_range(std::to_string(*i));
        return static_cast<I>(*i);
    }
    double d = 0;
    if (const auto* n = o.Get<double>()) {
        d = *n;
    } else if (const auto* s = o.Get<std::string>()) {
        if (const auto whole = ParseWhole(*s)) {
            if (*whole < lo || *whole > hi) throw out_of_range("'" + *s + "'");
            return static_cast<I>(*whole);
        }
        d = ParseDecimal<double>(op, *s);
    } else {
        throw std::invalid_argument(
            fmt::format("{}: expects a number or numeric text, got a {}", op, KindOf(o)));
    }
    const double r = RoundHalfEven(d);
    // 2^63 and -2^63 are exact doubles; the int64 range is [-2^63, 2^63).
    if (!(r >= static_cast<double>(lo) && r < -static_cast<double>(lo) && r <= static_cast<double>(hi) + 0.5))
        throw out_of_range(fmt::format("{}", d));
    return static_cast<I>(r);
}

}  // namespace

std::int32_t Util::Int(const Value& o) {
    return ToWhole<std::int32_t>("Int", o);
}

std::int64_t Util::Long(const Value& o) {
    return ToWhole<std::int64_t>("Long", o);
}

float Util::Float(const Value& o) {
    float f = 0;
    if (const auto* n = o.Get<double>()) {
        if (std::isfinite(*n) && std::fabs(*n) > std::numeric_limits<float>::max())
            throw std::out_of_range(fmt::format("Float: {} is outside the range of a float", *n));
        f = static_cast<float>(*n);
    } else if (const auto* i = o.Get<std::int64_t>()) {
        f = static_cast<float>(*i);
    } else if (const auto* s = o.Get<std::string>()) {
        f = ParseDecimal<float>("Float", *s);
    } else {
        throw std::invalid_argument(
            fmt::format("Float: expects a number or numeric text, got a {}", KindOf(o)));
    }
    if (!std::isfinite(f)) return f;
    const double scaled = static_cast<double>(f) * 100.0;
    if (std::fabs(scaled) >= 1e16) return f;  // no fraction left to round
    return static_cast<float>(RoundHalfEven(scaled) / 100.0);
}

std::int32_t Util::Random(std::int32_t min, std::int32_t max) {
    return SharedRandom::Range(min, max);
}

float Util::Random(float min, float max) {
    return SharedRandom::Range(min, max);
}

std::string Util::Uid(std::string_view uid) {
    const std::size_t underscore = uid.rfind('_');
    return std::string(underscore == std::string_view::npos ? uid : uid.substr(underscore + 1));
}

}  // namespace hollin::script
