// hollin-mapedit: the command line of the room map tool. It stands in for the editor's commands:
// each subcommand loads a map file (which registers its rooms), runs one operation of the tool and,
// for the editing ones, saves the map back. The editor log lines of the run are printed to stdout.
//
// Exit status: 0 done; 1 the map could not be read or written, or the operation reported an error;
// 2 bad arguments.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <limits>

#include "engine/base/log.h"
#include "engine/scene/editor.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "tools/cli/command_line.h"
#include "tools/mapedit/map_document.h"
#include "tools/mapedit/map_room.h"
#include "tools/mapedit/room_manager.h"
#include "tools/mapedit/room_parent.h"

namespace {

using hollin::engine::EditorLog;
using hollin::engine::LogLevel;
using hollin::engine::Ref;
using hollin::engine::SceneObject;
using namespace hollin::tools::mapedit;

constexpr int kDone = 0, kFailed = 1;

/// Prints every editor log line as it is written and counts the errors.
class LogPrinter {
  public:
    // The listener captures this printer's address, so the object has to stay where it was built,
    // and the destructor must unregister it before the address goes stale. A copy would hold the
    // same id and remove the listener a second time, which is why copying is deleted.
    LogPrinter()
        : id_(EditorLog::AddListener([this](const EditorLog::Line& line) {
              const char* level = line.level == LogLevel::Error     ? "error"
                                  : line.level == LogLevel::Warning ? "warning"
                                                                    : "info";
              if (line.level == LogLevel::Error) ++errors_;
              if (line.context_path.empty())
                  fmt::print("{}: {}\n", level, line.text);
              else
                  fmt::print("{}: {}  [{}]\n", level, line.text, line.context_path);
              // Flushing after each line keeps the log in step with the messages the commands
              // write to stderr when both go to the same place.
              std::fflush(stdout);
          })) {}
    ~LogPrinter() { EditorLog::RemoveListener(id_); }
    LogPrinter(const LogPrinter&) = delete;
    LogPrinter& operator=(const LogPrinter&) = delete;

    int errors() const { return errors_; }

