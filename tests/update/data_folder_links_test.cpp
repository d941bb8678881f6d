// Symbolic links in and at the data directory are never followed out of it: the folder's own entry made
// a link to another folder, a folder or a file inside it made a link, at the first start (which clears
// an incomplete set), at an extraction over a set (which does not clear it) and at a hot update. Each
// time the files the links point to stay exactly as they were, and the set ends up complete.

#include <map>

#include "hot_update_fixture.h"
#include "player_process.h"

namespace hollin::update::testing {
namespace {

/// Every entry below `folder` with its bytes (a link as "-> target"), without following links.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (e.is_symlink())
            entries[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            entries[name] = ReadFile(e.path());
        else
            entries[name + "/"] = "";
    }
    return entries;
}

class DataFolderLinksTest : public HotUpdateTest {
  protected:
    /// A folder outside the data directory with files of its own, some named like listed ones.
    fs::path Outside(const std::string& name) {
        const fs::path folder = root_ / name;
        WriteFile(folder / "precious.txt", "not the player's");
        WriteFile(folder / "sub/keep.txt", "keep me");
        WriteFile(folder / "lua.unity3d", "a bundle of someone else's");
        return folder;
    }
    static std::string NoSlash(std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    /// Whether every listed file of the packaged set is in the data directory with its bytes.
    bool Complete() const {
        for (const std::string& path : PackagedPaths())
            if (fs::is_symlink(data_ + path) || ReadFile(data_ + path) != ReadFile(packaged_ / path))
                return false;
        return ReadFile(data_ + "files.txt") == ReadFile(packaged_ / "files.txt");
    }
};

// The first start of the player: the data directory has no resource list, so it is cleared and filled.
TEST_F(DataFolderLinksTest, TheFirstStartNeverClearsOrWritesThroughALink) {
    const struct {
        const char* label;
        // Makes the links into `outside` and returns what the run must say, if anything.
        std::function<const char*(const std::string& data, const fs::path& outside)> link;
    } cases[] = {
        {"the data folder itself is a link to another folder",
         [](const std::string& data, const fs::path& outside) {
             fs::create_symlink(outside, NoSlash(data));
             return "was a symbolic link; the link is removed";
         }},
        {"a folder and a file inside the data folder are links",
         [](const std::string& data, const fs::path& outside) {
             fs::create_directories(data);
             fs::create_symlink(outside, data + "lua");
             fs::create_symlink(outside / "precious.txt", data + "unity_version");
             return "";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PackGame({{"Hollin/Lua/Main.lua", "function Main() Engine.Application.Quit(5) end\n"}});
        const fs::path outside = Outside("outside");
        const auto before = Tree(outside);
        const std::string says = c.link(data_, outside);
        PlayerProcess player({"run", "--streaming-assets", packaged_.string(), "--data-dir",
                              persistent_.string(), "--fps", "0", "--frames", "600"},
                             root_ / "run.log");
        ASSERT_TRUE(player.started());
        const int status = player.Wait();
        const std::string log = ReadFile(root_ / "run.log");
        EXPECT_EQ(status, 5) << "the packed entry script ran\n" << log;
        EXPECT_EQ(Tree(outside), before) << log;
        EXPECT_FALSE(fs::is_symlink(NoSlash(data_)));
        EXPECT_TRUE(Complete());
        EXPECT_NE(log.find(says), std::string::npos) << log;
        fs::remove_all(outside);
        fs::remove_all(persistent_);
        fs::create_directories(persistent_);
    }
}

// An extraction over a set that is complete but from another engine version copies over what is there
// without clearing it: links inside are replaced, not written through.
TEST_F(DataFolderLinksTest, AnExtractionOverASetReplacesLinksInsteadOfWritingThroughThem) {
    BootGame();
    const fs::path outside = Outside("outside");
    const auto before = Tree(outside);
    fs::remove_all(data_ + "lua");
    fs::create_symlink(outside, data_ + "lua");
    fs::remove(data_ + "unity_version");
    fs::create_symlink(outside / "precious.txt", data_ + "unity_version");
    const std::string listed = PackagedPaths().front();
    fs::remove(data_ + listed);
    fs::create_symlink(outside / "sub/keep.txt", data_ + listed);
    CallbackLog log;
    Game()->CheckExtractResource(log.Callback());
    ASSERT_TRUE(FramesUntil([&] { return !log.Calls().empty() && log.Calls().back().done; }));
    EXPECT_EQ(log.Calls().back().message, "解压完毕，正在检查更新...");
    EXPECT_EQ(Tree(outside), before);
    EXPECT_TRUE(Complete());
    EXPECT_EQ(ReadFile(data_ + "unity_version"), engine::Application::engineVersion());
}

// A hot update's own folders and a folder it installs into, made links: the downloads, the staging and
// the install stay inside the data directory.
TEST_F(DataFolderLinksTest, AHotUpdateKeepsItsDownloadsStagingAndInstallInside) {
    BootGame();
    const Files installed = {{"pack/x.bin", "old x"}, {"y.bin", "old y"}};
    Install(installed);
    const fs::path update_outside = Outside("update-outside"), staging_outside = Outside("staging-outside"),
                   pack_outside = Outside("pack-outside");
    WriteFile(pack_outside / "x.bin", "old x");  // the installed file lives behind the link
    WriteFile(update_outside / "download/1", "someone's download");
    WriteFile(update_outside / "install", "someone's journal");
    WriteFile(staging_outside / "y.bin", "new y");  // looks staged, but is not the update's
    const auto before = std::make_tuple(Tree(update_outside), Tree(staging_outside), Tree(pack_outside));
    fs::remove_all(data_ + "pack");
    fs::create_symlink(pack_outside, data_ + "pack");
    fs::create_symlink(update_outside, data_ + "_update");
    fs::create_symlink(staging_outside, data_ + "_temp");
    const Files remote = {{"pack/x.bin", "new x"}, {"y.bin", "new y"}};
    Publish(remote, 2);
    Recorder recorder;
    Game()->CheckUpdate(recorder.Callback());
    ASSERT_TRUE(FramesUntilRebooted()) << ::testing::PrintToString(recorder.Calls());
    EXPECT_EQ(std::make_tuple(Tree(update_outside), Tree(staging_outside), Tree(pack_outside)), before);
    ExpectInstalled(remote, 2);
    for (const char* folder : {"pack", "_update", "_temp"})
        EXPECT_FALSE(fs::is_symlink(data_ + folder)) << folder;
}

}  // namespace
}  // namespace hollin::update::testing
