#pragma once
// A panel template of the demo, opened full screen under a root canvas of a fresh world: what the
// drawing benchmarks lay out and draw.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace hollin::bench {

/// Opens the template at `path` (below examples/ of the source tree).
inline void OpenDemoPanel(const std::string& path) {
    using namespace hollin::engine;
    World::Reset();
    auto root = SceneObject::Create("GuiCanvas", TransformKind::Rect);
    root->AddComponent<ui::Canvas>();
    std::ifstream in(std::filesystem::path(HOLLIN_SOURCE_DIR) / "examples" / path);
    std::stringstream text;
    text << in.rdbuf();
    const Ref<SceneObject> tmpl = BuildTemplate(ParseDocument(text.str(), path));
    Ref<SceneObject> panel = Instantiate(*tmpl, root->transform());
    RectTransform& r = *panel->rectTransform();
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({1, 1});
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
}

}  // namespace hollin::bench
