#pragma once
// Host functions as script functions: signatures, overload sets and their dispatch.
//
// A host operation is a MethodInfo: its "Class.Op" name and an ordered list of signatures, each a
// C++ callable with typed parameters. A script call is routed to the first signature (in
// declaration order) whose parameter count matches the number of script arguments (trailing
// std::optional parameters may be left out; a last VarArgs parameter takes any number) and whose
// Conv<T>::Test accepts every argument. No match raises "invalid arguments to method: Class.Op"
// ("invalid arguments to ctor method: Class.New" for constructors).
//
// The dispatcher catches every std::exception that the callable throws, restores the stack, copies
// the message and raises it as a Lua error once its C++ frame is gone: Lua errors never unwind
// through a frame with live destructors. Debug builds check that each call leaves the stack balanced.

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/convert.h"
#include "binding/host_call.h"
#include "binding/lua_api.h"
#include "binding/stack_guard.h"

namespace hollin::binding {

namespace detail {

template <class... A>
struct TypeList {
    static constexpr size_t kSize = sizeof...(A);
};

// The return and parameter types of a callable. Self is the class of a member function pointer.
template <class F, class Enable = void>
struct FnTraits;

template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Params = TypeList<A...>;
    using Self = void;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Params = TypeList<A...>;
    using Self = C;
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

template <class M>
struct FunctorTraits;
template <class R, class C, class... A>
struct FunctorTraits<R (C::*)(A...) const> {
    using Ret = R;
    using Params = TypeList<A...>;
    using Self = void;
};
template <class R, class C, class... A>
struct FunctorTraits<R (C::*)(A...)> : FunctorTraits<R (C::*)(A...) const> {};
template <class R, class C, class... A>
struct FunctorTraits<R (C::*)(A...) const noexcept> : FunctorTraits<R (C::*)(A...) const> {};
template <class R, class C, class... A>
struct FunctorTraits<R (C::*)(A...) noexcept> : FunctorTraits<R (C::*)(A...) const> {};

template <class F>
struct FnTraits<F, std::enable_if_t<std::is_class_v<F>>> : FunctorTraits<decltype(&F::operator())> {};

template <class P>
using Stored = std::remove_cvref_t<P>;

template <class P>
constexpr bool kIsOptional = requires {
    Conv<Stored<P>>::kOptional;
};
template <class P>
constexpr bool kIsVarArgs = std::is_same_v<Stored<P>, VarArgs>;

template <class... P>
struct ParamCounts {
    static constexpr int kCount = static_cast<int>(sizeof...(P));
    static constexpr bool kVariadic = (false || ... || kIsVarArgs<P>);
    static constexpr int kMin = [] {
        const bool required[] = {(!kIsOptional<P> && !kIsVarArgs<P>)..., false};
        int m = 0;
        for (int i = 0; i < kCount; ++i)
            if (required[i]) m = i + 1;
        return m;
    }();
    static constexpr int kMax = kVariadic ? INT_MAX : kCount;
    static constexpr bool kVarArgsLast = [] {
        const bool var[] = {kIsVarArgs<P>..., false};
        for (int i = 0; i + 1 < kCount; ++i)
            if (var[i]) return false;
        return true;
    }();
};

/// Converts script argument `pos` into `out` when it is acceptable. One pass: for the common
/// types this makes fewer VM calls than a test followed by a conversion.
template <class P>
bool TryGetParam(lua_State* L, int base, int pos, int argc, Stored<P>& out) {
    using T = Stored<P>;
    if constexpr (kIsVarArgs<P>) {
        out.values.reserve(static_cast<size_t>(argc > pos ? argc - pos : 0));
        for (int k = pos; k < argc; ++k) out.values.push_back(ToValue(L, base + k));
        return true;
    } else {
        if (pos >= argc) return true;  // an absent trailing optional keeps its empty value
        if constexpr (requires { Conv<T>::TryGet(L, 0, out); }) {
            return Conv<T>::TryGet(L, base + pos, out);
        } else {
            if (!Conv<T>::Test(L, base + pos)) return false;
            out = Conv<T>::Get(L, base + pos);
            return true;
        }
    }
}

/// How a signature's callable receives the object of an instance call.
enum class SelfMode { None, MemberPointer, FirstParameter };

template <class R, class Call>
int PushResult(lua_State* L, Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return 0;
    } else {
        decltype(auto) result = call();
        return Conv<std::remove_cvref_t<R>>::Push(L, result);
    }
}

}  // namespace detail

