#pragma once
// The engine log: three levels, one switch, one sink; and the scripts' print lines beside it.
//
// Boot switches the log off; the player's --log switches it on. The switch silences information
// only: warnings and errors always reach the sink. Listeners (tests, the editor tool) see every line
// whether or not output is enabled, so a test can check what would have been written.
//
// A script's print line is not an engine information line: it goes to the print sink (standard output
// by default) whatever the switch says, and listeners see it as an information line. Sinks and
// listeners are called under one lock, from whichever thread wrote the line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace hollin::engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    /// A script's print line (see above).
    static void Print(std::string_view text);

    template <class... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }

    /// Whether information lines reach the sink (warnings and errors always do). On by default;
    /// boot turns it off.
    static void SetEnabled(bool on);
    static bool Enabled();
    /// Replaces the output sink (default: stderr with a level prefix). An empty sink restores the default.
    static void SetSink(Sink sink);
    using PrintSink = std::function<void(std::string_view)>;
    /// Replaces the print sink (default: the line on standard output). An empty sink restores the default.
    static void SetPrintSink(PrintSink sink);

    /// A listener sees every line, enabled or not, until the returned id is removed.
    static int AddListener(Sink listener);
    static void RemoveListener(int id);
};

/// Records log lines for the lifetime of the object (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<Line> lines_;
};

}  // namespace hollin::engine
