/*
 * Builds each bar line as one string and writes it over the previous one; Step counts even while
 * drawing is disabled.
 */
#include "tools/pack/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace hollin::tools {

void ProgressBar::Step(std::string_view label) {
    ++done_;
    if (!enabled_) return;
    constexpr std::size_t kWidth = 30;
    // Clamping keeps the subtraction below from wrapping once steps exceed the total; 5 of 20
    // gives 30 * 5 / 20 = 7 marks.
    const std::size_t filled = total_ == 0 ? kWidth : kWidth * std::min(done_, total_) / total_;
    std::string line = "\r[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] " +
                       std::to_string(done_) + "/" + std::to_string(total_) + " " + std::string(label);
    out_ << line << "\x1b[K" << std::flush;  // clear what a longer label left behind
    drawn_ = true;
}

void ProgressBar::Finish() {
    // Clearing drawn_ keeps the destructor from adding a second newline after an explicit Finish.
    if (drawn_) out_ << "\n" << std::flush;
    drawn_ = false;
    enabled_ = false;
}

bool ProgressBar::StderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace hollin::tools