  private:
    int id_;
    // Runs over the whole life of the printer, loading included, so a command that wants only its
    // own errors has to compare against an earlier value.
    int errors_ = 0;
};

// Filled by the argument parser and then read by the one command that runs; each command uses only
// the fields its own options are bound to.
struct Options {
    std::string map;
    int32_t x = 0, y = 0;
    // Optional because 0 and negative numbers pass the range check as ids, so no plain integer
    // could mean "not given".
    std::optional<int32_t> template_id;
    int32_t id = 0;
    std::string group;
    std::filesystem::path project = ".";
};

// The printer is listening before the map loads, so its total includes the registration errors. A
// map of three rooms in separate cells, two of them sharing an id, prints "2 rooms registered, 1
// errors" and returns 1, because the second holder of the id is refused.
int Check(const MapDocument& map, const LogPrinter& log) {
    fmt::print("{} rooms registered, {} errors\n", map.manager().Rooms().size(), log.errors());
    return log.errors() == 0 ? kDone : kFailed;
}

// RoomManager::NewRoom copies a template object beside itself, so the choice of template also
// decides the new room's parent: the template's group with --template, the map root without it.
int NewRoom(const MapDocument& map, const Options& o) {
    RoomManager& manager = map.manager();
    Ref<MapRoom> room;
    if (o.template_id) {
        Ref<MapRoom> model = manager.RoomWithId(*o.template_id);
        if (!model) {
            fmt::print(stderr, "hollin-mapedit: '{}' has no registered room {} to copy\n",
                       map.file().string(), *o.template_id);
            return kFailed;
        }
        room = manager.NewRoom(o.x, o.y, *model->gameObject());
    } else {
        // A blank room under the map root serves as the template, and goes again afterwards.
        Ref<SceneObject> blank = SceneObject::CreateTemplate("Room");
        blank->AddComponent<MapRoom>();
        blank->transform()->SetParent(manager.transform(), false);
        room = manager.NewRoom(o.x, o.y, *blank);
        // This must happen before Save, or the blank would be written into the map as an extra
        // room. It also runs when NewRoom returned nothing.
        hollin::engine::DestroyImmediate(blank);
    }
    // The manager has already logged the taken cell as an error, so nothing more is printed and
    // the file stays as it was.
    if (!room) return kFailed;
    map.Save();
    fmt::print("added room {} at {},{}\n", room->roomid, o.x, o.y);
    return kDone;
}

// The order matters: the manager needs the live room to unregister it and clear its neighbours'
// links, the object has to be gone before the tree is saved, and a failure on the way leaves the
// file untouched.
int RemoveRoom(const MapDocument& map, const Options& o, const LogPrinter& log) {
    RoomManager& manager = map.manager();
    Ref<MapRoom> room = manager.RoomWithId(o.id);
    if (!room) {
        fmt::print(stderr, "hollin-mapedit: '{}' has no registered room {}\n", map.file().string(), o.id);
        return kFailed;
    }
    // Loading may already have logged errors about other rooms; only errors added by the removal
    // itself should stop it.
    const int errors_before = log.errors();
    manager.RemoveRoom(*room);
    if (log.errors() > errors_before) return kFailed;
    hollin::engine::DestroyImmediate(Ref<SceneObject>(room->gameObject()));
    map.Save();
    return kDone;
}

// Joins the names from the root down with slashes, so an object "East" under "Map" gives
// "Map/East", and a root gives just its own name.
std::string PathOf(const SceneObject& o) {
    std::string path = o.Name();
    for (auto* t = o.transform()->parent(); t; t = t->parent()) path = t->gameObject()->Name() + "/" + path;
    return path;
}

// The argument may be a bare name or a full path. A group that fits both ways is still listed
// once, since the two tests are joined by "or" before the push.
int AdjustGroup(const MapDocument& map, const Options& o) {
    std::vector<Ref<RoomParent>> matches;
    for (const auto& root : map.roots())
        for (auto& group : root->GetComponentsInChildren<RoomParent>(true))
            if (group->gameObject()->Name() == o.group || PathOf(*group->gameObject()) == o.group)
                matches.push_back(group);
    if (matches.empty()) {
        fmt::print(stderr, "hollin-mapedit: '{}' has no group (RoomParent) named '{}'\n", map.file().string(),
                   o.group);
        return kFailed;
    }
    // Adjusting moves rooms, so the command does not pick one of several. With "A/East" and
    // "B/East" in the map, "East" stops here, while "A/East" matches one group.
    if (matches.size() > 1) {
        fmt::print(stderr,
                   "hollin-mapedit: '{}' has {} groups named '{}'; give the path of one, such as '{}'\n",
                   map.file().string(), matches.size(), o.group, PathOf(*matches.front()->gameObject()));
        return kFailed;
    }
    RoomParent& group = *matches.front();
    group.Adjust();
    map.Save();
    fmt::print("group '{}' is at cell {},{}\n", PathOf(*group.gameObject()), group.posx, group.posy);
    return kDone;
}

// Unlike the editing commands this one never saves the map; its only output is the script file.
int Export(const MapDocument& map, const Options& o) {
    // Set before GenConf because the manager's export path is relative and is written through
    // ProjectFiles.
    hollin::engine::ProjectFiles::SetProjectPath(o.project);
    RoomManager& manager = map.manager();
    // GenConf logs its reason itself, so it has already been printed by the log listener.
    if (!manager.GenConf()) return kFailed;
    fmt::print("wrote {}\n", (o.project / manager.ExportPath()).string());
    return kDone;
}

// Needs no map argument: loading has put the map into the loaded scene, and drawing the scene view
// makes the rooms record their connection lines.
int Lines() {
    hollin::engine::DrawSceneView();
    for (const auto& line : hollin::engine::DebugLines::Recorded())
        fmt::print("({:g}, {:g}, {:g}) -> ({:g}, {:g}, {:g})\n", line.from.x, line.from.y, line.from.z,
                   line.to.x, line.to.y, line.to.z);
    return kDone;
}

}  // namespace