/// One declaration of an overload set. Script arguments occupy [base, base + argc).
class Signature {
  public:
    static constexpr int kNoMatch = -1;

    virtual ~Signature() = default;
    /// Converts the arguments and calls when they fit this declaration, returning the number of
    /// results pushed; returns kNoMatch, having called nothing and pushed nothing, when they do not.
    /// `self` is the object of an instance call (as the method class's type), else null.
    virtual int TryInvoke(lua_State* L, int base, int argc, void* self) const = 0;
    /// Its parameters (the object of an instance call not among them) and result, for the API reference.
    virtual SignatureShape Shape() const = 0;
};

namespace detail {

template <class Fn, SelfMode Mode, class SelfT, class R, class SelfParam, class... P>
class BoundSignature final : public Signature {
    static_assert(ParamCounts<P...>::kVarArgsLast, "VarArgs must be the last parameter");
    static_assert((... && (!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>)),
                  "parameters are taken by value or const reference (objects as Ref<T> or T*)");

  public:
    explicit BoundSignature(Fn fn) : fn_(std::move(fn)) {}

    int TryInvoke(lua_State* L, int base, int argc, void* self) const override {
        return Call(fn_, L, base, argc, self);
    }
    SignatureShape Shape() const override {
        SignatureShape shape;
        (shape.params.push_back(ShapeOf<Stored<P>>()), ...);
        if constexpr (!std::is_void_v<R>) shape.result = ShapeOf<std::remove_cvref_t<R>>();
        return shape;
    }
    const Fn& function() const { return fn_; }

    /// TryInvoke without an instance, for callables that carry no state.
    static int Call(const Fn& fn, lua_State* L, int base, int argc, void* self) {
        using Counts = ParamCounts<P...>;
        if (argc < Counts::kMin || argc > Counts::kMax) return kNoMatch;
        return Run(fn, L, base, argc, self, std::index_sequence_for<P...>{});
    }

  private:
    template <size_t... I>
    static int Run(const Fn& fn_, [[maybe_unused]] lua_State* L, [[maybe_unused]] int base,
                   [[maybe_unused]] int argc, [[maybe_unused]] void* self, std::index_sequence<I...>) {
        [[maybe_unused]] std::tuple<Stored<P>...> args;
        // Left to right, stopping at the first argument that does not fit.
        if (!(true && ... && TryGetParam<P>(L, base, static_cast<int>(I), argc, std::get<I>(args))))
            return kNoMatch;
        return PushResult<R>(L, [&]() -> decltype(auto) {
            if constexpr (Mode == SelfMode::None) {
                return std::invoke(fn_, std::get<I>(std::move(args))...);
            } else if constexpr (Mode == SelfMode::MemberPointer) {
                return std::invoke(fn_, static_cast<SelfT*>(self), std::get<I>(std::move(args))...);
            } else if constexpr (std::is_pointer_v<std::remove_cvref_t<SelfParam>>) {
                return std::invoke(fn_, static_cast<SelfT*>(self), std::get<I>(std::move(args))...);
            } else {
                return std::invoke(fn_, *static_cast<SelfT*>(self), std::get<I>(std::move(args))...);
            }
        });
    }

