// One frame of playback at 64 points: the next frame's time, the in-between profile made from the keyframes,
// every view of the editor repainted and the open shaded preview's CPU picture drawn. Printed against
// PowerDraw alone and against 8 ms, about half a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "formats/profile_document.h"
#include "median_summary.h"
#include "preview/preview_window.h"
#include "profiles.h"
#include "ui/animation_link.h"
#include "ui/form1.h"
#include "ui/module1.h"
#include "ui/profile_editor.h"
#include "ui/shaded_preview_link.h"

namespace korvel::bench {
namespace {

constexpr int kPoints = 64;
constexpr double kFps = 30;
constexpr double kGoal = 0.008;  // about half a 60 Hz frame

// A vase that swells and narrows again over two seconds, looping: every frame differs from the last.
Animation Swelling() {
  std::vector<ProfilePoint> narrow = TypicalProfile(kPoints);
  for (ProfilePoint& point : narrow) point.X = static_cast<int16_t>(point.X * 6 / 10);
  return {{{0, TypicalProfile(kPoints)}, {1, narrow}}, {kFps, true, TimeInterpolation::Smooth}};
}

// The real window with the animation opened as a document, the about panel dismissed.
struct Editor {
  Editor() {
    form = StartUp(module);
    const std::string text = AnimatedDocumentText(Swelling());
    QFile file(dir.filePath(QStringLiteral("swell.korvel")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0)
      qFatal("cannot write the animation");
    file.close();
    form->Editor().OpenFile(file.fileName());
    form->ShadedPreview->Toggle();
    QCoreApplication::processEvents();
  }
  QTemporaryDir dir;
  Module1 module;
  std::unique_ptr<Form1> form;
};

void PowerDraw(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.form->PowerDraw();
}

void PlaybackFrame(benchmark::State& state) {
  Editor editor;
  Form1& form = *editor.form;
  PreviewWindow* preview = form.ShadedPreview->Window();
  if (preview->RendererName() != QStringLiteral("CPU")) {
    state.SkipWithError("the shaded preview does not draw on the CPU here");
    return;
  }
  // Played without its timer: the benchmark says when each frame is due.
  if (!form.Editor().Track().Play()) {
    state.SkipWithError("the animation does not play");
    return;
  }
  const int frames = 2 * static_cast<int>(kFps);
  int frame = 0;
  const auto next = [&] {
    frame = (frame + 1) % frames;
    form.Animation->ShowPlaybackAt(frame / kFps);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(preview->Picture().constBits());
  };
  next();  // the first frame after the preview opened is no frame of playback
  for (auto _ : state) next();
  if (!form.Editor().Track().Playing()) state.SkipWithError("playback stopped during the frames");
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  using namespace korvel::bench;
  std::vector<char*> args;
  if (!InitializeInterleaved(argc, argv, args)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  using Body = void (*)(benchmark::State&);
  for (const auto& [name, body] : {std::pair<const char*, Body>{"PowerDraw", PowerDraw}, {"PlaybackFrame", PlaybackFrame}})
    benchmark::RegisterBenchmark(name, body)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.2)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto frame = reporter.medians.find("PlaybackFrame");
  const auto draw = reporter.medians.find("PowerDraw");
  if (frame != reporter.medians.end() && draw != reporter.medians.end()) {
    const Median& f = frame->second;
    const Median& d = draw->second;
    std::printf("\nPlayback frame at 64 points with the shaded preview open (medians of this run), goal <= %.0f ms:\n"
                "  wall  %6.2f ms = %5.1fx PowerDraw alone (%.3f ms): %s\n"
                "  CPU   %6.2f ms = %5.1fx PowerDraw alone (%.3f ms): %s\n",
                kGoal * 1e3, f.Wall * 1e3, f.Wall / d.Wall, d.Wall * 1e3, f.Wall <= kGoal ? "met" : "MISSED",
                f.Cpu * 1e3, f.Cpu / d.Cpu, d.Cpu * 1e3, f.Cpu <= kGoal ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
