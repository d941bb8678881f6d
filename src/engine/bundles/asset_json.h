#pragma once
// A fast well-formedness check for the JSON documents that bundles carry (templates, scenes).
//
// It accepts exactly what the engine's JSON parser (nlohmann::json) accepts, without building
// anything: RFC 8259 JSON in UTF-8, an optional UTF-8 byte-order mark, any value at the top, and
// numbers whose magnitude fits a double (underflow to zero is accepted, overflow is not), and, as
// that parser does, a NUL byte after the value ends the text. It runs
// several times faster than a full parse, which matters when a bundle holds many templates.
// Pure function; safe on any thread.

#include <cstddef>
#include <string_view>

namespace hollin::engine {

bool IsWellFormedJson(std::string_view text);

/// What one pass over a document found.
enum class JsonCheck { WellFormed, Malformed, TooDeep };
/// The well-formedness check and the nesting bound in one pass: TooDeep as soon as containers nest
/// deeper than `max_depth` (as CheckJsonBounds would say), else whether the text is well formed.
/// A malformed text is TooDeep too when its brackets nest past the bound anywhere, which is the
/// answer the bound's own check, run first, gives.
JsonCheck CheckJsonDocument(std::string_view text, std::size_t max_depth);

}  // namespace hollin::engine
