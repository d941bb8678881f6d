#pragma once
// Records: plain structs whose fields are declared once by name, for every reader and writer of them.
//
//   struct Touch {
//       int fingerId = 0;
//       Vector2 position;
//       static constexpr auto kFieldRecord =
//           std::make_tuple(std::pair{"fingerId", &Touch::fingerId}, std::pair{"position",
//           &Touch::position});
//   };
//
// Templates read and write a record as a JSON object (scene/component_types.h); the script binding
// crosses it as a table with the same field names. The names are the fields' names everywhere.

#include <tuple>
#include <utility>

namespace hollin::engine {

template <class V>
concept FieldRecord = requires {
    V::kFieldRecord;
};

}  // namespace hollin::engine
