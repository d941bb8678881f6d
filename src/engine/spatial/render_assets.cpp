/*
 * Builds shaders, materials, sprites and render textures, and looks up material properties. A
 * material keeps floats, colours and textures in three separate maps, so one name can hold a value
 * in more than one of them, and a lookup of an absent name returns a default without adding an
 * entry.
 */
#include "engine/spatial/render_assets.h"

#include <stdexcept>

namespace hollin::engine {

Ref<Shader> Shader::Find(const std::string& name) {
    if (name.empty()) return {};
    // A new object is made on each call, so two finds of one name do not give the same shader.
    return MakeRef<Shader>(name);
}

Material::Material(Ref<Shader> s) : shader(std::move(s)) {
    // The member is read here, not s, which has already been moved from.
    SetName(shader ? shader->Name() : "Material");
}

Ref<Material> Material::Copy(const Material& other) {
    auto m = MakeRef<Material>(other.shader);
    m->SetName(other.Name());
    m->renderQueue = other.renderQueue;
    m->floats_ = other.floats_;
    m->colors_ = other.colors_;
    m->textures_ = other.textures_;
    return m;
}

bool Material::HasProperty(const std::string& name) const {
    // A name whose texture was set to an empty Ref still counts as present.
    return floats_.count(name) || colors_.count(name) || textures_.count(name);
}

float Material::GetFloat(const std::string& name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    const auto it = colors_.find(name);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

Ref<Texture2D> Material::GetTexture(const std::string& name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? Ref<Texture2D>() : it->second;
}

Ref<Sprite> Sprite::Create(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixels_per_unit) {
    // Written as a negated test so that NaN is rejected too.
    if (!(pixels_per_unit > 0)) throw std::invalid_argument("Sprite.Create: pixelsPerUnit must be above 0");
    auto s = MakeRef<Sprite>();
    if (texture) s->SetName(texture->Name());
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixels_per_unit;
    return s;
}

RenderTexture::RenderTexture(int w, int h, int d) : width(w), height(h), depth(d) {
    if (w <= 0 || h <= 0) throw std::invalid_argument("RenderTexture: the width and height must be above 0");
    if (d != 0 && d != 16 && d != 24 && d != 32)
        throw std::invalid_argument("RenderTexture: the depth is 0, 16, 24 or 32 bits");
}

}  // namespace hollin::engine
