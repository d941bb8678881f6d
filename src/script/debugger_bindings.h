#pragma once
// The binding layer's own class, registered into the module "Binding" that the registration pass has open:
//   Debugger.Log(...), Debugger.LogWarning(...), Debugger.LogError(...)  the arguments, as `print` joins
//       them, to the engine log at that level; Log writes nothing while Debugger.useLog is false;
//   Debugger.useLog                 whether Log writes (true at first);
//   Debugger.RegisteredClasses()    the full names of the registered classes, in registration order;
//   Debugger.PreloadNames()         the names entered in package.preload, in order.
// Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterDebuggerBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
