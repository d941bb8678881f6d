#pragma once
// Registration of the application core's component types with the engine's type registry.

namespace hollin::core {

/// Registers "Main" with its scene-set fields. Safe to call again (registration replaces).
void RegisterCoreTypes();

}  // namespace hollin::core
