#pragma once
// Value: one script value on the host side, for calls whose types are known only at run time
// (calling a script function by name, variadic host operations, results of script calls).
//
// Script to host: nil, booleans, numbers (as double), strings, byte arrays (as Bytes), host objects
// (as Ref<Object>; a destroyed one arrives as nil), functions and tables (as handles), and anything
// else as a plain ScriptRef. Host to script additionally: int64 numbers, value types (as tables with
// the base scripts' metatables) and lists (as array tables, index 1 first).
// This header does not include Lua.

#include <array>
#include <cstdint>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "binding/function_ref.h"
#include "binding/script_ref.h"
#include "engine/base/math.h"
#include "engine/base/object.h"

namespace hollin::binding {

/// A block of bytes; crosses to scripts as a ByteArray userdata.
using Bytes = std::vector<std::uint8_t>;
using ObjectRef = engine::Ref<engine::Object>;

namespace detail {
/// For each alternative of a variant, whether it is trivially destructible.
template <class Variant, std::size_t... I>
constexpr std::array<bool, sizeof...(I)> TrivialAlternatives(std::index_sequence<I...>) {
    return {std::is_trivially_destructible_v<std::variant_alternative_t<I, Variant>>...};
}
}  // namespace detail

class Value {
  public:
    using List = std::vector<Value>;
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, ObjectRef,
                                 FunctionRef, TableRef, ScriptRef, engine::Vector2, engine::Vector3,
                                 engine::Color, engine::Quaternion, List>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I i) : v_(static_cast<std::int64_t>(i)) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    Value(E e) : v_(static_cast<std::int64_t>(e)) {}
    template <class F, std::enable_if_t<std::is_floating_point_v<F>, int> = 0>
    Value(F f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Bytes b) : v_(std::move(b)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<engine::Object, T>, int> = 0>
    Value(const engine::Ref<T>& r) : v_(ObjectRef(r)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<engine::Object, T>, int> = 0>
    Value(T* p) : v_(ObjectRef(p)) {}
    Value(FunctionRef f) : v_(std::move(f)) {}
    Value(TableRef t) : v_(std::move(t)) {}
    Value(ScriptRef r) : v_(std::move(r)) {}
    Value(engine::Vector2 v) : v_(v) {}
    Value(engine::Vector3 v) : v_(v) {}
    Value(engine::Color c) : v_(c) {}
    Value(engine::Quaternion q) : v_(q) {}
    Value(List l) : v_(std::move(l)) {}
    template <class T>
    Value(const std::vector<T>& items) : v_(List(items.begin(), items.end())) {}

    const Storage& storage() const { return v_; }
    /// Whether the value holds nothing to destroy (nil, a boolean or a number, a vector, a colour):
    /// its destructor does no work, so storage that holds it may be reused without running it.
    bool TriviallyDestructible() const { return v_.valueless_by_exception() || kTrivial[v_.index()]; }
    bool IsNil() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    /// The alternative, or null when the value holds another one.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&v_);
    }

    /// Lua truthiness: everything but nil and false.
    bool Truthy() const { return !IsNil() && !(Is<bool>() && !std::get<bool>(v_)); }
    /// The number (from double or int64), or `fallback`. Inline: a call's result is read this way.
    double Number(double fallback = 0) const {
        if (const auto* d = Get<double>()) return *d;
        if (const auto* i = Get<std::int64_t>()) return static_cast<double>(*i);
        return fallback;
    }
    /// The string, or `fallback` when the value is not a string.
    std::string String(std::string_view fallback = {}) const;

  private:
    static constexpr auto kTrivial =
        detail::TrivialAlternatives<Storage>(std::make_index_sequence<std::variant_size_v<Storage>>());

    Storage v_;
};

/// The results of FunctionRef::Call, in order: a sequence of Values that holds up to two in place,
/// so that the usual call (no result or one) allocates nothing; more results live on the heap. It
/// reads like the vector it stands for and converts to one.
class CallResults {
  public:
    using value_type = Value;
    using size_type = std::size_t;
    using const_iterator = const Value*;
    using iterator = Value*;

