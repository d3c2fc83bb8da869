// The web examples in a real browser: Chromium (headless, software WebGL2) loads each page from a local
// HTTP server and draws a map KORVEL wrote at a fixed view; once the page says it has drawn, its screenshot
// is held against KORVEL's own CPU renderer at the same view and size. Both pictures are saved side by
// side in the build tree.
// An animation's page and the three.js example's animated glb are set to chosen times through the hook
// each exposes and held against KORVEL's picture of the exact in-between at that time.
// Skipped, never passed, where Chromium is missing or cannot make a WebGL2 context.
//
// Arguments: KORVEL EXAMPLES_DIR OUTPUT_DIR NODE_DIR (where the three.js example is installed), then gtest's.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <vector>

#include "formats/profile_document.h"
#include "geometry/animation_frames.h"
#include "geometry/map_grid.h"
#include "model/animation.h"
#include "model/profile.h"
#include "preview/lighting.h"
#include "tests/pictures/picture_comparison.h"
#include "tests/pictures/picture_test_main.h"
#include "tests/web/chromium_session.h"

namespace korvel {
namespace {

QString g_korvel, g_examples, g_output, g_nodeDir;

constexpr QSize kPictureSize(320, 360);

QString ProfileText(const std::vector<ProfilePoint>& points) {
  QString text;
  for (const ProfilePoint& p : points) text += QStringLiteral("%1 %2\n").arg(p.X).arg(p.Y);
  return text;
}

struct Finished {
  int ExitCode = -1;
  QString Stdout, Stderr;
};

Finished RunProgram(const QString& program, const QStringList& arguments, const QString& directory = {}, int timeoutMs = 120000) {
  QProcess process;
  if (!directory.isEmpty()) process.setWorkingDirectory(directory);
  process.start(program, arguments);
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {-1, {}, program + QStringLiteral(" did not finish")};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()), QString::fromLocal8Bit(process.readAllStandardError())};
}

// python3's http.server on 127.0.0.1 and a port the system picks, stopped by its pid.
class Server {
 public:
  explicit Server(const QString& root) {
    process_.setProgram(QStringLiteral("python3"));
    process_.setArguments({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                           QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), root});
    process_.start();
    QString said;
    const QRegularExpression port(QStringLiteral("port (\\d+)"));
    while (port_ == 0 && process_.waitForReadyRead(10000)) {
      said += QString::fromLocal8Bit(process_.readAllStandardOutput());
      if (const QRegularExpressionMatch match = port.match(said); match.hasMatch()) port_ = match.captured(1).toInt();
    }
  }
  ~Server() {
    process_.kill();
    process_.waitForFinished();
  }
  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path); }
  bool Running() const { return port_ != 0; }

 private:
  QProcess process_;
  int port_ = 0;
};

// Software WebGL2 on any machine, and pictures that do not depend on the desktop's scale or colour profile.
QStringList ChromiumArguments(const QString& profileDir) {
  return {QStringLiteral("--no-sandbox"), QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
          QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"), QStringLiteral("--disable-quic"),
          QStringLiteral("--user-data-dir=") + profileDir, QStringLiteral("--use-gl=angle"),
          QStringLiteral("--use-angle=swiftshader"), QStringLiteral("--enable-unsafe-swiftshader"),
          QStringLiteral("--force-device-scale-factor=1"), QStringLiteral("--force-color-profile=srgb"),
          QStringLiteral("--hide-scrollbars")};
}

// How long one page may take to load its map and draw it, on a slow and busy machine.
constexpr int kPageTimeoutMs = 90000;

struct View {
  float Yaw = 25, Pitch = 20, Distance = 1;
  QString Query() const { return QStringLiteral("yaw=%1&pitch=%2&distance=%3").arg(Yaw).arg(Pitch).arg(Distance); }
};

struct Case {
  QString Name;
  std::vector<ProfilePoint> Points;
  QString Format;  // as given to --format
  View Look;
  // A wrong decode, made by rewriting the sidecar's channels; such a case must fail the comparison.
  std::function<void(QJsonObject& channel)> Break;
  // Another grid than the default: the map is then drawn against KORVEL's picture of its exact surface.
  GridOptions Grid;
};

