/*
 * Reads, writes and answers queries on the list of bundles and their dependencies. Parse checks
 * the JSON into a vector of entries and hands it to the constructor, which indexes it by name for
 * the dependency look-up. Faults in the JSON surface as AssetFormatError before an object exists.
 * The order of the entries is kept from the text through to the query results and back.
 */
#include "engine/bundles/bundle_manifest.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/base/json_limits.h"
#include "engine/bundles/asset_formats.h"
#include "engine/bundles/bundle_format.h"

namespace hollin::engine {

using ordered_json = nlohmann::ordered_json;

AssetBundleManifest::AssetBundleManifest(std::string name, std::vector<ManifestEntry> entries)
    : Asset(std::move(name)), entries_(std::move(entries)) {
    // The index stores positions in entries_, so that vector must not be reordered or shortened
    // afterwards. emplace keeps the first position if a name occurs twice; Parse refuses such
    // lists, but this constructor does not check.
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].name, i);
}

Ref<AssetBundleManifest> AssetBundleManifest::Parse(std::string name, std::string_view json) {
    ordered_json j;
    try {
        j = ParseBoundedJson(json);
    } catch (const JsonDocumentError& e) {
        throw AssetFormatError(std::string("manifest is ") + e.what());
    }
    // For a non-object the iterator is only a placeholder. The order of the tests below matters:
    // end() must be ruled out before the iterator is dereferenced.
    const auto bundles = j.is_object() ? j.find("bundles") : j.end();
    if (!j.is_object() || bundles == j.end() || !bundles->is_array())
        throw AssetFormatError("manifest has no array \"bundles\"");
    std::vector<ManifestEntry> entries;
    std::unordered_set<std::string> names;
    for (const auto& b : *bundles) {
        const auto n = b.is_object() ? b.find("name") : b.end();
        if (!b.is_object() || n == b.end() || !n->is_string())
            throw AssetFormatError("manifest lists a bundle without a string \"name\"");
        ManifestEntry e;
        e.name = n->get<std::string>();
        // Bundle names become file paths below the bundle root: they must stay inside it.
        if (!IsSafeEntryName(e.name))
            throw AssetFormatError("manifest lists unsafe bundle name \"" + e.name + "\"");
        if (!names.insert(e.name).second)
            throw AssetFormatError("manifest lists bundle \"" + e.name + "\" twice");
        const auto deps = b.find("dependencies");
        if (deps == b.end() || !deps->is_array())
            throw AssetFormatError("manifest bundle \"" + e.name + "\" has no array \"dependencies\"");
        for (const auto& d : *deps) {
            if (!d.is_string())
                throw AssetFormatError("manifest bundle \"" + e.name +
                                       "\" has a dependency that is not a string");
            e.dependencies.push_back(d.get<std::string>());
        }
        entries.push_back(std::move(e));
    }
    // Checked only after the whole list is read, because a bundle may depend on one listed after
    // it: with "a" first and needing "b", "b" is not yet in the set while "a" is parsed. Being
    // listed also means a dependency has passed the safe name check, which is why the loop above
    // does not repeat it.
    for (const auto& e : entries)
        for (const auto& d : e.dependencies)
            if (!names.contains(d))
                throw AssetFormatError("manifest bundle \"" + e.name + "\" depends on unlisted bundle \"" +
                                       d + "\"");
    return MakeRef<AssetBundleManifest>(std::move(name), std::move(entries));
}

std::string AssetBundleManifest::Serialize(const std::vector<ManifestEntry>& entries) {
    // Made an array explicitly: a default-constructed value is null, and with no entries it would
    // be written as null, which Parse refuses.
    ordered_json bundles = ordered_json::array();
    for (const auto& e : entries) {
        ordered_json b;
        b["name"] = e.name;
        b["dependencies"] = e.dependencies;
        bundles.push_back(std::move(b));
    }
    ordered_json j;
    j["bundles"] = std::move(bundles);
    return j.dump(2) + "\n";
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    // The map is keyed by std::string and has no look-up by string_view, hence the temporary. The
    // match is exact, case included.
    const auto it = index_.find(std::string(bundle));
    return it == index_.end() ? std::vector<std::string>{} : entries_[it->second].dependencies;
}

}  // namespace hollin::engine
