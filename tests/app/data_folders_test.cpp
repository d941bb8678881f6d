// A data folder per game: $XDG_DATA_HOME/Hollin/<game id>, the id that hollin-pack writes into the
// packaged resources (the source folder's name unless --game-id says otherwise) or, in the editor,
// the project folder's name; --data-dir still overrides. Two games never share a file.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Packs and plays tiny games with XDG_DATA_HOME pointing into a temporary folder, then looks at
// which folders and files appear there. Game writes a source folder, Shell runs a command under
// the redirected variable, and FilesBelow lists the result as relative paths such as
// "hollin/files.txt". One test plays two packed games and then tries the editor and --data-dir;
// the other checks that bad ids are refused before a list is written. Both work under dir_, which
// is cleared before and after each test.
class DataFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hollin-data-folders-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "xdg");
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// A game that stores a setting and quits: every kind of file a game keeps in its data folder
    /// (settings, the extracted set, the services' records) appears.
    fs::path Game(const std::string& folder) {
        const fs::path src = dir_ / folder;
        fs::create_directories(src / "Hollin/Lua");
        std::ofstream(src / "Hollin/Lua/Main.lua") << "function Main() Engine.SettingsStore.SetInt('"
                                                   << folder << "', 1); Engine.Application.Quit(0) end\n";
        return src;
    }
    hollin::testing::CommandResult Shell(const std::string& command) {
        // The assignment in front applies to this one command, so the environment of the test
        // process stays as it was.
        return hollin::testing::RunCommand("XDG_DATA_HOME=" + (dir_ / "xdg").string() + " " + command +
                                           " 2>&1");
    }
    std::set<std::string> FilesBelow(const fs::path& folder) {
        std::set<std::string> files;
        // Throws when the folder does not exist, which fails the test that asked for it.
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), folder).string());
        return files;
    }

    fs::path dir_;
    const std::string bin_ = HOLLIN_BIN_DIR;
};

TEST_F(DataFoldersTest, TwoGamesPackedWithDifferentIdsShareNothing) {
    // The second game's folder is called "other" but is packed as "beta", so the folder names
    // below show that the packed id counts, not the source folder.
    const fs::path alpha = Game("alpha"), other = Game("other");
    ASSERT_EQ(
        Shell(bin_ + "/hollin-pack " + alpha.string() + " --out " + (dir_ / "alpha-set").string()).status, 0);
    const auto beta_pack = Shell(bin_ + "/hollin-pack " + other.string() + " --out " +
                                 (dir_ / "beta-set").string() + " --game-id beta");
    ASSERT_EQ(beta_pack.status, 0) << beta_pack.output;
    EXPECT_THAT(beta_pack.output, HasSubstr("(game id beta)"));
    for (const char* set : {"alpha-set", "beta-set"}) {
        const auto r =
            Shell(bin_ + "/hollin run --fps 0 --frames 300 --streaming-assets " + (dir_ / set).string());
        EXPECT_EQ(r.status, 0) << set << "\n" << r.output;
    }
    const fs::path machine = dir_ / "xdg/Hollin";
    std::set<std::string> games;
    for (const auto& e : fs::directory_iterator(machine)) games.insert(e.path().filename().string());
    // Comparing whole sets also catches a stray entry beside the two games, such as a folder named
    // "other".
    EXPECT_EQ(games, (std::set<std::string>{"alpha", "beta"}));
    const auto a = FilesBelow(machine / "alpha"), b = FilesBelow(machine / "beta");
    for (const char* file :
         {"settings.db", "hollin/files.txt", "hollin/lua/lua.unity3d", "analytics.jsonl"}) {
        EXPECT_TRUE(a.count(file)) << "alpha has no " << file;
        EXPECT_TRUE(b.count(file)) << "beta has no " << file;
    }

    // The editor uses the project's folder name; --data-dir overrides.
    EXPECT_EQ(Shell(bin_ + "/hollin run --fps 0 --frames 300 --editor --project " + alpha.string()).status,
              0);
    EXPECT_TRUE(fs::exists(machine / "alpha/settings.db"));
    // Lies outside the redirected data home. The extracted list then appears directly below it,
    // with no folder for the game id in between.
    const fs::path chosen = dir_ / "chosen";
    EXPECT_EQ(Shell(bin_ + "/hollin run --fps 0 --frames 300 --streaming-assets " +
                    (dir_ / "beta-set").string() + " --data-dir " + chosen.string())
                  .status,
              0);
    EXPECT_TRUE(fs::exists(chosen / "hollin/files.txt"));
}

TEST_F(DataFoldersTest, AGameIdThatIsNotAFolderNameIsRefused) {
    const fs::path src = Game("game");
    for (const char* id : {"../x", "a/b", "..", "", "has space"}) {
        // The quotes keep each id a single argument: without them the empty one would vanish and
        // "has space" would become two.
        const auto r = Shell(bin_ + "/hollin-pack " + src.string() + " --out " + (dir_ / "set").string() +
                             " --game-id '" + id + "'");
        // The status is 1, not the 2 of a usage error: the option itself is well formed and its
        // value is refused.
        EXPECT_EQ(r.status, 1) << id << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr("hollin-pack: the game id must be 1 to 64 letters")) << id;
    }
    // All five attempts use the same output folder, so one check after the loop covers them all.
    EXPECT_FALSE(fs::exists(dir_ / "set/files.txt"));
}

}  // namespace
