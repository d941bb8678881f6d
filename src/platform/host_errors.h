#pragma once
// Host errors: an exception that escapes the frame loop, past every per-callback catch.

#include <functional>

#include "platform/crash_reporter.h"

namespace hollin::platform {

/// The exit status of a run ended by a host error.
inline constexpr int kHostErrorExitStatus = 70;

/// Runs `body` (the frame loop) and returns what it returns. An exception that escapes it is a host
/// error: it goes to the crash reporter (kind "host", with the exception's type, the frame number and the
/// active scene), is written to standard error as "hollin: host error: <what> (<type>, frame N, scene
/// '<name>')", and the result is kHostErrorExitStatus. Fatal signals are fatal_signals.h's.
int RunReportingHostErrors(CrashReporter& reporter, const std::function<int()>& body);

}  // namespace hollin::platform
