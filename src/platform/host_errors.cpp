/*
 * Turns an exception that escapes the frame loop into a crash record, a line on standard error and
 * an exit status. The catch clauses only gather text; the reporting after them is shared by both
 * kinds of exception.
 */
#include "platform/host_errors.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/base/time.h"
#include "engine/scene/scene_manager.h"

namespace hollin::platform {

namespace {
std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (!name) return type.name();
    std::string text = name;
    // __cxa_demangle allocates its result with malloc, so it is freed here once copied.
    std::free(name);
    return text;
}
}  // namespace

int RunReportingHostErrors(CrashReporter& reporter, const std::function<int()>& body) {
    std::string what, type;
    try {
        return body();
    } catch (const std::exception& e) {
        what = e.what();
        // typeid on the reference gives the dynamic type: a thrown std::runtime_error is reported
        // as that, not as std::exception.
        type = Demangled(typeid(e));
    } catch (...) {
        what = "an exception that is not a std::exception";
        const std::type_info* t = abi::__cxa_current_exception_type();
        type = t ? Demangled(*t) : "unknown";
    }
    const auto frame = engine::Time::frameCount();
    const std::string scene = engine::SceneManager::ActiveSceneName();
    reporter.Report(CrashKind::Host, what, "", {{"exception", type}, {"frame", frame}, {"scene", scene}});
    std::fprintf(stderr, "hollin: host error: %s (%s, frame %lld, scene '%s')\n", what.c_str(), type.c_str(),
                 static_cast<long long>(frame), scene.c_str());
    return kHostErrorExitStatus;
}

}  // namespace hollin::platform
