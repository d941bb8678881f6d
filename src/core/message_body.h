#pragma once
// The payload of a notification: any copyable value, or nothing.
//
// A body keeps one value of any copyable type together with its text form, which Message::ToString
// prints. The text form is the value's own: a string as it is, a number or bool in its usual
// spelling, a class with a `std::string ToString() const` member through that member, and any
// other type as its type name. Copying a body copies the value.
//
// A body may instead refer to a value that lives elsewhere (Referring): receivers find it with As<T>()
// as if the body held it, and its text is the value's, but nothing is copied and nothing is allocated.
// Copies of such a body refer to the same value, which must outlive them; a sender that dispatches a
// value it keeps (a queued network record, say) uses it so that a dispatch costs no copy.

#include <any>
#include <concepts>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <fmt/format.h>

#include "core/type_name.h"

namespace hollin::core {

namespace detail {
template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
std::string BodyText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return fmt::format("{}", value);
    } else if constexpr (HasToString<T>) {
        return std::string(value.ToString());
    } else {
        return TypeNameOf(typeid(T));
    }
}
}  // namespace detail

class MessageBody {
  public:
    /// An empty body.
    MessageBody() = default;

    /// A body holding a copy of `value`. Character arrays and pointers are kept as std::string.
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, MessageBody>)
        MessageBody(T&& value) {  // NOLINT(google-explicit-constructor): bodies are passed as plain values
        using V = std::decay_t<T>;
        if constexpr (std::is_convertible_v<V, const char*> || std::is_same_v<V, std::string_view>) {
            Set(std::string(value));
        } else {
            Set(V(std::forward<T>(value)));
        }
    }

    /// A body referring to `value`, which must outlive the body and its copies.
    template <class T>
    static MessageBody Referring(T& value) {
        MessageBody body;
        body.value_ = Reference<T>{&value};
        body.text_ = [](const std::any& a) {
            return detail::BodyText(*std::any_cast<Reference<T>>(&a)->value);
        };
        return body;
    }

    bool empty() const { return !value_.has_value(); }

    /// The held or referred-to value if it is a T, else nullptr.
    template <class T>
    const T* As() const {
        if (const T* held = std::any_cast<T>(&value_)) return held;
        const Reference<T>* ref = std::any_cast<Reference<T>>(&value_);
        return ref ? ref->value : nullptr;
    }
    template <class T>
    T* As() {
        if (T* held = std::any_cast<T>(&value_)) return held;
        const Reference<T>* ref = std::any_cast<Reference<T>>(&value_);
        return ref ? ref->value : nullptr;
    }

    /// The value's text form; "" for an empty body.
    std::string ToString() const { return empty() ? std::string() : text_(value_); }

  private:
    // One pointer: std::any keeps it in place.
    template <class T>
    struct Reference {
        T* value;
    };

    template <class V>
    void Set(V value) {
        static_assert(std::is_copy_constructible_v<V>, "a message body must be copyable");
        value_ = std::move(value);
        text_ = [](const std::any& a) { return detail::BodyText(*std::any_cast<V>(&a)); };
    }

    std::any value_;
    std::string (*text_)(const std::any&) = nullptr;
};

}  // namespace hollin::core