    CallResults() = default;
    CallResults(const CallResults& other) { Append(other.begin(), other.end(), other.size_); }
    CallResults(CallResults&& other) noexcept { TakeFrom(other); }
    CallResults& operator=(const CallResults& other) {
        if (this != &other) {
            Clear();
            Append(other.begin(), other.end(), other.size_);
        }
        return *this;
    }
    CallResults& operator=(CallResults&& other) noexcept {
        if (this != &other) {
            Clear();
            TakeFrom(other);
        }
        return *this;
    }
    ~CallResults() { Clear(); }

    /// Makes room for `n` results in all: on the heap when that is more than fit in place.
    void reserve(size_type n) {
        if (n <= kInPlace || n <= heap_.capacity()) return;
        MoveToHeap(n);
    }
    template <class... A>
    Value& emplace_back(A&&... args) {
        Value* made;
        if (heap_.capacity() == 0 && size_ < kInPlace) {
            made = new (InPlace() + size_) Value(std::forward<A>(args)...);
        } else {
            if (heap_.capacity() == 0) MoveToHeap(kInPlace * 2);
            made = &heap_.emplace_back(std::forward<A>(args)...);
        }
        ++size_;
        return *made;
    }
    void push_back(Value v) { emplace_back(std::move(v)); }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Value* data() const { return heap_.capacity() ? heap_.data() : InPlace(); }
    Value* data() { return heap_.capacity() ? heap_.data() : InPlace(); }
    const Value* begin() const { return data(); }
    const Value* end() const { return data() + size_; }
    Value* begin() { return data(); }
    Value* end() { return data() + size_; }
    const Value& operator[](size_type i) const { return data()[i]; }
    Value& operator[](size_type i) { return data()[i]; }
    /// Throws std::out_of_range past the end.
    const Value& at(size_type i) const {
        if (i >= size_) throw std::out_of_range("no script result at this index");
        return data()[i];
    }
    const Value& front() const { return at(0); }

    operator std::vector<Value>() const& { return std::vector<Value>(begin(), end()); }
    operator std::vector<Value>() && {
        return std::vector<Value>(std::make_move_iterator(begin()), std::make_move_iterator(end()));
    }

  private:
    static constexpr size_type kInPlace = 2;

    Value* InPlace() { return std::launder(reinterpret_cast<Value*>(in_place_)); }
    const Value* InPlace() const { return std::launder(reinterpret_cast<const Value*>(in_place_)); }
    /// Moves the values held in place to the heap, with room for `n`.
    void MoveToHeap(size_type n) {
        heap_.reserve(n);
        for (size_type i = 0; i < size_; ++i) {
            heap_.push_back(std::move(InPlace()[i]));
            InPlace()[i].~Value();
        }
    }
    void Append(const Value* first, const Value* last, size_type n) {
        reserve(n);
        for (; first != last; ++first) push_back(*first);
    }
    void TakeFrom(CallResults& other) noexcept {
        if (other.heap_.capacity()) {
            heap_ = std::move(other.heap_);
        } else {
            for (size_type i = 0; i < other.size_; ++i) {
                new (InPlace() + i) Value(std::move(other.InPlace()[i]));
                other.InPlace()[i].~Value();
            }
        }
        size_ = other.size_;
        other.size_ = 0;
    }
    void Clear() {
        if (heap_.capacity() == 0) {
            // A number or a boolean, the usual result, has nothing to destroy.
            for (size_type i = 0; i < size_; ++i) {
                if (!InPlace()[i].TriviallyDestructible()) InPlace()[i].~Value();
            }
        } else {
            heap_ = {};
        }
        size_ = 0;
    }

