#pragma once
// The base scripts compiled into the binary.

#include <string_view>

namespace hollin::binding {

/// Lua source of the base scripts. The chunk receives a table of native helpers as its argument
/// and returns the table of entry points that the state and the pump use (see base_scripts.cpp).
std::string_view BaseScriptSource();

}  // namespace hollin::binding
