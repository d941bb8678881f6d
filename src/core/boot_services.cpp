#include "core/boot_services.h"

namespace hollin::core {

BootServices& BootServices::Get() {
    static BootServices services;
    return services;
}

void BootServices::Reset() {
    Get() = BootServices{};
}

}  // namespace hollin::core
