/*
 * Makes the scene documents inside a loaded bundle available to the scene manager and takes them
 * out again. RegisterBundleScenes parses each document once and registers it under the names
 * SceneNamesOf derives from its stored path. No state is kept here: the returned list is the
 * record of what was added, and the caller must hold it and pass it to UnregisterBundleScenes when
 * the bundle goes.
 */
#include "assets/scene_bundles.h"

#include "engine/base/content_error.h"
#include "engine/base/log.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_manager.h"

#include <nlohmann/json.hpp>

namespace hollin::assets {

namespace {

constexpr std::string_view kSceneExtension = ".scene";

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Compares without regard to ASCII case, so "Scenes" and "scenes" both match, while "scenes2"
// fails on length.
bool IsScenesFolder(std::string_view segment) {
    constexpr std::string_view kFolder = "scenes";
    if (segment.size() != kFolder.size()) return false;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kFolder[i]) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> SceneNamesOf(const std::string& stored_name) {
    std::string_view path = stored_name;
    if (EndsWith(path, kSceneExtension)) path.remove_suffix(kSceneExtension.size());
    // Only a leading scenes folder is dropped: "art/scenes/x.scene" keeps its path as
    // "art/scenes/x".
    if (const std::size_t slash = path.find('/');
        slash != std::string_view::npos && IsScenesFolder(path.substr(0, slash)))
        path.remove_prefix(slash + 1);
    std::vector<std::string> names{std::string(path)};
    // A path without a slash left, such as "main" from "Scenes/main.scene", yields one name, so
    // nothing is registered twice.
    if (const std::size_t last = path.rfind('/'); last != std::string_view::npos)
        names.emplace_back(path.substr(last + 1));
    return names;
}

std::vector<std::string> RegisterBundleScenes(engine::Bundle& bundle) {
    std::vector<std::string> registered;
    if (!bundle.isScene()) return registered;
    for (const std::string& stored : bundle.assetNames()) {
        if (!EndsWith(stored, kSceneExtension)) continue;
        // Caught per document, so one unreadable scene doesn't keep the bundle's other scenes from
        // being registered.
        try {
            auto doc = engine::RefCast<engine::DocumentAsset>(bundle.LoadAsset(stored));
            if (!doc) continue;
            const engine::Json document = engine::ParseDocument(doc->text(), stored);
            for (std::string& name : SceneNamesOf(stored)) {
                engine::SceneManager::RegisterScene(name, document);
                // The name is moved only after RegisterScene has used it.
                registered.push_back(std::move(name));
            }
        } catch (const engine::BundleError& e) {
            engine::ReportContentError(e.what());
        } catch (const engine::SceneDocumentError& e) {
            // The bundle's source is put in front so the log tells which bundle holds the bad
            // document.
            engine::ReportContentError(bundle.source() + ": " + e.what());
        }
    }
    return registered;
}

void UnregisterBundleScenes(const std::vector<std::string>& names) {
    for (const std::string& name : names) engine::SceneManager::UnregisterScene(name);
}

}  // namespace hollin::assets
