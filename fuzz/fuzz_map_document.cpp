// The room map tool on any map file text: reading it either refuses it with MapFileError or builds
// the map and registers its rooms. A map that loads is checked, exported, drawn, and edited as the
// command line does (a room added at a free cell, one removed); every operation keeps the registry
// consistent and an export either succeeds or says why it was refused.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/log.h"
#include "engine/scene/editor.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tools/mapedit/map_document.h"
#include "tools/mapedit/map_room.h"
#include "tools/mapedit/room_export.h"
#include "tools/mapedit/room_manager.h"

namespace {

using namespace hollin::engine;
using namespace hollin::tools::mapedit;

void Exercise(const MapDocument& map) {
    RoomManager& manager = map.manager();
    const ExportText exported = BuildExport(manager.Rooms());
    if (exported.text.empty() == exported.error.empty()) std::abort();  // exactly one of them
    DrawSceneView();
    DebugLines::Clear();

    // A room at the first free cell of a short row, with the smallest free id.
    for (int x = 0; x < 4; ++x) {
        if (manager.GetPos(x, 0)) continue;
        Ref<SceneObject> blank = SceneObject::CreateTemplate("Room");
        blank->AddComponent<MapRoom>();
        blank->transform()->SetParent(manager.transform(), false);
        Ref<MapRoom> room = manager.NewRoom(x, 0, *blank);
        DestroyImmediate(blank);
        if (!room || manager.GetPos(x, 0).raw() != room.raw() ||
            manager.RoomWithId(room->roomid).raw() != room.raw())
            std::abort();
        break;
    }
    const auto rooms = manager.Rooms();
    if (!rooms.empty()) {
        Ref<MapRoom> first = rooms.front();
        const int32_t id = first->roomid;
        manager.RemoveRoom(*first);
        if (manager.RoomWithId(id)) std::abort();
    }
    BuildExport(manager.Rooms());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const MapDocument map = MapDocument::FromText(text, "fuzz.map.json");
        Exercise(map);
    } catch (const MapFileError&) {
    }
    World::Reset();
    return 0;
}
