#include "script/system/system_bindings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "binding/registry_keys.h"
#include "script/system/system_collections.h"
#include "script/system/system_delegates.h"
#include "script/system/system_values.h"

namespace hollin::script {

namespace {

/// A script function or a delegate, as collections and array helpers call them back.
struct CallbackArg {
    ItemCallback fn;
};

/// An enumeration class's constants: its fields with number values, by value then name.
struct EnumTable {
    std::vector<std::pair<std::string, double>> members;
};

/// A class named by its full name, or the class of a host object.
struct TypeArg {
    std::string qualified;
};

/// A type as scripts see it: a snapshot of a registered class's names.
class TypeObject final : public SystemObject {
  public:
    TypeObject(std::string name, std::string full_name)
        : name_(std::move(name)), full_name_(std::move(full_name)) {}
    const std::string& Name() const { return name_; }
    const std::string& FullName() const { return full_name_; }
    std::string ToString() const override { return full_name_; }
    bool Equals(const SystemObject& other) const override {
        const auto* o = dynamic_cast<const TypeObject*>(&other);
        return o && o->full_name_ == full_name_;
    }
    std::size_t HashCode() const override { return std::hash<std::string>{}(full_name_); }

  private:
    std::string name_, full_name_;
};

/// The local time zone; every object answers for the zone of the moment.
class TimeZoneObject final : public SystemObject {
  public:
    std::string ToString() const override { return engine::LocalTimeZone::StandardName(); }
};

}  // namespace

}  // namespace hollin::script

