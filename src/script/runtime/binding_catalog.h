#pragma once
// The script faces of the subsystems that the script host cannot link (networking, cryptography, UI,
// assets, updates, platform bridges, the outside packages). Each such subsystem has a registration
// function in its own bindings file; the player puts it in this catalog under its slot name before the
// first script state is made, and the registration pass (lua_binder.h) calls it at the slot's place.
//
//   BindingCatalog::Set("Crypt", crypto::RegisterCryptBindings);
//
// A slot with no entry is skipped: its classes are not built yet. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

class BindingCatalog {
  public:
    /// Registers the classes of one slot into the module that the pass has open.
    using RegisterFn = std::function<void(binding::ClassRegistry& registry)>;

    /// Adds or replaces the entry of a slot (see lua_binder.h for the slot names).
    static void Set(std::string slot, RegisterFn fn);
    static void Remove(std::string_view slot);
    /// The entry of a slot, or null.
    static const RegisterFn* Find(std::string_view slot);
};

}  // namespace hollin::script
