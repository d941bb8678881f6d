// Hot update in the player process. The stall limit of its command line reaches the transfers. And
// the player killed (SIGKILL) at random moments of a large hot update, and when its install has just
// begun: the data directory it leaves never lists a file with other bytes than it lists (unless the
// install journal says an install is under way), and a normal start afterwards ends with the new set,
// every listed file matching its MD5.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/base/md5.h"
#include "hot_update_fixture.h"
#include "player_process.h"
#include "update/data_directory.h"
#include "update/staged_install.h"

namespace hollin::update::testing {
namespace {

// Exit codes the entry scripts quit with.
constexpr int kUpdatedAndCurrent = 7;  // the new scripts found nothing to do
constexpr int kInstalledAsStaged = 8;  // what a killed run had staged was installed without a reboot
constexpr int kListRefused = 9;        // the list could not be fetched

class HotUpdatePlayerTest : public HotUpdateTest {
  protected:
    // Many files, so that an install (a rename each) lasts long enough to be caught by a kill.
    static constexpr int kFiles = 500;
    static constexpr std::size_t kFileBytes = 12 * 1000;

    /// An entry script that updates from the patch server, and quits once nothing is left to do
    /// (or the list cannot be fetched).
    std::string Entry(int version) const {
        return "version = " + std::to_string(version) + R"(
function Main()
  Hollin.AppConst.PatchServer = ")" +
               server_->Url() + R"("
  Hollin.LuaHelper.GetGameManager():CheckUpdate(function(done, message, progress)
    if message == "检查结束" then Engine.Application.Quit()" +
               std::to_string(version == 2 ? kUpdatedAndCurrent : 3) + R"() end
    if message:find("^download_error") then Engine.Application.Quit()" +
               std::to_string(kListRefused) + R"() end
    if done and message == "更新文件中..." then Engine.Application.Quit()" +
               std::to_string(kInstalledAsStaged) + R"() end
  end)
end
)";
    }

    /// The packaged version 1 with small files, and version 2 on the patch server with every file
    /// changed and large.
    void PackBothVersions() {
        std::mt19937 random(11);
        std::vector<std::pair<std::string, std::string>> v1{{"Hollin/Lua/Main.lua", Entry(1)}};
        const fs::path v2 = root_ / "v2";
        WriteFile(v2 / "Hollin/Lua/Main.lua", Entry(2));
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = "Data/d" + std::to_string(i) + "/blob.bytes";
            v1.emplace_back(path, "v1 " + std::to_string(i));
            std::string bytes(kFileBytes, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            WriteFile(v2 / path, bytes);
        }
        PackGame(v1);
        PublishRelease(v2, 2);
    }

    std::vector<std::string> RunArgs() const {
        return {"run",        "--streaming-assets", packaged_.string(),
                "--data-dir", persistent_.string(), "--fps",
                "0",          "--frames",           "200000"};
    }

    /// The temporary files that the list and the journal are written through, found in the data
    /// directory.
    std::vector<std::string> Temporaries(const std::string& data) const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& [folder, prefix] :
             {std::pair<std::string, std::string>{data, "files.txt.tmp"}, {data + "_update/", "install.tmp"}})
            for (const auto& e : fs::directory_iterator(folder, ec))
                if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path().string());
        return found;
    }

    /// Files that the installed list names with other bytes than it gives (or that cannot be read).
    std::vector<std::string> WrongListedFiles(const std::string& data) const {
        std::vector<std::string> wrong;
        std::error_code ec;
        if (!fs::exists(data + "files.txt", ec)) return wrong;
        for (const engine::ResourceListEntry& e :
             engine::ParseResourceList(ReadFile(data + "files.txt")).files) {
            if (!IsUsableListedPath(e.path)) continue;
            try {
                if (engine::Md5HexOfFile(data + e.path) != e.md5) wrong.push_back(e.path);
            } catch (const std::exception&) {
                wrong.push_back(e.path + " (unreadable)");
            }
        }
        return wrong;
    }
};

TEST_F(HotUpdatePlayerTest, TheStallLimitOfTheCommandLineEndsASilentTransferWhichIsRetried) {
    PackBothVersions();
    // The server holds its silence far longer than the limit: only the player's limit ends it.
    server_->SetFaults({devserver::ParsePatchFault("*d7.unity3d=stall,1")});
    std::vector<std::string> args = RunArgs();
    for (const char* a : {"--update-stall", "1", "--log"}) args.emplace_back(a);
    PlayerProcess player(args, root_ / "run.log");
    ASSERT_EQ(player.Wait(), kUpdatedAndCurrent) << ReadFile(root_ / "run.log");
    const std::string log = ReadFile(root_ / "run.log");
    EXPECT_NE(log.find("data/d7.unity3dTimeout was reached: Operation too slow"), std::string::npos) << log;
    EXPECT_EQ(server_->Requests("data/d7.unity3d"), 2u);
    EXPECT_EQ(ReadFile(data_ + "files.txt"), ReadFile(patch_ / "files.txt"));
    EXPECT_EQ(WrongListedFiles(data_), std::vector<std::string>{});
}

