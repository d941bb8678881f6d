#pragma once
// What editor tools need from the engine: log lines that name the object they concern, debug lines
// drawn into the scene view (recorded, since nothing is drawn headless), and writing text files into
// the project folder. A command line that stands in for the editor uses the same services.
//
// Main thread only.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/object.h"

namespace hollin::engine {

/// Log lines attached to an object. Each line goes to the engine log as its bare text, and to every
/// editor listener together with the object it is attached to.
class EditorLog {
  public:
    struct Line {
        LogLevel level = LogLevel::Info;
        std::string text;
        /// The object the line is attached to; empty when none was given or it is gone.
        Ref<Object> context;
        /// The context's path of names from its root ("Map/Group/Room"), or its name for a non-scene
        /// object; "" without a context. Taken when the line is written.
        std::string context_path;
    };
    using Listener = std::function<void(const Line&)>;

    static void Info(std::string_view text, const Object* context = nullptr) {
        Write(LogLevel::Info, text, context);
    }
    static void Warning(std::string_view text, const Object* context = nullptr) {
        Write(LogLevel::Warning, text, context);
    }
    static void Error(std::string_view text, const Object* context = nullptr) {
        Write(LogLevel::Error, text, context);
    }
    static void Write(LogLevel level, std::string_view text, const Object* context);

    /// A listener sees every line until the returned id is removed.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

/// Records editor log lines for its lifetime (tests, command lines).
class EditorLogCapture {
  public:
    EditorLogCapture();
    ~EditorLogCapture();
    EditorLogCapture(const EditorLogCapture&) = delete;
    EditorLogCapture& operator=(const EditorLogCapture&) = delete;

    const std::vector<EditorLog::Line>& Lines() const { return lines_; }
    /// The texts of the lines at this level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<EditorLog::Line> lines_;
};

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

/// Debug lines of the scene view. Lines drawn while the scene view is drawn are kept until the next
/// DrawSceneView (or Clear), so a test or a command line can read what would be on screen.
class DebugLines {
  public:
    static void Draw(Vector3 from, Vector3 to, Color color = {1, 1, 1, 1});
    static const std::vector<DebugLine>& Recorded();
    static void Clear();
};

/// Implemented by components that draw into the scene view.
class SceneViewDrawer {
  public:
    virtual ~SceneViewDrawer() = default;
    virtual void OnDrawSceneView() = 0;

  protected:
    SceneViewDrawer() = default;
    SceneViewDrawer(const SceneViewDrawer&) = default;
    SceneViewDrawer& operator=(const SceneViewDrawer&) = default;
};

/// Draws the scene view once: clears the recorded debug lines, then calls OnDrawSceneView on every
/// enabled drawer component of an active live object, the loaded scene's roots first, then the roots
/// kept across loads, each tree depth-first.
void DrawSceneView();

/// The project folder: the folder holding "Assets". Defaults to the current directory.
class ProjectFiles {
  public:
    static const std::filesystem::path& projectPath();
    static void SetProjectPath(std::filesystem::path path);

    /// Writes `text` to `relative_path` below the project folder, creating missing folders and
    /// replacing any existing file atomically. The path must be relative and must not contain ".."
    /// (std::invalid_argument otherwise); I/O failures throw std::runtime_error naming the file.
    /// Returns the path written.
    static std::filesystem::path WriteText(const std::filesystem::path& relative_path, std::string_view text);
};

}  // namespace hollin::engine
