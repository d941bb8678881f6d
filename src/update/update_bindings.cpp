// The script face of the update manager: the extraction check with its optional progress callback,
// and the ignore list of optional packs.

#include "update/update_bindings.h"

#include <optional>

#include "binding/binding.h"
#include "core/manager.h"
#include "update/game_manager.h"

namespace hollin::update {

void RegisterGameManagerBindings(binding::ClassRegistry& registry) {
    registry.Class<GameManager>("GameManager")
        .Base<core::Manager>()
        .Method("CheckExtractResource",
                [](GameManager& m, std::optional<binding::FunctionRef> call_back) {
                    m.CheckExtractResource(call_back.value_or(binding::FunctionRef()));
                })
        .Method("SetPatchIgnorePaths", [](GameManager& m, std::vector<std::string> paths) {
            m.SetPatchIgnorePaths(std::move(paths));
        });
}

}  // namespace hollin::update
