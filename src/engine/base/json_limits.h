#pragma once
// Bounds on the JSON documents that come from outside: scenes, object templates, "bundle.json",
// the bundle manifest, map files and the packer's sources.
//
// Every reader of such a document goes through ParseBoundedJson (or CheckJsonBounds before its own
// check): a text longer than max_bytes or whose arrays and objects nest deeper than max_depth is
// refused before any tree is built. The depth is measured by a scan that never recurses, so a
// document of a million "[" costs one pass and no stack. Everything that later walks a parsed tree
// recursively (copying it, writing it out, building scene objects from it) then recurses at most
// max_depth levels.
//
// Depth is the number of containers open at the deepest point: 0 for a bare scalar, 1 for "[]" or
// {"a": 1}, 2 for [[]]. The scan counts brackets outside strings, as a parser reads them; for a text
// that is not valid JSON it can only over-count, never under-count, what a parser would build.
//
// Defaults: 128 levels and 32 MiB. A scene nests two levels per generation of objects ("children"
// and the object in it) and about four more for a component's fields, so 128 leaves room for
// hierarchies some sixty generations deep, far beyond what designers build, while the recursion it
// allows stays a few hundred stack frames. 32 MiB is thousands of times a hand-made scene or map
// (the demo's largest is 7 KB) while keeping the parsed tree, which costs several times its text,
// well inside a phone's memory.
//
// The limits are process-wide settings, read on any thread; set them at start-up or in tests.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/limit_setting.h"

namespace hollin::engine {

struct JsonLimits {
    /// Containers open at the deepest point.
    static inline LimitSetting<std::size_t> max_depth{128};
    /// Bytes of text.
    static inline LimitSetting<std::size_t> max_bytes{std::size_t{32} << 20};
    /// Both back to their defaults (ResetAll does it too).
    static void Reset();
};

/// A document out of bounds or not valid JSON. The message says which, without naming the
/// document ("nested deeper than the limit of 128 levels"), so callers can prefix its name.
class JsonDocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The nesting depth of `text` (see above), counted without recursion. Stops at the first point
/// deeper than `stop_above` and returns that depth, stop_above + 1.
std::size_t JsonNestingDepth(std::string_view text, std::size_t stop_above = static_cast<std::size_t>(-1));

/// Throws JsonDocumentError when `text` is longer than max_bytes or nests deeper than max_depth.
void CheckJsonBounds(std::string_view text);
/// The first half of CheckJsonBounds alone: throws JsonDocumentError when `text` is longer than
/// max_bytes (for a reader that bounds the nesting in its own pass over the text).
void CheckJsonSize(std::string_view text);
/// The message CheckJsonBounds gives a text that nests deeper than max_depth.
std::string JsonTooDeepText();

/// CheckJsonBounds, then a full parse that keeps object members in their order. Throws
/// JsonDocumentError for a text out of bounds or not valid JSON.
nlohmann::ordered_json ParseBoundedJson(std::string_view text);

/// The whole file as text, refusing a file larger than max_bytes before reading it. Throws
/// JsonDocumentError ("cannot be read: ...", "larger than the limit ...").
std::string ReadBoundedJsonFile(const std::filesystem::path& path);

}  // namespace hollin::engine
