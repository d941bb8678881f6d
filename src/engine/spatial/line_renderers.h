#pragma once
// More renderers: skinned meshes, lines and trails, and text meshes. Like every renderer (renderer.h) they
// keep a sorting layer and order that place them for drawing; headless, nothing is drawn, and their other
// settings are kept for scripts and documents only (data holders). Main thread only.

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/spatial/renderer.h"

namespace hollin::engine {

class SkinnedMeshRenderer : public Renderer {
  public:
    std::string TypeName() const override { return "SkinnedMeshRenderer"; }
    std::string sharedMesh;
    bool updateWhenOffscreen = false;
};

class LineRenderer : public Renderer {
  public:
    std::string TypeName() const override { return "LineRenderer"; }
    std::vector<Vector3> positions;
    float startWidth = 1, endWidth = 1;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with zero points or drops the last ones; throws std::invalid_argument below 0.
    void SetPositionCount(int count);
    /// Throw std::out_of_range outside 0..positionCount-1.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
};

class TrailRenderer : public Renderer {
  public:
    std::string TypeName() const override { return "TrailRenderer"; }
    /// Seconds a trail point lasts.
    float time = 5;
    float startWidth = 1, endWidth = 1;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    void Clear() {}
};

class TextMesh : public Component {
  public:
    std::string TypeName() const override { return "TextMesh"; }
    std::string text;
    int fontSize = 0;
    float characterSize = 1;
    Color color{1, 1, 1, 1};
    /// The text anchor (TextAnchor's values) and alignment (0 left, 1 centre, 2 right).
    int anchor = 0;
    int alignment = 0;
};

}  // namespace hollin::engine
