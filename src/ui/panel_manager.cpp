/*
 * Gives the panel manager its destructor, which does nothing beyond the default.
 */
#include "ui/panel_manager.h"

namespace hollin::ui {

PanelManager::~PanelManager() = default;

}  // namespace hollin::ui
