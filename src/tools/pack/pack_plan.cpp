/*
 * Decides which bundle and stored name each source file gets. MakePlan walks the source folder,
 * sorts what it finds and asks Place about each file; Place goes by the top-level folder alone and
 * leaves script names to ScriptBundleKey and ScriptAssetName. Files are then grouped by bundle
 * name, and AddDependencies runs last on the finished, sorted list. Bad input ends the whole plan
 * with a PackError, while files that merely do not ship are noted in `skipped`.
 */
#include "tools/pack/pack_plan.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/bundles/bundle_format.h"
#include "tools/pack/pack_dependencies.h"

namespace hollin::tools {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, so the result does not depend on the locale and UTF-8 sequences stay
// intact.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Empty when there is no "/". The view points into the argument, which must outlive it.
std::string_view DirOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

std::string_view FileOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

/// Characters that would corrupt the "path|md5|size" lines of files.txt.
bool FitsResourceList(std::string_view path) {
    return path.find_first_of("|\r\n") == std::string_view::npos;
}

bool IsHidden(const fs::path& rel) {
    for (const auto& part : rel)
        if (!part.empty() && part.native().front() == '.') return true;
    return false;
}

// Compares whole path components, so "/a/bc" is not inside "/a/b"; the root counts as inside
// itself. Neither ".." nor links are resolved here, so both paths must already be canonical.
bool Inside(const fs::path& path, const fs::path& root) {
    const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

}  // namespace

// Different folders can share a key: "a/b/x.lua" and "a_b/x.lua" both give "lua_a_b". MakePlan's
// short-name check refuses the clash when the file names are equal too.
std::string ScriptBundleKey(std::string_view script) {
    // "lua" when there is no "/" after the first character.
    if (script.size() <= 1 || script.find('/', 1) == std::string_view::npos) return "lua";
    std::string key = "lua_" + Lower(DirOf(script));
    std::replace(key.begin(), key.end(), '/', '_');
    return key;
}

std::string ScriptAssetName(std::string_view script) {
    std::string name(FileOf(script));
    if (!EndsWith(name, ".lua")) name += ".lua";
    return name + ".bytes";
}

// For "Textures/UI/Icon/a.png", `folder` is "textures" and `dir` is "ui/icon", which gives
// "textures/ui/icon.unity3d". Only the bundle name is lowered; the stored name keeps the case of
// the source path.
std::optional<Placement> Place(std::string_view rel) {
    const std::size_t slash = rel.find('/');
    if (slash == std::string_view::npos) return std::nullopt;  // top of the source folder
    const std::string_view top = rel.substr(0, slash);
    const std::string_view inner = rel.substr(slash + 1);
    const std::string folder = Lower(top);
    const std::string dir = Lower(DirOf(inner));
    // Without this refusal the folder would fall through to the last rule and be packed as plain
    // assets under "lua/", among the script bundles.
    if (folder == "lua")
        throw PackError(std::string(rel) + ": scripts belong in " + std::string(kProjectScriptFolder) +
                        "/, the folder the editor runs them from: move the " + std::string(top) +
                        " folder there");
    if (folder == "tests") return std::nullopt;  // the project's own tests do not ship
    if (folder == "hollin") {
        // The framework folder: its Lua/ holds the scripts; anything else in it is the editor's.
        constexpr std::string_view kScripts = "lua/";
        // The folder matches in any case, but the extension must be lower-case ".lua". A path
        // shorter than the prefix just fails the comparison.
        if (Lower(inner.substr(0, kScripts.size())) != kScripts || !EndsWith(inner, ".lua"))
            return std::nullopt;
        const std::string_view script = inner.substr(kScripts.size());
        return Placement{"lua/" + ScriptBundleKey(script) + ".unity3d", ScriptAssetName(script),
                         BundleKind::Script};
    }
    if (folder == "scenes") {
        if (!EndsWith(inner, ".scene"))
            throw PackError(std::string(rel) + ": only .scene files belong in the " + std::string(top) +
                            " folder");
        // "Scenes/Main/City.scene" becomes "scenes/main/city.unity3d".
        const std::string_view path = inner.substr(0, inner.size() - std::string_view(".scene").size());
        return Placement{"scenes/" + Lower(path) + ".unity3d", std::string(rel), BundleKind::Scene};
    }
    if (folder == "prefabs") {
        std::string bundle;
        if (dir.empty())
            bundle = "prefabs/_prefabs.unity3d";
        else if (dir == "textureprefab")
            bundle = "prefabs/textureprefab/.unity3d";
        else
            bundle = "prefabs/" + dir + ".unity3d";
        return Placement{bundle, std::string(rel), BundleKind::Assets};
    }
    // The underscore keeps loose files apart from a subfolder of the same name: "Sounds/a.ogg"
    // goes to "sounds/_sounds.unity3d", "Sounds/sounds/a.ogg" to "sounds/sounds.unity3d".
    const std::string part = dir.empty() ? "_" + folder : dir;
    return Placement{folder + "/" + part + ".unity3d", std::string(rel), BundleKind::Assets};
}

Plan MakePlan(const fs::path& source) {
    std::error_code ec;
    // Link targets are compared with this root further down, so it has to be free of links itself.
    const fs::path root = fs::canonical(source, ec);
    if (ec || !fs::is_directory(root)) throw PackError(source.string() + ": not a source folder");

    // Collect first, then sort: directory order differs between machines.
    std::vector<std::pair<std::string, fs::path>> files;
    Plan plan;
    // An error while advancing ends the loop instead of throwing; the check of `ec` after the loop
    // keeps a partial listing from becoming a plan.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel_path = it->path().lexically_relative(root);
        if (IsHidden(rel_path)) {
            // Prunes the whole hidden folder, so nothing below it is visited or reported as
            // skipped.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        const std::string rel = rel_path.generic_string();
        // Must come before the regular-file test, which follows links. A link to a file inside the
        // source folder passes and is packed under the link's own path.
        if (it->is_symlink()) {
            const fs::path target = fs::weakly_canonical(it->path(), ec);
            if (ec || !Inside(target, root))
                throw PackError(rel + ": symbolic link leads out of the source folder");
            if (fs::is_directory(target)) {
                plan.skipped.push_back(rel + " (link to a folder, not followed)");
                continue;
            }
        }
        if (!it->is_regular_file()) continue;
        if (!engine::IsSafeEntryName(rel) || !FitsResourceList(rel))
            throw PackError(rel +
                            ": unusable as an asset name (backslash, \"|\", line break or a bad segment)");
        files.emplace_back(rel, it->path());
    }
    if (ec) throw PackError(source.string() + ": cannot read the source folder (" + ec.message() + ")");
    std::sort(files.begin(), files.end());

    // The map's order makes the final list sorted by name, whatever order the files arrive in.
    std::map<std::string, PlannedBundle> bundles;
    std::map<std::pair<std::string, std::string>, std::string> short_names;  // (bundle, short name) -> source
    for (const auto& [rel, path] : files) {
        const std::optional<Placement> place = Place(rel);
        if (!place) {
            plan.skipped.push_back(rel + " (not in a packed folder, or not a script)");
            continue;
        }
        if (!engine::IsSafeEntryName(place->bundle) || !FitsResourceList(place->bundle))
            throw PackError(rel + ": makes the unusable bundle name \"" + place->bundle + "\"");
        const std::string short_name(FileOf(place->asset_name));
        // Folders that differ only in case share a bundle: "Textures/Icon/a.png" and
        // "Textures/icon/a.png" would both be "a.png" in "textures/icon.unity3d", so the second is
        // refused.
        const auto [prior, fresh] = short_names.emplace(std::pair{place->bundle, short_name}, rel);
        if (!fresh)
            throw PackError(rel + ": bundle \"" + place->bundle + "\" already holds an asset named \"" +
                            short_name + "\" (from " + prior->second + ")");
        // The first file of a bundle creates it. Later ones set the same kind again, as a bundle's
        // leading folder fixes its kind.
        PlannedBundle& b = bundles[place->bundle];
        b.name = place->bundle;
        b.kind = place->kind;
        b.assets.push_back(PlannedAsset{place->asset_name, rel, path});
    }
    for (auto& [name, b] : bundles) plan.bundles.push_back(std::move(b));
    AddDependencies(plan);
    return plan;
}

}  // namespace hollin::tools
