#pragma once
// The System module's delegate types: a script function (or several, combined) behind a typed signature.
//   Action()  Action_int(int)  Predicate_int(int) -> bool  Comparison_int(int, int) -> int
//   Func_int_int(int) -> int  Func_bool() -> bool
// Invoking calls the functions in the order they were combined and gives the last one's result. Arguments
// that are not ints (whole numbers in range) are refused, and so are results of the wrong kind: a number
// for an int (whole, in range), anything for a bool (read as Lua reads it: nil and false are false).
// Delegate.Combine(a, b) and Delegate.Remove(a, b) make new delegates, as the originals never change.
// Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "binding/function_ref.h"
#include "binding/value.h"
#include "script/system/system_values.h"

namespace hollin::script {

enum class DelegateKind { Action, Action_int, Predicate_int, Comparison_int, Func_int_int, Func_bool };

class DelegateBase : public SystemObject {
  public:
    virtual DelegateKind Kind() const = 0;
    /// "System.Predicate_int".
    std::string ToString() const override;
    /// The same type and the same functions in the same order.
    bool Equals(const SystemObject& other) const override;
    const std::vector<binding::FunctionRef>& Targets() const { return targets_; }

    /// Calls every target with `args` checked against the signature; returns the last target's results.
    /// Throws std::invalid_argument for arguments that do not fit, binding::ScriptError for a script error.
    std::vector<binding::Value> InvokeValues(std::span<const binding::Value> args) const;
    /// The same, with the result checked and converted.
    bool InvokeBool(std::span<const binding::Value> args) const;
    std::int32_t InvokeInt(std::span<const binding::Value> args) const;

    /// `a`'s targets and then `b`'s, as a new delegate of their type; either may be null (the other is
    /// returned). Throws std::invalid_argument for two types.
    static engine::Ref<DelegateBase> Combine(const engine::Ref<DelegateBase>& a,
                                             const engine::Ref<DelegateBase>& b);
    /// `a` without the last run of `b`'s targets in it; null when nothing is left.
    static engine::Ref<DelegateBase> Remove(const engine::Ref<DelegateBase>& a,
                                            const engine::Ref<DelegateBase>& b);

  protected:
    explicit DelegateBase(std::vector<binding::FunctionRef> targets) : targets_(std::move(targets)) {}
    virtual engine::Ref<DelegateBase> With(std::vector<binding::FunctionRef> targets) const = 0;

  private:
    std::vector<binding::FunctionRef> targets_;
};

template <DelegateKind K>
class Delegate final : public DelegateBase {
  public:
    explicit Delegate(std::vector<binding::FunctionRef> targets) : DelegateBase(std::move(targets)) {}
    DelegateKind Kind() const override { return K; }

  protected:
    engine::Ref<DelegateBase> With(std::vector<binding::FunctionRef> targets) const override {
        return engine::MakeRef<Delegate>(std::move(targets));
    }
};

}  // namespace hollin::script
