/*
 * Converts the bundle header to JSON text and back, and defines the path rule for entry names.
 * Serializing writes the header as given. Parsing tests the type of each field before reading it
 * and throws BundleHeaderError at the first fault, so a returned header has passed every check
 * here.
 */
#include "engine/bundles/bundle_format.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/base/json_limits.h"

namespace hollin::engine {

using ordered_json = nlohmann::ordered_json;

std::string SerializeBundleHeader(const BundleHeader& header) {
    // Keys keep their insertion order in ordered_json, so equal headers give equal text.
    ordered_json j;
    j["format"] = kBundleFormatVersion;
    j["name"] = header.name;
    j["isScene"] = header.is_scene;
    j["assets"] = header.assets;
    return j.dump(2) + "\n";
}

BundleHeader ParseBundleHeader(std::string_view json) {
    ordered_json j;
    try {
        j = ParseBoundedJson(json);
    } catch (const JsonDocumentError& e) {
        throw BundleHeaderError(std::string("bundle.json is ") + e.what());
    }
    if (!j.is_object()) throw BundleHeaderError("bundle.json is not a JSON object");
    const auto format = j.find("format");
    if (format == j.end() || !format->is_number_integer())
        throw BundleHeaderError("bundle.json has no integer \"format\"");
    // Compared as 64 bits: narrowed to a 32-bit int, 4294967297 would turn into 1 and pass as the
    // known format.
    if (format->get<std::int64_t>() != kBundleFormatVersion)
        throw BundleHeaderError("bundle.json has unknown format " + format->dump());
    BundleHeader h;
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string()) throw BundleHeaderError("bundle.json has no string \"name\"");
    h.name = name->get<std::string>();
    const auto scene = j.find("isScene");
    if (scene == j.end() || !scene->is_boolean())
        throw BundleHeaderError("bundle.json has no boolean \"isScene\"");
    h.is_scene = scene->get<bool>();
    const auto assets = j.find("assets");
    if (assets == j.end() || !assets->is_array())
        throw BundleHeaderError("bundle.json has no array \"assets\"");
    std::unordered_set<std::string> seen;
    for (const auto& a : *assets) {
        if (!a.is_string()) throw BundleHeaderError("bundle.json lists an asset name that is not a string");
        std::string asset = a.get<std::string>();
        if (!IsSafeEntryName(asset)) throw BundleHeaderError("unsafe asset name \"" + asset + "\"");
        if (asset == kBundleHeaderEntry) throw BundleHeaderError("an asset may not be named bundle.json");
        // The comparison is exact, so two names that differ only in case are both accepted.
        if (!seen.insert(asset).second) throw BundleHeaderError("two assets named \"" + asset + "\"");
        h.assets.push_back(std::move(asset));
    }
    return h;
}

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    // Refuses a colon in second place after whatever character, so "1:x" fails as "C:x" does,
    // while "ab:c" passes.
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    // Walks the segments between slashes. For "a//b" the first is "a"; the second starts and ends
    // at index 2, is empty, and fails the name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace hollin::engine
