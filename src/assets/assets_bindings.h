#pragma once
// The script face of the resource manager: the class "ResourceManager" of the module "Hollin".

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::assets {

/// Registers ResourceManager (derived from Manager) in the module the registration pass has open.
void RegisterResourceManagerBindings(binding::ClassRegistry& registry);

}  // namespace hollin::assets
