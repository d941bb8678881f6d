/*
 * Collects two streams for one profiled run: weighted call stacks from the script profiler, which
 * arrive in Sample, and one timing record a frame, which arrives in Frame. Sample adds each weight
 * to tables by stack and by function, plus one that covers just the current frame. Frame flushes
 * the profiler first, so pending samples still count for the frame being closed, then writes its
 * CSV row and empties that per-frame table. Finish stops both streams before it turns the tables
 * into the stacks file and the summary.
 */
#include "app/profiler/profile_recorder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "app/log_output.h"
#include "binding/script_profiler.h"
#include "engine/base/frame_phases.h"

namespace hollin::app {

namespace {
using Duration = engine::FrameRecord::Duration;
using engine::FramePhase;
using engine::FramePhases;
using engine::kFramePhaseCount;

// The order of the phase columns: it has to match the header line written in Impl's constructor,
// because Frame writes its values by walking this array.
constexpr FramePhase kPhases[] = {FramePhase::Scripts, FramePhase::UiLayout, FramePhase::Drawing,
                                  FramePhase::IoWait};

double Ms(Duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
double Sec(Duration d) {
    return std::chrono::duration<double>(d).count();
}
// One part of three gives "33.3%". A whole of zero, as in a run without frames or samples, gives
// "0.0%" instead of a division by zero.
std::string Percent(Duration part, Duration whole) {
    if (whole <= Duration{}) return "0.0%";
    return fmt::format("{:.1f}%",
                       100.0 * static_cast<double>(part.count()) / static_cast<double>(whole.count()));
}
/// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& s) {
    // Inner quotes are doubled, so a,"b" becomes "a,""b""" with the outer quotes added.
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

/// A frame among the slowest, with the functions that took most of its sampled script time.
struct SlowFrame {
    engine::FrameRecord record;
    std::vector<std::pair<std::string, Duration>> top;
};
}  // namespace

class ProfileRecorder::Impl {
  public:
    explicit Impl(std::filesystem::path file)
        : file_(std::move(file)),
          profiler_([this](std::span<const std::string> stack, Duration weight) { Sample(stack, weight); }) {
        const std::filesystem::path frames = FramesPath();
        frames_.open(frames, std::ios::binary | std::ios::trunc);
        if (!frames_) throw std::runtime_error("cannot write " + frames.string());
        frames_ << "frame,total_ms,scripts_ms,ui_layout_ms,drawing_ms,io_wait_ms,other_ms,top_function,"
                   "top_function_ms\n";
        // Registered last, after the throw above: if the constructor throws, ~Impl does not run,
        // and nothing would remove a callback that points at the dead object.
        FramePhases::SetRecorder([this](const engine::FrameRecord& r) { Frame(r); });
    }
    ~Impl() { Stop(); }

    // Runs from both Finish and the destructor; recording_ makes the second call do nothing. The
    // flush delivers the samples still pending, which count in the run's totals but in no frame's
    // row.
    void Stop() {
        if (!recording_) return;
        recording_ = false;
        profiler_.Flush();
        FramePhases::SetRecorder({});
    }

    std::filesystem::path FramesPath() const { return std::filesystem::path(file_.string() + ".frames.csv"); }
    std::filesystem::path SummaryPath() const {
        return std::filesystem::path(file_.string() + ".summary.txt");
    }

