#pragma once
// The shared check/push helpers: how each C++ type crosses the boundary.
//
// Conv<T> says, for a parameter or result type T:
//   Test(L, i)  whether the script value at i is acceptable (used to route overloads);
//   Get(L, i)   the C++ value (call only after Test accepted it);
//   Push(L, v)  pushes v and returns the number of values pushed;
//   TryGet(L, i, out)  optionally, Test and Get in one pass (the hot types have it);
//   Shape()     what scripts see of it, for the API reference (type_shape.h).
// Types: bool; integers and enums (a number whose truncation fits the type; NaN and out-of-range
// numbers are refused, never cast); float and double; std::string, std::string_view; Bytes and
// ByteView (a ByteArray or a string); engine::Vector2/Vector3/Color/Quaternion (a table with the
// fields x,y[,z[,w]] or r,g,b[,a]); Ref<T> and T* for engine objects (nil and destroyed objects
// are accepted and arrive empty/null); FunctionRef, TableRef, ScriptRef (nil gives an empty
// handle); Value (anything); std::optional<T> (nil or absent, or a T); std::vector<T> (an array
// table whose every element is a T; index 1 first), std::function<R(A...)> (a script function,
// wrapped; nil gives an empty function) and records (a table with the record's declared fields, see
// kRecordReading). Strings are never taken as numbers nor numbers as strings.
//
// Check<T>/Is<T>/Push are the same for hand-written functions.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "binding/byte_array.h"
#include "binding/host_object.h"
#include "binding/lua_api.h"
#include "binding/registry_keys.h"
#include "binding/script_error.h"
#include "binding/type_shape.h"
#include "binding/value.h"
#include "engine/base/field_record.h"

namespace hollin::binding {

/// As the last parameter of a host function: every remaining script argument, of any type.
struct VarArgs {
    std::vector<Value> values;
};
/// As a result type: each value becomes a separate script result.
struct Results {
    std::vector<Value> values;
};

template <class T, class Enable = void>
struct Conv;

/// What scripts see of T (type_shape.h): Conv<T>::Shape(), or Unknown when it says nothing.
template <class T>
TypeShape ShapeOf() {
    if constexpr (std::is_same_v<T, VarArgs>)
        return TypeShape::VarArgs();
    else if constexpr (requires { Conv<T>::Shape(); })
        return Conv<T>::Shape();
    else
        return TypeShape::Unknown(typeid(T));
}

/// Pushes any script value.
void PushValue(lua_State* L, const Value& value);
/// The script value at `index` as a Value.
Value ToValue(lua_State* L, int index);

namespace detail {
bool TestVector2(lua_State* L, int index);
bool TestVector3(lua_State* L, int index);
bool TestColor(lua_State* L, int index);
bool TestQuaternion(lua_State* L, int index);
engine::Vector2 GetVector2(lua_State* L, int index);
engine::Vector3 GetVector3(lua_State* L, int index);
engine::Color GetColor(lua_State* L, int index);
engine::Quaternion GetQuaternion(lua_State* L, int index);
void PushVector2(lua_State* L, engine::Vector2 v);
void PushVector3(lua_State* L, engine::Vector3 v);
void PushColor(lua_State* L, engine::Color c);
void PushQuaternion(lua_State* L, engine::Quaternion q);

/// A double outside float's range becomes an infinity (a plain cast would be undefined).
inline float ToFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

template <class I>
constexpr double PowerOfTwo() {
    double p = 1;
    for (int k = 0; k < std::numeric_limits<I>::digits; ++k) p *= 2;
    return p;
}

/// Whether `d` truncates to a value of I (false for NaN).
template <class I>
bool TruncatesInto(double d) {
    constexpr double hi = PowerOfTwo<I>();
    constexpr double lo = std::is_signed_v<I> ? -hi : 0.0;
    if constexpr (std::numeric_limits<I>::digits < std::numeric_limits<double>::digits) {
        // lo - 1 is exact here, and trunc(d) >= lo exactly when d > lo - 1: no rounding call.
        return d > lo - 1 && d < hi;
    } else {
        const double t = std::trunc(d);
        return t >= lo && t < hi;
    }
}

/// The object in the host box at `index` as a T (null when nil, not a T, or not a host object),
/// and whether the value is acceptable for a T parameter at all.
template <class T>
bool TestObject(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return true;
    HostBox* box = ToHostBox(L, index);
    return box && dynamic_cast<T*>(box->ref.raw()) != nullptr;
}
template <class T>
T* GetObject(lua_State* L, int index) {
    HostBox* box = ToHostBox(L, index);
    return box ? dynamic_cast<T*>(box->ref.raw()) : nullptr;
}

const char* TypeNameFor(lua_State* L, int index);
}  // namespace detail

template <>
struct Conv<bool> {
    static TypeShape Shape() { return TypeShape::Named("boolean"); }
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static bool Get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
    static int Push(lua_State* L, bool v) {
        lua_pushboolean(L, v);
        return 1;
    }
};

template <class I>
struct Conv<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static TypeShape Shape() { return TypeShape::Named("integer"); }
    static bool Test(lua_State* L, int i) {
        return lua_type(L, i) == LUA_TNUMBER &&
               detail::TruncatesInto<I>(static_cast<double>(lua_tonumber(L, i)));
    }
    static I Get(lua_State* L, int i) {
        // The conversion truncates, and Test made sure the result fits.
        return static_cast<I>(static_cast<double>(lua_tonumber(L, i)));
    }
    static bool TryGet(lua_State* L, int i, I& out) {
        if (lua_type(L, i) != LUA_TNUMBER) return false;
        const double d = static_cast<double>(lua_tonumber(L, i));
        if (!detail::TruncatesInto<I>(d)) return false;
        out = static_cast<I>(d);
        return true;
    }
    static int Push(lua_State* L, I v) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
};

