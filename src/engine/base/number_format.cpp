#include "engine/base/number_format.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

namespace hollin::engine {

namespace {

/// Adds one to a string of decimal digits, growing it on a carry out of the first digit.
void Increment(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const std::size_t places = static_cast<std::size_t>(std::max(decimals, 0));
    // Fifteen significant digits, correctly rounded: d.dddddddddddddde±x.
    const std::string sci = fmt::format("{:.14e}", std::fabs(value));
    const std::string digits = sci.substr(0, 1) + sci.substr(2, 14);
    const int point = std::stoi(sci.substr(sci.find('e') + 1)) + 1;  // digits before the point
    std::string whole, fraction;
    if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else if (point > 0) {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    }
    fraction.resize(std::max(fraction.size(), places + 1), '0');
    std::string kept = whole + fraction.substr(0, places);
    if (fraction[places] >= '5') Increment(kept);
    // Leading zeros go, but one digit stays before the point.
    const std::size_t first = std::min(kept.find_first_not_of('0'), kept.size() - places - 1);
    kept.erase(0, first);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = value < 0 && !zero ? "-" : "";
    out += kept.substr(0, kept.size() - places);
    if (places > 0) out += "." + kept.substr(kept.size() - places);
    return out;
}

}  // namespace hollin::engine
