#pragma once
// The host objects behind the System module's classes, and how the value types among them (dates with
// times, spans of time) cross the boundary.
//
// Every System object answers ToString, Equals and GetHashCode (the System.Object members). A DateTime or
// TimeSpan reaches scripts as a userdata holding a copy of the value (a Boxed<T>); a host parameter of
// that type accepts such a userdata only, a host result makes a new one. Two boxes of the same value are
// Equals but not `==`, which compares identity as for every host object. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

#include "binding/convert.h"
#include "engine/base/date_time.h"
#include "engine/base/object.h"

namespace hollin::script {

class SystemObject : public engine::Object {
  public:
    /// What `tostring` and ToString give.
    virtual std::string ToString() const { return "System.Object"; }
    /// Identity, unless the class compares values.
    virtual bool Equals(const SystemObject& other) const { return this == &other; }
    virtual std::size_t HashCode() const { return std::hash<const void*>{}(this); }
};

/// A value of the System module, boxed for scripts.
template <class T>
class Boxed final : public SystemObject {
  public:
    explicit Boxed(T v) : value(std::move(v)) {}
    std::string ToString() const override { return value.ToString(); }
    bool Equals(const SystemObject& other) const override {
        const auto* o = dynamic_cast<const Boxed*>(&other);
        return o && o->value == value;
    }
    std::size_t HashCode() const override { return std::hash<std::int64_t>{}(value.Ticks()); }

    T value;
};

}  // namespace hollin::script

namespace hollin::binding {

template <class T>
struct BoxedConv {
    using Box = script::Boxed<T>;
    static TypeShape Shape() { return TypeShape::Object(typeid(Box)); }
    static bool Test(lua_State* L, int i) {
        HostBox* box = ToHostBox(L, i);
        return box && box->ref && dynamic_cast<Box*>(box->ref.raw()) != nullptr;
    }
    static T Get(lua_State* L, int i) { return static_cast<Box*>(ToHostBox(L, i)->ref.raw())->value; }
    static int Push(lua_State* L, const T& v) {
        const auto box = engine::MakeRef<Box>(v);
        PushObject(L, box.get(), typeid(Box));
        return 1;
    }
};

template <>
struct Conv<engine::DateTime> : BoxedConv<engine::DateTime> {};
template <>
struct Conv<engine::TimeSpan> : BoxedConv<engine::TimeSpan> {};

}  // namespace hollin::binding
