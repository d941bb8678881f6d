/*
 * Turns a failed engine callback into one line in the error log. DescribeComponent supplies the
 * object and type part of the subject, and LogCallbackFailure adds the reason, taken from the
 * exception that is in flight.
 */
#include "engine/scene/isolated_call.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine {

namespace {
// __cxa_demangle returns a malloc'ed buffer, so the unique_ptr frees it with std::free. A name
// that cannot be demangled is returned in its raw form.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
}  // namespace

std::string DescribeComponent(const Component& component) {
    std::string type = component.TypeName();
    if (type.empty()) type = ClassName(typeid(component));
    const SceneObject* owner = component.gameObject();
    if (!owner) return fmt::format("a detached component ({})", type);
    return fmt::format("'{}' ({})", owner->Name(), type);
}

void LogCallbackFailure(std::string_view subject) {
    std::string what;
    try {
        // Rethrows the current exception just to sort it by type. With no exception being handled,
        // a bare throw ends the process through std::terminate.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception that is not a std::exception";
    }
    Log::Error(fmt::format("{} failed: {}", subject, what));
}

}  // namespace hollin::engine
