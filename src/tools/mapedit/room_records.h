#pragma once
// The value records a room carries: its connections and its spawn lists. In map documents each record
// is a JSON object with the field names below; a missing field reads as its default.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace hollin::tools::mapedit {

/// Ids of the neighbouring rooms; 0 means no neighbour on that side.
struct ROOM_CONNECT {
    int32_t up = 0;
    int32_t down = 0;
    int32_t left = 0;
    int32_t right = 0;
    friend bool operator==(const ROOM_CONNECT&, const ROOM_CONNECT&) = default;
};

/// A monster spawn or a non-player character. `param` is the contents of a script table, written into
/// the export as it is (after it has been checked to be plain data).
struct ROOM_NPC {
    int32_t id = 0;
    std::string param;
    int32_t refresh = 0;
    friend bool operator==(const ROOM_NPC&, const ROOM_NPC&) = default;
};

/// A resource spawn.
struct ROOM_CA {
    int32_t id = 0;
    int32_t refresh = 0;
    friend bool operator==(const ROOM_CA&, const ROOM_CA&) = default;
};

// JSON forms, found by nlohmann-json through argument-dependent lookup, so that these records can be
// component fields in the type registry. A field of the wrong type throws nlohmann's type_error.
void to_json(nlohmann::ordered_json& j, const ROOM_CONNECT& v);
void from_json(const nlohmann::ordered_json& j, ROOM_CONNECT& v);
void to_json(nlohmann::ordered_json& j, const ROOM_NPC& v);
void from_json(const nlohmann::ordered_json& j, ROOM_NPC& v);
void to_json(nlohmann::ordered_json& j, const ROOM_CA& v);
void from_json(const nlohmann::ordered_json& j, ROOM_CA& v);

}  // namespace hollin::tools::mapedit
