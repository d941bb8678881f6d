// The whole boot through the player binary: `hollin run --streaming-assets DIR --data-dir DIR2` loads
// the manifest, extracts the packaged set, waits out the logo time and runs the packed entry script;
// and a player killed in the middle of an extraction leaves a directory the next start repairs.

#include <functional>
#include <random>
#include <span>

#include "engine/base/text_bytes.h"
#include "engine/bundles/zip_archive.h"
#include "player_process.h"
#include "update_fixture.h"

namespace hollin::update::testing {
namespace {

// The entry script ends the run with a code of its own, so a zero status cannot pass for it.
constexpr int kScriptExitCode = 5;

class PlayerBootTest : public UpdateTest {
  protected:
    /// A game whose entry script quits with kScriptExitCode, with `count` data bundles of `size`
    /// bytes each that do not compress.
    void PackQuittingGame(int count, std::size_t size) {
        std::vector<std::pair<std::string, std::string>> files;
        files.emplace_back("Hollin/Lua/Main.lua", "function Main() Engine.Application.Quit(" +
                                                      std::to_string(kScriptExitCode) + ") end\n");
        std::mt19937 random(7);
        for (int i = 0; i < count; ++i) {
            std::string bytes(size, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            files.emplace_back("Data/d" + std::to_string(i) + "/blob.bytes", std::move(bytes));
        }
        PackGame(std::move(files));
    }

    std::vector<std::string> RunArgs(const std::string& fps) const {
        return {"run", "--streaming-assets", packaged_.string(), "--data-dir", persistent_.string(), "--fps",
                fps};
    }

    void ExpectComplete() {
        for (const std::string& path : PackagedPaths())
            EXPECT_EQ(ReadFile(data_ + path), ReadFile(packaged_ / path)) << path;
        EXPECT_EQ(ReadFile(data_ + "files.txt"), ReadFile(packaged_ / "files.txt"));
    }
};

TEST_F(PlayerBootTest, BootsExtractsAndRunsThePackedEntryScript) {
    PackQuittingGame(3, 1000);
    std::vector<std::string> args = RunArgs("0");
    args.push_back("--log");
    args.push_back("--frames");
    args.push_back("600");
    PlayerProcess player(args, root_ / "run.log");
    ASSERT_TRUE(player.started());
    EXPECT_EQ(player.Wait(), kScriptExitCode) << ReadFile(root_ / "run.log");
    const std::string log = ReadFile(root_ / "run.log");
    EXPECT_NE(log.find("add bundle StreamingAssets cost time "), std::string::npos) << log;
    ExpectComplete();
}

TEST_F(PlayerBootTest, ABootThatFetchesAndPlaysNothingLoadsNoneOfTheLibrariesKeptForLater) {
    // Web requests to servers, the window and live sound, and compressed sounds load their libraries
    // when first needed; a headless boot from packaged files needs none of them (the dynamic linker
    // names every library it loads).
    PackQuittingGame(3, 1000);
    const fs::path trace = root_ / "loaded";
    PlayerProcess player(RunArgs("0"), root_ / "run.log",
                         {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + trace.string()});
    ASSERT_TRUE(player.started());
    EXPECT_EQ(player.Wait(), kScriptExitCode) << ReadFile(root_ / "run.log");
    std::string loaded;
    for (const auto& e : fs::directory_iterator(root_))
        if (e.path().filename().string().starts_with("loaded")) loaded += ReadFile(e.path());
    ASSERT_NE(loaded.find("libcrypto"), std::string::npos) << "no trace of the libraries loaded";
    for (const char* later : {"libcurl", "libSDL2", "libsndfile"})
        EXPECT_EQ(loaded.find(later), std::string::npos) << later << " was loaded at the start";
    ExpectComplete();
}

TEST_F(PlayerBootTest, AnExtractionKilledHalfwayIsRepairedAtTheNextStart) {
    // About five frames of copying at ten frames a second: time enough to stop it in the middle.
    PackQuittingGame(16, 300 * 1000);
    const std::vector<std::string> listed = PackagedPaths();
    {
        PlayerProcess player(RunArgs("10"), root_ / "first.log");
        ASSERT_TRUE(player.started());
        bool killed = false;
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!killed && std::chrono::steady_clock::now() < end && !player.Exited()) {
            int present = 0;
            for (const std::string& path : listed) present += fs::exists(data_ + path) ? 1 : 0;
            if (present > 0 && present < static_cast<int>(listed.size()) &&
                !fs::exists(data_ + "files.txt")) {
                player.Kill();
                killed = true;
            }
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(killed) << "the extraction was not caught in the middle\n"
                            << ReadFile(root_ / "first.log");
    }
    EXPECT_FALSE(fs::exists(data_ + "files.txt"));  // the interrupted set does not look complete

    std::vector<std::string> args = RunArgs("0");
    args.push_back("--frames");
    args.push_back("600");
    PlayerProcess again(args, root_ / "second.log");
    ASSERT_TRUE(again.started());
    EXPECT_EQ(again.Wait(), kScriptExitCode) << ReadFile(root_ / "second.log");
    ExpectComplete();
}

TEST_F(PlayerBootTest, ABootThatCannotExtractSaysWhyAndExitsNonZero) {
    PackQuittingGame(2, 1000);
    // A packaged file gone missing: the copy fails, the set is incomplete, the scripts never start.
    fs::remove(packaged_ / PackagedPaths().back());
    std::vector<std::string> args = RunArgs("0");
    args.push_back("--frames");
    args.push_back("600");
    PlayerProcess player(args, root_ / "run.log");
    ASSERT_TRUE(player.started());
    const int status = player.Wait();
    const std::string log = ReadFile(root_ / "run.log");
    EXPECT_EQ(status, 1) << log;
    EXPECT_NE(log.find("error: cannot boot: the packaged resources could not be extracted"),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(data_ + "files.txt"));
}

std::string Nested(std::string_view open, std::string_view close, std::size_t levels) {
    std::string out;
    for (std::size_t i = 0; i < levels; ++i) out += open;
    for (std::size_t i = 0; i < levels; ++i) out += close;
    return out;
}

/// Replaces the packaged manifest bundle by an archive of the given entries, deflated.
void ForgeManifestBundle(const fs::path& file,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
    fs::remove(file);
    engine::ZipWriter zip(file);
    for (const auto& [name, bytes] : entries) zip.Add(name, engine::TextBytes(bytes), true);
    zip.Close();
}

TEST_F(PlayerBootTest, HostileStreamingAssetsEndInAnErrorNotACrash) {
    const std::string header = R"({"format":1,"name":"StreamingAssets","isScene":false,"assets":[)";
    const struct {
        const char* label;
        std::function<void(const fs::path& packaged)> forge;
        const char* says;
    } cases[] = {
        {"a first scene a million levels deep",
         [](const fs::path& packaged) {
             WriteFile(packaged / "AppEnter.scene",
                       R"({"name":"AppEnter","objects":[)" +
                           Nested(R"({"name":"n","children":[)", "]}", 1'000'000) + "]}");
         },
         "AppEnter.scene: nested deeper than the limit of 128 levels"},
        {"a manifest bundle of 1 KB whose bundle.json is 300 000 levels deep",
         [&](const fs::path& packaged) {
             ForgeManifestBundle(packaged / "StreamingAssets",
                                 {{"bundle.json", header + Nested("[", "]", 300'000) + "]}"}});
         },
         "StreamingAssets\": bundle.json is nested deeper than the limit of 128 levels"},
        {"a manifest bundle of 3 KB that unpacks a thousand to one",
         [&](const fs::path& packaged) {
             ForgeManifestBundle(packaged / "StreamingAssets",
                                 {{"bundle.json", header + R"("AssetBundleManifest"]})"},
                                  {"AssetBundleManifest", std::string(3 << 20, ' ')}});
         },
         "more than the limit of 100 to 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PackQuittingGame(1, 100);
        c.forge(packaged_);
        std::vector<std::string> args = RunArgs("0");
        for (const char* a : {"--log", "--frames", "600"}) args.push_back(a);
        PlayerProcess player(args, root_ / "hostile.log");
        ASSERT_TRUE(player.started());
        const int status = player.Wait();
        const std::string log = ReadFile(root_ / "hostile.log");
        // Refused with the reason, and the boot ends with a failure, never a crash or a success.
        EXPECT_EQ(status, 1) << log;
        EXPECT_NE(log.find("cannot boot: "), std::string::npos) << log.substr(0, 2000);
        EXPECT_NE(log.find(c.says), std::string::npos) << log.substr(0, 2000);
        fs::remove_all(packaged_);
        fs::remove_all(persistent_);
    }
}

}  // namespace
}  // namespace hollin::update::testing
