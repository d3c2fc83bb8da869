#pragma once
// The main of a benchmark of one editor frame (a grab's move, a playback frame) against PowerDraw alone:
// both run interleaved in the real window, offscreen, and the summary holds the frame's medians to 8 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <utility>
#include <vector>

#include "median_summary.h"

namespace korvel::bench {

inline constexpr double kEditorFrameGoal = 0.008;  // about half a 60 Hz frame

// PowerDraw alone in the window a frame benchmark sets up.
template <typename Editor>
void PowerDrawIn(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.form->PowerDraw();
}

// what: the frame as the summary names it, "Grab move". Editor: the window the frame runs in, with a form.
template <typename Editor>
int EditorFrameMain(int argc, char** argv, const char* what, const char* frameName, void (*frame)(benchmark::State&)) {
  void (*powerDraw)(benchmark::State&) = PowerDrawIn<Editor>;
  std::vector<char*> args;
  if (!InitializeInterleaved(argc, argv, args)) return 1;
  // The offscreen platform: the preview's CPU path, and no window manager to take the focus away mid-frame.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  using Body = void (*)(benchmark::State&);
  for (const auto& [name, body] : {std::pair<const char*, Body>{"PowerDraw", powerDraw}, {frameName, frame}})
    benchmark::RegisterBenchmark(name, body)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.2)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto measured = reporter.medians.find(frameName);
  const auto draw = reporter.medians.find("PowerDraw");
  if (measured != reporter.medians.end() && draw != reporter.medians.end()) {
    const Median& f = measured->second;
    const Median& d = draw->second;
    // Wall time is what the user waits for, but grows with whatever else shares the two cores; CPU time does not.
    std::printf("\n%s at 64 points with the shaded preview open (medians of this run), goal <= %.0f ms:\n"
                "  wall  %6.2f ms = %5.1fx PowerDraw alone (%.3f ms): %s\n"
                "  CPU   %6.2f ms = %5.1fx PowerDraw alone (%.3f ms): %s\n",
                what, kEditorFrameGoal * 1e3, f.Wall * 1e3, f.Wall / d.Wall, d.Wall * 1e3,
                f.Wall <= kEditorFrameGoal ? "met" : "MISSED", f.Cpu * 1e3, f.Cpu / d.Cpu, d.Cpu * 1e3,
                f.Cpu <= kEditorFrameGoal ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace korvel::bench
