// Optional packs: which prefixes need a download, their listed sizes, and the pack download with its
// progress, its end, a bad body, and the full update that installs what it staged.

#include "hot_update_fixture.h"

namespace hollin::update::testing {
namespace {

using devserver::ParsePatchFault;

// Exercises optional packs against a test patch server: the folder check, the listed sizes and the
// staged download. InstallWithPack sets up a game whose installed list names pack files that only
// the server holds, so the data directory lacks their folder. UpdateSpecificPath then fetches them
// into "_temp/" and reports "done|total" strings to a Recorder. A later full update moves them to
// their final place. BootGame comes first in each test, since the calls go through Game().
class PackDownloadTest : public HotUpdateTest {
  protected:
    /// The installed list names a pack below "opt/" whose files are not in the data directory yet.
    void InstallWithPack() {
        Install({{
            "base.bin",
            "base...",
        }});
        // Overwrites the list Install left, so the pack counts as listed although its files are
        // absent; sizes and downloads are worked out from this list.
        WriteFile(data_ + "files.txt", ListOf(installed_list_));
        for (const auto& [path, bytes] : pack_) WriteFile(patch_ / path, bytes);
        // The folder must be gone, because NeedUpdateSpecific goes by folders and would otherwise
        // report nothing to fetch.
        fs::remove_all(data_ + "opt");
    }
    const Files pack_ = {{"opt/x.bin", "xxx"}, {"opt/y/z.bin", "zzzzz"}};
    const Files installed_list_ = {{"base.bin", "base..."}, {"opt/x.bin", "xxx"}, {"opt/y/z.bin", "zzzzz"}};
};

TEST_F(PackDownloadTest, PrefixesNeedAnUpdateWhileTheirFolderIsMissingAndSumTheirListedSizes) {
    BootGame();
    GameManager& game = *Game();
    fs::create_directories(data_ + "a");
    // Prefixes are split at "|", and one missing folder is enough: with only "a" present, "a|b"
    // needs an update in either order.
    const std::pair<const char*, bool> need[] = {{"a", false}, {"a|b", true}, {"b|a", true}, {"b", true}};
    for (const auto& [prefixes, expected] : need)
        EXPECT_EQ(game.NeedUpdateSpecific(prefixes), expected) << prefixes;
    fs::create_directories(data_ + "b");
    EXPECT_FALSE(game.NeedUpdateSpecific("a|b"));

    EXPECT_TRUE(GameManager::IsInPaths({"x/", "opt/"}, "opt/a.bin"));
    EXPECT_FALSE(GameManager::IsInPaths({"x/", "opt/"}, "op/a.bin"));
    EXPECT_FALSE(GameManager::IsInPaths({}, "opt/a.bin"));

    fs::remove(data_ + "files.txt");
    EXPECT_EQ(game.GetAllDownloadedSize("opt/"), 0);
    InstallWithPack();
    // Entries match by plain text prefix, not by whole folder: "opt/|base" adds 3 + 5 for the pack
    // and 7 for base.bin, giving 15, while "opt/y" picks up only z.bin's 5.
    const std::pair<const char*, double> sizes[] = {
        {"opt/", 8}, {"opt/|base", 15}, {"opt/y", 5}, {"none/", 0}};
    for (const auto& [prefixes, expected] : sizes)
        EXPECT_EQ(game.GetAllDownloadedSize(prefixes), expected) << prefixes;
    // The size field holds "many", which is not a number, so the list is rejected rather than
    // counted as 0.
    WriteFile(data_ + "files.txt", "opt/x.bin|" + engine::Md5Hex("x") + "|many|1\n");
    EXPECT_THROW(game.GetAllDownloadedSize("opt/"), engine::ResourceListError);
}

TEST_F(PackDownloadTest, APackIsStagedAndTheNextFullUpdateInstallsIt) {
    BootGame();
    InstallWithPack();
    ASSERT_TRUE(Game()->NeedUpdateSpecific("opt/"));
    Recorder recorder;
    Game()->UpdateSpecificPath("opt/", recorder.Callback());
    ASSERT_TRUE(FramesUntil([&] { return recorder.Last() == "8|8"; }));
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"0|8", "8|8"}));
    EXPECT_EQ(ReadFile(data_ + "_temp/opt/x.bin"), "xxx");
    EXPECT_EQ(ReadFile(data_ + "_temp/opt/y/z.bin"), "zzzzz");
    EXPECT_FALSE(fs::exists(data_ + "opt/x.bin"));
    EXPECT_FALSE(Game()->NeedUpdateSpecific("opt/"));  // its folders exist now
    EXPECT_TRUE(Game()->downloading_files.empty());

    // The server's list is the installed one: the full update installs the staged pack, no reboot.
    WriteFile(patch_ / "files.txt", ListOf(installed_list_));
    Recorder update;
    ASSERT_TRUE(Update(update, [&] { return update.Last().starts_with("true|"); }));
    EXPECT_EQ(update.Last(), "true|更新文件中...|1");
    EXPECT_EQ(ReadFile(data_ + "opt/x.bin"), "xxx");
    EXPECT_EQ(ReadFile(data_ + "opt/y/z.bin"), "zzzzz");
    // Still one request after both steps: the full update used the staged copy instead of
    // downloading it again.
    EXPECT_EQ(server_->Requests("opt/x.bin"), 1u);
    EXPECT_FALSE(Rebooted());
}

TEST_F(PackDownloadTest, APackWithNoFilesEndsAtOnceAndABadBodyEndsWithMinusOne) {
    BootGame();
    InstallWithPack();
    Recorder empty;
    Game()->UpdateSpecificPath("none/", empty.Callback());
    Frame();
    EXPECT_EQ(empty.Calls(), std::vector<std::string>{"0|0"});

    server_->SetFaults({ParsePatchFault("opt/x.bin=corrupt")});
    Recorder bad;
    Game()->UpdateSpecificPath("opt/", bad.Callback());
    ASSERT_TRUE(FramesUntil([&] { return bad.Last().starts_with("-1|"); }));
    EXPECT_EQ(bad.Last(), "-1|8");
    // Extra frames give a late callback, such as z.bin finishing, the chance to show up after the
    // -1.
    Frames(30);
    EXPECT_EQ(bad.Last(), "-1|8") << "nothing is reported after the end";
    EXPECT_FALSE(fs::exists(data_ + "_temp/opt/x.bin"));
    // One corrupt file fails the pack, yet the good one stays staged.
    EXPECT_EQ(ReadFile(data_ + "_temp/opt/y/z.bin"), "zzzzz");
}

}  // namespace
}  // namespace hollin::update::testing
