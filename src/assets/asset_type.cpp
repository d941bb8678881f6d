#include "assets/asset_type.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/template_asset.h"
#include "engine/base/content_error.h"
#include "engine/base/enum_names.h"
#include "engine/bundles/bundle_manifest.h"

namespace hollin::assets {

namespace {

// Each kind's own name first; the later names of a kind are the other names callers give it.
constexpr engine::EnumName<AssetType> kNames[] = {
    {"Object", AssetType::Object},
    {"GameObject", AssetType::Template},
    {"SceneObject", AssetType::Template},
    {"Engine.SceneObject", AssetType::Template},
    {"Engine.GameObject", AssetType::Template},
    {"Texture2D", AssetType::Texture},
    {"AudioClip", AssetType::AudioClip},
    {"TextAsset", AssetType::Text},
    {"Font", AssetType::Font},
    {"AssetBundleManifest", AssetType::Manifest},
};

// A template stands for its root object; other assets for themselves.
engine::Ref<engine::Object> Unwrap(const engine::Ref<engine::Asset>& asset) {
    if (auto t = engine::RefCast<TemplateAsset>(asset); t) return t->root();
    return asset;
}

// The stored name whose file name without its extension is `stem`: exactly first, then without
// regard to ASCII case; null when there is none.
const std::string* FindByStem(const engine::Bundle& bundle, std::string_view stem) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const std::string* folded = nullptr;
    for (const std::string& stored : bundle.assetNames()) {
        std::string_view file = stored;
        // The folder is cut before the extension, so a dot in a folder name is not taken for one.
        // "Prefabs/common/text_for_rich.prefab" becomes "text_for_rich.prefab" and then
        // "text_for_rich".
        if (const std::size_t slash = file.rfind('/'); slash != std::string_view::npos)
            file.remove_prefix(slash + 1);
        if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos)
            file = file.substr(0, dot);
        // An exact match wins even if a match by folded case came earlier in the list; among
        // folded matches the first is kept.
        if (file == stem) return &stored;
        // The sizes are compared first because std::equal reads as many characters from the stem
        // as the file name has.
        if (!folded && file.size() == stem.size() &&
            std::equal(file.begin(), file.end(), stem.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            folded = &stored;
    }
    return folded;
}

}  // namespace

std::string_view AssetTypeName(AssetType type) {
    const char* name = engine::NameOf<AssetType>(kNames, type);
    return name ? name : "Object";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
    return engine::ValueNamed<AssetType>(kNames, name);
}

engine::Ref<engine::Object> LoadTypedAsset(engine::Bundle& bundle, std::string_view name, AssetType type) {
    engine::Ref<engine::Asset> asset;
    try {
        asset = bundle.LoadAsset(name);
        if (!asset && name.find('.') == std::string_view::npos) {
            if (const std::string* stored = FindByStem(bundle, name)) asset = bundle.LoadAsset(*stored);
        }
    } catch (const engine::BundleError& e) {
        engine::ReportContentError(e.what());
        return {};
    }
    if (!asset) {
        // A template asked for by name that the bundle does not hold: the caller gets nothing, and the
        // run hears which one it was.
        if (type == AssetType::Template)
            engine::ReportContentError(
                fmt::format("{}: no object template named \"{}\"", bundle.source(), name));
        return {};
    }
    switch (type) {
        case AssetType::Object:
            return Unwrap(asset);
        case AssetType::Template:
            if (auto t = engine::RefCast<TemplateAsset>(asset); t) return t->root();
            return {};
        case AssetType::Texture:
            return engine::RefCast<engine::Texture2D>(asset);
        case AssetType::AudioClip:
            return engine::RefCast<engine::AudioClip>(asset);
        case AssetType::Text:
            return engine::RefCast<engine::TextAsset>(asset);
        case AssetType::Font:
            return engine::RefCast<engine::Font>(asset);
        case AssetType::Manifest:
            return engine::RefCast<engine::AssetBundleManifest>(asset);
    }
    return {};
}

}  // namespace hollin::assets
