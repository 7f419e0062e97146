// The main loop of the benchmark programs and the reporter their summaries build on:
// the registered benchmarks run with a console reporter (in colour on a terminal),
// which then prints the program's figures against their targets.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The console's report, keeping each benchmark's real time per iteration in seconds
// (the median when the runs are repeated), then Summary() once every run is in.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  explicit TimesReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      const std::string& name = r.run_name.function_name;
      if (!median && medians_.count(name)) continue;
      if (median) medians_.insert(name);
      seconds_[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      Noted(r);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    Summary();
  }

 protected:
  // The time of `a` over that of `b`, or -1 when either did not run.
  double Ratio(const char* a, const char* b) const {
    auto x = seconds_.find(a), y = seconds_.find(b);
    return x != seconds_.end() && y != seconds_.end() && y->second > 0 ? x->second / y->second
                                                                       : -1.0;
  }
  double Seconds(const char* name) const {
    auto x = seconds_.find(name);
    return x != seconds_.end() ? x->second : -1.0;
  }
  // One line of a summary for work that must stay under `targetMs` and grow
  // linearly: `big`'s time, and its ratio to ten times `small` (`scale` names the
  // ratio, as "400 / (10 x 40)"), which must be 2 at most. Nothing when `big` did
  // not run.
  // A time against its target and, with `small` named, its ratio to ten times that
  // run against `ratioTarget`.
  void ScalingLine(const char* what, const char* big, const char* small, double targetMs,
                   const char* scale, double ratioTarget = 2) const {
    const double t = Seconds(big), ratio = *small ? Ratio(big, small) : -1;
    if (t < 0) return;
    std::printf("  %-34s %7.2f ms  (target: under %.0f ms)", what, t * 1000, targetMs);
    if (ratio >= 0)
      std::printf("   %s: %5.2f  (target: %g at most)", scale, ratio / 10, ratioTarget);
    std::printf("\n");
  }
  // Each run kept, for its counters.
  virtual void Noted(const Run&) {}
  virtual void Summary() {}

 private:
  std::map<std::string, double> seconds_;
  std::set<std::string> medians_;
};

// One line of a scaling summary: TimesReporter::ScalingLine's arguments.
struct ScalingRow {
  const char* what;
  const char* big;
  const char* small;
  double targetMs;
  const char* scale;
};

// A summary of scaling lines under a title.
class ScalingReporter : public TimesReporter {
 public:
  ScalingReporter(OutputOptions options, const char* title, std::vector<ScalingRow> rows)
      : TimesReporter(options), title_(title), rows_(std::move(rows)) {}

 protected:
  void Summary() override {
    std::printf("\n%s\n", title_);
    for (const ScalingRow& r : rows_)
      ScalingLine(r.what, r.big, r.small, r.targetMs, r.scale);
    std::fflush(stdout);
  }

 private:
  const char* title_;
  std::vector<ScalingRow> rows_;
};

// The reporter is made from the console's output options and `args`.
template <class Reporter = benchmark::ConsoleReporter, class... Args>
int RunBenchmarks(int argc, char** argv, Args&&... args) {
  benchmark::Initialize(&argc, argv);
  Reporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular,
                    std::forward<Args>(args)...);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
