#pragma once
// A debug-build check that a piece of code leaves the Lua stack as it promised.
//
// HOLLIN_STACK_GUARD(L, delta) records the stack top; when the scope ends, the top must be the
// recorded one plus `delta`, or the process aborts with the location. Release builds compile it away.
// Use it only in frames that no Lua error unwinds (see lua_api.h): unwinding skips the check.

#include <exception>

#include "binding/lua_api.h"

namespace hollin::binding::detail {

[[noreturn]] void StackImbalance(const char* file, int line, int expected, int actual);

class StackGuard {
  public:
    StackGuard(lua_State* L, int delta, const char* file, int line)
        : L_(L),
          expected_(lua_gettop(L) + delta),
          file_(file),
          line_(line),
          unwinding_(std::uncaught_exceptions()) {}
    // A C++ exception leaving the scope is not an imbalance: its catcher restores the stack.
    ~StackGuard() {
        if (std::uncaught_exceptions() > unwinding_) return;
        if (const int top = lua_gettop(L_); top != expected_) StackImbalance(file_, line_, expected_, top);
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

  private:
    lua_State* L_;
    int expected_;
    const char* file_;
    int line_;
    int unwinding_;
};

}  // namespace hollin::binding::detail

#define HOLLIN_STACK_CONCAT2(a, b) a##b
#define HOLLIN_STACK_CONCAT(a, b) HOLLIN_STACK_CONCAT2(a, b)
#ifdef NDEBUG
#define HOLLIN_STACK_GUARD(L, delta) ((void)0)
#else
#define HOLLIN_STACK_GUARD(L, delta)                                                                \
    ::hollin::binding::detail::StackGuard HOLLIN_STACK_CONCAT(stack_guard_, __LINE__)((L), (delta), \
                                                                                      __FILE__, __LINE__)
#endif
