#pragma once
// The script face of the update manager: the class "GameManager" of the module "Hollin".

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::update {

/// Registers GameManager (derived from Manager) in the module the registration pass has open.
void RegisterGameManagerBindings(binding::ClassRegistry& registry);

}  // namespace hollin::update
