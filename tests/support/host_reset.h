#pragma once
// Back to a fresh process as far as the engine, the core and the script host go; the disk is kept.

#include "platform/tween.h"
#include "script/binding_catalog.h"
#include "script/util.h"
#include "support/core_reset.h"

namespace hollin::testing {

inline void ResetHostState() {
    ResetCoreState();
    script::BindingCatalog::Clear();
    platform::Tween::KillAll();
    script::Util::ResetDataPathCache();
}

}  // namespace hollin::testing
