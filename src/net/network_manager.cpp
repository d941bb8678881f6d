#include "net/network_manager.h"

namespace hollin::net {

NetworkManager::~NetworkManager() = default;

}  // namespace hollin::net
