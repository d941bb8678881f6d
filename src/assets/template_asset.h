#pragma once
// Object templates stored in bundles (".prefab" documents) as assets.
//
// A TemplateAsset owns the root of a template tree built from the document: a scene object outside
// any scene, whose components receive no lifecycle calls until the template is instantiated. The
// tree lives as long as the asset; when a bundle is unloaded with its loaded assets destroyed, the
// tree is destroyed with the asset, so every reference to it reads as empty. Main thread only.

#include <filesystem>
#include <string>

#include "engine/base/asset.h"
#include "engine/scene/scene_object.h"

namespace hollin::assets {

class TemplateAsset : public engine::Asset {
  public:
    TemplateAsset(std::string name, engine::Ref<engine::SceneObject> root);

    /// The template's root object; empty once the asset has been destroyed.
    const engine::Ref<engine::SceneObject>& root() const { return root_; }

  protected:
    void OnDestroyed() override;

  private:
    engine::Ref<engine::SceneObject> root_;
};

/// Makes bundles decode ".prefab" assets as TemplateAsset. Safe to call again (it replaces).
void RegisterTemplateDecoder();

/// Builds a template from a document file (the editor's loose templates). Throws
/// std::runtime_error naming the file when it cannot be read or is not a template document.
engine::Ref<engine::SceneObject> LoadTemplateFile(const std::filesystem::path& path);

}  // namespace hollin::assets
