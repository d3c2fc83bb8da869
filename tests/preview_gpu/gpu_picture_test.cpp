// The GPU path draws the picture the CPU path draws: same surface, same split, same light. Run on a
// private Xvfb with Mesa's software renderer (scripts/with-xvfb); skipped where no GL context can be made.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "geometry/map_grid.h"
#include "geometry/model_space.h"
#include "geometry/texture.h"
#include "preview/cpu_renderer.h"
#include "preview/draw_grid.h"
#include "preview/gpu_renderer.h"
#include "preview/lighting.h"
#include "preview/surface_mesh.h"

namespace korvel {
namespace {

// A pixel "differs" when any channel is off by more than this: both paths light in single precision,
// but not with the same operations, so a colour may round one step apart.
constexpr int kChannelTolerance = 2;
// Pixels that may differ: where the rasterisers disagree about a pixel centre right on an edge of the
// silhouette, or about which of two nearly equal depths is in front.
constexpr double kMaxDifferingShare = 0.001;
// Where a profile doubles back on itself, two surfaces coincide and every pixel there is a depth tie
// that each path breaks its own way.
constexpr double kMaxDifferingShareOnCoincidentSurfaces = 0.01;

bool Differs(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > kChannelTolerance || std::abs(qGreen(a) - qGreen(b)) > kChannelTolerance ||
         std::abs(qBlue(a) - qBlue(b)) > kChannelTolerance;
}

double DifferingShare(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += Differs(a.pixel(x, y), b.pixel(x, y));
  return static_cast<double>(differing) / (a.width() * a.height());
}

double SurfaceShare(const QImage& picture) {
  const QRgb background = PixelOf(kBackgroundColour);
  int covered = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) covered += picture.pixel(x, y) != background;
  return static_cast<double>(covered) / (picture.width() * picture.height());
}

std::vector<ProfilePoint> Wavy64() {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i < 64; ++i)
    profile.push_back({static_cast<int16_t>(std::lround(60 + 35 * std::sin(i * 0.3))), static_cast<int16_t>(250 - 3 * i)});
  return profile;
}

struct PictureCase {
  const char* Name;
  std::vector<ProfilePoint> Profile;  // in drawing order, canvas pixels
  OrbitView View;
  QSize Size;
  double MaxDifferingShare = kMaxDifferingShare;
};

const std::vector<PictureCase>& Cases() {
  static const std::vector<PictureCase> cases{
      {"vase, default view", {{30, 240}, {62, 221}, {75, 180}, {52, 122}, {28, 91}, {33, 60}, {50, 31}}, {}, {481, 553}},
      {"vase from below, behind", {{30, 240}, {62, 221}, {75, 180}, {52, 122}, {28, 91}, {33, 60}, {50, 31}},
       {200, -35, 1.2f}, {481, 553}},
      {"cylinder, two points, wide picture", {{60, 220}, {60, 40}}, {90, 10, 1}, {640, 360}},
      {"cone to a tip on the axis", {{90, 220}, {0, 30}}, {10, 30, 0.8f}, {400, 400}},
      {"open bowl from above: the inside", {{0, 200}, {40, 195}, {70, 170}, {92, 118}}, {330, 65, 0.7f}, {481, 553}},
      {"64 points, close", Wavy64(), {45, 5, 0.45f}, {481, 553}},
      {"flat disc, repeated and doubled-back points", {{0, 128}, {100, 128}, {100, 128}, {60, 90}, {100, 128}},
       {120, 40, 1}, {300, 500}, kMaxDifferingShareOnCoincidentSurfaces},
  };
  return cases;
}

class GpuPictureTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    QOpenGLContext probe;
    glAvailable_ = probe.create();
    if (glAvailable_) gpu_ = GpuRenderer::Create().release();
  }
  static void TearDownTestSuite() {
    delete gpu_;
    gpu_ = nullptr;
  }
  void SetUp() override {
    if (!glAvailable_)
      GTEST_SKIP() << "no OpenGL context can be made on the \"" << QGuiApplication::platformName().toStdString()
                   << "\" platform here";
    // A context but no renderer: the shaders did not compile or link, which is a fault, not a skip.
    ASSERT_NE(gpu_, nullptr) << "an OpenGL context exists but the GPU renderer could not be built on it";
  }
  static inline bool glAvailable_ = false;
  static inline GpuRenderer* gpu_ = nullptr;
};

