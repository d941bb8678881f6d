// The development patch server: files below its folder with ranges and HEAD, paths kept inside the
// folder, faults on demand, and the command line.

#include "tools/devserver/patch_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace hollin::devserver {
namespace {

namespace fs = std::filesystem;

// Runs the patch server against a temporary folder and checks what an HTTP client gets back. The
// fixture writes the served files plus one file outside the folder, and Start brings up a server
// in this process and a client on its port, so a test calls it before sending requests. Fault
// tests feed parsed rules to that server, while the last test starts the real program as a child
// process and talks to it over its printed port.
class PatchServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the template must be a writable string.
        std::string tmpl = (fs::temp_directory_path() / "hollin-patch-server-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        dir_ = root_ / "patch";
        Write(dir_ / "files.txt", "a.bin|x|3|1\n");
        Write(dir_ / "lua/lua.unity3d", body_);
        Write(dir_ / "empty.bin", "");
        // This file sits beside the served folder, and its text is the marker the tests search for
        // in replies to detect an escape.
        Write(root_ / "secret.txt", "outside");
        // The link's own path lies inside the folder while its target lies outside, so checking
        // the request text alone would not catch it.
        fs::create_symlink(root_ / "secret.txt", dir_ / "link.txt");
    }
    void TearDown() override { fs::remove_all(root_); }

    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    PatchServer& Start(std::vector<PatchFault> faults = {}) {
        PatchServerOptions options;
        options.dir = dir_;
        options.faults = std::move(faults);
        // A short stall keeps the stall test quick.
        options.stall_for = std::chrono::milliseconds(100);
        server_ = std::make_unique<PatchServer>(std::move(options));
        server_->Start();
        // The port is read only after the server has started. The returned reference stays valid
        // until the next Start or the end of the test.
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        return *server_;
    }

    fs::path root_, dir_;
    const std::string body_ = "0123456789abcdefghij";
    // Declared before the client, so the client is destroyed first.
    std::unique_ptr<PatchServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(PatchServerTest, ServesFilesWithRangesAndHeadsAndKeepsInsideItsFolder) {
    PatchServer& server = Start();
    EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
    auto whole = client_->Get("/lua/lua.unity3d");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, body_);
    // Range ends are inclusive, so 5-9 asks for five bytes.
    auto part = client_->Get("/lua/lua.unity3d", {{"Range", "bytes=5-9"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, "56789");
    auto head = client_->Head("/lua/lua.unity3d");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(body_.size()));
    EXPECT_EQ(head->body, "");
    auto empty = client_->Get("/empty.bin");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "");

    // A missing file and a directory give 404, while paths that climb out, plainly or
    // percent-encoded, give 403, as do the outward link, an encoded backslash and the bare root.
    const std::pair<const char*, int> cases[] = {
        {"/missing.bin", 404},
        {"/lua", 404},
        {"/../secret.txt", 403},
        {"/lua/../../secret.txt", 403},
        {"/%2e%2e/secret.txt", 403},
        {"/link.txt", 403},
        {"/a%5cb", 403},
        {"/", 403},
    };
    for (const auto& [path, status] : cases) {
        auto r = client_->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, status) << path;
        EXPECT_EQ(r->body.find("outside"), std::string::npos) << path;
    }
    // The count is keyed by the path without its leading slash and includes the ranged GET and the
    // HEAD. The four requests above and the eight cases make the total of 12.
    EXPECT_EQ(server.Requests("lua/lua.unity3d"), 3u);
    EXPECT_GE(server.TotalRequests(), 12u);
}

