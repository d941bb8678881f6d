#pragma once
// Hot update against a real patch server on 127.0.0.1: a booted game (the real script, resource and
// update managers), the development patch server on a folder of the test's, sets of files written
// with their lists, a recorder of script callbacks, and a look at the whole data directory.

#include <condition_variable>
#include <map>
#include <mutex>

#include "core/base.h"
#include "core/view.h"
#include "engine/base/md5.h"
#include "engine/bundles/resource_list.h"
#include "tools/devserver/patch_server.h"
#include "update/loading_message.h"
#include "update/update_settings.h"
#include "update_fixture.h"

namespace hollin::update::testing {

/// (path, bytes) of a set of files, in list order.
using Files = std::vector<std::pair<std::string, std::string>>;

/// The resource list of `files` with their real MD5s and sizes.
inline std::string ListOf(const Files& files, std::int64_t version = 1) {
    engine::ResourceList list;
    list.version = version;
    for (const auto& [path, bytes] : files)
        list.files.push_back({path, engine::Md5Hex(bytes), static_cast<std::int64_t>(bytes.size())});
    return engine::FormatResourceList(list);
}

/// A script function `record(...)` that keeps each call's arguments as their script texts joined by
/// "|" ("false|检查文件中...|1"). Its state is its own, so it outlives a reboot of the game.
class Recorder {
  public:
    Recorder() {
        state_.DoString(R"(
calls = {}
function record(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
  table.insert(calls, table.concat(parts, "|"))
end
)");
    }
    binding::FunctionRef Callback() const { return state_.GetFunction("record"); }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        const binding::TableRef calls = state_.GetTable("calls");
        for (int i = 1; i <= calls.Length(); ++i) out.push_back(calls.Get(i).String());
        return out;
    }
    std::string Last() const {
        const auto calls = Calls();
        return calls.empty() ? std::string() : calls.back();
    }

  private:
    binding::ScriptState state_;
};

/// A view that keeps the "UpdateTimeout" notifications it hears.
class TimeoutListener : public core::View {
  public:
    std::vector<LoadingMessage> heard;
    void OnMessage(core::IMessage& message) override {
        if (const auto* body = message.Body().As<LoadingMessage>()) heard.push_back(*body);
    }

  protected:
    void Awake() override { RegisterMessage(*this, {core::NotiConst::UPDATE_TIMEOUT}); }
};

class HotUpdateTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        patch_ = root_ / "patch";
        fs::create_directories(patch_);
        devserver::PatchServerOptions options;
        options.dir = patch_;
        options.stall_for = 20s;
        server_ = std::make_unique<devserver::PatchServer>(std::move(options));
        server_->Start();
    }
    void TearDown() override {
        // The client's kept-alive connections go first, so the server stops at once.
        engine::WebClient::Shutdown();
        server_->Stop();
        UpdateTest::TearDown();
    }

    /// Boots a small packed game and runs frames until its entry script has run, then points the
    /// update at the patch server.
    void BootGame() {
        PackGame({{"Data/a/one.bytes", "first file"}});
        Boot();
        ASSERT_TRUE(FramesUntil([&] { return Started() > 0; }));
        core::AppConst::PatchServer = server_->Url();
    }

    /// The installed set: the files in the data directory and their list as "files.txt".
    void Install(const Files& files, std::int64_t version = 1) {
        for (const auto& [path, bytes] : files) WriteFile(data_ + path, bytes);
        WriteFile(data_ + "files.txt", ListOf(files, version));
    }
    /// Files staged by an earlier update.
    void Stage(const Files& files) {
        for (const auto& [path, bytes] : files) WriteFile(data_ + "_temp/" + path, bytes);
    }
    /// The patch server's set: the files and their list.
    void Publish(const Files& files, std::int64_t version = 1) {
        for (const auto& [path, bytes] : files) WriteFile(patch_ / path, bytes);
        WriteFile(patch_ / "files.txt", ListOf(files, version));
    }

    /// Packs the game source folder `source` as release `version` onto the patch server.
    void PublishRelease(const fs::path& source, std::int64_t version) {
        tools::PackOptions options;
        options.source = source;
        options.out = root_ / "release-out";
        options.patch_out = patch_;
        options.version = version;
        tools::Pack(options);
    }

    /// Every file below the data directory with its bytes.
    std::map<std::string, std::string> DataDirectory() const {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(data_, ec))
            if (e.is_regular_file()) files[fs::relative(e.path(), data_).string()] = ReadFile(e.path());
        return files;
    }

    /// Every file of `files` is installed with its bytes, and the installed list is theirs.
    void ExpectInstalled(const Files& files, std::int64_t version = 1) {
        for (const auto& [path, bytes] : files) EXPECT_EQ(ReadFile(data_ + path), bytes) << path;
        EXPECT_EQ(ReadFile(data_ + "files.txt"), ListOf(files, version));
    }

    static bool Rebooted() { return core::Main::rebooted; }
    /// Runs frames until the game has rebooted and its scripts have run again.
    bool FramesUntilRebooted(std::chrono::milliseconds timeout = 30s) {
        return FramesUntil([&] { return Rebooted() && Started() > 0; }, timeout);
    }

    /// Starts the update with the recorder's callback and runs frames until `done` holds.
    bool Update(const Recorder& recorder, const std::function<bool()>& done,
                const std::function<void()>& each = {}) {
        Game()->CheckUpdate(recorder.Callback());
        return FramesUntil(done, 30s, each);
    }

    fs::path patch_;
    std::unique_ptr<devserver::PatchServer> server_;
};

}  // namespace hollin::update::testing
