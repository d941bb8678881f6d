#include "tools/mapedit/room_records.h"

#include "engine/scene/component_types.h"

namespace hollin::tools::mapedit {

namespace {
using Json = nlohmann::ordered_json;

// Without this check an array or a number would pass unnoticed: find on a JSON value that is not
// an object returns end, so every integer would read as 0.
void RequireObject(const Json& j, const char* what) {
    if (!j.is_object())
        throw Json::type_error::create(302, std::string(what) + " must be an object, not " + j.dump(), &j);
}

/// A whole number that fits 32 bits (FieldError otherwise), or 0 when the field is missing.
int32_t Int(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it == j.end() ? 0 : engine::LoadInteger<int32_t>(*it);
}
}  // namespace

void to_json(Json& j, const ROOM_CONNECT& v) {
    j = Json{{"up", v.up}, {"down", v.down}, {"left", v.left}, {"right", v.right}};
}

void from_json(const Json& j, ROOM_CONNECT& v) {
    RequireObject(j, "ROOM_CONNECT");
    v.up = Int(j, "up");
    v.down = Int(j, "down");
    v.left = Int(j, "left");
    v.right = Int(j, "right");
}

void to_json(Json& j, const ROOM_NPC& v) {
    j = Json{{"id", v.id}, {"param", v.param}, {"refresh", v.refresh}};
}

void from_json(const Json& j, ROOM_NPC& v) {
    RequireObject(j, "ROOM_NPC");
    v.id = Int(j, "id");
    // Only a missing param gives an empty string; one that is present but not a string throws.
    v.param = j.value("param", std::string());
    v.refresh = Int(j, "refresh");
}

void to_json(Json& j, const ROOM_CA& v) {
    j = Json{{"id", v.id}, {"refresh", v.refresh}};
}

void from_json(const Json& j, ROOM_CA& v) {
    RequireObject(j, "ROOM_CA");
    v.id = Int(j, "id");
    v.refresh = Int(j, "refresh");
}

}  // namespace hollin::tools::mapedit