    Fn fn_;
};

template <class Fn, class R, class... P>
std::unique_ptr<Signature> MakeFree(Fn fn, TypeList<P...>) {
    return std::make_unique<BoundSignature<Fn, SelfMode::None, void, R, void, P...>>(std::move(fn));
}

template <class T, class Fn, class R, class First, class... P>
std::unique_ptr<Signature> MakeSelfFirst(Fn fn, TypeList<First, P...>) {
    using SelfType = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<First>>>;
    static_assert(std::is_base_of_v<SelfType, T>,
                  "the first parameter of an instance function is the object");
    static_assert(std::is_pointer_v<std::remove_cvref_t<First>> || std::is_reference_v<First>,
                  "the object parameter is T&, const T& or T*");
    return std::make_unique<BoundSignature<Fn, SelfMode::FirstParameter, T, R, First, P...>>(std::move(fn));
}

template <class T, class Fn, class R, class... P>
std::unique_ptr<Signature> MakeMember(Fn fn, TypeList<P...>) {
    return std::make_unique<BoundSignature<Fn, SelfMode::MemberPointer, T, R, void, P...>>(std::move(fn));
}

template <class T>
struct TypeIdentity {
    using type = T;
};
template <class T, class Fn, class R, class First, class... P>
TypeIdentity<BoundSignature<Fn, SelfMode::FirstParameter, T, R, First, P...>> SelfFirstType(
    TypeList<First, P...>);
template <class T, class Fn, class R, class... P>
TypeIdentity<BoundSignature<Fn, SelfMode::MemberPointer, T, R, void, P...>> MemberType(TypeList<P...>);

/// The BoundSignature that InstanceSignature<T>(F) makes.
template <class T, class F>
auto InstanceSignatureType() {
    using Fn = std::decay_t<F>;
    using Traits = FnTraits<Fn>;
    if constexpr (std::is_void_v<typename Traits::Self>)
        return decltype(SelfFirstType<T, Fn, typename Traits::Ret>(typename Traits::Params{})){};
    else
        return decltype(MemberType<T, Fn, typename Traits::Ret>(typename Traits::Params{})){};
}
template <class T, class F>
using InstanceSignatureOf = typename decltype(InstanceSignatureType<T, F>())::type;

}  // namespace detail

/// A signature of a static operation (or a constructor factory) from any callable.
template <class F>
std::unique_ptr<Signature> StaticSignature(F fn) {
    using Traits = detail::FnTraits<std::decay_t<F>>;
    static_assert(std::is_void_v<typename Traits::Self>, "a member function needs an object: use Method");
    return detail::MakeFree<std::decay_t<F>, typename Traits::Ret>(std::move(fn), typename Traits::Params{});
}

/// A signature of an instance operation of T: a member function pointer (of T or a base), or a
/// callable whose first parameter is the object (T&, const T& or T*).
template <class T, class F>
std::unique_ptr<Signature> InstanceSignature(F fn) {
    using Traits = detail::FnTraits<std::decay_t<F>>;
    if constexpr (std::is_void_v<typename Traits::Self>) {
        static_assert(Traits::Params::kSize >= 1, "an instance function takes the object first");
        return detail::MakeSelfFirst<T, std::decay_t<F>, typename Traits::Ret>(std::move(fn),
                                                                               typename Traits::Params{});
    } else {
        static_assert(std::is_base_of_v<typename Traits::Self, T>,
                      "a member function of T or of a base of T");
        return detail::MakeMember<T, std::decay_t<F>, typename Traits::Ret>(std::move(fn),
                                                                            typename Traits::Params{});
    }
}

enum class MethodKind { Method, Static, Constructor, Getter, Setter, StaticGetter, StaticSetter, Function };

/// An overload set as a script function. Lives in a userdata upvalue of its C closure; Lua owns it.
struct MethodInfo {
    std::string name;  // "Class.Op", for error texts
    MethodKind kind = MethodKind::Function;
    const ClassInfo* self_class = nullptr;  // instance operations: the class they belong to
    const void* self_meta = nullptr;        // and the address of its instance metatable
    /// The object as the self class's C++ type (exact: the box's class is the self class), or null.
    void* (*self_cast)(engine::Object*, bool exact) = nullptr;
    std::vector<std::unique_ptr<Signature>> overloads;