// korvel texture's arguments for a case's map of its own grid, written as PATH with its sidecar.
QStringList GridMapArguments(const Case& c, const QString& path) {
  QStringList arguments{QStringLiteral("texture"), QStringLiteral("PROFILE"), QStringLiteral("-o"), path,
                        QStringLiteral("--format"), c.Format, QStringLiteral("--rows"), QString::number(c.Grid.Rows),
                        QStringLiteral("--columns"), QString::number(c.Grid.Columns), QStringLiteral("--sidecar")};
  if (c.Grid.Curve == ProfileCurve::Smooth) arguments << QStringLiteral("--smooth");
  return arguments;
}

QString MapExtension(const Case& c) { return c.Format == QStringLiteral("png16") ? QStringLiteral("png") : c.Format; }

// A vase, a cup whose profile runs down its inside, and a spindle with a pole at each end.
const std::vector<ProfilePoint> kVase{{0, 250}, {46, 246}, {78, 200}, {84, 150}, {52, 84}, {36, 48}, {44, 18}, {56, 6}};
const std::vector<ProfilePoint> kCup{{0, 240}, {70, 240}, {76, 232}, {80, 90}, {72, 90}, {68, 226}, {30, 230}, {0, 230}};
const std::vector<ProfilePoint> kSpindle{{0, 236}, {48, 200}, {64, 128}, {0, 20}};

// Rewrites each channel of a sidecar, as a reader who decodes the map wrongly would read it.
void EditChannels(const QString& sidecarPath, const std::function<void(QJsonObject& channel)>& edit) {
  QFile file(sidecarPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sidecarPath.toStdString();
  QJsonObject sidecar = QJsonDocument::fromJson(file.readAll()).object();
  file.close();
  QJsonArray channels = sidecar[QStringLiteral("channels")].toArray();
  for (qsizetype i = 0; i < channels.size(); ++i) {
    QJsonObject channel = channels[i].toObject();
    edit(channel);
    channels[i] = channel;
  }
  sidecar[QStringLiteral("channels")] = channels;
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QJsonDocument(sidecar).toJson());
}

// Four frames a second, looping over three unlike profiles a second apart: one frame is a quarter of the way
// to the next keyframe, far enough for a wrong frame to show in the silhouette.
const Animation kPulse{{{0, {{10, 20}, {30, 40}, {35, 120}, {20, 180}, {30, 230}, {45, 245}}},
                        {1, {{0, 140}, {60, 130}, {110, 150}, {120, 190}, {90, 235}, {60, 245}}},
                        {2, {{20, 60}, {100, 70}, {80, 120}, {50, 170}, {30, 220}, {70, 245}}}},
                       {4, true, TimeInterpolation::Linear}};

// A time to show, and the times whose exact surfaces a wrong frame lookup would show instead.
struct AnimationTime {
  QString Name;
  double Seconds;
  std::vector<std::pair<QString, double>> Wrong;
};

const AnimationTime kAnimationTimes[] = {
    {QStringLiteral("keyframe"), 1.0, {{QStringLiteral("a frame early"), 0.75}, {QStringLiteral("a frame late"), 1.25}}},
    {QStringLiteral("in-between"), 1.625,
     {{QStringLiteral("a frame early"), 1.375}, {QStringLiteral("a frame late"), 1.875},
      {QStringLiteral("the pair before"), 0.625}}},
    {QStringLiteral("loop-seam"), 2.875,
     {{QStringLiteral("a frame early"), 2.625}, {QStringLiteral("the pair before"), 1.875},
      {QStringLiteral("held at the last keyframe"), 2.0}}},
};

// The picture with everything from row `top` down painted as background: what the page's controls cover.
QImage BelowCleared(QImage picture, int top) {
  QPainter painter(&picture);
  painter.fillRect(0, top, picture.width(), picture.height() - top, QColor(PixelOf(kBackgroundColour)));
  painter.end();
  return picture;
}

class WebExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium_.isEmpty()) GTEST_SKIP() << "chromium is not installed (Debian: chromium)";
    ASSERT_TRUE(site_.isValid());
  }

  // Writes the profile and runs korvel in directory with arguments (PROFILE stands for the profile's path).
  void Korvel(const std::vector<ProfilePoint>& points, QStringList arguments, const QString& directory) {
    const QString profile = site_.filePath(QStringLiteral("profile.txt"));
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ProfileText(points).toUtf8());
    file.close();
    arguments.replaceInStrings(QStringLiteral("PROFILE"), profile);
    const Finished run = RunProgram(g_korvel, arguments, directory);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  }

  // Every page in Chromium, each screenshot held against KORVEL's picture of its case. Skips when this
  // Chromium cannot make a WebGL2 context; fails when a page reports an error or never draws.
  void Compare(const std::vector<Case>& cases, const QStringList& urls) {
    QTemporaryDir profile;
    ChromiumSession browser(chromium_, ChromiumArguments(profile.path()));
    ASSERT_TRUE(browser.Started()) << "chromium did not answer on its DevTools pipe";
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.Name.toStdString());
      const LoadedPage page = browser.Load(urls[static_cast<qsizetype>(i)], kPictureSize, kPageTimeoutMs);
      if (i == 0 && (page.State == QStringLiteral("no-webgl2") || page.Dom.contains(QStringLiteral("Error creating WebGL context"))))
        GTEST_SKIP() << "Chromium cannot make a WebGL2 context here";
      ASSERT_EQ(page.State, QStringLiteral("drawn")) << page.Problem.toStdString() << " the page did not draw:\n"
                                                     << page.Dom.toStdString();
      ASSERT_EQ(page.Shot.size(), kPictureSize) << "no screenshot of " << urls[static_cast<qsizetype>(i)].toStdString();
      const QImage korvel = ReferencePicture(c.Points, c.Grid, {c.Look.Yaw, c.Look.Pitch, c.Look.Distance}, kPictureSize);
      SaveSideBySide(page.Shot, korvel, QDir(g_output).filePath(c.Name + QStringLiteral(".png")));
      const Comparison comparison = korvel::Compare(page.Shot, korvel);
      std::cout << c.Name.toStdString() << ": " << comparison << "\n";
      if (c.Break) EXPECT_FALSE(comparison.Agrees()) << "a wrong decode passes for the surface: " << comparison;
      else EXPECT_TRUE(comparison.Agrees()) << comparison;
    }
  }

  // Writes kPulse as an animated document in the site and runs korvel in directory with arguments, the
  // document's path for DOCUMENT.
  void KorvelAnimated(QStringList arguments, const QString& directory) {
    const QString document = site_.filePath(QStringLiteral("pulse.korvel"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(AnimatedDocumentText(kPulse)));
    file.close();
    arguments.replaceInStrings(QStringLiteral("DOCUMENT"), document);
    const Finished run = RunProgram(g_korvel, arguments, directory);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  }

  // The animation at url set to every time of kAnimationTimes through window.korvelSetTime, each
  // screenshot held against KORVEL's picture of the exact in-between (with the preview's shading too when
  // shaded), and against the surfaces of wrong frames, which must fail on the silhouette alone. Below
  // the page's controls (the row the hook's promise resolves to) both pictures are cleared.
  void CompareTimes(const QString& prefix, const QString& url, bool shaded, bool controls) {
    QTemporaryDir profile;
    ChromiumSession browser(chromium_, ChromiumArguments(profile.path()));
    ASSERT_TRUE(browser.Started()) << "chromium did not answer on its DevTools pipe";
    const AnimationGrids grids = KeyframeGrids(kPulse, {});
    const OrbitView view{25, 20, 1};
    for (const AnimationTime& time : kAnimationTimes) {
      const QString name = prefix + QStringLiteral("-") + time.Name;
      SCOPED_TRACE(name.toStdString());
      const QString settle = QStringLiteral(
          "korvelSetTime(%1).then(() => { const bar = document.getElementById('animation-controls');"
          " return bar ? bar.getBoundingClientRect().top : innerHeight; })").arg(time.Seconds);
      const LoadedPage page = browser.Load(url, kPictureSize, kPageTimeoutMs, settle);
      if (page.State == QStringLiteral("no-webgl2") || page.Dom.contains(QStringLiteral("Error creating WebGL context")))
        GTEST_SKIP() << "Chromium cannot make a WebGL2 context here";
      ASSERT_EQ(page.State, QStringLiteral("drawn")) << page.Problem.toStdString() << " the page did not draw:\n"
                                                     << page.Dom.toStdString();
      ASSERT_TRUE(page.Problem.isEmpty()) << page.Problem.toStdString();
      ASSERT_EQ(page.Shot.size(), kPictureSize) << "no screenshot of " << url.toStdString();
      const int top = page.Settled.toInt(-1);
      if (controls) {
        ASSERT_TRUE(top > kPictureSize.height() / 2 && top < kPictureSize.height()) << "controls at " << top;
      } else {
        ASSERT_EQ(top, kPictureSize.height());
      }
      const QImage shot = BelowCleared(page.Shot, top);
      const auto surfaceAt = [&](double seconds) {
        return BelowCleared(ReferencePicture(GridAtTime(grids, seconds), view, kPictureSize), top);
      };
      const QImage korvel = surfaceAt(time.Seconds);
      SaveSideBySide(page.Shot, korvel, QDir(g_output).filePath(name + QStringLiteral(".png")));
      const Comparison right = korvel::Compare(shot, korvel);
      std::cout << name.toStdString() << " at " << time.Seconds << " s: " << right << "\n";
      EXPECT_GE(right.IoU, kMinSilhouetteIoU) << right;
      if (shaded) {
        EXPECT_TRUE(right.Agrees()) << right;
      }
      for (const auto& [wrongName, seconds] : time.Wrong) {
        const Comparison wrong = korvel::Compare(shot, surfaceAt(seconds));
        std::cout << "  against " << wrongName.toStdString() << " (the surface at " << seconds
                  << " s): silhouette IoU " << wrong.IoU << "\n";
        EXPECT_LT(wrong.IoU, kMinSilhouetteIoU) << wrongName.toStdString() << " passes for the right frame";
      }
    }
  }

  QString chromium_;
  QTemporaryDir site_;
};

