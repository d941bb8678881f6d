#pragma once
// Dependencies between bundles, found in the templates and scenes.
//
// A template or scene refers to another asset by its source path: any JSON string value in a
// ".prefab" or ".scene" file that equals the relative path of a packed file outside the scripts
// ("Textures/icon/item_101.png") is a reference, whatever key it sits under. A reference into
// another bundle makes that bundle a dependency. Each bundle's array holds every bundle it needs
// directly or through others (never itself), in the plan's bundle order.

#include "tools/pack/pack_plan.h"

namespace hollin::tools {

/// Fills PlannedBundle::dependencies. Throws PackError naming a template or scene that is not JSON.
void AddDependencies(Plan& plan);

}  // namespace hollin::tools
