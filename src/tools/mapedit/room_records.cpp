#include "tools/mapedit/room_records.h"

namespace hollin::tools::mapedit {

namespace {
using Json = nlohmann::ordered_json;

void RequireObject(const Json& j, const char* what) {
    if (!j.is_object())
        throw Json::type_error::create(302, std::string(what) + " must be an object, not " + j.dump(), &j);
}
}  // namespace

void to_json(Json& j, const ROOM_CONNECT& v) {
    j = Json{{"up", v.up}, {"down", v.down}, {"left", v.left}, {"right", v.right}};
}

void from_json(const Json& j, ROOM_CONNECT& v) {
    RequireObject(j, "ROOM_CONNECT");
    v.up = j.value("up", 0);
    v.down = j.value("down", 0);
    v.left = j.value("left", 0);
    v.right = j.value("right", 0);
}

void to_json(Json& j, const ROOM_NPC& v) {
    j = Json{{"id", v.id}, {"param", v.param}, {"refresh", v.refresh}};
}

void from_json(const Json& j, ROOM_NPC& v) {
    RequireObject(j, "ROOM_NPC");
    v.id = j.value("id", 0);
    v.param = j.value("param", std::string());
    v.refresh = j.value("refresh", 0);
}

void to_json(Json& j, const ROOM_CA& v) {
    j = Json{{"id", v.id}, {"refresh", v.refresh}};
}

void from_json(const Json& j, ROOM_CA& v) {
    RequireObject(j, "ROOM_CA");
    v.id = j.value("id", 0);
    v.refresh = j.value("refresh", 0);
}

}  // namespace hollin::tools::mapedit