TEST_F(HotUpdatePlayerTest, AKillAtAnyMomentIsCompletedOrRepairedByTheNextStart) {
    PackBothVersions();
    const fs::path prepared = root_ / "prepared";
    {
        // Version 1 extracted, the update refused: the state every trial starts from.
        server_->SetFaults({devserver::ParsePatchFault("files.txt=503")});
        PlayerProcess first(RunArgs(), root_ / "prepare.log");
        ASSERT_EQ(first.Wait(), kListRefused) << ReadFile(root_ / "prepare.log");
        server_->SetFaults({});
        fs::copy(persistent_, prepared, fs::copy_options::recursive);
    }
    const auto restore = [&] {
        fs::remove_all(persistent_);
        fs::copy(prepared, persistent_, fs::copy_options::recursive);
    };
    const std::string journal = data_ + std::string(kInstallJournal);
    const std::string v2_list = ReadFile(patch_ / "files.txt");

    // How long a whole update takes here, so that the kills fall inside it.
    restore();
    const auto start = std::chrono::steady_clock::now();
    {
        PlayerProcess whole(RunArgs(), root_ / "whole.log");
        ASSERT_EQ(whole.Wait(), kUpdatedAndCurrent) << ReadFile(root_ / "whole.log");
    }
    const auto whole_run = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ReadFile(data_ + "files.txt"), v2_list);

    std::mt19937 random(std::random_device{}());
    // HOLLIN_KILL_TRIALS asks for more trials, for a long run beside the tests.
    const char* asked = std::getenv("HOLLIN_KILL_TRIALS");
    const int trials = asked ? std::max(1, std::atoi(asked)) : 16;
    int caught_installing = 0, caught_writing = 0;
    for (int trial = 0; trial < trials; ++trial) {
        restore();
        // Killed at a random moment, as soon as the install has begun, or while the install writes
        // its journal or the list through a temporary file.
        enum class When { Random, InstallBegun, Writing } when = static_cast<When>(trial % 3);
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(
            whole_run * std::uniform_real_distribution<double>(0.05, 0.95)(random));
        SCOPED_TRACE(::testing::Message()
                     << "trial " << trial << ", killed "
                     << (when == When::InstallBegun ? std::string("as the install began")
                         : when == When::Writing    ? std::string("while a temporary file was written")
                                                    : "after " + std::to_string(delay.count()) + " us"));
        bool wrote = false;
        {
            PlayerProcess player(RunArgs(), root_ / "killed.log");
            ASSERT_TRUE(player.started());
            const auto begun = std::chrono::steady_clock::now();
            while (!player.Exited()) {
                std::error_code ec;
                if (when == When::Random && std::chrono::steady_clock::now() - begun >= delay) break;
                if (when == When::InstallBegun && fs::exists(journal, ec)) break;
                if (when == When::Writing && !Temporaries(data_).empty()) {
                    wrote = true;
                    break;
                }
                // An install lasts milliseconds: it is watched for without a pause.
                if (when == When::Random)
                    std::this_thread::sleep_for(200us);
                else
                    std::this_thread::yield();
            }
            player.Kill();
        }
        std::error_code ec;
        const bool journal_left = fs::exists(journal, ec);
        caught_installing += journal_left ? 1 : 0;
        caught_writing += wrote && !Temporaries(data_).empty() ? 1 : 0;
        if (!journal_left) {
            EXPECT_EQ(WrongListedFiles(data_), std::vector<std::string>{})
                << "listed as current with other bytes";
        }

        // Half of the next starts cannot reach the server: the set must be sound all the same.
        if (trial % 4 >= 2) {
            server_->SetFaults({devserver::ParsePatchFault("files.txt=503")});
            PlayerProcess offline(RunArgs(), root_ / "offline.log");
            EXPECT_EQ(offline.Wait(), kListRefused) << ReadFile(root_ / "offline.log");
            server_->SetFaults({});
            EXPECT_FALSE(fs::exists(journal, ec));
            EXPECT_EQ(WrongListedFiles(data_), std::vector<std::string>{});
        }
        {
            // A kill after every download was staged leaves nothing to fetch: the next start installs
            // the staged files without a reboot, and the one after it runs the new scripts.
            PlayerProcess next(RunArgs(), root_ / "next.log");
            const int status = next.Wait();
            ASSERT_TRUE(status == kUpdatedAndCurrent || status == kInstalledAsStaged)
                << "exit status " << status << "\n"
                << ReadFile(root_ / "next.log");
            if (status == kInstalledAsStaged) {
                EXPECT_EQ(WrongListedFiles(data_), std::vector<std::string>{});
                PlayerProcess after(RunArgs(), root_ / "after.log");
                ASSERT_EQ(after.Wait(), kUpdatedAndCurrent) << ReadFile(root_ / "after.log");
            }
        }
        EXPECT_EQ(ReadFile(data_ + "files.txt"), v2_list);
        EXPECT_EQ(WrongListedFiles(data_), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(journal, ec));
        EXPECT_EQ(Temporaries(data_), std::vector<std::string>{}) << "a start removes what a kill left";
    }
    std::printf("%d trials: %d killed inside an install, %d leaving a temporary file\n", trials,
                caught_installing, caught_writing);
    // Not a requirement of the product, but the test means little if no kill hit an install.
    EXPECT_GT(caught_installing, 0) << "no kill fell inside an install";
}

}  // namespace
}  // namespace hollin::update::testing
