#pragma once
// Handles to script values held by host code.
//
// A ScriptRef keeps one Lua value alive through the state's registry and knows whether that state
// still exists. It is empty when it was never set, after Release(), and once its state has been
// disposed (the handle is then "orphaned"; its registry slot went with the state). Copies share the
// slot, which is freed when the last copy goes.
//
// Main thread only: creating, copying, releasing and destroying handles touch the script state.
// This header does not include Lua; host classes may hold handles without seeing the VM.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

struct lua_State;

namespace hollin::binding {

class StateCore;
class Value;
namespace detail {
class HostCall;
}

class ScriptRef {
  public:
    ScriptRef() = default;

    /// A handle to the value at `index` of L (any thread of a state made by ScriptState). Nil and
    /// none give an empty handle.
    static ScriptRef FromStack(lua_State* L, int index);

    bool IsEmpty() const;
    explicit operator bool() const { return !IsEmpty(); }
    /// Empties this handle; other copies keep the value.
    void Release() { slot_.reset(); }

    /// Pushes the value onto L's stack, nil when empty. Throws HostError when L belongs to another
    /// state than the handle.
    void Push(lua_State* L) const;
    /// The state's main thread, or null when empty.
    lua_State* MainThread() const;
    /// Tells the state's collector that host memory of `bytes` now hangs on script values (the body
    /// of a buffer handed to a script function): it advances as if the script had allocated them, so
    /// values that became garbage free their host memory at its pace, not at the pace of their small
    /// handles. Nothing when empty.
    void ChargeHostMemory(std::size_t bytes) const;

    /// Two handles to the same Lua value (both empty counts as equal).
    friend bool SameValue(const ScriptRef& a, const ScriptRef& b);

  protected:
    friend class detail::HostCall;
    struct Slot;
    explicit ScriptRef(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
    static std::shared_ptr<Slot> MakeSlot(lua_State* L, int index);

    std::shared_ptr<Slot> slot_;
};

/// A handle to a script table. Reads and writes are raw (no metamethods run), so they never raise.
class TableRef : public ScriptRef {
  public:
    TableRef() = default;
    /// Empty unless the value at `index` is a table.
    static TableRef FromStack(lua_State* L, int index);

    /// The field, nil when absent or when the handle is empty.
    Value Get(std::string_view key) const;
    /// The array element (1 is the first), nil when absent.
    Value Get(int index) const;
    /// Sets a field; throws ScriptError when the handle is empty.
    void Set(std::string_view key, const Value& value) const;
    void Set(int index, const Value& value) const;
    /// The raw length (the border of the array part), 0 when empty.
    int Length() const;

    /// A new array of `size` zeros in the state that `same_state` belongs to; empty when that handle
    /// is empty (its state is gone).
    static TableRef NewNumberArray(const ScriptRef& same_state, int size);
    /// Copies elements 1..out.size() into `out`. Returns 0, or the index of the first element that
    /// is not a number (`out` is then written up to it). An empty handle reads as zeros.
    int ReadNumbers(std::span<float> out) const;

  private:
    explicit TableRef(std::shared_ptr<Slot> slot) : ScriptRef(std::move(slot)) {}
};

}  // namespace hollin::binding
