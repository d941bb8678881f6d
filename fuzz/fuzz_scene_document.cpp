// Scene and template documents, as bundles and the first scene bring them. Any text is either parsed
// or refused with SceneDocumentError, and the fast well-formedness check that bundles run on their
// documents agrees with the parser on every text within the document bounds. A parsed document is
// built as a template and as a scene: either it builds, or it is refused with SceneDocumentError
// (nothing else escapes). A template that builds is copied (Instantiate) and saved, and what is
// saved builds again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_json.h"
#include "engine/component_types.h"
#include "engine/engine_types.h"
#include "engine/json_limits.h"
#include "engine/log.h"
#include "engine/scene_document.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace {

using namespace hollin::engine;

enum class Mode { A = 0, B = 3 };

/// A component with a field of every kind the type registry reads: numbers, text, an enumeration,
/// a vector, a list of texts, and references to objects and components of the same document.
class Linker : public Component {
  public:
    int count = 0;
    std::string label;
    Mode mode = Mode::A;
    Vector3 offset;
    std::vector<std::string> tags;
    Ref<SceneObject> target;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> list;
};

void RegisterLinker() {
    DefineComponent<Linker>("Linker")
        .Field("count", &Linker::count)
        .Field("label", &Linker::label)
        .Field("mode", &Linker::mode)
        .Field("offset", &Linker::offset)
        .Field("tags", &Linker::tags)
        .Field("target", &Linker::target)
        .Field("peer", &Linker::peer)
        .Field("list", &Linker::list)
        .Register();
}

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
    try {
        for (const Ref<SceneObject>& root : BuildSceneRoots(document)) DestroyImmediate(root);
    } catch (const SceneDocumentError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Log::SetEnabled(false), RegisterEngineTypes(), RegisterLinker(), true);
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
