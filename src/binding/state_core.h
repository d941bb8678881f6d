#pragma once
// The part of a script state that outlives it: its liveness and its sinks.
//
// ScriptState owns one StateCore through a shared pointer; every handle holds another. Disposing the
// state sets L to null before the VM closes, which is what makes handles empty. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;

namespace hollin::binding {

class ScriptError;
class ScriptState;

/// Reads a script by name ("Main.lua", "logic/battle/skill.lua"); nullopt when there is none.
using FileReader = std::function<std::optional<std::string>(std::string_view name)>;
/// Where the reader looked for `name`, for the message about a script it did not find ("looked in
/// /p/Hollin/Lua").
using SearchDescription = std::function<std::string(std::string_view name)>;
/// Receives each line that a script prints.
using PrintSink = std::function<void(std::string_view line)>;
/// Receives the script errors that no host caller can receive (per-frame handlers, waiting coroutines).
using ErrorSink = std::function<void(const ScriptError& error)>;

class StateCore {
  public:
    /// The main thread, or null once the state is disposed.
    lua_State* L = nullptr;
    /// The owning state, null once disposed.
    ScriptState* owner = nullptr;
    /// Registry reference of the message handler that host calls run under (made once, when the
    /// state opens, so that a call pushes it without making a closure).
    int traceback_handler = -2;  // LUA_NOREF until the state opens

    /// Host memory charged to the collector (ScriptRef::ChargeHostMemory) and not yet stepped for.
    std::size_t host_memory_debt = 0;

    FileReader reader;
    SearchDescription searched;
    PrintSink print;
    ErrorSink error;

    /// " (looked in ...)" for a script the reader did not find; empty without a description.
    std::string NotFoundDetail(std::string_view name) const;
    /// Writes to the print sink (the engine log's print lines when none is set).
    void Print(std::string_view line) const;
    /// Hands an error to the error sink (the engine log's error level when none is set).
    void ReportError(const ScriptError& error) const;
};

/// The core of the state that L (any of its threads) belongs to. L must come from a ScriptState.
const std::shared_ptr<StateCore>& CoreOf(lua_State* L);

}  // namespace hollin::binding
