#pragma once
// The kinds of asset a load asks a bundle for, and how each is taken out of a bundle.
//
// A load names its kind the way callers name an engine type: an object template (what the template
// loaders ask for), a texture, an audio clip, a text asset, a font, the bundle manifest, or any
// object at all. An object template arrives as its root scene object (not live: instantiate it to
// use it); every other kind arrives as the asset itself. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/object.h"
#include "engine/bundles/bundle.h"

namespace hollin::assets {

enum class AssetType { Object, Template, Texture, AudioClip, Text, Font, Manifest };

/// The script-facing name of the kind: "Object", "GameObject", "Texture2D", "AudioClip",
/// "TextAsset", "Font", "AssetBundleManifest".
std::string_view AssetTypeName(AssetType type);
/// The kind with that name (the names above, and the engine class names "SceneObject",
/// "Engine.SceneObject" and "Engine.GameObject" for templates); nothing for an unknown name.
std::optional<AssetType> ParseAssetType(std::string_view name);

/// The asset `name` of `bundle` as a `type`. A name without an extension also finds the asset whose
/// file name is that name plus an extension ("text_for_rich" finds
/// "Prefabs/common/text_for_rich.prefab"). Empty when the bundle has no such asset, holds it as
/// another kind, or has been unloaded. An asset whose stored bytes are damaged is logged as an
/// error (naming the bundle and the asset) and yields empty too, so one bad asset never stops the
/// delivery of the others.
engine::Ref<engine::Object> LoadTypedAsset(engine::Bundle& bundle, std::string_view name, AssetType type);

}  // namespace hollin::assets
