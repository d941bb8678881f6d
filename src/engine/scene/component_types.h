#pragma once
// The component type registry: type names, factories and field readers/writers. The same registry
// serves loading scenes and templates from JSON, saving them, cloning (Instantiate) and tools.
//
// Fields that refer to objects or components inside the same document are written as paths
// ({"$ref": "Root/Child"} or {"$ref": "Root/Child", "type": "Name", "index": 0}); a RefContext
// turns those into references when loading and maps them onto the copy when cloning.
// Registration is explicit: each library registers its types from a function the player calls.
// Main thread only.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/field_record.h"
#include "engine/base/json_types.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_list.h"

namespace hollin::engine {

/// A field value that does not fit its field (the document loaders add where it was).
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// How references cross a save, a load or a clone.
class RefContext {
  public:
    virtual ~RefContext() = default;
    /// The JSON form of a reference (null when absent or outside the document).
    virtual Json Write(const Object* target) const = 0;
    /// The object a JSON reference names, or empty.
    virtual Ref<Object> Resolve(const Json& j) const = 0;
    /// For a clone: the copy of an object inside the cloned tree, or the object itself.
    virtual Object* Remap(Object* original) const = 0;
};

struct FieldInfo {
    std::string name;
    std::function<Json(const Component&, const RefContext&)> save;
    std::function<void(Component&, const Json&, const RefContext&)> load;
    std::function<void(Component&, const Component&, const RefContext&)> copy;
    /// Why scripts do not see the field, on a type whose script class shows its fields (its field
    /// list says so); empty when nothing excludes it.
    std::string not_for_scripts;
};

struct ComponentType {
    std::string name;
    std::type_index cpp_type = typeid(void);
    std::function<Ref<Component>()> create;
    std::vector<FieldInfo> fields;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// A field type with a JSON form of its own: `Json ToFieldJson(const V&)` and
/// `void FromFieldJson(V&, const Json&)` found by argument-dependent look-up (asset paths, paddings).
/// FromFieldJson throws FieldError (or a JSON exception) for a value that does not fit.
template <class V>
concept CustomFieldJson = requires(V& v, const V& cv, const Json& j) {
    { ToFieldJson(cv) } -> std::convertible_to<Json>;
    FromFieldJson(v, j);
};

// A record (base/field_record.h) that a field holds, alone or in a list, has an object as its JSON
// form; a field the object leaves out keeps its default, and a name the record does not have is a
// field error. A type with a JSON form of its own keeps that form.

/// Reads, writes and copies one field value.
/// An integer from JSON: a whole number that fits, never a wrapped or truncated one.
template <class I>
I LoadInteger(const Json& j) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(u);
        } else {
            const auto n = j.get<int64_t>();
            if (std::in_range<I>(n)) return static_cast<I>(n);
        }
        throw FieldError("the number " + j.dump() + " is out of range");
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d <= static_cast<double>(std::numeric_limits<I>::max()))
            return static_cast<I>(d);
        throw FieldError("expected a whole number in range, not " + j.dump());
    }
    throw FieldError("expected a number, not " + j.dump());
}

template <class V>
struct FieldCodec {
    /// The type of the member that a record's (name, member pointer) entry names.
    template <class Entry>
    using MemberOf = std::remove_cvref_t<decltype(std::declval<V&>().*std::declval<Entry>().second)>;

