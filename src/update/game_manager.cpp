#include "update/game_manager.h"

namespace hollin::update {

GameManager::~GameManager() = default;

}  // namespace hollin::update
