/*
 * Keeps three pieces of process-wide state, namely the editor log's listeners, the recorded debug
 * lines and the project path, and runs the editor services over them. A log line goes to the
 * engine log first and then to the listeners, carrying a path worked out from its context object.
 * Drawing the scene view empties the recorded lines and walks the root objects, whose drawers can
 * fill the list again. Text files are written only after their path has passed the checks, so a
 * refused path leaves the disk untouched.
 */
#include "engine/scene/editor.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/file_io.h"
#include "engine/base/process_local.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace hollin::engine {

namespace {

// Ids only rise and are not reused, so removing the same id twice cannot drop a newer listener.
// The map's id order is also the order of registration.
struct EditorLogState {
    std::map<int, EditorLog::Listener> listeners;
    int next_id = 1;
};

// Not per-run state: each listener belongs to an object that removes it (a capture), so a reset keeps
// them, as it keeps the engine log's.
EditorLogState& LogState() {
    static EditorLogState state;
    return state;
}

// Builds the path from the leaf upwards by prepending each parent: "Room", then "Group/Room", then
// "Map/Group/Room".
std::string ObjectPath(const SceneObject& o) {
    std::string path = o.Name();
    for (const Transform* t = o.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->Name() + "/" + path;
    return path;
}

// A component yields the path of its game object, not its own name; one without a game object
// falls through to Name().
std::string ContextPath(const Object* context) {
    if (!context) return {};
    if (auto* o = dynamic_cast<const SceneObject*>(context)) return ObjectPath(*o);
    if (auto* c = dynamic_cast<const Component*>(context); c && c->gameObject())
        return ObjectPath(*c->gameObject());
    return context->Name();
}

std::vector<DebugLine>& RecordedLines() {
    static ProcessLocal<std::vector<DebugLine>> lines{ProcessState::Stage::Engine};
    return *lines;
}

// An inactive object ends the walk for its whole subtree. The children are gathered after this
// object's own drawers have run, so children those drawers add are visited too, and the null
// checks skip entries that have gone since the copy.
void DrawTree(SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    // Copy first: a drawer may change the tree.
    std::vector<Ref<Component>> components = o.Components();
    for (auto& c : components)
        if (c && c->enabled())
            if (auto* drawer = dynamic_cast<SceneViewDrawer*>(c.get())) drawer->OnDrawSceneView();
    Transform* t = o.transform();
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < t->childCount(); ++i) children.emplace_back(t->GetChild(i)->gameObject());
    for (auto& child : children)
        if (child) DrawTree(*child);
}

std::filesystem::path& ProjectPathStorage() {
    static ProcessLocal<std::filesystem::path> path{ProcessState::Stage::Engine,
                                                    [] { return std::filesystem::path("."); }};
    return *path;
}

[[noreturn]] void ThrowIo(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(fmt::format("{} '{}': {}", what, path.string(), std::strerror(error)));
}

}  // namespace

// ---- EditorLog ----

void EditorLog::Write(LogLevel level, std::string_view text, const Object* context) {
    Log::Write(level, text);
    Line line{level, std::string(text), Ref<Object>(const_cast<Object*>(context)), ContextPath(context)};
    // Copy first: a listener may add or remove listeners.
    std::vector<Listener> listeners;
    // A listener removed during the loop still receives this line, and one added during it starts
    // with the next line.
    for (auto& [id, listener] : LogState().listeners) listeners.push_back(listener);
    for (auto& listener : listeners) listener(line);
}

int EditorLog::AddListener(Listener listener) {
    const int id = LogState().next_id++;
    LogState().listeners.emplace(id, std::move(listener));
    return id;
}

void EditorLog::RemoveListener(int id) {
    LogState().listeners.erase(id);
}

// The listener is registered before lines_ is constructed, because id_ is declared first; this
// works because AddListener stores the function without calling it.
EditorLogCapture::EditorLogCapture()
    : id_(EditorLog::AddListener([this](const EditorLog::Line& line) { lines_.push_back(line); })) {}

EditorLogCapture::~EditorLogCapture() {
    EditorLog::RemoveListener(id_);
}

std::vector<std::string> EditorLogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// ---- Debug lines and the scene view ----

void DebugLines::Draw(Vector3 from, Vector3 to, Color color) {
    RecordedLines().push_back({from, to, color});
}

const std::vector<DebugLine>& DebugLines::Recorded() {
    return RecordedLines();
}

void DebugLines::Clear() {
    RecordedLines().clear();
}

void DrawSceneView() {
    DebugLines::Clear();
    for (const auto* roots : {&World::SceneRoots(), &World::PersistentRoots()}) {
        std::vector<Ref<SceneObject>> copy = *roots;
        for (auto& root : copy)
            if (root && root->IsLive()) DrawTree(*root);
    }
}

// ---- Project files ----

const std::filesystem::path& ProjectFiles::projectPath() {
    return ProjectPathStorage();
}

void ProjectFiles::SetProjectPath(std::filesystem::path path) {
    ProjectPathStorage() = std::move(path);
}

std::filesystem::path ProjectFiles::WriteText(const std::filesystem::path& relative_path,
                                              std::string_view text) {
    // Joining a rooted path with operator/ could discard the project folder, so such paths are
    // refused before the join.
    if (relative_path.empty() || relative_path.has_root_path())
        throw std::invalid_argument(
            fmt::format("'{}' is not a path relative to the project folder", relative_path.string()));
    // Compares whole path parts: "a/../b" is refused even though it stays inside, while "a..b.txt"
    // passes.
    for (const auto& part : relative_path)
        if (part == "..")
            throw std::invalid_argument(
                fmt::format("'{}' would leave the project folder", relative_path.string()));
    const std::filesystem::path target = projectPath() / relative_path;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) ThrowIo("cannot create the folder of", target, ec.value());
    WriteFileAtomically(target, text);
    return target;
}

}  // namespace hollin::engine
