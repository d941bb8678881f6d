#pragma once
// Renderers: the things outside UI canvases that draw (sprites, meshes, particle systems). Each
// carries a sorting layer and an order that place it among canvases and other renderers. Headless,
// nothing is drawn, but the values are kept, read and re-based exactly as a drawing backend would
// use them. Main thread only.

#include <string>

#include "engine/base/asset.h"
#include "engine/base/math.h"
#include "engine/bundles/asset_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field_list.h"

namespace hollin::engine {

class Renderer : public Component {
  public:
    /// Sorting orders are 16-bit signed, as stored; values outside are clamped.
    static constexpr int kMinOrder = -32768, kMaxOrder = 32767;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    /// An unknown name falls back to "Default".
    void SetSortingLayerName(std::string name);
    int sortingLayerID() const;
    void SetSortingLayerID(int id);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

  private:
    friend struct ComponentFields<Renderer>;  // its list names the private members
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

class SpriteRenderer : public Renderer {
  public:
    std::string TypeName() const override { return "SpriteRenderer"; }
    AssetRef<Texture2D> sprite;
    Color color{1, 1, 1, 1};
};

class MeshRenderer : public Renderer {
  public:
    std::string TypeName() const override { return "MeshRenderer"; }
};

class ParticleSystemRenderer : public Renderer {
  public:
    std::string TypeName() const override { return "ParticleSystemRenderer"; }
};

}  // namespace hollin::engine
