#pragma once
// Script properties from a component class's field list (engine/scene/field_list.h): the faces take
// a class's plain fields from the list that its component type is registered with, so what scripts
// see of a field is what templates hold, under the same name.
//
//   auto image = registry.Class<Image>("Image").Base<Graphic>();
//   FieldProperties(image);            // Image's own entries; Graphic's class shows Graphic's
//   FieldProperties<Renderer>(skin);   // the entries of a base whose script class is not the base
//
// Each entry that scripts see becomes one instance property: it reads the member (an asset reference
// reads as its asset) or calls the entry's script getter, and writes by plain assignment (an asset
// reference holds the asset given) or through the entry's script setter; a read-only entry has no
// setter. The setter's parameter type is the member's, or the script setter's parameter, so the
// values a property accepts are those of that C++ type (binding/convert.h).

#include <functional>
#include <type_traits>
#include <utility>

#include "binding/class_registry.h"
#include "engine/bundles/asset_ref.h"
#include "engine/scene/field_list.h"

namespace hollin::binding {

namespace detail {

/// What scripts hold of a member of type V: V itself, or the asset of an asset reference.
template <class V>
struct FieldScriptValue {
    using Type = V;
    static V Read(const V& member) { return member; }
    static void Write(V& member, V value) { member = std::move(value); }
};
template <class T>
struct FieldScriptValue<engine::AssetRef<T>> {
    using Type = engine::Ref<T>;
    static engine::Ref<T> Read(const engine::AssetRef<T>& member) { return member.get(); }
    static void Write(engine::AssetRef<T>& member, engine::Ref<T> value) { member.Set(std::move(value)); }
};

/// The value parameter of a script setter: a member function (C::*)(A), or a function (C&, A).
template <class S>
struct SetterParameter;
template <class R, class C, class A>
struct SetterParameter<R (C::*)(A)> {
    using Type = A;
};
template <class R, class C, class A>
struct SetterParameter<R (C::*)(A) noexcept> {
    using Type = A;
};
template <class R, class C, class A>
struct SetterParameter<R (*)(C&, A)> {
    using Type = A;
};
template <class R, class C, class A>
struct SetterParameter<R (*)(C&, A) noexcept> {
    using Type = A;
};

template <class X, class Entry>
auto FieldGetter(const Entry& entry) {
    using V = typename Entry::Value;
    if constexpr (std::is_same_v<typename Entry::Getter, engine::PlainRead>) {
        return [member = entry.member](const X& o) { return FieldScriptValue<V>::Read(o.*member); };
    } else {
        return [getter = entry.getter](const X& o) { return std::invoke(getter, o); };
    }
}

template <class X, class Entry>
auto FieldSetter(const Entry& entry) {
    using V = typename Entry::Value;
    if constexpr (std::is_same_v<typename Entry::Setter, engine::PlainWrite>) {
        using A = typename FieldScriptValue<V>::Type;
        return [member = entry.member](X& o, A v) { FieldScriptValue<V>::Write(o.*member, std::move(v)); };
    } else {
        using A = typename SetterParameter<typename Entry::Setter>::Type;
        return [setter = entry.setter](X& o, A v) { std::invoke(setter, o, std::forward<A>(v)); };
    }
}

template <class X, class Entry>
void AddFieldProperty(ClassBuilder<X>& builder, const Entry& entry) {
    if constexpr (Entry::kScriptWritable)
        builder.Property(entry.name, FieldGetter<X>(entry), FieldSetter<X>(entry));
    else if constexpr (Entry::kForScripts)
        builder.Property(entry.name, FieldGetter<X>(entry));
}

}  // namespace detail

/// Adds to the script class of X a property for each entry of L's own list that scripts see (L is
/// X or one of its bases; L's Base's entries are the base class's to show).
template <class L, class X>
void FieldProperties(ClassBuilder<X>& builder) {
    static_assert(std::is_base_of_v<L, X>, "a class shows the fields of its own list or of a base's");
    engine::ForEachOwnField<L>([&builder](const auto& entry) { detail::AddFieldProperty(builder, entry); });
}

template <class X>
void FieldProperties(ClassBuilder<X>& builder) {
    FieldProperties<X, X>(builder);
}

/// A read-write property over a data member of a class that has no field list (an asset, an
/// animation state: objects that templates do not hold), made as a list entry's would be:
/// `MemberProperty(clip, "length", &AnimationClip::length)`.
template <class X, class C, class V>
void MemberProperty(ClassBuilder<X>& builder, const char* name, V C::*member) {
    detail::AddFieldProperty(builder, engine::DeclareField(name, member));
}

}  // namespace hollin::binding
