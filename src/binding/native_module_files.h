#pragma once
// Native Lua modules from shared libraries, the way stock Lua's C searcher finds them: the module
// "a.b" is looked for at each pattern of package.cpath with "?" replaced by "a/b", and the first file
// that exists is loaded and must export luaopen_a_b (dots become underscores). The patterns of a new
// state's package.cpath are "<folder>/?.so" for the folders set here (the player's plugin folders);
// scripts may change package.cpath.
//
// A library, once loaded, stays loaded for the life of the process: the functions of a module that
// a state opened may be called until that state closes, and a later state may open it again.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/lua_api.h"

namespace hollin::binding {

class NativeModuleFiles {
  public:
    /// The folders whose patterns start the package.cpath of every state made from now on.
    static void SetFolders(std::vector<std::string> folders);
    static const std::vector<std::string>& Folders();
    /// "<folder>/?.so;..." for the folders set.
    static std::string DefaultPath();

    /// The files the patterns of `cpath` (";"-separated) give for `name`, in order.
    static std::vector<std::string> Candidates(std::string_view cpath, std::string_view name);

    struct Found {
        std::string file;
        lua_CFunction opener = nullptr;
    };
    /// The opener of the first candidate that exists; nullopt when none exists. A file that exists but
    /// cannot be loaded, or lacks the opener, throws std::runtime_error naming it and why.
    static std::optional<Found> Find(std::string_view cpath, std::string_view name);
};

namespace detail {
/// Appends the shared-library searcher to package.loaders (after those already there).
void InstallNativeSearcher(lua_State* L);
}  // namespace detail

}  // namespace hollin::binding
