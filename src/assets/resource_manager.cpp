#include "assets/resource_manager.h"

namespace hollin::assets {

ResourceManager::~ResourceManager() = default;

}  // namespace hollin::assets