    /// Routes and runs one script call. Returns the number of results, or -1 with the error pending.
    int Call(lua_State* L) const;
    /// Frames between the dispatcher and the script code the error position names.
    int ErrorLevel() const {
        const bool accessor = kind == MethodKind::Getter || kind == MethodKind::Setter ||
                              kind == MethodKind::StaticGetter || kind == MethodKind::StaticSetter;
        return accessor ? 2 : 1;  // accessors run under the class's __index/__newindex closure
    }
    /// The error text of a call that matches no declaration.
    std::string NoMatchText() const;
};

/// The lua_CFunction behind every MethodInfo closure.
int DispatchMethod(lua_State* L);
/// Pushes the overload set as a script function: a closure of `dispatcher` (DispatchMethod, a
/// FastStatic or a FastInstance) whose upvalue holds the MethodInfo.
void PushMethod(lua_State* L, MethodInfo info, lua_CFunction dispatcher = DispatchMethod);

namespace detail {

template <class F>
constexpr bool kStateless = std::is_class_v<F>&& std::is_empty_v<F>&& std::is_default_constructible_v<F>;

/// The dispatcher of a static operation with one declaration whose callable carries no state (a
/// lambda without captures): the callable is made on the spot, so the call reads no upvalue and
/// walks no overload list. Errors behave as in DispatchMethod.
template <class Fn, class R, class... P>
int FastStatic(lua_State* L) {
    using Sig = BoundSignature<Fn, SelfMode::None, void, R, void, P...>;
    constexpr int kFailed = -2;
    int results = kFailed;
    {
        const int top = lua_gettop(L);
        try {
            results = Sig::Call(Fn{}, L, 1, top, nullptr);
        } catch (const std::exception& e) {
            lua_settop(L, top);
            SetPendingError(TextForScript(e));
        }
    }
    if (results >= 0) return results;
    const auto* method = static_cast<const MethodInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (results == Signature::kNoMatch) SetPendingError(method->NoMatchText());
    return RaisePending(L, method->ErrorLevel());
}

template <class Fn, class R, class... P>
lua_CFunction FastStaticFor(TypeList<P...>) {
    return &FastStatic<Fn, R, P...>;
}

/// The dispatcher of an instance operation with one declaration. When the object is a live
/// instance of the operation's own class (its box carries that class's instance metatable, known by
/// its address), the declaration is called straight away: no look-up in the metatable, no overload
/// list, no virtual call. Anything else (an object of a derived class, a destroyed one, a value
/// that is no host object) goes through MethodInfo::Call, which gives every error text and routing
/// as DispatchMethod does.
template <class Sig, class SelfT>
int FastInstance(lua_State* L) {
    const auto* method = static_cast<const MethodInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    int results = -1;
    {
        const int top = lua_gettop(L);
        void* memory = lua_touserdata(L, 1);
        engine::Object* object = nullptr;
        // The metatable stays pushed on the fast path: results are taken from the top, and the
        // arguments are read at fixed indices below it.
        if (memory && lua_getmetatable(L, 1)) {
            if (lua_topointer(L, -1) == method->self_meta) object = static_cast<HostBox*>(memory)->ref.raw();
            if (!object || object->IsDestroyed()) lua_settop(L, top);
        }
        if (!object || object->IsDestroyed()) {
            results = method->Call(L);
        } else {
            try {
                const auto& signature = static_cast<const Sig&>(*method->overloads.front());
                results = Sig::Call(signature.function(), L, 2, top - 1,
                                    static_cast<void*>(static_cast<SelfT*>(object)));
#ifndef NDEBUG
                const int expected = top + 1 + (results == Signature::kNoMatch ? 0 : results);
                if (lua_gettop(L) != expected) StackImbalance(__FILE__, __LINE__, expected, lua_gettop(L));
#endif
                if (results == Signature::kNoMatch) {
                    SetPendingError(method->NoMatchText());
                    results = -1;
                }
            } catch (const std::exception& e) {
                lua_settop(L, top);
                SetPendingError(TextForScript(e));
                results = -1;
            }
        }
    }
    if (results >= 0) return results;
    return RaisePending(L, method->ErrorLevel());
}

/// The dispatcher for an instance overload set of T declared with these callables.
template <class T, class... F>
lua_CFunction InstanceDispatcher() {
    if constexpr (sizeof...(F) == 1)
        return &FastInstance<InstanceSignatureOf<T, F>..., T>;
    else
        return DispatchMethod;
}

template <class F>
lua_CFunction SingleStaticDispatcher() {
    using Fn = std::decay_t<F>;
    if constexpr (kStateless<Fn>) {
        using Traits = FnTraits<Fn>;
        return FastStaticFor<Fn, typename Traits::Ret>(typename Traits::Params{});
    } else {
        return DispatchMethod;
    }
}

/// The dispatcher for a static overload set declared with these callables.
template <class... F>
lua_CFunction StaticDispatcher() {
    if constexpr (sizeof...(F) == 1)
        return SingleStaticDispatcher<F...>();
    else
        return DispatchMethod;
}

}  // namespace detail