template <class E>
struct Conv<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeShape Shape() { return TypeShape::Enum(typeid(E)); }
    using U = std::underlying_type_t<E>;
    static bool Test(lua_State* L, int i) { return Conv<U>::Test(L, i); }
    static E Get(lua_State* L, int i) { return static_cast<E>(Conv<U>::Get(L, i)); }
    static int Push(lua_State* L, E v) { return Conv<U>::Push(L, static_cast<U>(v)); }
};

template <class F>
struct Conv<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static TypeShape Shape() { return TypeShape::Named("number"); }
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static F Get(lua_State* L, int i) {
        const double d = static_cast<double>(lua_tonumber(L, i));
        if constexpr (std::is_same_v<F, float>)
            return detail::ToFloat(d);
        else
            return static_cast<F>(d);
    }
    static bool TryGet(lua_State* L, int i, F& out) {
        if (lua_type(L, i) != LUA_TNUMBER) return false;
        out = Get(L, i);
        return true;
    }
    static int Push(lua_State* L, F v) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
};

template <>
struct Conv<std::string_view> {
    static TypeShape Shape() { return TypeShape::Named("string"); }
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static std::string_view Get(lua_State* L, int i) {
        size_t len = 0;
        const char* s = lua_tolstring(L, i, &len);
        return {s, len};
    }
    static int Push(lua_State* L, std::string_view v) {
        lua_pushlstring(L, v.data(), v.size());
        return 1;
    }
};

template <>
struct Conv<std::string> {
    static TypeShape Shape() { return TypeShape::Named("string"); }
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static std::string Get(lua_State* L, int i) { return std::string(Conv<std::string_view>::Get(L, i)); }
    static int Push(lua_State* L, const std::string& v) { return Conv<std::string_view>::Push(L, v); }
};

