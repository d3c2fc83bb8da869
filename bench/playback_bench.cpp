// One frame of playback at 64 points: the next frame's time, the in-between profile made from the keyframes,
// every view of the editor repainted and the open shaded preview's CPU picture drawn. Printed against
// PowerDraw alone and against 8 ms, about half a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "formats/profile_document.h"
#include "editor_frame_main.h"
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
  return EditorFrameMain<Editor>(argc, argv, "Playback frame", "PlaybackFrame", PlaybackFrame);
}
