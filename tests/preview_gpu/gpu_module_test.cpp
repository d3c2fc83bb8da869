// The editor's GPU path comes from the module korvel-gl (preview/gpu_path.h). This program loads it the
// editor's way, from ../lib/<multiarch>/korvel beside its own folder (build/bin): on a private Xvfb with
// Mesa the module draws what the CPU path draws, and a copy with no module beside it draws on the CPU.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "geometry/texture.h"
#include "preview/gpu_path.h"
#include "tests/pictures/picture_comparison.h"
#include "tests/pictures/picture_test_main.h"

namespace korvel {
namespace {

bool OpenGlAvailable() {
  QOpenGLContext probe;
  return probe.create();
}

TEST(GpuModuleTest, TheModuleDrawsWhatTheCpuPathDraws) {
  if (!OpenGlAvailable()) GTEST_SKIP() << "no OpenGL context can be made here";
  const std::unique_ptr<SurfaceRenderer> gpu = MakeGpuRenderer(GpuRenderer::Software::Accept);
  ASSERT_NE(gpu, nullptr) << "an OpenGL context exists but the module gave no GPU path";
  EXPECT_EQ(gpu->Name(), "GPU");
  const std::vector<ProfilePoint> vase{{30, 240}, {62, 221}, {75, 180}, {52, 122}, {28, 91}, {33, 60}, {50, 31}};
  const OrbitView view{200, -35, 1.2f};
  const QSize size(481, 553);
  const Comparison comparison = Compare(gpu->Render(PositionMap(vase), view, size), ReferencePicture(vase, {}, view, size));
  EXPECT_TRUE(comparison.Agrees()) << comparison;
}

TEST(GpuModuleTest, WithoutTheModuleTheCpuPathDraws) {
  if (!OpenGlAvailable()) GTEST_SKIP() << "no OpenGL context can be made here";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid() && QDir(dir.path()).mkdir(QStringLiteral("bin")));
  const QString alone = dir.filePath(QStringLiteral("bin/gpu_module_test"));
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), alone));
  QProcess copy;
  copy.start(alone, {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=*.DISABLED_*")});
  ASSERT_TRUE(copy.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(copy.readAllStandardOutput());
  EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test."))) << output.toStdString();
}

// Run by the test above, in a copy with no module beside it, where a context can be made.
TEST(GpuModuleTest, DISABLED_AloneTheCpuPathDraws) {
  ASSERT_TRUE(OpenGlAvailable());
  EXPECT_EQ(MakeGpuRenderer(GpuRenderer::Software::Accept), nullptr);
  EXPECT_EQ(MakeSurfaceRenderer()->Name(), "CPU");
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) { return korvel::PictureTestMain(argc, argv, {}); }