// The page korvel web writes, for several profiles and formats, and maps of other grids beside it (drawn
// against KORVEL's picture of their exact surface). The comparison is able to fail: a map
// decoded with G and B swapped, or with the canvas Y taken as the height (the object upside down), does
// not pass for the surface. (Reading the rows in reverse order would not show: every texel holds its
// whole point, so the same surface comes out.)
TEST_F(WebExampleTest, PageDrawsTheSurfaceKorvelDrawsAndWrongDecodesFail) {
  const std::vector<Case> cases{
      {QStringLiteral("page-vase-png16"), kVase, QStringLiteral("png16"), {}, {}, {}},
      {QStringLiteral("page-vase-bmp"), kVase, QStringLiteral("bmp"), {200, -15, 1}, {}, {}},
      {QStringLiteral("page-vase-exr"), kVase, QStringLiteral("exr"), {}, {}, {}},
      {QStringLiteral("page-cup-png"), kCup, QStringLiteral("png"), {40, 50, 0.8f}, {}, {}},
      {QStringLiteral("page-spindle-png16"), kSpindle, QStringLiteral("png16"), {-60, -40, 1.2f}, {}, {}},
      {QStringLiteral("page-vase-grid-exr"), kVase, QStringLiteral("exr"), {30, 15, 1}, {}, {40, 96, ProfileCurve::Smooth}},
      {QStringLiteral("page-cup-grid-png16"), kCup, QStringLiteral("png16"), {40, 50, 0.8f}, {}, {24, 7, ProfileCurve::Polyline}},
      {QStringLiteral("broken-swapped-g-b"), kVase, QStringLiteral("png16"), {},
       [](QJsonObject& channel) {
         const QString name = channel[QStringLiteral("channel")].toString();
         if (name != QStringLiteral("R")) channel[QStringLiteral("channel")] = name == QStringLiteral("G") ? "B" : "G";
       }, {}},
      {QStringLiteral("broken-height-not-flipped"), kVase, QStringLiteral("png"), {},
       [](QJsonObject& channel) {
         if (channel[QStringLiteral("axis")].toString() != QStringLiteral("y")) return;
         channel[QStringLiteral("offset")] = 0;
         channel[QStringLiteral("scale")] = 1;
       }, {}},
  };
  Server server(site_.path());
  ASSERT_TRUE(server.Running());
  QStringList urls;
  for (const Case& c : cases) {
    // An earlier page of another profile in that folder: the page shows only the map written with it.
    if (c.Name == QStringLiteral("page-vase-exr"))
      Korvel(kCup, {QStringLiteral("web"), QStringLiteral("PROFILE"), QStringLiteral("-O"), c.Name}, site_.path());
    Korvel(c.Points, {QStringLiteral("web"), QStringLiteral("PROFILE"), QStringLiteral("-O"), c.Name,
                      QStringLiteral("--format"), c.Format}, site_.path());
    if (c.Break) EditChannels(site_.filePath(c.Name + QStringLiteral("/map.") + MapExtension(c) + QStringLiteral(".json")), c.Break);
    if (c.Grid.IsDefault()) {
      urls << server.Url(c.Name + QStringLiteral("/index.html?") + c.Look.Query());
      continue;
    }
    // A map of another grid beside the page, named in the address.
    const QString map = QStringLiteral("grid.") + MapExtension(c);
    Korvel(c.Points, GridMapArguments(c, c.Name + QStringLiteral("/") + map), site_.path());
    urls << server.Url(c.Name + QStringLiteral("/index.html?map=") + map + QStringLiteral(".json&") + c.Look.Query());
  }
  Compare(cases, urls);
}

