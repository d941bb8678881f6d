/*
 * Turns a map file into live scene objects and back. Load reads the text and passes it to
 * FromText, which builds the object trees, finds the RoomManager and makes sure its registries are
 * filled; Save later writes the same roots. Errors from reading, parsing and building are rethrown
 * as MapFileError, so callers handle one type.
 */
#include "tools/mapedit/map_document.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/file_io.h"
#include "engine/base/json_limits.h"
#include "engine/scene/editor.h"
#include "engine/scene/scene_document.h"
#include "tools/mapedit/map_edit_types.h"
#include "tools/mapedit/room_manager.h"

namespace hollin::tools::mapedit {

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    try {
        return engine::ReadBoundedJsonFile(file);
    } catch (const engine::JsonDocumentError& e) {
        throw MapFileError(fmt::format("cannot read map '{}': {}", file.string(), e.what()));
    }
}

}  // namespace

MapDocument MapDocument::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error_code overload a failed query does not throw; a missing path simply goes on to
    // ReadFile, which reports it.
    if (std::filesystem::is_directory(file, ec))
        throw MapFileError(fmt::format("cannot read map '{}': it is a folder", file.string()));
    return FromText(ReadFile(file), file);
}

MapDocument MapDocument::FromText(std::string_view text, const std::filesystem::path& file) {
    // Must come before the roots are built, since the builder looks up component types by their
    // registered names.
    RegisterMapEditTypes();
    MapDocument doc;
    doc.file_ = file;
    try {
        const engine::Json json = engine::ParseDocument(text, file.string());
        // Remembered for Save. A lone object tree in "town.json" is wrapped as a scene named
        // "town" with one entry in "objects", so both forms share one build path.
        doc.scene_form_ = json.is_object() && json.contains("objects");
        engine::Json scene = json;
        if (!doc.scene_form_)
            scene = engine::Json{{"name", file.stem().string()}, {"objects", engine::Json::array({json})}};
        doc.scene_name_ = scene.value("name", file.stem().string());
        doc.roots_ = engine::BuildSceneRoots(scene);
    } catch (const engine::SceneDocumentError& e) {
        throw MapFileError(fmt::format("map '{}': {}", file.string(), e.what()));
    } catch (const engine::Json::exception& e) {
        throw MapFileError(fmt::format("map '{}': {}", file.string(), e.what()));
    }
    for (const auto& root : doc.roots_)
        if ((doc.manager_ = root->GetComponentInChildren<RoomManager>(true))) break;
    if (!doc.manager_) throw MapFileError(fmt::format("map '{}' has no RoomManager", file.string()));
    // An inactive or disabled manager is not enabled by loading; the tool still needs its registries.
    if (!doc.manager_->isActiveAndEnabled()) doc.manager_->Rebuild();
    return doc;
}

void MapDocument::Save() const {
    std::string text;
    try {
        // A file that was a lone tree was wrapped with exactly one root, so the front root is the
        // whole document.
        const engine::Json json =
            scene_form_ ? engine::SaveScene(scene_name_, roots_) : engine::SaveObjectTree(*roots_.front());
        // The text is complete before the file is touched; dump throws on strings that are not
        // valid UTF-8, and the old file then survives.
        text = json.dump(2) + "\n";
    } catch (const engine::Json::exception& e) {
        throw MapFileError(fmt::format("cannot write map '{}': {}", file_.string(), e.what()));
    }
    try {
        engine::WriteFileAtomically(file_, text);
    } catch (const std::runtime_error& e) {
        throw MapFileError(e.what());
    }
}

}  // namespace hollin::tools::mapedit
