#pragma once
// Materials, shaders, sprites and render textures. Headless, nothing is drawn, and there are no shader
// programs here: these keep what scripts and documents give them and hand it back (data holders). A
// material's properties are named values (floats, colours, textures) with "_Color" and "_MainTex" behind
// `color` and `mainTexture`. Shader::Find gives a shader of that name for any name that is not empty.
// Main thread only.

#include <map>
#include <string>

#include "engine/base/asset.h"
#include "engine/base/math.h"

namespace hollin::engine {

class Shader : public Object {
  public:
    explicit Shader(std::string name) { SetName(std::move(name)); }
    /// Empty for "".
    static Ref<Shader> Find(const std::string& name);
};

class Material : public Object {
  public:
    explicit Material(Ref<Shader> shader);
    /// A copy of `other`'s shader and properties.
    static Ref<Material> Copy(const Material& other);

    Ref<Shader> shader;
    int renderQueue = 2000;

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Ref<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Ref<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

    bool HasProperty(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    /// 0 when absent.
    float GetFloat(const std::string& name) const;
    void SetColor(const std::string& name, Color c) { colors_[name] = c; }
    /// White when absent.
    Color GetColor(const std::string& name) const;
    void SetTexture(const std::string& name, Ref<Texture2D> t) { textures_[name] = std::move(t); }
    Ref<Texture2D> GetTexture(const std::string& name) const;

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Ref<Texture2D>> textures_;
};

class Sprite : public Object {
  public:
    /// A sprite of `rect` (pixels) of `texture` with its pivot in fractions of the rectangle.
    static Ref<Sprite> Create(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixels_per_unit = 100);

    Ref<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
};

class RenderTexture : public Object {
  public:
    RenderTexture(int width, int height, int depth);
    int width, height, depth;
    /// Makes the (headless) texture exist; there are no pixels to hold.
    bool Create() { return created_ = true; }
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }

  private:
    bool created_ = false;
};

}  // namespace hollin::engine