template <>
struct Conv<const char*> {
    static TypeShape Shape() { return TypeShape::Named("string"); }
    static bool Test(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static const char* Get(lua_State* L, int i) { return lua_tostring(L, i); }
    static int Push(lua_State* L, const char* v) {
        if (v)
            lua_pushstring(L, v);
        else
            lua_pushnil(L);
        return 1;
    }
};

template <>
struct Conv<ByteView> {
    static TypeShape Shape() { return TypeShape::Named("ByteArray|string"); }
    static bool Test(lua_State* L, int i) { return ToBytes(L, i).has_value(); }
    static ByteView Get(lua_State* L, int i) { return *ToBytes(L, i); }
    static int Push(lua_State* L, ByteView v) {
        PushByteArray(L, v);
        return 1;
    }
};

template <>
struct Conv<Bytes> {
    static TypeShape Shape() { return TypeShape::Named("ByteArray|string"); }
    static bool Test(lua_State* L, int i) { return ToBytes(L, i).has_value(); }
    static Bytes Get(lua_State* L, int i) {
        const ByteView v = *ToBytes(L, i);
        return Bytes(v.begin(), v.end());
    }
    static int Push(lua_State* L, Bytes v) {
        PushByteArray(L, std::move(v));
        return 1;
    }
};

#define HOLLIN_VALUE_TYPE_CONV(Type)                                                     \
    template <>                                                                          \
    struct Conv<engine::Type> {                                                          \
        static TypeShape Shape() { return TypeShape::Named(#Type); }                     \
        static bool Test(lua_State* L, int i) { return detail::Test##Type(L, i); }       \
        static engine::Type Get(lua_State* L, int i) { return detail::Get##Type(L, i); } \
        static int Push(lua_State* L, engine::Type v) {                                  \
            detail::Push##Type(L, v);                                                    \
            return 1;                                                                    \
        }                                                                                \
    };
HOLLIN_VALUE_TYPE_CONV(Vector2)
HOLLIN_VALUE_TYPE_CONV(Vector3)
HOLLIN_VALUE_TYPE_CONV(Color)
HOLLIN_VALUE_TYPE_CONV(Quaternion)
#undef HOLLIN_VALUE_TYPE_CONV

template <class T>
struct Conv<engine::Ref<T>, std::enable_if_t<std::is_base_of_v<engine::Object, T>>> {
    static TypeShape Shape() { return TypeShape::Object(typeid(T)); }
    static bool Test(lua_State* L, int i) { return detail::TestObject<T>(L, i); }
    static engine::Ref<T> Get(lua_State* L, int i) { return engine::Ref<T>(detail::GetObject<T>(L, i)); }
    static int Push(lua_State* L, const engine::Ref<T>& v) {
        PushObject(L, v.get(), typeid(T));
        return 1;
    }
};

template <class T>
struct Conv<T*, std::enable_if_t<std::is_base_of_v<engine::Object, T>>> {
    static TypeShape Shape() { return TypeShape::Object(typeid(T)); }
    static bool Test(lua_State* L, int i) { return detail::TestObject<T>(L, i); }
    /// Null for nil and for a destroyed object.
    static T* Get(lua_State* L, int i) {
        T* p = detail::GetObject<T>(L, i);
        return p && !p->IsDestroyed() ? p : nullptr;
    }
    static int Push(lua_State* L, T* v) {
        PushObject(L, v, typeid(T));
        return 1;
    }
};

template <>
struct Conv<FunctionRef> {
    static TypeShape Shape() { return TypeShape::Named("function"); }
    static bool Test(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
    static FunctionRef Get(lua_State* L, int i) { return FunctionRef::FromStack(L, i); }
    static int Push(lua_State* L, const FunctionRef& v) {
        v.Push(L);
        return 1;
    }
};

template <>
struct Conv<TableRef> {
    static TypeShape Shape() { return TypeShape::Named("table"); }
    static bool Test(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
    static TableRef Get(lua_State* L, int i) { return TableRef::FromStack(L, i); }
    static int Push(lua_State* L, const TableRef& v) {
        v.Push(L);
        return 1;
    }
};

template <>
struct Conv<ScriptRef> {
    static TypeShape Shape() { return TypeShape::Named("any"); }
    static bool Test(lua_State*, int) { return true; }
    static ScriptRef Get(lua_State* L, int i) { return ScriptRef::FromStack(L, i); }
    static int Push(lua_State* L, const ScriptRef& v) {
        v.Push(L);
        return 1;
    }
};

template <>
struct Conv<Value> {
    static TypeShape Shape() { return TypeShape::Named("any"); }
    static bool Test(lua_State*, int) { return true; }
    static Value Get(lua_State* L, int i) { return ToValue(L, i); }
    static int Push(lua_State* L, const Value& v) {
        PushValue(L, v);
        return 1;
    }
};

template <>
struct Conv<Results> {
    static TypeShape Shape() { return TypeShape::Results(); }
    static int Push(lua_State* L, const Results& r) {
        if (!lua_checkstack(L, static_cast<int>(r.values.size()) + LUA_MINSTACK))
            throw HostError("too many results");
        for (const auto& v : r.values) PushValue(L, v);
        return static_cast<int>(r.values.size());
    }
};

template <class T>
struct Conv<std::optional<T>> {
    static TypeShape Shape() { return TypeShape::Optional(ShapeOf<T>()); }
    static constexpr bool kOptional = true;
    static bool Test(lua_State* L, int i) { return lua_isnoneornil(L, i) || Conv<T>::Test(L, i); }
    static std::optional<T> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return Conv<T>::Get(L, i);
    }
    static int Push(lua_State* L, const std::optional<T>& v) {
        if (!v) {
            lua_pushnil(L);
            return 1;
        }
        return Conv<T>::Push(L, *v);
    }
};

template <class T, class A>
struct Conv<std::vector<T, A>, std::enable_if_t<!std::is_same_v<T, std::uint8_t>>> {
    static TypeShape Shape() { return TypeShape::List(ShapeOf<T>()); }
    static bool Test(lua_State* L, int i) {
        if (!lua_istable(L, i)) return false;
        i = detail::AbsIndex(L, i);
        const int n = static_cast<int>(lua_objlen(L, i));
        if (!lua_checkstack(L, 2)) return false;
        for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            const bool ok = Conv<T>::Test(L, -1);
            lua_pop(L, 1);
            if (!ok) return false;
        }
        return true;
    }
    static std::vector<T, A> Get(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        const int n = static_cast<int>(lua_objlen(L, i));
        std::vector<T, A> out;
        out.reserve(static_cast<size_t>(n));
        for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            out.push_back(Conv<T>::Get(L, -1));  // on a throw the wrapper restores the stack
            lua_pop(L, 1);
        }
        return out;
    }
    static int Push(lua_State* L, const std::vector<T, A>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t k = 0; k < v.size(); ++k) {
            Conv<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<int>(k + 1));
        }
        return 1;
    }
};

/// How a record (engine/base/field_record.h) reads a table field that is there but not of its type.
enum class RecordMismatch {
    KeepDefault,  // the field keeps its default, as when it is left out
    Refuse,       // the table is not a record of that kind (Test fails, so overloads route past it)
    Raise,        // HostError "bad <what> field <name>"
};
struct RecordReading {
    RecordMismatch mismatch = RecordMismatch::Raise;
    const char* what = "record";  // what the record is called in errors
};
/// Per record type; specialize it in the face that converts the record (every file that converts it
/// must see the specialization), before its first use:
///   template <> inline constexpr RecordReading kRecordReading<Tab>{RecordMismatch::Refuse, "tab"};
template <class V>
inline constexpr RecordReading kRecordReading{};

/// A record crosses as a table with a field per declared field, under the declared name. From a
/// script: a table (raw reads, so no metamethod runs); a field it leaves out or sets to nil keeps
/// its default.
template <class V>
struct Conv<V, std::enable_if_t<engine::FieldRecord<V>>> {
    template <class Entry>
    using MemberOf = std::remove_cvref_t<decltype(std::declval<V&>().*std::declval<Entry>().second)>;
    static constexpr RecordMismatch kMismatch = kRecordReading<V>.mismatch;

