#include "platform/push_manager.h"

namespace hollin::platform {

PushManager::~PushManager() = default;

}  // namespace hollin::platform
