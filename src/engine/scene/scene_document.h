#pragma once
// Scenes and object templates as JSON documents, and Instantiate.
//
// An object node:
//   {"name": "Panel", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z]},
//    "rect": {"anchorMin": [..], "anchorMax": [..], "pivot": [..], "sizeDelta": [..],
//             "anchoredPosition": [..]},                      // present: a rectangle transform
//    "components": [{"type": "Name", "enabled": true, "fields": {...}}],
//    "children": [ ...object nodes... ]}
// A template document is one object node; a scene document is {"name": "...", "objects": [nodes]}.
// Every key but "name" may be left out. References between objects of one document are paths of
// names from a root ("Root/Child"; the k-th of several same-named siblings is "Name@k", k from 1).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json_types.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine {

class SceneDocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Builds a template (not live) from an object node. Throws SceneDocumentError on a bad document.
Ref<SceneObject> BuildTemplate(const Json& node);
/// Builds a scene document's roots outside the loaded scene (not live, no lifecycle yet). Throws
/// SceneDocumentError on a bad document, having destroyed what was built of it.
std::vector<Ref<SceneObject>> BuildSceneObjects(const Json& scene);
/// Adds roots made by BuildSceneObjects to the loaded scene and runs their lifecycle.
void AddSceneRoots(const std::vector<Ref<SceneObject>>& roots);
/// Builds a scene document's roots into the loaded scene, then runs their lifecycle.
std::vector<Ref<SceneObject>> BuildSceneRoots(const Json& scene);

Json SaveObjectTree(const SceneObject& root);
Json SaveScene(std::string_view name, const std::vector<Ref<SceneObject>>& roots);

/// Deep-copies a tree; references inside it point at the copies. With a parent the copy goes under
/// it (keeping local values); without one it becomes a root of the loaded scene. The copy is named
/// after the original with "(Clone)" appended. Throws SceneDocumentError for an unregistered
/// component type.
Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent = nullptr);

/// Parses JSON text within the document bounds (json_limits.h). Throws SceneDocumentError naming
/// `what` for a text too large, nested too deep or not valid JSON. Every scene or template text
/// from outside is parsed here, which keeps the recursive builders above within those bounds.
Json ParseDocument(std::string_view text, std::string_view what);

}  // namespace hollin::engine