template <class T>
void* SelfCast(engine::Object* object, bool exact) {
    return exact ? static_cast<void*>(static_cast<T*>(object)) : static_cast<void*>(dynamic_cast<T*>(object));
}

/// Calls a script function with typed arguments and converts its first result to R (void: no
/// result; an empty handle is then skipped). Throws ScriptError for a Lua error, an empty handle
/// (when R is not void), or a result that is not an R.
template <class R, class... A>
R CallTyped(const FunctionRef& fn, const A&... args) {
    static_assert(!std::is_same_v<std::remove_cvref_t<R>, std::string_view> && !std::is_same_v<R, ByteView>,
                  "a view would outlive the result it points into");
    if (!fn) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            throw ScriptError("attempt to call an empty script function handle");
    }
    constexpr int kArgs = static_cast<int>(sizeof...(A));
    detail::HostCall call(fn, kArgs);
    lua_State* L = call.L();
    (Conv<std::remove_cvref_t<A>>::Push(L, args), ...);
    call.Run(kArgs, std::is_void_v<R> ? 0 : 1);
    if constexpr (!std::is_void_v<R>) {
        using Out = std::remove_cvref_t<R>;
        if (!Conv<Out>::Test(L, -1))
            throw ScriptError(std::string("script function returned an unexpected ") +
                              detail::TypeNameFor(L, -1));
        return Conv<Out>::Get(L, -1);
    }
}

/// Script functions become host callbacks, and host callbacks script functions.
template <class R, class... A>
struct Conv<std::function<R(A...)>> {
    static TypeShape Shape() {
        std::vector<TypeShape> parts = {ShapeOf<std::remove_cvref_t<A>>()...};
        if constexpr (std::is_void_v<R>)
            parts.push_back(TypeShape::None());
        else
            parts.push_back(ShapeOf<std::remove_cvref_t<R>>());
        return TypeShape::Function(std::move(parts));
    }
    static bool Test(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
    static std::function<R(A...)> Get(lua_State* L, int i) {
        FunctionRef fn = FunctionRef::FromStack(L, i);
        if (!fn) return {};
        return [fn](A... args) -> R { return CallTyped<R>(fn, args...); };
    }
    static int Push(lua_State* L, const std::function<R(A...)>& fn) {
        if (!fn) {
            lua_pushnil(L);
            return 1;
        }
        MethodInfo info;
        info.name = "host callback";
        info.overloads.push_back(StaticSignature(fn));
        PushMethod(L, std::move(info));
        return 1;
    }
};

}  // namespace hollin::binding