TEST_F(PatchServerTest, FaultsApplyToMatchingPathsAsManyTimesAsAsked) {
    // A count limits how many requests a fault hits: with 503,2 the first two fail and the third
    // gets the real file.
    PatchServer& server = Start({ParsePatchFault("lua/*=503,2"), ParsePatchFault("files.txt=corrupt"),
                                 ParsePatchFault("empty.bin=reset")});
    for (int i = 0; i < 2; ++i) {
        auto r = client_->Get("/lua/lua.unity3d");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 503);
    }
    auto served = client_->Get("/lua/lua.unity3d");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, body_);
    auto corrupt = client_->Get("/files.txt");
    ASSERT_TRUE(corrupt);
    // Corruption keeps the length at 12 bytes, so a size check alone would not notice it.
    EXPECT_EQ(corrupt->body.size(), 12u);
    EXPECT_NE(corrupt->body, "a.bin|x|3|1\n");
    EXPECT_FALSE(client_->Get("/empty.bin"));  // the connection is dropped

    // Reset sends half the body, a stall none, before the connection drops.
    server.SetFaults({ParsePatchFault("lua/lua.unity3d=reset"), ParsePatchFault("files.txt=stall,1")});
    // A failed request yields no response to read a body from, so the receiver collects the bytes
    // as they arrive: 10 of the 20 here.
    std::string received;
    auto cut = client_->Get("/lua/lua.unity3d", [&](const char* data, std::size_t n) {
        received.append(data, n);
        return true;
    });
    EXPECT_FALSE(cut);
    EXPECT_EQ(received, body_.substr(0, body_.size() / 2));
    EXPECT_FALSE(client_->Get("/files.txt"));
    // The single stall is used up, and the earlier corrupt rule no longer applies because
    // SetFaults replaced the list.
    auto after_stall = client_->Get("/files.txt");
    ASSERT_TRUE(after_stall);
    EXPECT_EQ(after_stall->body, "a.bin|x|3|1\n");
}

TEST(PatchFaultTest, ParsesActionsAndCountsAndRefusesTheRest) {
    const PatchFault status = ParsePatchFault("lua/*.unity3d=404,3");
    EXPECT_EQ(status.pattern, "lua/*.unity3d");
    EXPECT_EQ(status.kind, PatchFault::Kind::Status);
    EXPECT_EQ(status.status, 404);
    EXPECT_EQ(status.times, 3);
    EXPECT_EQ(ParsePatchFault("*=reset").kind, PatchFault::Kind::Reset);
    // Without a count, times is -1, which sets no limit.
    EXPECT_EQ(ParsePatchFault("*=reset").times, -1);
    // The split is at the last equals sign, so a pattern may contain one itself.
    EXPECT_EQ(ParsePatchFault("a=b=stall").pattern, "a=b");
    EXPECT_EQ(ParsePatchFault("x=corrupt,1").kind, PatchFault::Kind::Corrupt);
    // Refused input includes statuses 99 and 600, a zero or non-numeric count, and a comma with
    // nothing after it.
    for (const char* bad :
         {"", "noaction", "=500", "x=", "x=99", "x=600", "x=slow", "x=500,0", "x=500,two", "x=reset,"})
        EXPECT_THROW(ParsePatchFault(bad), std::invalid_argument) << bad;
}

TEST_F(PatchServerTest, TheCommandPrintsItsUrlServesAndStopsOnSigterm) {
    const fs::path out = root_ / "out.txt";
    const std::string program = std::string(HOLLIN_BIN_DIR) + "/hollin-devserver";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Standard output goes to a file that the parent can poll for the address.
        std::freopen(out.c_str(), "w", stdout);
        execl(program.c_str(), program.c_str(), "patch", dir_.c_str(), "--port", "0", nullptr);
        // Reached only if execl fails; _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    std::string first;
    // Waits up to about 20 seconds, and for the newline, so that a half-written port is not
    // parsed.
    for (int i = 0; i < 2000 && first.find('\n') == std::string::npos; ++i) {
        usleep(10000);
        std::ifstream in(out);
        // With a null character as delimiter, getline reads the whole file and keeps the newline
        // the loop looks for.
        std::getline(in, first, '\0');
    }
    const std::string prefix = "hollin-devserver patch: serving " + dir_.string() + " at http://127.0.0.1:";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    const int port = std::stoi(first.substr(prefix.size()));
    httplib::Client client("127.0.0.1", port);
    auto r = client.Get("/lua/lua.unity3d");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, body_);
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The program must handle SIGTERM and exit with 0; being killed by the signal would make
    // WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string bad = program + " patch " + dir_.string() + " --fault 'x=slow' 2>&1";
    // std::system returns a wait status, so the exit code has to be extracted; a malformed fault
    // must give 2.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}

}  // namespace
}  // namespace hollin::devserver