// korvel web of an animated document: the page plays it, and at a keyframe, between frames and across the
// loop's seam shows the exact in-between; a frame off by one, or the wrong pair's in-between, does not pass.
TEST_F(WebExampleTest, AnimatedPageShowsTheInBetweenAtEveryTimeAndWrongFramesFail) {
  KorvelAnimated({QStringLiteral("web"), QStringLiteral("DOCUMENT"), QStringLiteral("-O"), QStringLiteral("pulse")},
                 site_.path());
  Server server(site_.path());
  ASSERT_TRUE(server.Running());
  CompareTimes(QStringLiteral("page-pulse"), server.Url(QStringLiteral("pulse/index.html?") + View().Query()), true, true);
}

// The three.js example from a folder where npm installed the pinned three, drawing an 8-bit PNG and
// float EXR maps, one of them on a grid of its own.
class ThreeExampleTest : public WebExampleTest {
 protected:
  void SetUp() override {
    WebExampleTest::SetUp();
    if (IsSkipped()) return;
    QDir().mkpath(g_nodeDir);
    for (const QString& name : {QStringLiteral("index.html"), QStringLiteral("main.js"), QStringLiteral("animation.js"),
                                QStringLiteral("package.json")}) {
      const QString to = QDir(g_nodeDir).filePath(name);
      QFile::remove(to);
      ASSERT_TRUE(QFile::copy(g_examples + QStringLiteral("/three/") + name, to)) << name.toStdString();
    }
    if (QFile::exists(QDir(g_nodeDir).filePath(QStringLiteral("node_modules/three/package.json")))) return;
    if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty()) GTEST_SKIP() << "npm is not installed (Debian: npm)";
    const Finished install = RunProgram(QStringLiteral("npm"), {QStringLiteral("install"), QStringLiteral("--no-audit"),
                                                                QStringLiteral("--no-fund")}, g_nodeDir, 300000);
    if (install.ExitCode != 0) GTEST_SKIP() << "npm could not install three:\n" << install.Stderr.toStdString();
  }
};

TEST_F(ThreeExampleTest, DrawsTheSurfaceKorvelDraws) {
  const std::vector<Case> cases{
      {QStringLiteral("three-vase-png"), kVase, QStringLiteral("png"), {}, {}, {}},
      {QStringLiteral("three-cup-exr"), kCup, QStringLiteral("exr"), {40, 50, 0.8f}, {}, {}},
      {QStringLiteral("three-spindle-grid-exr"), kSpindle, QStringLiteral("exr"), {-60, -40, 1.2f}, {}, {33, 40, ProfileCurve::Smooth}},
  };
  Server server(g_nodeDir);
  ASSERT_TRUE(server.Running());
  QStringList urls;
  for (const Case& c : cases) {
    const QString map = c.Name + QStringLiteral(".") + c.Format;
    Korvel(c.Points,
           c.Grid.IsDefault() ? QStringList{QStringLiteral("texture"), QStringLiteral("PROFILE"), QStringLiteral("-o"), map,
                                            QStringLiteral("--sidecar")}
                              : GridMapArguments(c, map),
           g_nodeDir);
    urls << server.Url(QStringLiteral("index.html?map=") + map + QStringLiteral(".json&") + c.Look.Query());
  }
  Compare(cases, urls);
}

// korvel animate's glb played by three.js's AnimationMixer: the same times, the same exact in-betweens
// (silhouettes only: three lights the glb's flat facets, not the preview's smooth normals).
TEST_F(ThreeExampleTest, AnimatedGlbShowsTheInBetweenAtEveryTimeAndWrongFramesFail) {
  KorvelAnimated({QStringLiteral("animate"), QStringLiteral("DOCUMENT"), QStringLiteral("-O"), QStringLiteral(".")}, g_nodeDir);
  Server server(g_nodeDir);
  ASSERT_TRUE(server.Running());
  CompareTimes(QStringLiteral("three-pulse"), server.Url(QStringLiteral("index.html?glb=pulse.glb&") + View().Query()),
               false, false);
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  return korvel::PictureTestMain(argc, argv, {{"KORVEL", &korvel::g_korvel}, {"EXAMPLES_DIR", &korvel::g_examples},
                                              {"OUTPUT_DIR", &korvel::g_output}, {"NODE_DIR", &korvel::g_nodeDir}});
}
