#pragma once
// The demo's story as ./hollin.sh demo-story plays it, with the programs of this build.

#include <filesystem>
#include <string>

namespace hollin::testing {

/// The shell command that plays the story into the folder `out` (made afresh) with `args` (see
/// demo_story in hollin.sh), its standard error with its standard output.
inline std::string DemoStoryCommand(const std::filesystem::path& out, const std::string& args = "") {
    return "bash " + std::string(HOLLIN_SOURCE_DIR) + "/hollin.sh demo-story " + HOLLIN_BIN_DIR + " " +
           out.string() + (args.empty() ? "" : " " + args) + " 2>&1";
}

}  // namespace hollin::testing
