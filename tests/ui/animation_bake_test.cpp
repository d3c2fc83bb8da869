// An animation made in the editor with keys and clicks, saved, opened again and baked by the real
// `korvel animate`: its frame at a keyframe's time is that keyframe's still map, and every other frame the
// exact in-between, decoded with the sidecar's numbers alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QTest>
#include <array>
#include <cmath>

#include "formats/profile_document.h"
#include "geometry/animation_frames.h"
#include "tests/cli/korvel_process.h"
#include "tests/formats/stored_texels.h"
#include "tests/ui/editor_fixture.h"
#include "ui/animation_link.h"
#include "ui/animation_strip.h"
#include "ui/profile_editor.h"
#include "ui/time_slider.h"

namespace korvel {
namespace {

using Json = nlohmann::json;
using test::Editor;

// The position of every texel of frame `frame`, decoded with the sidecar's offsets and scales.
std::vector<Vec3> DecodedFrame(const Json& sidecar, const testing::StoredTexels& stored, int frame, double* precision) {
  const int width = sidecar["width"];
  const int rows = sidecar.contains("frames") ? sidecar["frames"]["rows_per_frame"].get<int>() : sidecar["height"].get<int>();
  std::vector<Vec3> decoded;
  *precision = 0;
  for (int i = 0; i < rows * width; ++i) {
    const std::array<double, 3>& texel = stored.at(static_cast<std::size_t>(frame * rows * width + i));
    Vec3 point;
    for (std::size_t k = 0; k < 3; ++k) {
      const Json& channel = sidecar["channels"][k];
      const double value = channel["offset"].get<double>() + channel["scale"].get<double>() * texel[k];
      const std::string axis = channel["axis"];
      (axis == "x" ? point.X : axis == "y" ? point.Y : point.Z) = value;
      *precision = std::max(*precision, channel["precision"].get<double>());
    }
    decoded.push_back(point);
  }
  return decoded;
}

// The exact surface points of a grid in map order: the top row holds the last sample.
std::vector<Vec3> ExactFrame(const SurfaceGrid& grid, const std::vector<double>& angles) {
  std::vector<Vec3> points;
  for (auto row = grid.Rows.rbegin(); row != grid.Rows.rend(); ++row)
    for (const double angle : angles) points.push_back(GridModelPoint(*row, std::cos(angle), std::sin(angle)));
  return points;
}

double Farthest(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  EXPECT_EQ(a.size(), b.size());
  double farthest = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    farthest = std::max({farthest, std::abs(a[i].X - b[i].X), std::abs(a[i].Y - b[i].Y), std::abs(a[i].Z - b[i].Z)});
  return farthest;
}

class AnimationBakeTest : public KorvelCommandTest {};

TEST_F(AnimationBakeTest, MadeInTheEditorSavedReopenedAndBaked) {
  const QString document = dir_.filePath(QStringLiteral("swing.korvel"));
  Animation made;
  {
    Editor editor;
    Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 100}, {11, 200}});
    editor.Key(form.Picture2, Qt::Key_K);
    AnimationStrip& strip = *form.Animation->Strip();
    // The time line at 1 s, then point 2 nudged right and down there: a keyframe added at 1 s.
    int x = 0;
    while (x < strip.Slider()->width() && strip.Slider()->TimeAt(x) < 1.0) ++x;
    QTest::mouseClick(strip.Slider(), Qt::LeftButton, {}, QPoint(x, 10));
    ASSERT_EQ(form.Editor().Track().Time(), 1.0);
    editor.Choose(1);
    for (int i = 0; i < 5; ++i) editor.Key(form.Picture2, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    editor.Key(form.Picture2, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(form.Editor().Track().KeyframeCount(), 2);
    EXPECT_EQ(form.Editor().Track().KeyframeAt(1).Points, (test::Profile{{10, 20}, {70, 108}, {11, 200}}));
    // At 10 fps, looping.
    strip.findChild<QDoubleSpinBox*>()->setValue(10);
    strip.findChild<QCheckBox*>()->click();
    EXPECT_EQ(form.Editor().Track().Settings(), (AnimationSettings{10, true, TimeInterpolation::Linear}));
    form.Editor().ChooseProfileSavePath = [&](const QString&) { return document; };
    editor.Key(form.Picture2, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(editor.warnings.isEmpty()) << editor.warnings.join(QLatin1Char('\n')).toStdString();
    made = form.Editor().Track().ToAnimation();
  }
  EXPECT_TRUE(Read(QStringLiteral("swing.korvel")).startsWith("# KORVEL profile 2\n# animation: fps 10 loop yes"));
  {
    Editor reopened;
    ASSERT_TRUE(reopened.form->Editor().OpenFile(document));
    EXPECT_EQ(reopened.form->Editor().Track().ToAnimation(), made);
  }

  const Finished bake = Korvel(Args({"animate", "swing.korvel", "-O", "baked"}));
  ASSERT_EQ(bake.ExitCode, 0) << bake.Stderr.toStdString();
  const Json sidecar = testing::ReadSidecar(dir_.filePath(QStringLiteral("baked/swing.exr")));
  const testing::StoredTexels stored = testing::ReadStored(ExportFormat::Exr, dir_.filePath(QStringLiteral("baked/swing.exr")));
  ASSERT_EQ(sidecar["frames"]["count"], 20);  // 2 s around the loop at 10 fps
  const std::vector<double> angles = sidecar["columns"]["angles"];
  const AnimationGrids grids = KeyframeGrids(made, {});

  // Frame 10 is the second keyframe: its still map, from `korvel texture` of that keyframe alone.
  const std::string still = ProfileDocumentText(made.Keyframes[1].Points);
  WriteFile(QStringLiteral("second.korvel"), QByteArray::fromStdString(still));
  ASSERT_EQ(Korvel(Args({"texture", "second.korvel", "-o", "second.exr", "--sidecar"})).ExitCode, 0);
  double bakePrecision = 0, stillPrecision = 0;
  const std::vector<Vec3> keyframe = DecodedFrame(sidecar, stored, 10, &bakePrecision);
  const std::vector<Vec3> stillMap = DecodedFrame(testing::ReadSidecar(dir_.filePath(QStringLiteral("second.exr"))),
                                                  testing::ReadStored(ExportFormat::Exr, dir_.filePath(QStringLiteral("second.exr"))),
                                                  0, &stillPrecision);
  EXPECT_LE(Farthest(keyframe, stillMap), bakePrecision + stillPrecision);

  // Every frame, keyframes, in-betweens and the seam back to the first, is the exact in-between.
  for (int frame = 0; frame < 20; ++frame) {
    double precision = 0;
    const std::vector<Vec3> decoded = DecodedFrame(sidecar, stored, frame, &precision);
    EXPECT_LE(Farthest(decoded, ExactFrame(GridAtTime(grids, frame / 10.0), angles)), precision + 1e-9) << "frame " << frame;
  }
  // And a wrong frame is told apart: frame 5 is not frame 6.
  double precision = 0;
  EXPECT_GT(Farthest(DecodedFrame(sidecar, stored, 5, &precision), ExactFrame(GridAtTime(grids, 0.6), angles)), 1.0);
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_KORVEL [gtest options]\n", argv[0]);
    return 2;
  }
  korvel::g_korvel = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  return RUN_ALL_TESTS();
}
