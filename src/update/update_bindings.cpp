// The script face of the update manager: the extraction check with its optional progress callback,
// the ignore list of optional packs, the full update and the pack downloads.

#include "update/update_bindings.h"

#include <optional>

#include "binding/binding.h"
#include "core/manager.h"
#include "update/game_manager.h"

namespace hollin::update {

// Publishes GameManager to scripts through one chain of calls on the class registry, with
// core::Manager as its base. The lambdas receive the manager and the converted script arguments
// and forward them to the member of the same name. Where a script may leave the callback out, the
// lambda takes an optional function reference and hands over a default-constructed one when it is
// empty, so the manager's methods see the same argument type either way.
void RegisterGameManagerBindings(binding::ClassRegistry& registry) {
    registry.Class<GameManager>("GameManager")
        .Base<core::Manager>()
        .Method("CheckExtractResource",
                [](GameManager& m, std::optional<binding::FunctionRef> call_back) {
                    m.CheckExtractResource(call_back.value_or(binding::FunctionRef()));
                })
        .Method(
            "SetPatchIgnorePaths",
            [](GameManager& m, std::vector<std::string> paths) { m.SetPatchIgnorePaths(std::move(paths)); })
        .Method("CheckUpdate",
                [](GameManager& m, std::optional<binding::FunctionRef> call_back) {
                    m.CheckUpdate(call_back.value_or(binding::FunctionRef()));
                })
        .Method("NeedUpdateSpecific",
                [](GameManager& m, const std::string& specific_path) {
                    return m.NeedUpdateSpecific(specific_path);
                })
        .Method("GetAllDownloadedSize",
                [](GameManager& m, const std::string& specific_path) {
                    return m.GetAllDownloadedSize(specific_path);
                })
        .Method("UpdateSpecificPath", [](GameManager& m, std::string specific_path,
                                         std::optional<binding::FunctionRef> call_back) {
            // The path arrives by value so it can be moved on, while the two size and need queries
            // borrow theirs by const reference.
            m.UpdateSpecificPath(std::move(specific_path), call_back.value_or(binding::FunctionRef()));
        });
}

}  // namespace hollin::update
