#include "engine/base/log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/process_local.h"

namespace hollin::engine {

namespace {
struct LogState {
    std::mutex mutex;  // lines may come from worker threads (a failing transfer, say)
    bool enabled = true;
    Log::Sink sink;
    Log::PrintSink print_sink;
    // Kept by a reset: each listener belongs to an object that removes it (a capture, the application's
    // log feed), and ids never repeat, so a late removal never takes a newer listener.
    std::map<int, Log::Sink> listeners;
    int next_id = 1;
};

LogState& State() {
    static ProcessLocal<LogState> state{ProcessState::Stage::Engine, [](LogState& s) {
                                            std::lock_guard lock(s.mutex);
                                            s.enabled = true;
                                            s.sink = {};
                                            s.print_sink = {};
                                        }};
    return *state;
}

void DefaultSink(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& [id, listener] : s.listeners) listener(level, text);
    // The switch silences information only: a warning or an error always reaches the sink, so a
    // failure never passes unseen in a run with the log off.
    if (!s.enabled && level == LogLevel::Info) return;
    if (s.sink)
        s.sink(level, text);
    else
        DefaultSink(level, text);
}

void Log::Print(std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& [id, listener] : s.listeners) listener(LogLevel::Info, text);
    if (s.print_sink) {
        s.print_sink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Log::SetPrintSink(PrintSink sink) {
    std::lock_guard lock(State().mutex);
    State().print_sink = std::move(sink);
}

void Log::SetEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().enabled = on;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

int Log::AddListener(Sink listener) {
    std::lock_guard lock(State().mutex);
    const int id = State().next_id++;
    State().listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace hollin::engine