TEST_F(GpuPictureTest, AgreesWithTheCpuPicture) {
  CpuRenderer cpu;
  std::printf("%-48s %12s %10s\n", "case", "differing", "surface");
  for (const PictureCase& c : Cases()) {
    const Texture map = PositionMap(c.Profile);
    const QImage expected = cpu.Render(map, c.View, c.Size);
    const QImage actual = gpu_->Render(map, c.View, c.Size);
    ASSERT_EQ(actual.size(), c.Size) << c.Name;
    ASSERT_EQ(actual.format(), expected.format()) << c.Name;
    const double differing = DifferingShare(expected, actual);
    const double surface = SurfaceShare(expected);
    std::printf("%-48s %11.3f%% %9.1f%%\n", c.Name, 100 * differing, 100 * surface);
    // Two empty pictures would agree too: the surface must fill a fair part of the picture.
    EXPECT_GT(surface, 0.05) << c.Name;
    EXPECT_LE(differing, c.MaxDifferingShare) << c.Name;
    if (differing > c.MaxDifferingShare || HasFailure()) {
      const std::string stem = testing::TempDir() + "gpu_picture_" + std::to_string(&c - Cases().data());
      expected.save(QString::fromStdString(stem + "_cpu.png"));
      actual.save(QString::fromStdString(stem + "_gpu.png"));
      std::printf("  pictures kept in %s_{cpu,gpu}.png\n", stem.c_str());
    }
  }
}

// Grids go up as float maps of their own size and are drawn by their own shader: positions from the map,
// columns at 2 pi k / C, normals from column 0. One renderer draws them in turn, so a grid that was not
// uploaded again would show as the previous one.
TEST_F(GpuPictureTest, AgreesWithTheCpuPictureOfAGrid) {
  const std::vector<ProfilePoint> vase = Cases().front().Profile;
  struct GridCase {
    const char* Name;
    SurfaceGrid Grid;
    OrbitView View;
  };
  const std::vector<GridCase> cases{
      {"1024 x 1024 smooth vase, reduced", MapGrid(vase, {1024, 1024, ProfileCurve::Smooth}), {}},
      {"2 x 3: a three-sided cone", MapGrid(std::vector<ProfilePoint>{{90, 220}, {0, 30}}, {2, 3}), {10, 30, 0.8f}},
      {"300 x 100 polyline vase, close", MapGrid(vase, {300, 100}), {200, -35, 0.6f}},
      {"4096 x 4096 wavy profile, reduced", MapGrid(Wavy64(), {4096, 4096}), {45, 5, 0.45f}},
      {"default grid, exact", DefaultGrid(vase), {140, 25, 0.9f}},
  };
  CpuRenderer cpu;
  const QSize size(481, 553);
  std::printf("%-48s %12s %10s\n", "grid", "differing", "surface");
  for (const GridCase& c : cases) {
    const DrawGrid grid = SurfaceDrawGrid(c.Grid);
    const QImage expected = cpu.Render(grid, c.View, size);
    const QImage actual = gpu_->Render(grid, c.View, size);
    ASSERT_EQ(actual.size(), size) << c.Name;
    const double differing = DifferingShare(expected, actual);
    const double surface = SurfaceShare(expected);
    std::printf("%-48s %11.3f%% %9.1f%%\n", c.Name, 100 * differing, 100 * surface);
    EXPECT_GT(surface, 0.05) << c.Name;
    EXPECT_LE(differing, kMaxDifferingShare) << c.Name;
    if (differing > kMaxDifferingShare) {
      const std::string stem = testing::TempDir() + "gpu_grid_picture_" + std::to_string(&c - cases.data());
      expected.save(QString::fromStdString(stem + "_cpu.png"));
      actual.save(QString::fromStdString(stem + "_gpu.png"));
      std::printf("  pictures kept in %s_{cpu,gpu}.png\n", stem.c_str());
    }
  }
}

TEST_F(GpuPictureTest, FewerThanTwoRowsGiveThePlainBackground) {
  const QImage picture = gpu_->Render(PositionMap(std::vector<ProfilePoint>{{50, 50}}), {}, {64, 48});
  ASSERT_EQ(picture.size(), QSize(64, 48));
  EXPECT_EQ(SurfaceShare(picture), 0.0);
}

