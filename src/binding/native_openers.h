#pragma once
// Native Lua modules, opened by name.
//
// A NativeOpeners holds named openers (lua_CFunction luaopen_* functions). Open() calls them in a
// given order in a state; each is called with its name as its argument, and a table it returns is
// stored in package.loaded under that name, so scripts `require` it by that name. A name without a
// linked opener is looked for as a shared library along the state's package.cpath
// (native_module_files.h); names found neither way are handed to a callback.
//
// Global() is the process-wide set, which starts with the modules this build links: "lpeg",
// "bit", "cjson" and "cjson.safe". A game that links its own modules registers them there before
// the first state opens them. Registration is not thread-safe: do it at start-up.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "binding/lua_api.h"

namespace hollin::binding {

class ScriptState;

class NativeOpeners {
  public:
    /// A set holding the linked modules (see above).
    NativeOpeners();

    static NativeOpeners& Global();

    /// Adds or replaces the opener of `name`.
    void RegisterOpener(std::string name, lua_CFunction opener);
    bool Has(std::string_view name) const;

    /// `why` is empty for a module found nowhere, and says why for a library that could not be used.
    using MissingCallback = std::function<void(std::string_view name, std::string_view why)>;
    /// Opens each name in `order`; reports the names that could not be opened. Throws ScriptError when
    /// an opener fails.
    void Open(ScriptState& state, std::span<const std::string_view> order,
              const MissingCallback& missing) const;

  private:
    std::map<std::string, lua_CFunction, std::less<>> openers_;
};

/// The linked modules' openers.
lua_CFunction LpegOpener();
lua_CFunction BitOpener();
lua_CFunction CjsonOpener();
lua_CFunction CjsonSafeOpener();

}  // namespace hollin::binding
