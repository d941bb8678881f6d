#pragma once
// Fixed-point number texts in the form that players and designers see in messages ("{0:f1}",
// "{0:0.00}"): the value's 15 significant decimal digits first, then rounded half away from zero at
// the chosen place. So 1.25 gives "1.3" and 0.125 gives "0.13", where rounding the binary value
// directly to even would give "1.2" and "0.12". Pure functions; any thread.

#include <string>

namespace hollin::engine {

/// `value` with exactly `decimals` digits after the point (0: no point), as described above. A
/// result of zero has no sign. NaN and infinities are "NaN", "Infinity" and "-Infinity".
std::string FormatFixed(double value, int decimals);

}  // namespace hollin::engine
