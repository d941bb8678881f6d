#pragma once
// A one-line progress bar redrawn in place on a terminal. Disabled, it prints nothing, so output
// piped to a file or a CI log stays free of control characters.

#include <cstddef>
#include <ostream>
#include <string_view>

namespace hollin::tools {

class ProgressBar {
  public:
    /// `enabled` is normally "stderr is a terminal" (StderrIsTerminal()).
    ProgressBar(std::ostream& out, std::size_t total, bool enabled)
        : out_(out), total_(total), enabled_(enabled) {}
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar() { Finish(); }

    /// Counts one more step done and shows `label` beside the bar.
    void Step(std::string_view label);
    /// Ends the line; further steps are not shown.
    void Finish();

    static bool StderrIsTerminal();

  private:
    std::ostream& out_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool enabled_;
    bool drawn_ = false;
};

}  // namespace hollin::tools
