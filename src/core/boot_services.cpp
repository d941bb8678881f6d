/*
 * Holds the process-wide boot hooks and settings, and reports a failed boot by logging the reason
 * before calling the hook, if one is set.
 */
#include "core/boot_services.h"

#include "engine/base/log.h"
#include "engine/base/process_local.h"

namespace hollin::core {

BootServices& BootServices::Get() {
    static engine::ProcessLocal<BootServices> services{engine::ProcessState::Stage::Core};
    return *services;
}

void BootServices::ReportBootFailure(const std::string& reason) {
    engine::Log::Error("cannot boot: " + reason);
    // Copied: the hook may reset the services.
    if (const auto hook = Get().boot_failed) hook(reason);
}

}  // namespace hollin::core