    void Sample(std::span<const std::string> stack, Duration weight) {
        sampled_ += weight;
        std::string joined;
        for (const std::string& frame : stack) {
            if (!joined.empty()) joined += ';';
            // ';' separates frames and a line ends a stack: neither may appear inside one.
            for (char c : frame) joined += c == ';' ? ':' : (c == '\n' || c == '\r') ? ' ' : c;
        }
        // Once the table is full, a stack already in it keeps growing under its own key; just the
        // new ones share the one catch-all entry.
        if (stacks_.size() >= kMaxStacks && !stacks_.count(joined)) joined = "(other stacks)";
        stacks_[joined] += weight;
        // A function's own time: the innermost script frame's, whatever host code it was in when sampled
        // (a pseudo-frame such as "(host code)" is only in the stacks).
        auto own = std::find_if(stack.rbegin(), stack.rend(),
                                [](const std::string& f) { return f.rfind('(', 0) != 0; });
        // A stack made up of pseudo-frames alone counts in sampled_ and stacks_ but belongs to no
        // function, so the functions' own times can add up to less than sampled_.
        if (own == stack.rend()) return;
        self_[*own] += weight;
        frame_self_[*own] += weight;
        // What a function and the functions it calls took, counted once a sample however often it recurs.
        std::set<std::string_view> seen;
        // For a recursive stack A, B, A that weighs 1 ms, A and B each gain 1 ms here, not 2 ms
        // for A; the own time above went to the innermost A.
        for (const std::string& frame : stack)
            if (seen.insert(frame).second) inclusive_[frame] += weight;
    }

    void Frame(const engine::FrameRecord& r) {
        profiler_.Flush();  // this frame's samples first
        ++frames_seen_;
        total_ += r.total;
        for (std::size_t i = 0; i < kFramePhaseCount; ++i) phases_[i] += r.phases[i];
        std::vector<std::pair<std::string, Duration>> top(frame_self_.begin(), frame_self_.end());
        std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        // Three functions are enough: the CSV row names the first, and the summary lists these for
        // a slow frame.
        if (top.size() > 3) top.resize(3);
        // Emptied for every frame, slow or not, so that the next one starts from zero.
        frame_self_.clear();
        frames_ << r.frame << ',' << fmt::format("{:.3f}", Ms(r.total));
        for (FramePhase p : kPhases) frames_ << ',' << fmt::format("{:.3f}", Ms(r.Phase(p)));
        // A frame without sampled functions leaves the last two fields empty but keeps the commas,
        // so each row has the header's nine columns.
        frames_ << ',' << fmt::format("{:.3f}", Ms(r.Other())) << ','
                << (top.empty() ? std::string() : CsvField(top[0].first)) << ','
                << (top.empty() ? std::string() : fmt::format("{:.3f}", Ms(top[0].second))) << '\n';
        // The slowest frames, slowest first.
        if (slowest_.size() < kSlowestFrames || r.total > slowest_.back().record.total) {
            SlowFrame f{r, std::move(top)};
            // The list is sorted by falling time, and upper_bound places a frame after those of
            // equal time. With a full list, the test above turns away a frame that merely ties
            // with the last, so the earlier one stays.
            auto at = std::upper_bound(
                slowest_.begin(), slowest_.end(), f,
                [](const SlowFrame& a, const SlowFrame& b) { return a.record.total > b.record.total; });
            slowest_.insert(at, std::move(f));
            if (slowest_.size() > kSlowestFrames) slowest_.pop_back();
        }
    }

