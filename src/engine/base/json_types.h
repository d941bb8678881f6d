#pragma once
// The JSON type of documents (scenes, templates, fields), declared without the library's full
// header: headers that only pass documents around include this; the files that build or read them
// include <nlohmann/json.hpp> themselves.

#include <nlohmann/json_fwd.hpp>

namespace hollin::engine {

/// Objects keep their members in document order (components of a template, bundles of a manifest).
using Json = nlohmann::ordered_json;

}  // namespace hollin::engine
