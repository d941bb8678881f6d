#pragma once
// Field lists: the fields of a component class, declared once for templates and scripts alike.
//
// A class whose fields templates and scripts both reach lists them in a specialization of
// ComponentFields, in its area's *_fields.h:
//
//   template <>
//   struct ComponentFields<ui::Image> {
//       using Base = ui::Graphic;  // optional: a class whose list comes before this one in templates
//       static constexpr auto Fields() {
//           return std::tuple{DeclareField("sprite", &ui::Image::sprite),
//                             DeclareField("fillAmount", &ui::Image::fillAmount)};
//       }
//   };
//
// DefineComponent<T>(...).Fields<L>() (scene/component_types.h) gives a component type the fields of
// L's list, those of L's Base's list first; the script faces walk the same lists at compile time
// (binding/field_properties.h) and make one property per entry, under the same name, reading the
// member and writing it by plain assignment. An entry says where scripts differ:
//   .ScriptSetter(f)       a write from a script goes through f: a member function taking the value, or
//                          a function (T&, value). For a value that is checked or clamped, or a write
//                          with side effects (re-sorting, events). f may throw a std::exception;
//                          its text becomes the script's error.
//   .ScriptGetter(g)       a read goes through g (a const member function, or a function (const T&)):
//                          for a value computed from the member (clamped, converted).
//   .ReadOnlyForScripts()  scripts read it and cannot write it.
//   .NotForScripts(why)    scripts do not see it, for the reason given (a test checks that every field
//                          of a script-visible type is either seen by scripts or excluded so).
// The engine knows nothing of scripts: an entry holds only member pointers, functions and names.

#include <string_view>
#include <tuple>
#include <type_traits>

namespace hollin::engine {

/// An entry's read and write when it names no script getter or setter: the member itself.
struct PlainRead {};
struct PlainWrite {};
/// The write of an entry that scripts only read.
struct NoScriptWrite {};
/// The read and write of an entry that scripts do not see.
struct NotScripted {};

/// One field: its name in templates, the member, and how scripts reach it. C is the class that
/// declares the member (the listed class or one of its bases), V the member's type.
template <class C, class V, class G = PlainRead, class S = PlainWrite>
struct FieldDecl {
    using Class = C;
    using Value = V;
    using Getter = G;
    using Setter = S;

    /// Whether scripts see the field, and whether they may write it (known at compile time, so a
    /// face makes nothing for the conversions of a field that scripts never see or write).
    static constexpr bool kForScripts = !std::is_same_v<S, NotScripted>;
    static constexpr bool kScriptWritable = kForScripts && !std::is_same_v<S, NoScriptWrite>;

    const char* name;  // in templates and for scripts alike
    V C::*member;
    G getter{};
    S setter{};
    const char* hidden_reason = nullptr;  // why scripts do not see it (only when they do not)

    template <class S2>
    constexpr FieldDecl<C, V, G, S2> ScriptSetter(S2 s) const {
        static_assert(kScriptWritable, "a setter for a field that scripts do not write");
        return {name, member, getter, s, hidden_reason};
    }
    template <class G2>
    constexpr FieldDecl<C, V, G2, S> ScriptGetter(G2 g) const {
        static_assert(kForScripts, "a getter for a field that scripts do not see");
        return {name, member, g, setter, hidden_reason};
    }
    constexpr FieldDecl<C, V, G, NoScriptWrite> ReadOnlyForScripts() const {
        static_assert(std::is_same_v<S, PlainWrite>, "a read-only field has no script setter");
        return {name, member, getter, {}, hidden_reason};
    }
    constexpr FieldDecl<C, V, NotScripted, NotScripted> NotForScripts(const char* why) const {
        static_assert(std::is_same_v<G, PlainRead> && std::is_same_v<S, PlainWrite>,
                      "a field that scripts do not see has no script getter or setter");
        return {name, member, {}, {}, why};
    }
};

/// An entry of a field list: `DeclareField("fillAmount", &Image::fillAmount)`.
template <class C, class V>
constexpr FieldDecl<C, V> DeclareField(const char* name, V C::*member) {
    return {name, member};
}

/// The field list of class T (specialized per class; undefined for a class without one).
template <class T>
struct ComponentFields;

template <class T>
concept HasFieldList = requires {
    ComponentFields<T>::Fields();
};

template <class T>
concept HasBaseFieldList = requires {
    typename ComponentFields<T>::Base;
};

/// Calls f(entry) for each entry of L's own list, in order (not its Base's).
template <class L, class F>
constexpr void ForEachOwnField(F&& f) {
    static_assert(HasFieldList<L>, "the class has no field list (ComponentFields)");
    std::apply([&](const auto&... entry) { (f(entry), ...); }, ComponentFields<L>::Fields());
}

/// Calls f(entry) for each entry of L's list, its Base's entries (and theirs) first.
template <class L, class F>
constexpr void ForEachListedField(F&& f) {
    if constexpr (HasBaseFieldList<L>) ForEachListedField<typename ComponentFields<L>::Base>(f);
    ForEachOwnField<L>(f);
}

/// Whether every entry of L's list (its Base's included) that scripts do not see says why.
template <class L>
constexpr bool ExclusionsSayWhy() {
    bool ok = true;
    ForEachListedField<L>([&ok](const auto& entry) {
        if constexpr (!std::remove_cvref_t<decltype(entry)>::kForScripts)
            ok = ok && entry.hidden_reason && entry.hidden_reason[0] != '\0';
    });
    return ok;
}

/// Whether no two entries of L's list (its Base's included) share a template name.
template <class L>
constexpr bool FieldNamesDiffer() {
    bool ok = true;
    int outer = 0;
    ForEachListedField<L>([&](const auto& a) {
        int inner = 0;
        ForEachListedField<L>([&](const auto& b) {
            if (inner++ > outer && std::string_view(a.name) == std::string_view(b.name)) ok = false;
        });
        ++outer;
    });
    return ok;
}

}  // namespace hollin::engine
