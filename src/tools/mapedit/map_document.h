#pragma once
// A map file: a JSON template document (one object tree) or a scene document holding the map root
// with its RoomManager. Loading builds it into the loaded scene, which enables the manager and so
// registers the rooms (with the registration messages in the editor log). Main thread only.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/scene_object.h"

namespace hollin::tools::mapedit {

class RoomManager;

/// A map that cannot be read, built or written; the message names the file.
class MapFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MapDocument {
  public:
    /// Reads and builds a map file (registering the map tool's types first). A file larger, or
    /// nested deeper, than the document bounds (engine/base/json_limits.h) is refused before it is
    /// built. Throws MapFileError.
    static MapDocument Load(const std::filesystem::path& file);
    /// Builds a map from the text of a map file as Load does; `file` names it in errors and is
    /// where Save writes. Throws MapFileError.
    static MapDocument FromText(std::string_view text, const std::filesystem::path& file);

    /// Writes the map back in the form it was read in, replacing the file atomically. Throws
    /// MapFileError.
    void Save() const;

    const std::filesystem::path& file() const { return file_; }
    /// The first RoomManager of the map, in hierarchy order.
    RoomManager& manager() const { return *manager_; }
    const std::vector<engine::Ref<engine::SceneObject>>& roots() const { return roots_; }

  private:
    std::filesystem::path file_;
    bool scene_form_ = false;
    std::string scene_name_;
    std::vector<engine::Ref<engine::SceneObject>> roots_;
    engine::Ref<RoomManager> manager_;
};

}  // namespace hollin::tools::mapedit
