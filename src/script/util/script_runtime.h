#pragma once
// What host code asks of the script runtime manager without linking the runtime: calls by name, the
// functions of global tables and a collection. The manager registered as "LuaManager"
// (runtime/lua_manager.h) is one; Util reaches it through the manager registry. Main thread only.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "binding/function_ref.h"
#include "binding/value.h"

namespace hollin::script {

class ScriptRuntime {
  public:
    /// Calls the function at `funcName` (a dotted path from the global table) with `args` and returns
    /// all its results; empty when the state is gone or there is no such function. A script error
    /// propagates as binding::ScriptError.
    virtual std::optional<std::vector<binding::Value>> CallFunction(std::string_view funcName,
                                                                    std::span<const binding::Value> args) = 0;
    /// The function `funcName` of the global table `moduleName`; empty when either is missing, or the
    /// field is not a function.
    virtual binding::FunctionRef GetFunction(std::string_view moduleName,
                                             std::string_view funcName) const = 0;
    /// A full garbage-collection cycle of the state.
    virtual void LuaGC() = 0;

  protected:
    ~ScriptRuntime() = default;
};

}  // namespace hollin::script
