/*
 * Turns a progress value into an eased one. Evaluate settles the end points and the default shape,
 * then Curve computes the chosen formula in double precision and the result is narrowed to float.
 * The power, bounce and elastic families share helpers, and their in-out forms join two half-size
 * curves at the middle. Between the ends, back and elastic curves may leave the range 0 to 1.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace hollin::engine::tween {

namespace {

constexpr double kPi = std::numbers::pi;

double Power(double t, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
double InPow(double t, int n) {
    return Power(t, n);
}
double OutPow(double t, int n) {
    return 1 - Power(1 - t, n);
}
// Both halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75 gives 1 -
// 0.125 / 2 = 0.9375.
double InOutPow(double t, int n) {
    return t < 0.5 ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

// Four parabolas with the same steepness, each shifted so that it touches 1 where it meets the
// next. At t = 1 / 2.75 the first reaches 1, and the second starts from 0.25 + 0.75 = 1, so
// changing one constant alone breaks the join.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

struct Elastic {
    double amplitude, period, shift;
    Elastic(double a, double p, double default_period) {
        period = p > 0 ? p : default_period;
        // An amplitude below 1 has no arcsine of its inverse, so it is raised to 1; the negated
        // test catches NaN as well.
        if (!(a >= 1)) {
            amplitude = 1;
            shift = period / 4;
        } else {
            amplitude = a;
            // This shift makes the wave start exactly at 0 going out: the sine at u = 0 is -1 / a,
            // which the amplitude turns into -1. For a = 2 the shift is a twelfth of the period.
            shift = period / (2 * kPi) * std::asin(1 / a);
        }
    }
    /// The decaying wave at u = t - 1 (u <= 0) going in, and at u = t (u >= 0) going out.
    double In(double u) const {
        return -(amplitude * std::pow(2, 10 * u) * std::sin((u - shift) * 2 * kPi / period));
    }
    double Out(double u) const {
        return amplitude * std::pow(2, -10 * u) * std::sin((u - shift) * 2 * kPi / period) + 1;
    }
};

// The parameter s is the amplitude for elastic curves and the overshoot for back curves; the
// others ignore it.
double Curve(Ease ease, double t, double s, double period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - Power(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InElastic:
            return Elastic(s, period, 0.3).In(t - 1);
        case Ease::OutElastic:
            return Elastic(s, period, 0.3).Out(t);
        case Ease::InOutElastic: {
            const Elastic e(s, period, 0.45);
            const double u = 2 * t - 1;
            // Both halves give 0.5 at u = 0, where In is 1 and Out is 0.
            return u < 0 ? e.In(u) / 2 : (e.Out(u) - 1) / 2 + 1;
        }
        case Ease::InBack:
            // Dips below 0 before rising: with s = 2, t = 0.5 gives 0.375 - 0.5 = -0.125.
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack:
            return 1 + (s + 1) * Power(t - 1, 3) + s * Power(t - 1, 2);
        case Ease::InOutBack: {
            const double k = s * 1.525;
            return t < 0.5 ? (Power(2 * t, 2) * ((k + 1) * 2 * t - k)) / 2
                           : (Power(2 * t - 2, 2) * ((k + 1) * (2 * t - 2) + k) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;  // a value outside the enumeration eases linearly
}

// The order must match the enumeration from kFirstEase on, since EaseName indexes by the
// difference.
constexpr std::array<const char*, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

// Fixing the ends here matters because some formulas miss them: InExpo would give about 0.001 at t
// = 0. It also keeps the circular curves' square roots real. A NaN shape selects the default,
// which differs for elastic curves.
float Evaluate(Ease ease, float t, float shape, float period) {
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    const bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    const double s = !std::isnan(shape) ? shape : elastic ? 1.0 : kDefaultOvershoot;
    return static_cast<float>(Curve(ease, t, s, period));
}

// Values outside the table give an empty string, so the result is never null.
const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease) - static_cast<int>(kFirstEase);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : "";
}

}  // namespace hollin::engine::tween