namespace hollin::binding {

template <>
struct Conv<script::CallbackArg> {
    static TypeShape Shape() { return TypeShape::Named("function"); }
    static bool Test(lua_State* L, int i) {
        if (lua_isfunction(L, i)) return true;
        HostBox* box = ToHostBox(L, i);
        return box && box->ref && dynamic_cast<script::DelegateBase*>(box->ref.raw());
    }
    static script::CallbackArg Get(lua_State* L, int i) {
        if (lua_isfunction(L, i))
            return {[fn = FunctionRef::FromStack(L, i)](std::span<const Value> args) {
                return fn.CallValues(args);
            }};
        engine::Ref<script::DelegateBase> d(static_cast<script::DelegateBase*>(ToHostBox(L, i)->ref.raw()));
        return {[d](std::span<const Value> args) { return d.raw()->InvokeValues(args); }};
    }
};

template <>
struct Conv<script::EnumTable> {
    static TypeShape Shape() { return TypeShape::Named("table<string, integer>"); }
    static bool Test(lua_State* L, int i) { return lua_istable(L, i); }
    static script::EnumTable Get(lua_State* L, int i) {
        script::EnumTable t;
        i = detail::AbsIndex(L, i);
        if (!lua_checkstack(L, 3)) throw HostError("no stack room to read the enumeration");
        lua_pushnil(L);
        while (lua_next(L, i) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
                t.members.emplace_back(lua_tostring(L, -2), static_cast<double>(lua_tonumber(L, -1)));
            lua_pop(L, 1);
        }
        std::sort(t.members.begin(), t.members.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        return t;
    }
};

template <>
struct Conv<script::TypeArg> {
    static TypeShape Shape() { return TypeShape::Named("string|userdata"); }
    static bool Test(lua_State* L, int i) {
        return lua_type(L, i) == LUA_TSTRING || ToHostBox(L, i) != nullptr;
    }
    static script::TypeArg Get(lua_State* L, int i) {
        if (lua_type(L, i) == LUA_TSTRING) return {lua_tostring(L, i)};
        const ClassInfo* cls = nullptr;
        ToHostBox(L, i, &cls);
        return {cls ? cls->qualified : std::string()};
    }
};

}  // namespace hollin::binding

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::FunctionRef;
using binding::Results;
using engine::DateTime;
using engine::DateTimeKind;
using engine::MakeRef;
using engine::Ref;
using engine::TimeSpan;

/// `tostring` of a System object: its ToString.
int SystemToString(lua_State* L) {
    std::string text;
    bool failed = false;
    try {
        binding::HostBox* box = binding::ToHostBox(L, 1);
        const auto* o = box && box->ref ? dynamic_cast<const SystemObject*>(box->ref.raw()) : nullptr;
        text = o ? o->ToString() : "System.Object (destroyed)";
    } catch (const std::exception& e) {
        binding::detail::SetPendingError(e.what());
        failed = true;
    }
    if (failed) return binding::detail::RaisePending(L, 1);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

/// A System class: its base and `tostring` as its ToString.
template <class T, class B = SystemObject>
binding::ClassBuilder<T> SystemClass(ClassRegistry& r, std::string_view name) {
    auto builder = r.Class<T>(name);
    if constexpr (!std::is_same_v<T, B>) builder.template Base<B>();
    lua_State* L = r.L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, builder.info().meta);
    lua_pushcfunction(L, SystemToString);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
    return builder;
}

using binding::Enumeration;

Ref<TypeObject> TypeOf(const ClassRegistry& registry, const std::string& qualified) {
    const binding::ClassInfo* c = qualified.empty() ? nullptr : registry.FindQualified(qualified);
    if (!c) return {};
    return MakeRef<TypeObject>(c->name, c->qualified);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Blank(const std::optional<std::string>& s) {
    return !s || std::all_of(s->begin(), s->end(), [](unsigned char c) { return std::isspace(c); });
}

// ---- delegates ----

template <DelegateKind K>
binding::ClassBuilder<Delegate<K>> DelegateClass(ClassRegistry& r, const char* name) {
    auto c = SystemClass<Delegate<K>, DelegateBase>(r, name);
    c.Constructor([name](FunctionRef fn) {
        if (!fn) throw binding::HostError(std::string("System.") + name + ".New expects a function");
        return MakeRef<Delegate<K>>(std::vector<FunctionRef>{std::move(fn)});
    });
    return c;
}

void RegisterDelegates(ClassRegistry& r) {
    SystemClass<DelegateBase>(r, "Delegate")
        .Static("Combine", [](const Ref<DelegateBase>& a,
                              const Ref<DelegateBase>& b) { return DelegateBase::Combine(a, b); })
        .Static("Remove", [](const Ref<DelegateBase>& a,
                             const Ref<DelegateBase>& b) { return DelegateBase::Remove(a, b); })
        .Property("Count", [](const DelegateBase& d) { return static_cast<int>(d.Targets().size()); });
    using binding::Value;
    DelegateClass<DelegateKind::Action>(r, "Action").Method("Invoke", [](const DelegateBase& d) {
        d.InvokeValues({});
    });
    DelegateClass<DelegateKind::Predicate_int>(r, "Predicate_int")
        .Method("Invoke", [](const DelegateBase& d, int x) {
            const Value args[] = {x};
            return d.InvokeBool(args);
        });
    DelegateClass<DelegateKind::Action_int>(r, "Action_int")
        .Method("Invoke", [](const DelegateBase& d, int x) {
            const Value args[] = {x};
            d.InvokeValues(args);
        });
    DelegateClass<DelegateKind::Comparison_int>(r, "Comparison_int")
        .Method("Invoke", [](const DelegateBase& d, int x, int y) {
            const Value args[] = {x, y};
            return d.InvokeInt(args);
        });
    DelegateClass<DelegateKind::Func_int_int>(r, "Func_int_int")
        .Method("Invoke", [](const DelegateBase& d, int x) {
            const Value args[] = {x};
            return d.InvokeInt(args);
        });
    DelegateClass<DelegateKind::Func_bool>(r, "Func_bool").Method("Invoke", [](const DelegateBase& d) {
        return d.InvokeBool({});
    });
}

// ---- strings, objects, arrays, enumerations, types ----

void RegisterStringsAndObjects(ClassRegistry& r) {
    r.StaticClass("String")
        .Constant("Empty", "")
        .Static("IsNullOrEmpty", [](std::optional<std::string> s) { return !s || s->empty(); })
        .Static("IsNullOrWhiteSpace", [](std::optional<std::string> s) { return Blank(s); })
        .Static("Join",
                [](const std::string& separator, const std::vector<binding::Value>& items) {
                    std::string out;
                    for (size_t i = 0; i < items.size(); ++i)
                        out += (i ? separator : "") + ItemText(items[i]);
                    return out;
                })
        // Ordinal: -1, 0 or 1.
        .Static("Compare", [](const std::string& a, const std::string& b, std::optional<bool> ignore_case) {
            const int c = ignore_case.value_or(false) ? Lower(a).compare(Lower(b)) : a.compare(b);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        });

    SystemClass<SystemObject>(r, "Object")
        .Method("ToString", [](const SystemObject& o) { return o.ToString(); })
        .Method("Equals",
                [](const SystemObject& o, const binding::Value& other) {
                    return SameItem(binding::Value(Ref<SystemObject>(const_cast<SystemObject*>(&o))), other);
                })
        .Method("GetHashCode",
                [](const SystemObject& o) { return static_cast<double>(o.HashCode() & 0x7fffffff); })
        .Method("GetType",
                [&r](const SystemObject& o) {
                    const binding::ClassInfo* c = r.Find(typeid(o));
                    return c ? TypeOf(r, c->qualified) : Ref<TypeObject>();
                })
        .Static("ReferenceEquals", [](const binding::Value& a, const binding::Value& b) {
            const auto* x = a.Get<binding::ObjectRef>();
            const auto* y = b.Get<binding::ObjectRef>();
            if (x && y) return x->raw() == y->raw();
            return (a.IsNil() && b.IsNil()) || (!x && !y && SameItem(a, b));
        });

    // Lua array tables, changed in place where the operation changes the array.
    r.StaticClass("Array")
        .Static("IndexOf",
                [](const binding::TableRef& t, const binding::Value& v) {
                    for (int k = 1; k <= t.Length(); ++k)
                        if (SameItem(t.Get(k), v)) return k;
                    return -1;
                })
        .Static("Reverse",
                [](const binding::TableRef& t) {
                    for (int i = 1, j = t.Length(); i < j; ++i, --j) {
                        const binding::Value a = t.Get(i);
                        t.Set(i, t.Get(j));
                        t.Set(j, a);
                    }
                })
        .Static("Sort",
                [](const binding::TableRef& t, std::optional<CallbackArg> comparison) {
                    std::vector<binding::Value> items;
                    for (int k = 1; k <= t.Length(); ++k) items.push_back(t.Get(k));
                    ScriptList list(std::move(items));
                    list.Sort(comparison ? &comparison->fn : nullptr);
                    for (int k = 1; k <= list.Count(); ++k) t.Set(k, list.Get(k - 1));
                })
        .Static("Find",
                [](const binding::TableRef& t, const CallbackArg& predicate) {
                    for (int k = 1; k <= t.Length(); ++k) {
                        const binding::Value v = t.Get(k);
                        const auto r = predicate.fn(std::span<const binding::Value>(&v, 1));
                        if (!r.empty() && r.front().Truthy()) return v;
                    }
                    return binding::Value();
                })
        .Static("FindIndex",
                [](const binding::TableRef& t, const CallbackArg& predicate) {
                    for (int k = 1; k <= t.Length(); ++k) {
                        const binding::Value v = t.Get(k);
                        const auto r = predicate.fn(std::span<const binding::Value>(&v, 1));
                        if (!r.empty() && r.front().Truthy()) return k;
                    }
                    return -1;
                })
        .Static("Exists",
                [](const binding::TableRef& t, const CallbackArg& predicate) {
                    for (int k = 1; k <= t.Length(); ++k) {
                        const binding::Value v = t.Get(k);
                        const auto r = predicate.fn(std::span<const binding::Value>(&v, 1));
                        if (!r.empty() && r.front().Truthy()) return true;
                    }
                    return false;
                })
        .Static("ForEach", [](const binding::TableRef& t, const CallbackArg& action) {
            for (int k = 1; k <= t.Length(); ++k) {
                const binding::Value v = t.Get(k);
                action.fn(std::span<const binding::Value>(&v, 1));
            }
        });

    r.StaticClass("Enum")
        .Static("GetName",
                [](const EnumTable& e, double value) -> std::optional<std::string> {
                    for (const auto& [name, v] : e.members)
                        if (v == value) return name;
                    return std::nullopt;
                })
        .Static("GetNames",
                [](const EnumTable& e) {
                    std::vector<std::string> names;
                    for (const auto& m : e.members) names.push_back(m.first);
                    return names;
                })
        .Static("GetValues",
                [](const EnumTable& e) {
                    std::vector<double> values;
                    for (const auto& m : e.members) values.push_back(m.second);
                    return values;
                })
        .Static("Parse",
                [](const EnumTable& e, const std::string& text, std::optional<bool> ignore_case) {
                    const bool fold = ignore_case.value_or(false);
                    for (const auto& [name, v] : e.members)
                        if (fold ? Lower(name) == Lower(text) : name == text) return v;
                    throw binding::HostError("Requested value '" + text + "' was not found.");
                })
        .Static("IsDefined", [](const EnumTable& e, const binding::Value& v) {
            return std::any_of(e.members.begin(), e.members.end(), [&](const auto& m) {
                if (const auto* s = v.Get<std::string>()) return m.first == *s;
                return SameItem(binding::Value(m.second), v);
            });
        });

    SystemClass<TypeObject>(r, "Type")
        .Static("GetType", [&r](const TypeArg& t) { return TypeOf(r, t.qualified); })
        .Property("Name", [](const TypeObject& t) { return t.Name(); })
        .Property("FullName", [](const TypeObject& t) { return t.FullName(); })
        .Property("BaseType",
                  [&r](const TypeObject& t) {
                      const binding::ClassInfo* c = r.FindQualified(t.FullName());
                      return c && c->base ? TypeOf(r, c->base->qualified) : Ref<TypeObject>();
                  })
        .Method("IsSubclassOf", [&r](const TypeObject& t, const Ref<TypeObject>& other) {
            const binding::ClassInfo* c = r.FindQualified(t.FullName());
            const binding::ClassInfo* o = other ? r.FindQualified(other->FullName()) : nullptr;
            return c && o && c != o && c->IsA(o);
        });
}

// ---- dates, spans of time, the time zone ----

void RegisterDatesAndTimes(ClassRegistry& r) {
    Enumeration<DateTimeKind>(r, "DateTimeKind",
                              {{"Unspecified", DateTimeKind::Unspecified},
                               {"Utc", DateTimeKind::Utc},
                               {"Local", DateTimeKind::Local}});
    r.StaticClass("DayOfWeek")
        .Constant("Sunday", 0)
        .Constant("Monday", 1)
        .Constant("Tuesday", 2)
        .Constant("Wednesday", 3)
        .Constant("Thursday", 4)
        .Constant("Friday", 5)
        .Constant("Saturday", 6);

    using DateBox = Boxed<DateTime>;
    SystemClass<DateBox>(r, "DateTime")
        .Constructor([](std::int64_t ticks) { return MakeRef<DateBox>(DateTime(ticks)); },
                     [](int y, int mo, int d) { return MakeRef<DateBox>(DateTime::FromParts(y, mo, d)); },
                     [](int y, int mo, int d, int h, int mi, int s) {
                         return MakeRef<DateBox>(DateTime::FromParts(y, mo, d, h, mi, s));
                     },
                     [](int y, int mo, int d, int h, int mi, int s, int ms) {
                         return MakeRef<DateBox>(DateTime::FromParts(y, mo, d, h, mi, s, ms));
                     })
        .StaticProperty("Now", [] { return DateTime::Now(); })
        .StaticProperty("UtcNow", [] { return DateTime::UtcNow(); })
        .StaticProperty("Today", [] { return DateTime::Today(); })
        .StaticProperty("MinValue", [] { return DateTime(); })
        .StaticProperty("MaxValue", [] { return DateTime(DateTime::kMaxTicks); })
        .Static("IsLeapYear", [](int year) { return DateTime::IsLeapYear(year); })
        .Static("DaysInMonth", [](int year, int month) { return DateTime::DaysInMonth(year, month); })
        .Static("Compare", [](DateTime a, DateTime b) { return a < b   ? -1
                                                               : a > b ? 1
                                                                       : 0; })
        .Property("Year", [](const DateBox& d) { return d.value.Year(); })
        .Property("Month", [](const DateBox& d) { return d.value.Month(); })
        .Property("Day", [](const DateBox& d) { return d.value.Day(); })
        .Property("Hour", [](const DateBox& d) { return d.value.Hour(); })
        .Property("Minute", [](const DateBox& d) { return d.value.Minute(); })
        .Property("Second", [](const DateBox& d) { return d.value.Second(); })
        .Property("Millisecond", [](const DateBox& d) { return d.value.Millisecond(); })
        .Property("DayOfWeek", [](const DateBox& d) { return d.value.DayOfWeek(); })
        .Property("DayOfYear", [](const DateBox& d) { return d.value.DayOfYear(); })
        .Property("Ticks", [](const DateBox& d) { return static_cast<double>(d.value.Ticks()); })
        .Property("Kind", [](const DateBox& d) { return d.value.Kind(); })
        .Property("Date", [](const DateBox& d) { return d.value.Date(); })
        .Property("TimeOfDay", [](const DateBox& d) { return d.value.TimeOfDay(); })
        .Method("Add", [](const DateBox& d, TimeSpan s) { return d.value.Add(s); })
        .Method("AddTicks", [](const DateBox& d, std::int64_t t) { return d.value.AddTicks(t); })
        .Method("AddMilliseconds", [](const DateBox& d, double v) { return d.value.AddMilliseconds(v); })
        .Method("AddSeconds", [](const DateBox& d, double v) { return d.value.AddSeconds(v); })
        .Method("AddMinutes", [](const DateBox& d, double v) { return d.value.AddMinutes(v); })
        .Method("AddHours", [](const DateBox& d, double v) { return d.value.AddHours(v); })
        .Method("AddDays", [](const DateBox& d, double v) { return d.value.AddDays(v); })
        .Method("AddMonths", [](const DateBox& d, int v) { return d.value.AddMonths(v); })
        .Method("AddYears", [](const DateBox& d, int v) { return d.value.AddYears(v); })
        .Method(
            "Subtract", [](const DateBox& d, DateTime other) { return d.value.Subtract(other); },
            [](const DateBox& d, TimeSpan span) { return d.value.Subtract(span); })
        .Method("CompareTo",
                [](const DateBox& d, DateTime other) {
                    return d.value < other ? -1 : d.value > other ? 1 : 0;
                })
        .Method("ToUniversalTime", [](const DateBox& d) { return d.value.ToUniversalTime(); })
        .Method("ToLocalTime", [](const DateBox& d) { return d.value.ToLocalTime(); })
        .Method("ToString", [](const DateBox& d, std::optional<std::string> format) {
            return d.value.ToString(format.value_or(std::string()));
        });

    using SpanBox = Boxed<TimeSpan>;
    SystemClass<SpanBox>(r, "TimeSpan")
        .Constructor(
            [](std::int64_t ticks) { return MakeRef<SpanBox>(TimeSpan(ticks)); },
            [](int h, int m, int s) { return MakeRef<SpanBox>(TimeSpan::FromParts(0, h, m, s)); },
            [](int d, int h, int m, int s) { return MakeRef<SpanBox>(TimeSpan::FromParts(d, h, m, s)); },
            [](int d, int h, int m, int s, int ms) {
                return MakeRef<SpanBox>(TimeSpan::FromParts(d, h, m, s, ms));
            })
        .StaticProperty("Zero", [] { return TimeSpan(); })
        .StaticProperty("MaxValue", [] { return TimeSpan(std::numeric_limits<std::int64_t>::max()); })
        .StaticProperty("MinValue", [] { return TimeSpan(std::numeric_limits<std::int64_t>::min()); })
        .Static("FromDays", [](double v) { return TimeSpan::FromDays(v); })
        .Static("FromHours", [](double v) { return TimeSpan::FromHours(v); })
        .Static("FromMinutes", [](double v) { return TimeSpan::FromMinutes(v); })
        .Static("FromSeconds", [](double v) { return TimeSpan::FromSeconds(v); })
        .Static("FromMilliseconds", [](double v) { return TimeSpan::FromMilliseconds(v); })
        .Static("Compare", [](TimeSpan a, TimeSpan b) { return a < b   ? -1
                                                               : a > b ? 1
                                                                       : 0; })
        .Property("Days", [](const SpanBox& s) { return s.value.Days(); })
        .Property("Hours", [](const SpanBox& s) { return s.value.Hours(); })
        .Property("Minutes", [](const SpanBox& s) { return s.value.Minutes(); })
        .Property("Seconds", [](const SpanBox& s) { return s.value.Seconds(); })
        .Property("Milliseconds", [](const SpanBox& s) { return s.value.Milliseconds(); })
        .Property("Ticks", [](const SpanBox& s) { return static_cast<double>(s.value.Ticks()); })
        .Property("TotalDays", [](const SpanBox& s) { return s.value.TotalDays(); })
        .Property("TotalHours", [](const SpanBox& s) { return s.value.TotalHours(); })
        .Property("TotalMinutes", [](const SpanBox& s) { return s.value.TotalMinutes(); })
        .Property("TotalSeconds", [](const SpanBox& s) { return s.value.TotalSeconds(); })
        .Property("TotalMilliseconds", [](const SpanBox& s) { return s.value.TotalMilliseconds(); })
        .Method("Add", [](const SpanBox& s, TimeSpan o) { return s.value.Add(o); })
        .Method("Subtract", [](const SpanBox& s, TimeSpan o) { return s.value.Subtract(o); })
        .Method("Negate", [](const SpanBox& s) { return s.value.Negate(); })
        .Method("Duration", [](const SpanBox& s) { return s.value.Duration(); })
        .Method("CompareTo", [](const SpanBox& s, TimeSpan o) {
            return s.value < o ? -1 : s.value > o ? 1 : 0;
        });

    SystemClass<TimeZoneObject>(r, "TimeZone")
        .StaticProperty("CurrentTimeZone", [] { return MakeRef<TimeZoneObject>(); })
        .Property("StandardName", [](const TimeZoneObject&) { return engine::LocalTimeZone::StandardName(); })
        .Property("DaylightName", [](const TimeZoneObject&) { return engine::LocalTimeZone::DaylightName(); })
        .Method("GetUtcOffset",
                [](const TimeZoneObject&, DateTime at) { return engine::LocalTimeZone::UtcOffset(at); })
        .Method("IsDaylightSavingTime",
                [](const TimeZoneObject&, DateTime at) {
                    return engine::LocalTimeZone::IsDaylightSavingTime(at);
                })
        .Method("ToLocalTime", [](const TimeZoneObject&, DateTime at) { return at.ToLocalTime(); })
        .Method("ToUniversalTime", [](const TimeZoneObject&, DateTime at) { return at.ToUniversalTime(); });
}

// ---- collections ----

void RegisterCollections(ClassRegistry& r) {
    using binding::Value;
    SystemClass<ScriptList>(r, "List")
        .Constructor([] { return MakeRef<ScriptList>(); },
                     [](const std::vector<Value>& items) { return MakeRef<ScriptList>(items); })
        .Property("Count", [](const ScriptList& l) { return l.Count(); })
        .Method("get_Item", [](const ScriptList& l, int i) { return l.Get(i); })
        .Method("set_Item", [](ScriptList& l, int i, const Value& v) { l.Set(i, v); })
        .Method("Add", [](ScriptList& l, const Value& v) { l.Add(v); })
        .Method("AddRange", [](ScriptList& l, const std::vector<Value>& items) { l.AddRange(items); })
        .Method("Insert", [](ScriptList& l, int i, const Value& v) { l.Insert(i, v); })
        .Method("Remove", [](ScriptList& l, const Value& v) { return l.Remove(v); })
        .Method("RemoveAt", [](ScriptList& l, int i) { l.RemoveAt(i); })
        .Method("RemoveAll", [](ScriptList& l, const CallbackArg& p) { return l.RemoveAll(p.fn); })
        .Method("Clear", [](ScriptList& l) { l.Clear(); })
        .Method("Contains", [](const ScriptList& l, const Value& v) { return l.Contains(v); })
        .Method("IndexOf", [](const ScriptList& l, const Value& v) { return l.IndexOf(v); })
        .Method("Reverse", [](ScriptList& l) { l.Reverse(); })
        .Method("Sort", [](ScriptList& l, std::optional<CallbackArg> c) { l.Sort(c ? &c->fn : nullptr); })
        .Method("Find", [](const ScriptList& l, const CallbackArg& p) { return l.Find(p.fn); })
        .Method("FindIndex", [](const ScriptList& l, const CallbackArg& p) { return l.FindIndex(p.fn); })
        .Method("FindAll", [](const ScriptList& l, const CallbackArg& p) { return l.FindAll(p.fn); })
        .Method("Exists", [](const ScriptList& l, const CallbackArg& p) { return l.Exists(p.fn); })
        .Method("ForEach", [](const ScriptList& l, const CallbackArg& a) { l.ForEach(a.fn); })
        .Method("ToArray", [](const ScriptList& l) { return l.Items(); })
        .Method("AsReadOnly", [](ScriptList& l) { return MakeRef<ReadOnlyCollection>(Ref<ScriptList>(&l)); })
        .Method("GetEnumerator", [](ScriptList& l) { return l.GetEnumerator(); });

    SystemClass<ScriptDictionary>(r, "Dictionary")
        .Constructor([] { return MakeRef<ScriptDictionary>(); })
        .Property("Count", [](const ScriptDictionary& d) { return d.Count(); })
        .Property("Keys",
                  [](ScriptDictionary& d) { return MakeRef<KeyCollection>(Ref<ScriptDictionary>(&d)); })
        .Property("Values",
                  [](ScriptDictionary& d) { return MakeRef<ValueCollection>(Ref<ScriptDictionary>(&d)); })
        .Method("get_Item", [](const ScriptDictionary& d, const Value& k) { return d.Get(k); })
        .Method("set_Item", [](ScriptDictionary& d, const Value& k, const Value& v) { d.Set(k, v); })
        .Method("Add", [](ScriptDictionary& d, const Value& k, const Value& v) { d.Add(k, v); })
        // local found, value = dict:TryGetValue(key)
        .Method("TryGetValue",
                [](const ScriptDictionary& d, const Value& k) {
                    const auto v = d.TryGetValue(k);
                    return Results{{Value(v.has_value()), v.value_or(Value())}};
                })
        .Method("ContainsKey", [](const ScriptDictionary& d, const Value& k) { return d.ContainsKey(k); })
        .Method("ContainsValue", [](const ScriptDictionary& d, const Value& v) { return d.ContainsValue(v); })
        .Method("Remove", [](ScriptDictionary& d, const Value& k) { return d.Remove(k); })
        .Method("Clear", [](ScriptDictionary& d) { d.Clear(); })
        .Method("GetEnumerator", [](ScriptDictionary& d) { return d.GetEnumerator(); });

    SystemClass<KeyCollection>(r, "KeyCollection")
        .Property("Count", [](const KeyCollection& c) { return c.Count(); })
        .Method("Contains", [](const KeyCollection& c, const Value& v) { return c.Contains(v); })
        .Method("ToArray", [](const KeyCollection& c) { return c.ToArray(); })
        .Method("GetEnumerator", [](KeyCollection& c) { return c.GetEnumerator(); });
    SystemClass<ValueCollection>(r, "ValueCollection")
        .Property("Count", [](const ValueCollection& c) { return c.Count(); })
        .Method("Contains", [](const ValueCollection& c, const Value& v) { return c.Contains(v); })
        .Method("ToArray", [](const ValueCollection& c) { return c.ToArray(); })
        .Method("GetEnumerator", [](ValueCollection& c) { return c.GetEnumerator(); });

    SystemClass<KeyValuePair>(r, "KeyValuePair")
        .Constructor([](const Value& k, const Value& v) { return MakeRef<KeyValuePair>(k, v); })
        .Property("Key", [](const KeyValuePair& p) { return p.Key(); })
        .Property("Value", [](const KeyValuePair& p) { return p.Val(); });

    SystemClass<ReadOnlyCollection>(r, "ReadOnlyCollection")
        .Property("Count", [](const ReadOnlyCollection& c) { return c.List().Count(); })
        .Method("get_Item", [](const ReadOnlyCollection& c, int i) { return c.List().Get(i); })
        .Method("Contains", [](const ReadOnlyCollection& c, const Value& v) { return c.List().Contains(v); })
        .Method("IndexOf", [](const ReadOnlyCollection& c, const Value& v) { return c.List().IndexOf(v); })
        .Method("ToArray", [](const ReadOnlyCollection& c) { return c.List().Items(); })
        .Method("GetEnumerator", [](ReadOnlyCollection& c) { return c.GetEnumerator(); });

    SystemClass<Enumerator>(r, "Enumerator")
        .Method("MoveNext", [](Enumerator& e) { return e.MoveNext(); })
        .Property("Current", [](const Enumerator& e) { return e.Current(); })
        .Method("Reset", [](Enumerator& e) { e.Reset(); })
        .Method("Dispose", [](Enumerator&) {});
}

}  // namespace

void RegisterSystemBindings(ClassRegistry& registry) {
    RegisterDelegates(registry);
    RegisterStringsAndObjects(registry);
    RegisterDatesAndTimes(registry);
    RegisterCollections(registry);
}

}  // namespace hollin::script