// Declares the subcommands, parses, then loads the map once and hands it to the one command that
// was named. Failures thrown while loading or saving end up in the single handler below and become
// status 1.
int main(int argc, char** argv) {
    hollin::cli::CommandLine line(
        "hollin-mapedit",
        "hollin-mapedit: the room map tool; checks, edits and exports a map file (a "
        "JSON template or scene).\nRun \"hollin-mapedit COMMAND --help\" for one "
        "command, \"hollin-mapedit --version\" for the program's version.");
    CLI::App& app = line.app();
    line.AddVersionFlag();
    line.RequireCommand();
    Options o;

    // All subcommands share o.map, which works because a run carries out a single command.
    auto add_map = [&](CLI::App* sub) { sub->add_option("MAP", o.map, "The map file")->required(); };

    CLI::App* check = app.add_subcommand("check",
                                         "Loads the map and prints the registration messages; "
                                         "fails when there is an error");
    add_map(check);

    CLI::App* create = app.add_subcommand("new",
                                          "Adds a room at grid cell X,Y with the smallest free id "
                                          "and saves the map");
    add_map(create);
    // The limits match the int32_t fields the values are stored in, so 2147483648 is refused as a
    // bad argument.
    const CLI::Validator whole =
        hollin::cli::WholeNumber(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    create->add_option("X", o.x, "Grid x")->required()->check(whole);
    create->add_option("Y", o.y, "Grid y")->required()->check(whole);
    create
        ->add_option("--template", o.template_id,
                     "Copy the registered room with this id (beside it, in its group); "
                     "without it a blank room is added under the map root")
        ->check(whole);

    CLI::App* remove = app.add_subcommand("remove",
                                          "Removes the registered room with id ID (and its object), "
                                          "clears its neighbours' links and saves the map");
    add_map(remove);
    remove->add_option("ID", o.id, "Room id")->required()->check(whole);

    CLI::App* adjust = app.add_subcommand("adjust",
                                          "Snaps a group to its grid cell, gives its rooms the cells "
                                          "their positions round to and saves the map");
    add_map(adjust);
    adjust->add_option("GROUP", o.group, "Name or path of the group object (it carries a RoomParent)")
        ->required();

    CLI::App* exp = app.add_subcommand(
        "export", "Writes Assets/Hollin/lua/share/config/room{mRoomName}.lua under the project folder");
    add_map(exp);
    exp->add_option("--project", o.project, "The project folder (default: the current folder)")
        ->check(CLI::ExistingDirectory);

    CLI::App* lines = app.add_subcommand("lines", "Prints the connection lines the scene view draws");
    add_map(lines);

    // A status here means the run is already over, for instance after bad arguments, and the map
    // is not touched.
    if (const auto status = line.Parse(argc, argv)) return *status;

    // Every line reaches its stream through the printer; the engine log's own sink would repeat it.
    hollin::engine::Log::SetSink([](hollin::engine::LogLevel, std::string_view) {});
    // Created before the map is loaded so that registration messages are printed and counted, and
    // outside the try block so that it outlives the map.
    LogPrinter log;
    try {
        const MapDocument map = MapDocument::Load(o.map);
        if (check->parsed()) return Check(map, log);
        if (create->parsed()) return NewRoom(map, o);
        if (remove->parsed()) return RemoveRoom(map, o, log);
        if (adjust->parsed()) return AdjustGroup(map, o);
        if (exp->parsed()) return Export(map, o);
        if (lines->parsed()) return Lines();
    } catch (const std::exception& e) {
        fmt::print(stderr, "hollin-mapedit: {}\n", e.what());
        return kFailed;
    }
    // Reached only if no subcommand was parsed.
    return hollin::cli::kUsageError;
}
