#pragma once
// EditMapTool: the marker component of the map tool's scene. It carries nothing.

#include "engine/scene/component.h"

namespace hollin::tools::mapedit {

class EditMapTool : public engine::Component {};

}  // namespace hollin::tools::mapedit
