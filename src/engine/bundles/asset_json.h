#pragma once
// A fast well-formedness check for the JSON documents that bundles carry (templates, scenes).
//
// It accepts exactly what the engine's JSON parser (nlohmann::json) accepts, without building
// anything: RFC 8259 JSON in UTF-8, an optional UTF-8 byte-order mark, any value at the top, and
// numbers whose magnitude fits a double (underflow to zero is accepted, overflow is not), and, as
// that parser does, a NUL byte after the value ends the text. It runs
// several times faster than a full parse, which matters when a bundle holds many templates.
// Pure function; safe on any thread.

#include <string_view>

namespace hollin::engine {

bool IsWellFormedJson(std::string_view text);

}  // namespace hollin::engine
