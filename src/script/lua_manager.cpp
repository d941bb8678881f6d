/*
 * Defines the script runtime manager's destructor out of line.
 */
#include "script/lua_manager.h"

namespace hollin::script {

LuaManager::~LuaManager() = default;

}  // namespace hollin::script
