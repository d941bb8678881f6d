/*
 * Turns path strings found in templates and scenes into full dependency arrays. AddDependencies
 * maps each non-script source path to its bundle's index, reads the templates and scenes for
 * direct references, then follows those from every bundle. Indices into plan.bundles stand for the
 * bundles throughout, so the list must be complete and in its final order beforehand.
 */
#include "tools/pack/pack_dependencies.h"

#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/base/json_limits.h"
#include "engine/bundles/asset_decoders.h"

namespace hollin::tools {

namespace {

// Iterating an object yields its values only, so a path used as a key is not collected.
void CollectStrings(const nlohmann::ordered_json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_structured()) {
        for (const auto& item : j) CollectStrings(item, out);
    }
}

std::vector<std::string> StringsIn(const PlannedAsset& asset) {
    nlohmann::ordered_json j;
    try {
        j = engine::ParseBoundedJson(engine::ReadBoundedJsonFile(asset.path));
    } catch (const engine::JsonDocumentError& e) {
        throw PackError(asset.source + ": " + e.what());
    }
    std::vector<std::string> strings;
    CollectStrings(j, strings);
    return strings;
}

}  // namespace

void AddDependencies(Plan& plan) {
    std::unordered_map<std::string, std::size_t> bundle_of;  // source path -> bundle index
    for (std::size_t i = 0; i < plan.bundles.size(); ++i)
        if (plan.bundles[i].kind != BundleKind::Script)
            for (const auto& a : plan.bundles[i].assets) bundle_of.emplace(a.source, i);

    std::vector<std::set<std::size_t>> direct(plan.bundles.size());
    for (std::size_t i = 0; i < plan.bundles.size(); ++i) {
        if (plan.bundles[i].kind == BundleKind::Script) continue;
        for (const auto& a : plan.bundles[i].assets) {
            const std::string key = engine::AssetDecoders::KeyOf(a.name);
            if (key != ".prefab" && key != ".scene") continue;
            for (const auto& s : StringsIn(a))
                if (const auto it = bundle_of.find(s); it != bundle_of.end() && it->second != i)
                    direct[i].insert(it->second);
        }
    }
    // Full arrays: everything reachable, cycles included, the bundle itself left out.
    for (std::size_t i = 0; i < plan.bundles.size(); ++i) {
        // With A needing B, B needing C and C needing A, A's walk visits B and C and drops A
        // itself. `seen` ends cycles, and being an ordered set of indices it also puts the result
        // in bundle order.
        std::set<std::size_t> seen;
        std::vector<std::size_t> stack(direct[i].begin(), direct[i].end());
        while (!stack.empty()) {
            const std::size_t b = stack.back();
            stack.pop_back();
            if (b == i || !seen.insert(b).second) continue;
            stack.insert(stack.end(), direct[b].begin(), direct[b].end());
        }
        // Names are appended, so the arrays must be empty on entry.
        for (const std::size_t b : seen) plan.bundles[i].dependencies.push_back(plan.bundles[b].name);
    }
}

}  // namespace hollin::tools
