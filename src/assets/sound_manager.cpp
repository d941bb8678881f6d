#include "assets/sound_manager.h"

namespace hollin::assets {

SoundManager::~SoundManager() = default;

}  // namespace hollin::assets
