#pragma once
// Paired comparisons: Hollin's way of doing a job against a baseline doing the same job (a raw API
// call, a plain read, a standard program), for `./hollin.sh bench --compare`.
//
// A comparison is a Google Benchmark whose every iteration is one round: both sides run once, back
// to back, the one that goes first alternating from round to round, so that a change of load on a
// shared machine hits both alike. A side is timed around its work only; setting up, checking the
// result and cleaning up happen outside the clock. Each side checks what it produced (loop sums,
// loaded bytes, copied files) and a wrong result stops the run with an error, so a broken path cannot
// look fast. The figures are medians over the rounds: each side's time per item, and the median of
// the rounds' ratios (Hollin / baseline), which pairs every Hollin round with the baseline round run
// beside it and so can differ a little from the quotient of the two medians.
//
// Each comparison reports the counters hollin, baseline (in its unit) and ratio. When the
// environment variable HOLLIN_BENCH_COMPARE names a file, it also appends one tab-separated line to
// it: job, Hollin figure, baseline name, baseline figure, unit, ratio, target ("-" when the job has
// none), and the most the Hollin figure may be in its unit ("-" when the job has no such bound, which
// only a job whose aim is a time of its own has). hollin.sh prints those lines as one table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hollin::bench {

using Clock = std::chrono::steady_clock;

/// Seconds taken by `work()`.
template <class F>
double Seconds(F&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The median of `values` (which it reorders); 0 for none.
inline double Median(std::vector<double>& values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    if (values.size() % 2 == 1) return *mid;
    const double upper = *mid;
    const double lower = *std::max_element(values.begin(), mid);
    return (lower + upper) / 2;
}

/// How a job's figures are shown: per item in a unit ("ns per call", "ms per load").
struct Unit {
    const char* name;   // "ns", "ms"
    double per_second;  // 1e9 for ns
    double items;       // items per round: a time per round is divided by it
};

class Comparison {
  public:
    /// `job` and `baseline` name the two sides in the table; `target` is the ratio the job aims at.
    Comparison(std::string job, std::string baseline, Unit unit, std::optional<double> target)
        : job_(std::move(job)), baseline_(std::move(baseline)), unit_(unit), target_(target) {}

    /// A job whose aim is a time of its own as well (start-up within 10 ms): the Hollin figure, in
    /// the job's unit, must not exceed `limit`.
    Comparison& AtMost(double limit) {
        limit_ = limit;
        return *this;
    }

    /// One round: both sides in turn, the first alternating. Each callable does its work and
    /// returns the seconds it took (usually through Seconds()), after checking its result.
    template <class H, class B>
    void Round(H&& hollin, B&& baseline) {
        double h = 0, b = 0;
        if (rounds_++ % 2 == 0) {
            h = hollin();
            b = baseline();
        } else {
            b = baseline();
            h = hollin();
        }
        hollin_.push_back(h);
        baseline_times_.push_back(b);
        if (b > 0) ratios_.push_back(h / b);
    }

    /// Sets the counters and, when asked for, appends the table line. Call once, after the loop. A
    /// comparison runs a fixed number of rounds (->Iterations(n)), so that Google Benchmark runs it,
    /// and reports it, once.
    void Report(benchmark::State& state) {
        if (state.error_occurred()) return;
        const double scale = unit_.per_second / unit_.items;
        const double h = Median(hollin_) * scale;
        const double b = Median(baseline_times_) * scale;
        const double ratio = Median(ratios_);
        state.counters["hollin"] = h;
        state.counters["baseline"] = b;
        state.counters["ratio"] = ratio;
        if (target_) state.counters["target"] = *target_;
        if (limit_) state.counters["limit"] = *limit_;
        state.SetLabel(std::string(unit_.name) + " per item; baseline: " + baseline_);
        const char* file = std::getenv("HOLLIN_BENCH_COMPARE");
        if (!file || !*file) return;
        std::FILE* out = std::fopen(file, "a");
        if (!out) {
            state.SkipWithError("cannot append to HOLLIN_BENCH_COMPARE");
            return;
        }
        const std::string target = target_ ? Format(*target_) : "-";
        const std::string limit = limit_ ? Format(*limit_) : "-";
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%.2f\t%s\t%s\n", job_.c_str(), Format(h).c_str(),
                     baseline_.c_str(), Format(b).c_str(), unit_.name, ratio, target.c_str(), limit.c_str());
        std::fclose(out);
    }

  private:
    static std::string Format(double v) {
        char text[32];
        std::snprintf(text, sizeof text, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
        return text;
    }

    std::string job_, baseline_;
    Unit unit_;
    std::optional<double> target_;
    std::optional<double> limit_;
    int rounds_ = 0;
    std::vector<double> hollin_, baseline_times_, ratios_;
};

/// Stops the benchmark with `message` when `ok` is false; returns ok.
inline bool Check(benchmark::State& state, bool ok, const char* message) {
    if (!ok) state.SkipWithError(message);
    return ok;
}

}  // namespace hollin::bench