    // Values [0, size_) live here while heap_ has no capacity, else all of them in heap_.
    alignas(Value) unsigned char in_place_[kInPlace * sizeof(Value)];
    std::vector<Value> heap_;
    size_type size_ = 0;
};

/// Pushes any script value (convert.h).
void PushValue(lua_State* L, const Value& value);

/// An argument of a script call (FunctionRef::Call, Invoke) that the host made for the script and keeps
/// no reference to, such as the buffer of a received message: pushed as PushHandedObject does
/// (host_object.h), which spares it an object cache entry. The caller gives its reference up
/// (`HandOver(std::move(ref))`): the script's handle takes it as it is pushed, with no count of its own;
/// a call that fails before its arguments are pushed drops it with the argument.
struct HandedOver {
    mutable ObjectRef object;  // mutable: the push moves it out of the call's argument
};
template <class T>
HandedOver HandOver(engine::Ref<T>&& object) {
    static_assert(std::is_base_of_v<engine::Object, T>, "only host objects are handed over");
    return {ObjectRef(std::move(object))};
}

namespace detail {

template <class T>
struct IsObjectRef : std::false_type {};
template <class U>
struct IsObjectRef<engine::Ref<U>> : std::is_base_of<engine::Object, U> {};

template <class T>
void PushAsValue(lua_State* L, const void* value) {
    if constexpr (std::is_same_v<T, Value>)
        PushValue(L, *static_cast<const Value*>(value));
    else
        PushValue(L, Value(*static_cast<const T*>(value)));
}

/// How an argument of FunctionRef::Call/Invoke crosses: the same as a Value of it would (so int64
/// numbers as double, a null C string as a Value of it would fail), the common kinds without
/// building one.
template <class A>
CallArgument ArgumentFor(const A& a) {
    using T = std::remove_cvref_t<A>;
    using Kind = CallArgument::Kind;
    CallArgument c;
    if constexpr (std::is_same_v<T, bool>) {
        c.kind = Kind::Boolean;
        c.boolean = a;
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        c.kind = Kind::Nil;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        c.kind = Kind::Number;
        c.number = static_cast<double>(static_cast<std::int64_t>(a));
    } else if constexpr (std::is_floating_point_v<T>) {
        c.kind = Kind::Number;
        c.number = static_cast<double>(a);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        c.kind = Kind::String;
        c.string = {a.data(), a.size()};
    } else if constexpr (std::is_array_v<T> &&
                         std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        c.kind = Kind::String;
        c.string = {a, std::char_traits<char>::length(a)};
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (a) {
            c.kind = Kind::String;
            c.string = {a, std::char_traits<char>::length(a)};
        } else {
            c.kind = Kind::Other;
            c.other = {&a, &PushAsValue<T>};
        }
    } else if constexpr (IsObjectRef<T>::value) {
        c.kind = Kind::Object;
        c.object = a.raw();
    } else if constexpr (std::is_same_v<T, HandedOver>) {
        c.kind = Kind::HandedObject;
        c.handed = &a.object;
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<engine::Object, std::remove_pointer_t<T>> &&
                         !std::is_const_v<std::remove_pointer_t<T>>) {
        c.kind = Kind::Object;
        c.object = a;
    } else if constexpr (std::is_base_of_v<ScriptRef, T>) {
        c.kind = Kind::Handle;
        c.handle = &a;
    } else {
        c.kind = Kind::Other;
        c.other = {&a, &PushAsValue<T>};
    }
    return c;
}

}  // namespace detail

template <class... A>
CallResults FunctionRef::Call(const A&... args) const {
    const detail::CallArgument described[] = {detail::ArgumentFor(args)..., {}};  // never empty
    return CallArguments(std::span<const detail::CallArgument>(described, sizeof...(A)));
}

template <class... A>
void FunctionRef::Invoke(const A&... args) const {
    const detail::CallArgument described[] = {detail::ArgumentFor(args)..., {}};
    InvokeArguments(std::span<const detail::CallArgument>(described, sizeof...(A)));
}

}  // namespace hollin::binding
