#pragma once
// LuaLoader: where the script state reads its files — from script bundles, or from loose files.
//
// With `beZip` set, a script name is mapped to a bundle key and an asset name (script_bundle_layout.h);
// the text asset is read from the registered bundle of that key and unscrambled. With `beZip` clear,
// the search paths are tried in order for the file. Script names without ".lua" are read as name +
// ".lua" both ways. A missing bundle, asset or file yields nothing, which the script state reports as
// a missing script to whoever asked for it.
//
// One loader per script runtime manager; the manager makes it before the script state and hands the
// state its ReadFile. Main thread only.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/bundles/bundle.h"

namespace hollin::script {

class LuaLoader {
  public:
    /// Reads bundles, except in the editor with AppConst::luaDebugMode set, where it reads loose files.
    LuaLoader();
    ~LuaLoader();
    LuaLoader(const LuaLoader&) = delete;
    LuaLoader& operator=(const LuaLoader&) = delete;

    /// True: scripts come from bundles.
    bool beZip = true;

    /// The loose-file folders, searched in order.
    const std::vector<std::string>& SearchPaths() const { return search_paths_; }
    void AddSearchPath(std::string path);
    void ClearSearchPaths() { search_paths_.clear(); }

    /// Nothing when no file exists at `url` (a file path). Otherwise opens the bundle and keeps it under
    /// `key`, unloading and replacing an earlier one. A bundle that cannot be opened is skipped; the
    /// reason goes to the engine log as a warning.
    void AddBundle(const std::string& key, const std::string& url);
    /// AddBundle for every "*.unity3d" file below `folder` (subfolders included), keyed by its path
    /// relative to `folder`, in sorted path order.
    void AddBundlesIn(const std::filesystem::path& folder);
    /// Unloads and forgets every registered bundle.
    void UnloadBundles();
    /// The registered bundles by key.
    const std::map<std::string, engine::Ref<engine::Bundle>>& Bundles() const { return bundles_; }

    /// The bytes of the script `fileName` ("Main.lua", "logic/battle/skill.lua"), or nullopt. A bundle
    /// whose asset cannot be decoded throws engine::BundleError.
    std::optional<std::string> ReadFile(std::string_view fileName) const;
    /// Where ReadFile looks for `fileName`, in words, for the message about a script it did not find:
    /// the folders in order, or the bundle and asset.
    std::string DescribeSearch(std::string_view fileName) const;

  private:
    std::optional<std::string> ReadFromBundle(std::string_view name) const;
    std::optional<std::string> ReadLoose(std::string_view name) const;

    std::vector<std::string> search_paths_;
    std::map<std::string, engine::Ref<engine::Bundle>> bundles_;
    std::string bundle_folder_;  // the folder AddBundlesIn read last
};

}  // namespace hollin::script
