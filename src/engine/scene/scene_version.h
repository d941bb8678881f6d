#pragma once
// The scene's version: a number that changes whenever the scene changes in a way that caches derived
// from it depend on (the UI's draw list, engine/ui/draw_list.h): an object made live, destroyed,
// re-parented, re-ordered among its siblings, kept across scene loads, activated or deactivated; a
// component attached, removed, enabled or disabled; a transform's local placement, or a rectangle's
// anchors, pivot or size, set to another value. Fields that components expose as plain data are not
// covered: a cache that reads them checks them itself. The number only grows (a process reset
// advances it too), so no cache can take a later scene for the one it was built from. Main thread only.

#include <cstdint>

#include "engine/base/process_local.h"

namespace hollin::engine {

class SceneVersion {
  public:
    static std::uint64_t Current() { return *version_; }
    static void Changed() { ++*version_; }

  private:
    // At class scope, so both stay inline; a reset advances it rather than starting it again.
    static ProcessLocal<std::uint64_t> version_;
};

}  // namespace hollin::engine
