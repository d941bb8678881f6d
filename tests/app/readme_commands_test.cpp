// Every command the README shows in a `sh` block runs as written: the blocks are taken from README.md
// itself, in order, and run as one script in a fresh folder with this build's programs on the PATH.
// What the README says they print is checked too.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// The bodies of the blocks fenced as ```sh, in order.
std::vector<std::string> ShellBlocks(const std::string& markdown) {
    std::vector<std::string> blocks;
    std::istringstream in(markdown);
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```sh") {
            inside = true;
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            blocks.push_back(block);
        } else if (inside) {
            block += line + "\n";
        }
    }
    return blocks;
}

TEST(ReadmeCommandsTest, EveryShellBlockRunsAsWrittenAndPrintsWhatTheReadmeSays) {
    std::ifstream readme(fs::path(HOLLIN_SOURCE_DIR) / "README.md");
    std::stringstream text;
    text << readme.rdbuf();
    const std::vector<std::string> blocks = ShellBlocks(text.str());
    ASSERT_GE(blocks.size(), 2u) << "the README's runnable blocks were not found";

    const fs::path dir = fs::temp_directory_path() / ("hollin-readme-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The harness's own lines: stop at the first failing command, and stop what a block left
        // running in the background however the script ends.
        std::ofstream script(dir / "readme.sh");
        script << "set -euo pipefail\ntrap 'kill $(jobs -p) 2>/dev/null || true' EXIT\n";
        for (const std::string& block : blocks) script << block;
    }
    const auto r = hollin::testing::RunCommand("cd " + dir.string() + " && PATH=" + HOLLIN_BIN_DIR +
                                               ":$PATH bash readme.sh 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    // "Your first game": the replayed click, the update of release 1 from the patch, release 2 running.
    EXPECT_THAT(r.output, HasSubstr("click_test: passed"));
    EXPECT_TRUE(fs::exists(dir / "mygame/tests/click.png"));
    EXPECT_TRUE(fs::exists(dir / "release1/files.txt.sig")) << "the release is signed";
    EXPECT_THAT(r.output, HasSubstr("update: 检查文件中..."));
    EXPECT_THAT(r.output, HasSubstr("update: 检查结束"));
    EXPECT_THAT(r.output, HasSubstr("label: Hello from release 2!"));
    fs::remove_all(dir);
}

}  // namespace
