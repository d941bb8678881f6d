// What the development servers read from outside, the first byte choosing which: a reply rules file
// (read or refused with its line, and a set of rules that reads answers any message within its bounds),
// a --fault argument (read or refused with std::invalid_argument), a requested path of the patch server
// (answered only with a file inside the served folder, links followed), and the client's messages of
// the login handshake, cut by the input's own length bytes (answered or refused, never a crash).

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "crypto/error_sink.h"
#include "tools/devserver/handshake.h"
#include "tools/devserver/patch_server.h"
#include "tools/devserver/reply_rules.h"

namespace {

namespace fs = std::filesystem;
using namespace hollin::devserver;

/// A served folder with files, a folder, a link inside and a link out of it.
const fs::path& ServedFolder() {
    static const fs::path root = [] {
        const fs::path dir = fs::temp_directory_path() / ("hollin-fuzz-served-" + std::to_string(::getpid()));
        fs::create_directories(dir / "lua");
        std::ofstream(dir / "files.txt") << "a|b|1|1\n";
        std::ofstream(dir / "lua/lua.unity3d") << "x";
        std::error_code ec;
        fs::create_symlink("lua", dir / "inside", ec);
        fs::create_symlink("/", dir / "out", ec);
        return fs::canonical(dir);
    }();
    return root;
}

void Rules(std::string_view text) {
    ReplyRules rules;
    try {
        rules = ReplyRules::Parse(text);
    } catch (const RulesError&) {
        return;
    }
    const auto check = [](const std::vector<Action>& actions) {
        for (const Action& a : actions)
            if (a.bytes.size() > ReplyRules::kMaxPayload) std::abort();
    };
    check(rules.ForConnect());
    check(rules.ForMessage(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    check(rules.ForMessage({}));
}

void Fault(std::string_view text) {
    PatchFault fault;
    try {
        fault = ParsePatchFault(text);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (fault.kind == PatchFault::Kind::Status && (fault.status < 100 || fault.status > 599)) std::abort();
    if (fault.times == 0 || fault.times < -1) std::abort();
}

void Path(std::string_view text) {
    const fs::path& root = ServedFolder();
    const std::optional<fs::path> file = ResolveServedPath(root, text);
    if (!file) return;
    const auto [end, _] = std::mismatch(root.begin(), root.end(), file->begin(), file->end());
    if (end != root.end()) std::abort();
}

void Messages(std::span<const std::uint8_t> bytes) {
    // The refusals of malformed keys are logged; nobody reads them here.
    static const bool quiet = [] {
        hollin::crypto::SetErrorSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    Handshake handshake;
    while (!bytes.empty()) {
        const std::size_t n = std::min<std::size_t>(bytes[0], bytes.size() - 1);
        const std::span<const std::uint8_t> message = bytes.subspan(1, n);
        bytes = bytes.subspan(1 + n);
        if (handshake.Agreed()) {
            handshake.Decrypt(message);
            continue;
        }
        const Handshake::Step step = handshake.OnMessage(message);
        if (step.close) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    switch (data[0] % 4) {
        case 0:
            Rules(text);
            break;
        case 1:
            Fault(text);
            break;
        case 2:
            Path(text);
            break;
        default:
            Messages(rest);
            break;
    }
    return 0;
}
