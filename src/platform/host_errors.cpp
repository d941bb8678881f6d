#include "platform/host_errors.h"

#include <cstdio>
#include <exception>
#include <string>

namespace hollin::platform {

int RunReportingHostErrors(CrashReporter& reporter, const std::function<int()>& body) {
    std::string what;
    try {
        return body();
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception that is not a std::exception";
    }
    reporter.Report(CrashKind::Host, what, "");
    std::fprintf(stderr, "hollin: host error: %s\n", what.c_str());
    return kHostErrorExitStatus;
}

}  // namespace hollin::platform
