#pragma once
// Where the script binding layer searches for script files, and which optional libraries it opens.
// The values are computed from the application's paths on first use and then kept; set the paths
// before the first use. Main thread only.

#include <string>

namespace hollin::core {

struct LuaConst {
    /// The folder, under the project's "Hollin" folder, of the script files that come with the
    /// binding layer.
    static constexpr const char* kBindingFolder = "Binding";

    /// Project data path + "/Hollin/Lua".
    std::string lua_dir;
    /// Project data path + "/Hollin/" + kBindingFolder + "/Lua".
    std::string binding_lua_dir;
    std::string os_dir = "Android";
    /// "<persistent data path>/<os_dir>/Lua".
    std::string lua_res_dir;
    bool open_lua_socket = true;
    bool open_lua_debugger = false;

    /// The values, computed on first use in a run.
    static LuaConst& Get();
};

}  // namespace hollin::core
