#pragma once
// The native modules that every script state opens, in their fixed order: sproto.core, fixmath,
// fix_vec2, fix_vec3, fix_rot2, fix_rot4, collision2d, navmesh2d, lpeg, bit, then cjson and cjson.safe.
// Their openers come from the binding layer's process-wide opener registry, where a game registers the
// modules it links, or from the shared libraries a studio supplies along package.cpath (the player's
// plugin folders); each opened module is in package.loaded under its name. The socket libraries are
// not opened.

#include <span>
#include <string_view>

namespace hollin::binding {
class ScriptState;
}

namespace hollin::script {

/// The module names in opening order.
std::span<const std::string_view> NativeLibraryOrder();

/// Opens the modules in order, then clears the state's value stack. The names found nowhere are logged
/// in one information line; a library that exists but cannot be used is logged as an error (and its
/// require says why). Throws binding::ScriptError when an opener fails.
void OpenNativeLibraries(binding::ScriptState& state);

/// Whether any script code of the state is running right now (the host was called from a script).
bool IsRunningScript(const binding::ScriptState& state);

}  // namespace hollin::script
