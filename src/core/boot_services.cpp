#include "core/boot_services.h"

#include "engine/base/log.h"
#include "engine/base/process_state.h"

namespace hollin::core {

BootServices& BootServices::Get() {
    static BootServices services;
    return services;
}

namespace {
const engine::ProcessState::Registration kReset{engine::ProcessState::Stage::Core,
                                                [] { BootServices::Reset(); }};
}  // namespace

void BootServices::Reset() {
    Get() = BootServices{};
}

void BootServices::ReportBootFailure(const std::string& reason) {
    engine::Log::Error("cannot boot: " + reason);
    // Copied: the hook may reset the services.
    if (const auto hook = Get().boot_failed) hook(reason);
}

}  // namespace hollin::core