// Under a software OpenGL (Mesa's llvmpipe on a test machine) the CPU path is the faster one.
TEST_F(GpuPictureTest, ThePreviewDrawsOnTheGpuUnlessItsOpenGlIsSoftware) {
  EXPECT_EQ(MakeSurfaceRenderer()->Name(), IsSoftwareOpenGl(gpu_->OpenGlRenderer()) ? "CPU" : "GPU") << gpu_->OpenGlRenderer().toStdString();
}

TEST(SoftwareOpenGlTest, NamesTheRasterisersThatRunOnTheProcessor) {
  const std::vector<std::pair<QString, bool>> cases{
      {QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)"), true},
      {QStringLiteral("softpipe"), true},
      {QStringLiteral("Software Rasterizer (swrast)"), true},
      {QStringLiteral("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)"), true},
      {QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), false},
      {QStringLiteral("NVIDIA GeForce RTX 3060/PCIe/SSE2"), false},
      {QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"), false},
  };
  for (const auto& [renderer, software] : cases) EXPECT_EQ(IsSoftwareOpenGl(renderer), software) << renderer.toStdString();
}

// The float map's shader, given the very points the 8-bit map decodes to, draws the 8-bit picture: same
// texels, same split, same normals. The preview draws no 64-column float map itself, so this draw is set up here.
TEST_F(GpuPictureTest, FloatMapShaderDrawsTheSamePicture) {
  const Texture map = PositionMap(Cases().front().Profile);
  std::vector<float> points;
  for (const Rgb& texel : map.Pixels) {
    const Vec3 point = ModelPointFromTexel(texel);
    points.insert(points.end(), {static_cast<float>(point.X), static_cast<float>(point.Y), static_cast<float>(point.Z)});
  }
  const OrbitView view{140, 25, 0.9f};
  const QSize size(320, 360);

  QOpenGLContext context;
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  context.setFormat(format);
  ASSERT_TRUE(context.create());
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  ASSERT_TRUE(context.makeCurrent(&surface));
  QImage drawn;
  {
    QOpenGLExtraFunctions* gl = context.extraFunctions();
    QOpenGLShaderProgram program;
    ASSERT_TRUE(program.addShaderFromSourceFile(QOpenGLShader::Vertex, KORVEL_SHADER_DIR "/position_map_float.vert"))
        << program.log().toStdString();
    ASSERT_TRUE(program.addShaderFromSourceFile(QOpenGLShader::Fragment, KORVEL_SHADER_DIR "/surface.frag"));
    ASSERT_TRUE(program.link()) << program.log().toStdString();
    QOpenGLFramebufferObject target(size, QOpenGLFramebufferObject::Depth);  // binds a texture of its own
    target.bind();
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB32F, map.Width, map.Height, 0, GL_RGB, GL_FLOAT, points.data());
    gl->glViewport(0, 0, size.width(), size.height());
    gl->glClearColor(kBackgroundColour.x(), kBackgroundColour.y(), kBackgroundColour.z(), 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    program.bind();
    SetSceneUniforms(program, CameraFor(view, size));
    QOpenGLVertexArrayObject noAttributes;
    noAttributes.create();
    noAttributes.bind();
    gl->glDrawArrays(GL_TRIANGLES, 0, SurfaceVertexCount(map.Height));
    drawn = target.toImage().convertToFormat(QImage::Format_RGB32);
    noAttributes.destroy();
    gl->glDeleteTextures(1, &texture);
  }
  context.doneCurrent();

  const QImage expected = gpu_->Render(map, view, size);
  EXPECT_GT(SurfaceShare(expected), 0.05);
  EXPECT_EQ(DifferingShare(expected, drawn), 0.0);
}

// Run with no display on the offscreen platform, where no GL context can be made.
TEST(WithoutGlTest, TheCpuPathDrawsAndNothingCrashes) {
  EXPECT_EQ(GpuRenderer::Create(), nullptr);
  std::unique_ptr<SurfaceRenderer> renderer = MakeSurfaceRenderer();
  EXPECT_EQ(renderer->Name(), "CPU");
  const QImage picture = renderer->Render(PositionMap(std::vector<ProfilePoint>{{60, 220}, {60, 40}}), {}, {200, 200});
  EXPECT_GT(SurfaceShare(picture), 0.05);
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
