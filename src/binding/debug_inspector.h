#pragma once
// Internal: what the debugger shows of a stopped script and evaluates in it. Not for host code.
//
// An inspection runs between Begin and End, over frame slots: frames of threads' stacks, each known by
// its place counted from the bottom of its thread, which stays the same while it lives, whatever runs
// above it (evaluated code, a condition). Code runs on the `work` thread: the one stopped in a hook, or
// the one that reported an error. Values the client may expand are kept in a registry table until End, and
// the environments made for evaluations stop reaching their frames at End.
//
// Everything that may raise (metamethods, getters, evaluated code) runs in protected calls, and
// evaluated code runs under the stop's hold: breakpoints do not fire inside it (the debugger ignores
// its own hook meanwhile). Output is bounded: at most kMaxChildren children a value, strings cut at
// kMaxText bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/lua_api.h"
#include "binding/script_debugger.h"

namespace hollin::binding::detail {

struct FrameSlot {
    lua_State* thread = nullptr;
    int from_bottom = 0;  // 0: the thread's first frame
    bool lua = false;     // a Lua function (it has locals and upvalues to show)

    /// The slot of level `level` of `thread` (which must exist).
    static FrameSlot At(lua_State* thread, int level, bool lua);
    /// Fills `ar` for the frame as the thread's stack stands now; false when it is gone.
    bool Find(lua_Debug* ar) const;
};

/// The number of levels on a thread's stack.
int StackDepth(lua_State* L);

class DebugInspector {
  public:
    static constexpr int kMaxChildren = 1000;
    static constexpr std::size_t kMaxText = 4096;
    static constexpr std::size_t kMaxExpression = 64 * 1024;
    static constexpr int kMaxReferences = 200000;

    DebugInspector();
    ~DebugInspector();
    DebugInspector(const DebugInspector&) = delete;
    DebugInspector& operator=(const DebugInspector&) = delete;

    void Begin(lua_State* work, std::vector<FrameSlot> slots);
    void End();
    bool Active() const { return work_ != nullptr; }
    lua_State* work() const { return work_; }
    const std::vector<FrameSlot>& slots() const { return slots_; }
    int generation() const { return generation_; }

    std::vector<DebugScope> Scopes(int slot);
    std::vector<DebugVariable> Variables(int reference);
    /// Evaluates in a slot's frame (or with the work thread's globals when `slot` is empty).
    DebugEvaluation Evaluate(std::optional<int> slot, std::string_view expression);
    /// A breakpoint condition's truth in a slot's frame; an error gives nullopt and its text.
    std::optional<bool> Condition(int slot, std::string_view expression, std::string* error);
    /// A logpoint's message with each "{expression}" replaced by its value's text.
    std::string Interpolate(int slot, std::string_view message);

    // Used by the environment closures of evaluations.
    static int EnvIndex(lua_State* L);
    static int EnvNewIndex(lua_State* L);

  private:
    enum class RefKind { Locals, Upvalues, Globals, Value };
    struct Reference {
        RefKind kind;
        int slot;
        int value;  // index in the values table (Value)
    };

    int NewReference(RefKind kind, int slot, int value);
    /// Keeps the value on top of the work thread (popping it) and gives its index in the values table.
    int KeepValue();
    /// The variable for the value at `index` of the work thread, named `name`.
    DebugVariable VariableOf(std::string name, int index);
    std::vector<DebugVariable> ChildrenOf(int value_index);
    void TableChildren(int index, std::vector<DebugVariable>& out);
    void ObjectChildren(int index, std::vector<DebugVariable>& out);
    /// Pushes a slot's function onto the work thread.
    bool PushFunction(const FrameSlot& slot);
    /// Compiles `expression` (as "return expression", else as a statement) with the slot's
    /// environment and calls it; leaves the results (or the error message, returning false) above `base`.
    bool Run(std::optional<int> slot, std::string_view expression, int* base);
    /// Pushes the environment of evaluations in a slot: locals, then upvalues, then the function's
    /// environment.
    void PushEnvironment(int slot);

    lua_State* work_ = nullptr;
    std::vector<FrameSlot> slots_;
    std::vector<Reference> references_;
    int values_ = LUA_NOREF;  // registry reference of the values table
    int next_value_ = 0;
    int generation_ = 0;  // changes at End, so that environments made before stop reaching frames
};

/// The text of any value for the client ("nil", "12", "\"text\"", "table: 3 entries", a host object's
/// tostring), bounded. Runs __tostring protected. Leaves the stack as it was.
std::string ValueText(lua_State* L, int index);
/// Its type for the client: the Lua type, or a host object's class.
std::string ValueType(lua_State* L, int index);

}  // namespace hollin::binding::detail
