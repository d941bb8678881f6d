// Scene and template documents, as bundles and the first scene bring them. Any text is either parsed
// or refused with SceneDocumentError, and the fast well-formedness check that bundles run on their
// documents agrees with the parser on every text within the document bounds. A parsed document is
// built as a template and as a scene: either it builds, or it is refused with SceneDocumentError
// (nothing else escapes). A template that builds is copied (Instantiate) and saved, and what is
// saved builds again. A scene that builds is drawn into a small picture, so that whatever its fields
// hold reaches layout and the painter. Documents may use the engine's and the UI toolkit's component
// types and the test component Linker, whose fields are of every kind the type registry reads.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/base/json_limits.h"
#include "engine/base/log.h"
#include "engine/bundles/asset_json.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/ui_system.h"
#include "support/document_linker.h"

namespace {

using namespace hollin::engine;

using hollin::testing::RegisterLinker;

bool WithinBounds(std::string_view text) {
    try {
        CheckJsonBounds(text);
        return true;
    } catch (const JsonDocumentError&) {
        return false;
    }
}

void AsTemplate(const Json& document) {
    Ref<SceneObject> tmpl;
    try {
        tmpl = BuildTemplate(document);
    } catch (const SceneDocumentError&) {
        return;
    }
    DestroyImmediate(Instantiate(*tmpl));
    const Json saved = SaveObjectTree(*tmpl);
    DestroyImmediate(tmpl);
    DestroyImmediate(BuildTemplate(saved));  // what is saved must build again
}

void AsScene(const Json& document) {
    std::vector<Ref<SceneObject>> roots;
    try {
        roots = BuildSceneRoots(document);
    } catch (const SceneDocumentError&) {
        return;
    }
    ui::Snapshot::Render(48, 32);
    for (const Ref<SceneObject>& root : roots) DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready =
        (Log::SetEnabled(false), RegisterEngineTypes(), ui::RegisterUiTypes(), RegisterLinker(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json document;
    bool parsed = true;
    try {
        document = ParseDocument(text, "fuzz.prefab");
    } catch (const SceneDocumentError&) {
        parsed = false;
    }
    if (WithinBounds(text) && IsWellFormedJson(text) != parsed) std::abort();
    if (!parsed) return 0;
    AsTemplate(document);
    AsScene(document);
    World::Reset();
    return 0;
}
