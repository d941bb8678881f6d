#pragma once
// The script faces of the script host's own classes, each registered into the module that the
// registration pass has open ("Hollin"):
//   VectorFunction  the geometry helpers;
//   Util            every operation, DataPath, NetAvailable and IsWifi as properties;
//   LuaHelper       GetType, the manager getters and the two relay calls;
//   LuaManager      InitStart, InitLuaBundle, DoFile, CallFunction, GetFunction, LuaGC (and ShutDown
//                   from Manager).
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterVectorFunctionBindings(binding::ClassRegistry& registry);
void RegisterUtilBindings(binding::ClassRegistry& registry);
void RegisterLuaHelperBindings(binding::ClassRegistry& registry);
void RegisterLuaManagerBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
