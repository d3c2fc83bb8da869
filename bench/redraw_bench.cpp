// The window's redraw and a list click at 64 points, against the floor: the same drawing done with
// nothing but a Bresenham into plain buffers. Prints the ratios of this run's medians at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "floor.h"
#include "median_summary.h"
#include "geometry/projection.h"
#include "geometry/texture.h"
#include "geometry/wireframe.h"
#include "profiles.h"
#include "ui/canvas.h"
#include "ui/form1.h"
#include "ui/list_box.h"
#include "ui/module1.h"

namespace korvel::bench {
namespace {

constexpr int kPoints = 64;

struct Case {
  const char* Name;
  std::vector<ProfilePoint> (*Profile)(int);
  int ElevationDegrees;
};
const Case kTypical{"typical", TypicalProfile, kTypicalElevationDegrees};
const Case kWide{"wide", WideProfile, kWideElevationDegrees};

// The real window, shown (offscreen), with the profile clicked in and the about panel dismissed.
struct Editor {
  explicit Editor(const Case& c) {
    form = StartUp(module);
    for (ProfilePoint p : c.Profile(kPoints)) AddPoint(module.Profile, p.X, p.Y);
    form->VScroll2->setValue(c.ElevationDegrees);
    form->Command8->click();
    QCoreApplication::processEvents();
  }
  Module1 module;
  std::unique_ptr<Form1> form;
};

void PowerDraw(benchmark::State& state, const Case& c) {
  Editor editor(c);
  for (auto _ : state) editor.form->PowerDraw();
}

// What the user waits for: the redraw and the paint of every control it touched.
void PowerDrawAndPaint(benchmark::State& state, const Case& c) {
  Editor editor(c);
  for (auto _ : state) {
    editor.form->PowerDraw();
    QCoreApplication::processEvents();
  }
}

// Choosing a point in the list: its redraw, then one more from each coordinate slider.
void ListClick(benchmark::State& state, const Case& c) {
  Editor editor(c);
  const std::vector<ProfilePoint> profile = c.Profile(kPoints);
  // Two rows whose points differ in both coordinates, so both sliders move on every click.
  const int rowA = 20;
  int rowB = rowA + 1;
  while (profile[static_cast<size_t>(rowB)].X == profile[rowA].X || profile[static_cast<size_t>(rowB)].Y == profile[rowA].Y) ++rowB;
  bool onA = false;
  for (auto _ : state) {
    onA = !onA;
    editor.form->List1->setCurrentRow(onA ? rowA : rowB);
  }
  const ProfileStore& store = editor.module.Profile;
  if (store.SelectedPoint != (onA ? rowA : rowB) + 1 || editor.form->HScroll1->value() != Slot(store, store.SelectedPoint).X)
    state.SkipWithError("the list click did not select the point and move the sliders");
}

void Floor(benchmark::State& state, const Case& c) {
  Editor editor(c);  // for the canvas size and the preview centre the window uses
  const std::vector<ProfilePoint> profile = c.Profile(kPoints);
  const std::vector<Segment> segments = WireframeSegments(
      profile, editor.module.ViewValues, {editor.module.PreviewCenterX, editor.module.PreviewCenterY});
  const Texture texture = PositionMap(profile);
  PixelBuffer preview(editor.form->Picture3->DrawingWidth(), editor.form->Picture3->DrawingHeight());
  PixelBuffer textureImage(kColumns, kPoints);
  for (auto _ : state) {
    DrawFloor(preview, textureImage, segments, texture);
    benchmark::DoNotOptimize(preview.Pixels.data());
    benchmark::DoNotOptimize(textureImage.Pixels.data());
  }
}

// The floor with the geometry computed too: what any redraw must at least do.
void FloorWithGeometry(benchmark::State& state, const Case& c) {
  Editor editor(c);
  const std::vector<ProfilePoint> profile = c.Profile(kPoints);
  const ProfilePoint center{editor.module.PreviewCenterX, editor.module.PreviewCenterY};
  PixelBuffer preview(editor.form->Picture3->DrawingWidth(), editor.form->Picture3->DrawingHeight());
  PixelBuffer textureImage(kColumns, kPoints);
  for (auto _ : state) {
    DrawFloor(preview, textureImage, WireframeSegments(profile, editor.module.ViewValues, center), PositionMap(profile));
    benchmark::DoNotOptimize(preview.Pixels.data());
  }
}

void PrintRatio(const MedianReporter& reporter, const char* label, const std::string& numerator,
                const std::string& denominator, double goal) {
  const auto a = reporter.medians.find(numerator), b = reporter.medians.find(denominator);
  if (a == reporter.medians.end() || b == reporter.medians.end()) return;
  const double ratio = a->second.Cpu / b->second.Cpu;
  std::printf("%-44s %8.1f us / %8.1f us = %5.2fx", label, a->second.Cpu * 1e6, b->second.Cpu * 1e6, ratio);
  if (goal > 0) std::printf("   goal <= %.1fx: %s", goal, ratio <= goal ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  using namespace korvel::bench;
  std::vector<char*> args;
  if (!InitializeInterleaved(argc, argv, args)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // Medians of several short repetitions: this machine's speed drifts, and every goal is a ratio.
  auto add = [](const std::string& name, void (*body)(benchmark::State&, const Case&), const Case& c) {
    benchmark::RegisterBenchmark(name.c_str(), body, c)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.1)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
  };
  for (const Case* c : {&kTypical, &kWide}) {
    const std::string suffix = std::string("/") + c->Name;
    add("Floor" + suffix, Floor, *c);
    add("PowerDraw" + suffix, PowerDraw, *c);
    add("FloorWithGeometry" + suffix, FloorWithGeometry, *c);
    add("PowerDrawAndPaint" + suffix, PowerDrawAndPaint, *c);
  }
  add("ListClick/typical", ListClick, kTypical);

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios of this run's median CPU times (64 points):\n");
  for (const char* name : {"typical", "wide"}) {
    const std::string s = name;
    PrintRatio(reporter, ("PowerDraw / floor, " + s).c_str(), "PowerDraw/" + s, "Floor/" + s, 1.5);
    PrintRatio(reporter, ("PowerDraw / floor with geometry, " + s).c_str(), "PowerDraw/" + s, "FloorWithGeometry/" + s, 0);
    PrintRatio(reporter, ("PowerDraw and paint / PowerDraw, " + s).c_str(), "PowerDrawAndPaint/" + s, "PowerDraw/" + s, 0);
  }
  PrintRatio(reporter, "List click / PowerDraw, typical", "ListClick/typical", "PowerDraw/typical", 3.5);
  benchmark::Shutdown();
  return 0;
}
