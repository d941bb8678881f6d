/*
 * Turns JSON template documents into object trees, either as bundle assets or straight from a
 * loose file. Both ways go through ParseDocument and BuildTemplate and differ in who owns the tree
 * and which exception reports a failure. Bundles reach DecodeTemplate only after
 * RegisterTemplateDecoder has run.
 */
#include "assets/template_asset.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/json_limits.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/asset_formats.h"
#include "engine/scene/scene_document.h"

namespace hollin::assets {

TemplateAsset::TemplateAsset(std::string name, engine::Ref<engine::SceneObject> root)
    : engine::Asset(std::move(name)), root_(std::move(root)) {}

void TemplateAsset::OnDestroyed() {
    // The tree belongs to no scene, so it has to be destroyed together with its asset.
    if (root_) engine::DestroyImmediate(root_);
}

namespace {

engine::Ref<engine::Asset> DecodeTemplate(const std::string& name, engine::AssetBytes bytes) {
    // The view copies nothing, so it is usable only while bytes lives; parsing finishes within
    // this call.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    try {
        engine::Ref<engine::SceneObject> root = engine::BuildTemplate(engine::ParseDocument(text, name));
        return engine::MakeRef<TemplateAsset>(name, std::move(root));
    } catch (const engine::SceneDocumentError& e) {
        // Malformed JSON, an unknown component type, a field that does not fit: not a template.
        throw engine::AssetFormatError(std::string("not an object template: ") + e.what());
    } catch (const engine::Json::exception& e) {
        throw engine::AssetFormatError(std::string("not an object template: ") + e.what());
    }
}

}  // namespace

void RegisterTemplateDecoder() {
    engine::AssetDecoders::Register(".prefab", DecodeTemplate);
}

// Returns the bare root with no TemplateAsset around it, so OnDestroyed never cleans up this tree.
engine::Ref<engine::SceneObject> LoadTemplateFile(const std::filesystem::path& path) {
    std::string text;
    try {
        // Reading has its own try block so that an unreadable file and a malformed document give
        // different messages.
        text = engine::ReadBoundedJsonFile(path);
    } catch (const engine::JsonDocumentError& e) {
        throw std::runtime_error("cannot read the template " + path.string() + ": " + e.what());
    }
    try {
        return engine::BuildTemplate(engine::ParseDocument(text, path.string()));
    } catch (const engine::SceneDocumentError& e) {
        throw std::runtime_error("not an object template: " + path.string() + ": " + e.what());
    } catch (const engine::Json::exception& e) {
        throw std::runtime_error("not an object template: " + path.string() + ": " + e.what());
    }
}

}  // namespace hollin::assets