    std::string Summary() const {
        std::string s =
            fmt::format("profile of {} frames, {:.3f} s of frame time:\n", frames_seen_, Sec(total_));
        Duration phased{};
        std::string line = "  ";
        for (FramePhase p : kPhases) {
            const Duration d = phases_[static_cast<std::size_t>(p)];
            phased += d;
            line += fmt::format("{} {:.3f} s ({}), ", FramePhases::Name(p), Sec(d), Percent(d, total_));
        }
        // What no phase accounts for: 10 s of frames with 9.2 s in phases leave 0.8 s, or 8.0%.
        // Held at zero should the phases add up to more than the total.
        const Duration other = total_ > phased ? total_ - phased : Duration{};
        s += line + fmt::format("other {:.3f} s ({})\n", Sec(other), Percent(other, total_));
        std::vector<std::pair<std::string, Duration>> functions(self_.begin(), self_.end());
        // Equal times are ordered by name, because the hash map's own order is arbitrary and would
        // make the listing vary.
        std::sort(functions.begin(), functions.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        s += fmt::format("  script functions by their own time ({:.3f} s of script time sampled):\n",
                         Sec(sampled_));
        if (functions.empty()) s += "    (no script ran long enough to be sampled)\n";
        for (std::size_t i = 0; i < functions.size() && i < kTopFunctions; ++i) {
            const auto& [name, self] = functions[i];
            // Shares here are of the sampled script time, not of the frame time used for the
            // phases above.
            const auto inc = inclusive_.find(name);
            s += fmt::format("    {:9.3f} ms {:>6}  {}  ({:.3f} ms with what it calls)\n", Ms(self),
                             Percent(self, sampled_), name, Ms(inc == inclusive_.end() ? self : inc->second));
        }
        s += "  slowest frames:\n";
        for (const SlowFrame& f : slowest_) {
            std::string phases;
            for (FramePhase p : kPhases)
                phases += fmt::format("{} {:.2f} ms, ", FramePhases::Name(p), Ms(f.record.Phase(p)));
            s += fmt::format("    frame {}: {:.2f} ms: {}other {:.2f} ms", f.record.frame, Ms(f.record.total),
                             phases, Ms(f.record.Other()));
            if (!f.top.empty()) {
                s += "; scripts in ";
                for (std::size_t i = 0; i < f.top.size(); ++i)
                    s += fmt::format("{}{} {:.2f} ms", i ? ", " : "", f.top[i].first, Ms(f.top[i].second));
            }
            s += "\n";
        }
        s += fmt::format("  written: {} (folded stacks, microseconds of script time), {}, {}\n",
                         file_.string(), FramesPath().string(), SummaryPath().string());
        return s;
    }

    // A file that fails is reported and makes the result false, but the remaining files are still
    // attempted.
    bool Finish() {
        Stop();
        bool ok = true;
        // Closing writes out what is still buffered, and a stream's error state sticks, so this
        // one check also catches a row that failed earlier in the run.
        frames_.close();
        if (!frames_) {
            LogOutput::Message("--profile: cannot write " + FramesPath().string());
            ok = false;
        }
        {
            std::ofstream out(file_, std::ios::binary | std::ios::trunc);
            for (const auto& [stack, weight] : stacks_) {
                // Rounded down to whole microseconds: 1500 ns is written as 1, and a stack below 1
                // µs gets no line.
                const long long us = std::chrono::duration_cast<std::chrono::microseconds>(weight).count();
                if (us > 0) out << stack << ' ' << us << '\n';
            }
            out.close();
            if (!out) {
                LogOutput::Message("--profile: cannot write " + file_.string());
                ok = false;
            }
        }
        // Built after Stop, so the last flushed samples are in it.
        const std::string summary = Summary();
        std::ofstream out(SummaryPath(), std::ios::binary | std::ios::trunc);
        out << summary;
        out.close();
        if (!out) {
            LogOutput::Message("--profile: cannot write " + SummaryPath().string());
            ok = false;
        }
        LogOutput::Message(
            std::string_view(summary).substr(0, summary.size() - 1));  // without its last line end
        return ok;
    }

    std::filesystem::path file_;
    std::ofstream frames_;
    bool recording_ = true;
    std::map<std::string, Duration> stacks_;
    // By function name: own time and time with callees over the whole run, then own time in the
    // current frame alone.
    std::unordered_map<std::string, Duration> self_, inclusive_, frame_self_;
    Duration sampled_{};
    Duration total_{};
    // Indexed by the numeric value of FramePhase, not by the position in kPhases.
    std::array<Duration, kFramePhaseCount> phases_{};
    long long frames_seen_ = 0;
    // Sorted slowest first and, between calls of Frame, never longer than kSlowestFrames.
    std::vector<SlowFrame> slowest_;
    // Declared last, so the tables its callback fills are built before it and destroyed after it.
    binding::ScriptProfiler profiler_;
};

ProfileRecorder::ProfileRecorder(std::filesystem::path file)
    : impl_(std::make_unique<Impl>(std::move(file))) {}

// Defined here because unique_ptr needs the complete Impl to delete it. Without a call to Finish,
// recording stops but no stacks or summary are written.
ProfileRecorder::~ProfileRecorder() = default;

bool ProfileRecorder::Finish() {
    return impl_->Finish();
}

}  // namespace hollin::app
