#pragma once
// What every benchmark program with a closing summary shares: interleaved repetitions and the medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace korvel::bench {

struct Median {
  double Wall = 0;  // seconds per iteration: what the user waits for, inflated when other work shares the cores
  double Cpu = 0;   // seconds of this thread per iteration: steadier, but blind to other threads' work
};

// Prints as the console reporter does and keeps each benchmark's median (or its one run) for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (run.error_occurred || !(median || single)) continue;
      const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
      medians[run.run_name.function_name] = {run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
    }
  }
  std::map<std::string, Median> medians;
};

// benchmark::Initialize with repetitions of different benchmarks taking turns, so a drift in the
// machine's speed hits both sides of a ratio; a flag on the command line still decides. Returns false
// after reporting an unknown argument. storage keeps the arguments alive.
inline bool InitializeInterleaved(int& argc, char**& argv, std::vector<char*>& storage) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  storage.assign(argv, argv + argc);
  storage.insert(storage.begin() + 1, interleave);
  argc = static_cast<int>(storage.size());
  storage.push_back(nullptr);
  argv = storage.data();
  benchmark::Initialize(&argc, argv);
  return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

}  // namespace korvel::bench
