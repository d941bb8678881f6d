/*
 * Routes engine log lines, script prints and the player's own messages to standard error, standard
 * output and an optional file. The constructor installs two sinks and a frame hook that all
 * capture the object, and the destructor detaches them before the file closes. Message is static
 * and reaches the live object through g_current, so it also works with no LogOutput, on standard
 * error alone.
 */
#include "app/log_output.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::app {

namespace {
// The live output, for Message; set and cleared on the main thread around the run.
std::atomic<LogOutput*> g_current{nullptr};
std::mutex g_message_mutex;  // the player's messages may come from the crash reporter's threads

const char* LevelWord(engine::LogLevel level) {
    return level == engine::LogLevel::Error     ? "error"
           : level == engine::LogLevel::Warning ? "warning"
                                                : "info";
}
}  // namespace

LogOutput::LogOutput(bool show_info, const std::string& log_file) : show_info_(show_info) {
    if (!log_file.empty()) {
        file_.reset(std::fopen(log_file.c_str(), "w"));
        // Throws before any sink or hook is installed, so a failed construction leaves nothing to
        // undo.
        if (!file_) throw std::runtime_error("--log-file " + log_file + ": " + std::strerror(errno));
        std::setvbuf(file_.get(), nullptr, _IOLBF, 0);
    }
    // Script output is read line by line, interleaved with standard error: no block buffering.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    hook_ =
        engine::FrameHooks::Add([this] { frame_.store(engine::Time::frameCount()); }, "log frame numbers");
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        // The file comes before the show_info_ test: without --log an Info line still lands there
        // as "[frame 12] info: ...", while standard error gets nothing.
        ToFile(LevelWord(level), text);
        const std::int64_t frame = Frame();
        if (level == engine::LogLevel::Info) {
            if (show_info_) fmt::print(stderr, "[frame {}] {}\n", frame, text);
        } else {
            fmt::print(stderr, "[frame {}] {}: {}\n", frame, LevelWord(level), text);
        }
    });
    engine::Log::SetPrintSink([this](std::string_view text) {
        ToFile("print", text);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    });
    g_current.store(this);
}

LogOutput::~LogOutput() {
    g_current.store(nullptr);
    engine::Log::SetSink({});
    engine::Log::SetPrintSink({});
    if (hook_) engine::FrameHooks::Remove(hook_);
    std::fflush(stdout);
}

std::int64_t LogOutput::Frame() const {
    // Off the main thread the engine's counter is not read; the copy that the hook stored at the
    // frame's start stands in, 0 until the hook first runs.
    return std::this_thread::get_id() == main_thread_ ? engine::Time::frameCount() : frame_.load();
}

void LogOutput::ToFile(std::string_view kind, std::string_view text) {
    if (file_) fmt::print(file_.get(), "[frame {}] {}: {}\n", Frame(), kind, text);
}

void LogOutput::Message(std::string_view text) {
    std::lock_guard lock(g_message_mutex);
    fmt::print(stderr, "hollin: {}\n", text);
    if (LogOutput* out = g_current.load(); out && out->file_)
        fmt::print(out->file_.get(), "[frame {}] hollin: {}\n", out->Frame(), text);
}

}  // namespace hollin::app
