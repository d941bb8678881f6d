#pragma once
// The application's built-in resources: assets that ship inside the application itself rather than in
// bundles, loaded by path.
//
// They live in the folder "Resources" of the application's data: in the editor, the project's data
// folder (Application::dataPath(), the project given to the player); in a player, the packaged
// resources folder (Application::streamingAssetsPath()), which ships read-only with the application.
// A path names a file below that folder without its extension, with "/" between folders:
// "sound/bgm_city" finds "Resources/sound/bgm_city.wav". The asset is decoded by the decoder of the
// file's extension (asset_decoders.h) and named after the file without its extension ("bgm_city").
//
// Paths are used as given and must stay inside the folder: an empty, absolute or "\"-separated path,
// or one with an empty, "." or ".." part, finds nothing. Files are read only up to kMaxFileBytes.
// Every call reads the file anew; callers that want one object per path keep it. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/base/asset.h"

namespace hollin::engine {

class Resources {
  public:
    static constexpr std::uintmax_t kMaxFileBytes = 256ull << 20;

    /// The folder the built-in resources are read from.
    static std::filesystem::path Root();

    /// The first file at `path` (in name order when several extensions match) that decodes to an
    /// asset accepted by `accept`; empty when there is none. A file that is too large or does not
    /// decode is skipped with a warning in the engine log.
    static Ref<Asset> Load(std::string_view path, const std::function<bool(const Asset&)>& accept);

    template <class T>
    static Ref<T> Load(std::string_view path) {
        return RefCast<T>(Load(path, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }));
    }
};

}  // namespace hollin::engine
