#include "script/system/system_delegates.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace hollin::script {

namespace {

struct Shape {
    const char* name;
    int int_params;
};

Shape ShapeOf(DelegateKind k) {
    switch (k) {
        case DelegateKind::Action:
            return {"Action", 0};
        case DelegateKind::Action_int:
            return {"Action_int", 1};
        case DelegateKind::Predicate_int:
            return {"Predicate_int", 1};
        case DelegateKind::Comparison_int:
            return {"Comparison_int", 2};
        case DelegateKind::Func_int_int:
            return {"Func_int_int", 1};
        case DelegateKind::Func_bool:
            return {"Func_bool", 0};
    }
    return {"?", 0};
}

std::optional<std::int32_t> WholeInt(const binding::Value& v) {
    double d = 0;
    if (const auto* x = v.Get<double>())
        d = *x;
    else if (const auto* i = v.Get<std::int64_t>())
        d = static_cast<double>(*i);
    else
        return std::nullopt;
    if (std::trunc(d) != d || d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(d);
}

}  // namespace

std::string DelegateBase::ToString() const {
    return std::string("System.") + ShapeOf(Kind()).name;
}

bool DelegateBase::Equals(const SystemObject& other) const {
    const auto* o = dynamic_cast<const DelegateBase*>(&other);
    if (!o || o->Kind() != Kind() || o->targets_.size() != targets_.size()) return false;
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (!SameValue(targets_[i], o->targets_[i])) return false;
    return true;
}

std::vector<binding::Value> DelegateBase::InvokeValues(std::span<const binding::Value> args) const {
    const Shape shape = ShapeOf(Kind());
    if (static_cast<int>(args.size()) != shape.int_params)
        throw std::invalid_argument(
            fmt::format("System.{} takes {} argument(s), not {}", shape.name, shape.int_params, args.size()));
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!WholeInt(args[i]))
            throw std::invalid_argument(
                fmt::format("System.{}: argument {} is not an int", shape.name, i + 1));
    // A copy: a target may combine or remove while it runs, which makes new delegates and leaves this one.
    const std::vector<binding::FunctionRef> targets = targets_;
    std::vector<binding::Value> results;
    for (const auto& target : targets) results = target.CallValues(args);
    return results;
}

bool DelegateBase::InvokeBool(std::span<const binding::Value> args) const {
    const auto results = InvokeValues(args);
    return !results.empty() && results.front().Truthy();
}

std::int32_t DelegateBase::InvokeInt(std::span<const binding::Value> args) const {
    const auto results = InvokeValues(args);
    const auto n = results.empty() ? std::nullopt : WholeInt(results.front());
    if (!n)
        throw std::invalid_argument(
            fmt::format("System.{}: the function did not return an int", ShapeOf(Kind()).name));
    return *n;
}

engine::Ref<DelegateBase> DelegateBase::Combine(const engine::Ref<DelegateBase>& a,
                                                const engine::Ref<DelegateBase>& b) {
    if (!a) return b;
    if (!b) return a;
    if (a->Kind() != b->Kind())
        throw std::invalid_argument(
            fmt::format("Delegates must be of the same type: {} and {}", a->ToString(), b->ToString()));
    std::vector<binding::FunctionRef> targets = a->targets_;
    targets.insert(targets.end(), b->targets_.begin(), b->targets_.end());
    return a->With(std::move(targets));
}

engine::Ref<DelegateBase> DelegateBase::Remove(const engine::Ref<DelegateBase>& a,
                                               const engine::Ref<DelegateBase>& b) {
    if (!a || !b) return a;
    const auto& from = a->targets_;
    const auto& run = b->targets_;
    if (run.empty() || run.size() > from.size()) return a;
    for (std::size_t start = from.size() - run.size() + 1; start-- > 0;) {
        bool match = true;
        for (std::size_t k = 0; k < run.size() && match; ++k) match = SameValue(from[start + k], run[k]);
        if (!match) continue;
        std::vector<binding::FunctionRef> left(from.begin(),
                                               from.begin() + static_cast<std::ptrdiff_t>(start));
        left.insert(left.end(), from.begin() + static_cast<std::ptrdiff_t>(start + run.size()), from.end());
        if (left.empty()) return {};
        return a->With(std::move(left));
    }
    return a;
}

}  // namespace hollin::script