    static Json Save(const V& v, const RefContext& ctx) {
        if constexpr (CustomFieldJson<V>) {
            return ToFieldJson(v);
        } else if constexpr (FieldRecord<V>) {
            Json o = Json::object();
            std::apply(
                [&](const auto&... f) {
                    ((o[f.first] = FieldCodec<MemberOf<decltype(f)>>::Save(v.*f.second, ctx)), ...);
                },
                V::kFieldRecord);
            return o;
        } else if constexpr (IsRef<V>::value) {
            return ctx.Write(v.get());
        } else if constexpr (IsVector<V>::value) {
            Json a = Json::array();
            for (const auto& e : v) a.push_back(FieldCodec<typename V::value_type>::Save(e, ctx));
            return a;
        } else if constexpr (std::is_same_v<V, Vector2>) {
            return Json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<V, Vector3>) {
            return Json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<V, Color>) {
            return Json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (std::is_same_v<V, Rect>) {
            return Json::array({v.x, v.y, v.width, v.height});
        } else if constexpr (std::is_enum_v<V>) {
            return static_cast<std::underlying_type_t<V>>(v);
        } else {
            return Json(v);
        }
    }
    static void Load(V& v, const Json& j, const RefContext& ctx) {
        if constexpr (CustomFieldJson<V>) {
            FromFieldJson(v, j);
        } else if constexpr (FieldRecord<V>) {
            if (!j.is_object()) throw FieldError("expected an object, not " + j.dump());
            for (const auto& item : j.items()) {
                const std::string& key = item.key();  // a plain name: clang 14 cannot capture a binding
                const bool known =
                    std::apply([&](const auto&... f) { return ((key == f.first) || ...); }, V::kFieldRecord);
                if (!known) throw FieldError("the record has no field '" + key + "'");
            }
            std::apply(
                [&](const auto&... f) {
                    ((j.contains(f.first)
                          ? FieldCodec<MemberOf<decltype(f)>>::Load(v.*f.second, j.at(f.first), ctx)
                          : void()),
                     ...);
                },
                V::kFieldRecord);
        } else if constexpr (IsRef<V>::value) {
            using T = std::remove_reference_t<decltype(*v.raw())>;
            v = RefCast<T>(ctx.Resolve(j));
        } else if constexpr (IsVector<V>::value) {
            v.clear();
            for (const auto& e : j) {
                typename V::value_type item{};
                FieldCodec<typename V::value_type>::Load(item, e, ctx);
                v.push_back(std::move(item));
            }
        } else if constexpr (std::is_same_v<V, Vector2>) {
            v = {j.at(0).get<float>(), j.at(1).get<float>()};
        } else if constexpr (std::is_same_v<V, Vector3>) {
            v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
        } else if constexpr (std::is_same_v<V, Color>) {
            v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
                 j.size() > 3 ? j.at(3).get<float>() : 1.0f};
        } else if constexpr (std::is_same_v<V, Rect>) {
            v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
        } else if constexpr (std::is_enum_v<V>) {
            v = static_cast<V>(LoadInteger<std::underlying_type_t<V>>(j));
        } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
            v = LoadInteger<V>(j);
        } else {
            v = j.get<V>();
        }
    }
    static void Copy(V& dst, const V& src, const RefContext& ctx) {
        if constexpr (FieldRecord<V>) {
            std::apply(
                [&](const auto&... f) {
                    (FieldCodec<MemberOf<decltype(f)>>::Copy(dst.*f.second, src.*f.second, ctx), ...);
                },
                V::kFieldRecord);
        } else if constexpr (IsRef<V>::value) {
            using T = std::remove_reference_t<decltype(*src.raw())>;
            dst = Ref<T>(dynamic_cast<T*>(ctx.Remap(src.raw())));
        } else if constexpr (IsVector<V>::value) {
            dst.resize(src.size());
            for (size_t i = 0; i < src.size(); ++i)
                FieldCodec<typename V::value_type>::Copy(dst[i], src[i], ctx);
        } else {
            dst = src;
        }
    }
};

class ComponentTypes {
  public:
    /// Adds or replaces a type.
    static void Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();
    /// The registered name of a component's class, or "" when it is not registered.
    static std::string NameOf(const Component& c);
};

/// Declares a component type, with the fields of a field list (scene/field_list.h) or field by field:
///   DefineComponent<Image>("Image").Fields().Register();
///   DefineComponent<Button>("Button").Fields<Selectable>().Register();
///   DefineComponent<RoomParent>("RoomParent").Field("roomlist", &RoomParent::roomlist).Register();
/// A type whose script class shows its fields takes them from its list, which the script face walks
/// too; Field() serves types that scripts do not reach.
template <class T>
class DefineComponent {
  public:
    explicit DefineComponent(std::string name) {
        type_.name = std::move(name);
        type_.cpp_type = typeid(T);
        type_.create = [] { return Ref<Component>(MakeRef<T>()); };
    }
    /// The fields of L's list (L is T or one of its bases), its Base's first.
    template <class L = T>
    DefineComponent& Fields() {
        static_assert(std::is_base_of_v<L, T>, "a component type takes the list of its class or of a base");
        static_assert(ExclusionsSayWhy<L>(), "a field that scripts do not see says why (NotForScripts)");
        static_assert(FieldNamesDiffer<L>(), "two fields of the list share a name");
        ForEachListedField<L>([this](const auto& entry) {
            using Entry = std::remove_cvref_t<decltype(entry)>;
            Field<typename Entry::Value>(entry.name, entry.member);
            if constexpr (!Entry::kForScripts) type_.fields.back().not_for_scripts = entry.hidden_reason;
        });
        return *this;
    }
    template <class V>
    DefineComponent& Field(std::string name, V T::*member) {
        type_.fields.push_back({std::move(name),
                                [member](const Component& c, const RefContext& ctx) {
                                    return FieldCodec<V>::Save(static_cast<const T&>(c).*member, ctx);
                                },
                                [member](Component& c, const Json& j, const RefContext& ctx) {
                                    FieldCodec<V>::Load(static_cast<T&>(c).*member, j, ctx);
                                },
                                [member](Component& d, const Component& s, const RefContext& ctx) {
                                    FieldCodec<V>::Copy(static_cast<T&>(d).*member,
                                                        static_cast<const T&>(s).*member, ctx);
                                },
                                {}});
        return *this;
    }
    void Register() { ComponentTypes::Register(std::move(type_)); }

  private:
    ComponentType type_;
};

}  // namespace hollin::engine
