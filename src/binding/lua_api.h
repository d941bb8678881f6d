#pragma once
// The Lua C API as the binding layer sees it: the 5.1 API, which LuaJIT and PUC Lua 5.1 both offer.
// Code written against it must not use LuaJIT's 5.2 extensions so that both builds stay equal.
//
// Error rule for everything that includes this: a Lua error may unwind with longjmp (PUC Lua), so
// no API call that can raise (anything that runs metamethods, or lua_error itself) may happen in a
// C++ frame that has live destructors. Wrappers raise only after their C++ objects are gone.

#include <lua.hpp>

#if defined(HOLLIN_LUAJIT)
#include <luajit.h>
#endif