    static TypeShape Shape() {
        return std::apply(
            [](const auto&... f) {
                return TypeShape::Record({std::string_view(f.first)...},
                                         {ShapeOf<MemberOf<decltype(f)>>()...});
            },
            V::kFieldRecord);
    }
    static bool Test(lua_State* L, int i) {
        if (!lua_istable(L, i)) return false;
        if constexpr (kMismatch == RecordMismatch::Refuse) {
            if (!lua_checkstack(L, 2)) return false;
            i = detail::AbsIndex(L, i);
            return std::apply(
                [&](const auto&... f) {
                    return ([&] {
                        detail::RawGetField(L, i, f.first);
                        const bool ok = lua_isnil(L, -1) || Conv<MemberOf<decltype(f)>>::Test(L, -1);
                        lua_pop(L, 1);
                        return ok;
                    }() && ...);
                },
                V::kFieldRecord);
        }
        return true;
    }
    static V Get(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        V record{};
        std::apply([&](const auto&... f) { (ReadField(L, i, f.first, record.*f.second), ...); },
                   V::kFieldRecord);
        return record;
    }
    static int Push(lua_State* L, const V& record) {
        lua_createtable(L, 0, static_cast<int>(std::tuple_size_v<decltype(V::kFieldRecord)>));
        std::apply(
            [&](const auto&... f) {
                ((Conv<MemberOf<decltype(f)>>::Push(L, record.*f.second), lua_setfield(L, -2, f.first)), ...);
            },
            V::kFieldRecord);
        return 1;
    }

  private:
    template <class M>
    static void ReadField(lua_State* L, int table, const char* name, M& out) {
        detail::RawGetField(L, table, name);
        if (!lua_isnil(L, -1)) {
            if (Conv<M>::Test(L, -1)) {
                out = Conv<M>::Get(L, -1);  // on a throw the wrapper restores the stack
            } else if constexpr (kMismatch == RecordMismatch::Raise) {
                lua_pop(L, 1);
                throw HostError(std::string("bad ") + kRecordReading<V>.what + " field " + name);
            }
        }
        lua_pop(L, 1);
    }
};

/// The value at `index` as a T, or HostError naming the argument and the types.
template <class T>
T Check(lua_State* L, int index) {
    if (!Conv<T>::Test(L, index))
        throw HostError("bad argument #" + std::to_string(index) + " (got " + detail::TypeNameFor(L, index) +
                        ")");
    return Conv<T>::Get(L, index);
}

template <class T>
bool Is(lua_State* L, int index) {
    return Conv<T>::Test(L, index);
}

template <class T>
int Push(lua_State* L, const T& value) {
    return Conv<std::remove_cvref_t<T>>::Push(L, value);
}

/// Raises a script error from host code inside a wrapper (the wrapper reports it to the script).
[[noreturn]] inline void Raise(std::string message) {
    throw HostError(std::move(message));
}

}  // namespace hollin::binding
