// The Godot example in Godot 3 itself: godot3 runs examples/godot on a map korvel wrote, renders one frame
// at a fixed view and saves it, and the picture is held against KORVEL's own CPU picture of that map (read
// back through KORVEL's one input reader) at the same view and size. Both pictures are saved side by side
// in the build tree. Runs on the X server scripts/with-xvfb starts, with Mesa's software GL; skipped,
// never passed, where godot3 is missing.
//
// Arguments: KORVEL GODOT_PROJECT PROFILES_DIR OUTPUT_DIR, then gtest's.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <iostream>
#include <optional>
#include <vector>

#include "cli/profile_input.h"
#include "tests/pictures/picture_comparison.h"
#include "tests/pictures/picture_test_main.h"

namespace korvel {
namespace {

QString g_korvel, g_project, g_profiles, g_output;

constexpr QSize kPictureSize(320, 360);

struct Finished {
  int ExitCode = -1;
  QString Output;
};

Finished RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    return {-1, program + QStringLiteral(" did not finish")};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAll())};
}

// Every file and folder of the project with its size and time, to show that a run wrote nothing there.
QMap<QString, QString> Snapshot(const QString& folder) {
  QMap<QString, QString> entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    entries.insert(info.filePath(), QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toString(Qt::ISODateWithMs)));
  }
  return entries;
}

struct Case {
  QString Name;
  QString Map;             // the file korvel texture writes, named by its extension
  QStringList Options;     // korvel texture's options beside the profile and -o
  OrbitView View;
  QStringList Switches;    // the example's own, after its map and view
};

class GodotExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    godot_ = QStandardPaths::findExecutable(QStringLiteral("godot3"));
    if (godot_.isEmpty()) GTEST_SKIP() << "godot3 is not installed (Debian: godot3)";
    ASSERT_TRUE(scratch_.isValid());
    // Godot keeps its user data under HOME: a scratch one, so a run leaves nothing behind.
    environment_.insert(QStringLiteral("HOME"), scratch_.path());
  }

  // korvel texture on a sample profile, the map written into the scratch folder; returns its path.
  QString WriteMap(const QString& profile, const QString& map, const QStringList& options) {
    const QString path = scratch_.filePath(map);
    const Finished korvel = RunProgram(g_korvel, QStringList{QStringLiteral("texture"), QDir(g_profiles).filePath(profile),
                                                      QStringLiteral("-o"), path} + options, environment_);
    EXPECT_EQ(korvel.ExitCode, 0) << korvel.Output.toStdString();
    return path;
  }

  // The example on `map` at `view`, its picture saved as PICTURE; what Godot said, and its exit code.
  Finished Godot(const QString& map, const OrbitView& view, const QString& picture, const QStringList& switches) {
    QStringList arguments{QStringLiteral("--audio-driver"), QStringLiteral("Dummy"), QStringLiteral("--resolution"),
                          QStringLiteral("%1x%2").arg(kPictureSize.width()).arg(kPictureSize.height()),
                          QStringLiteral("--path"), g_project, QStringLiteral("--"), QStringLiteral("--map"), map,
                          QStringLiteral("--yaw"), QString::number(view.Yaw), QStringLiteral("--pitch"),
                          QString::number(view.Pitch), QStringLiteral("--distance"), QString::number(view.Distance),
                          QStringLiteral("--output"), picture};
    // Godot 3 takes its language from LANG and calls the C locale invalid, with an error in every run.
    QProcessEnvironment environment = environment_;
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    return RunProgram(godot_, arguments + switches, environment);
  }

  // Godot's picture of the case's map against KORVEL's picture of the profile and grid that map reopens as.
  std::optional<Comparison> Draw(const Case& c, const QString& profile) {
    const QString map = WriteMap(profile, c.Map, c.Options);
    const QString picture = scratch_.filePath(c.Name + QStringLiteral(".png"));
    const Finished godot = Godot(map, c.View, picture, c.Switches);
    EXPECT_EQ(godot.ExitCode, 0) << godot.Output.toStdString();
    const QImage shot = QImage(picture).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.size(), kPictureSize) << "Godot saved no picture of its size:\n" << godot.Output.toStdString();
    const std::optional<ShapedInput> input = ReadShapedInput(map, {});
    EXPECT_TRUE(input.has_value()) << "korvel cannot reopen " << map.toStdString();
    if (shot.size() != kPictureSize || !input) return std::nullopt;
    const QImage korvel = ReferencePicture(input->Points, input->Grid, c.View, kPictureSize);
    SaveSideBySide(shot, korvel, QDir(g_output).filePath(c.Name + QStringLiteral(".png")));
    const Comparison comparison = Compare(shot, korvel);
    std::cout << c.Name.toStdString() << ": " << comparison << "\n";
    return comparison;
  }

  QString godot_;
  QTemporaryDir scratch_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

const QString kFetchTexels = QStringLiteral("--fetch-texels");
const QString kKeepFormat = QStringLiteral("--keep-format");

// 8-bit PNG and BMP maps (the BMP without its sidecar, so decoded as the default map), a cup seen into
// its inside, float maps on the default grid and on a dense smooth one. texelFetch is harmless on the
// float texture the example makes of every map. The project's folder is the same after every run.
TEST_F(GodotExampleTest, DrawsTheSurfaceKorvelDraws) {
  const QStringList sidecar{QStringLiteral("--sidecar")};
  const std::vector<std::pair<QString, Case>> cases{
      {QStringLiteral("vase.korvel"), {QStringLiteral("vase-png"), QStringLiteral("vase.png"), sidecar, {}, {}}},
      {QStringLiteral("cup.korvel"), {QStringLiteral("cup-inside-png"), QStringLiteral("cup.png"), sidecar, {40, 50, 0.8f}, {}}},
      {QStringLiteral("vase.korvel"),
       {QStringLiteral("vase-bmp-no-sidecar"), QStringLiteral("vase.bmp"), {QStringLiteral("--resample")}, {200, -15, 1}, {}}},
      {QStringLiteral("bell.korvel"), {QStringLiteral("bell-exr"), QStringLiteral("bell.exr"), sidecar, {-60, -40, 1.2f}, {}}},
      {QStringLiteral("goblet.korvel"),
       {QStringLiteral("goblet-smooth-grid-exr"), QStringLiteral("goblet-grid.exr"),
        QStringList{QStringLiteral("--smooth"), QStringLiteral("--rows"), QStringLiteral("128"), QStringLiteral("--columns"),
                    QStringLiteral("256"), QStringLiteral("--sidecar")},
        {30, 15, 1}, {}}},
      {QStringLiteral("vase.korvel"), {QStringLiteral("vase-png-texel-fetch-float"), QStringLiteral("vase.png"), sidecar, {}, {kFetchTexels}}},
  };
  const QMap<QString, QString> before = Snapshot(g_project);
  for (const auto& [profile, c] : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    if (const std::optional<Comparison> comparison = Draw(c, profile)) {
      EXPECT_TRUE(comparison->Agrees()) << *comparison;
    }
  }
  EXPECT_EQ(Snapshot(g_project), before) << "running the example changed its folder";
}

// The pitfall the shader documents: read from the 8-bit texture Godot makes of an 8-bit map, the values
// come back sRGB-decoded, and the surface they decode to does not pass for the vase, not even in outline:
// with texelFetch, and with Mesa's drivers with textureLod too.
TEST_F(GodotExampleTest, ReadingAnEightBitTextureFails) {
  const std::vector<Case> cases{
      {QStringLiteral("vase-png-8-bit-texel-fetch"), QStringLiteral("vase.png"), {QStringLiteral("--sidecar")}, {}, {kKeepFormat, kFetchTexels}},
      {QStringLiteral("vase-png-8-bit-texture-lod"), QStringLiteral("vase.png"), {QStringLiteral("--sidecar")}, {}, {kKeepFormat}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    if (const std::optional<Comparison> comparison = Draw(c, QStringLiteral("vase.korvel"))) {
      EXPECT_LT(comparison->IoU, kMinSilhouetteIoU) << "an 8-bit texture read passes for the surface: " << *comparison;
    }
  }
}

// Maps the example cannot show are refused with a message and exit 1, and no picture is written: a 16-bit
// PNG (Godot 3 reads PNGs at 8 bits) and a map of another grid without the sidecar that describes it.
TEST_F(GodotExampleTest, RefusesMapsItCannotDecode) {
  struct Refusal {
    QString Map;
    QStringList Options;
    QString Message;
  };
  const std::vector<Refusal> refusals{
      {QStringLiteral("vase16.png"), {QStringLiteral("--format"), QStringLiteral("png16"), QStringLiteral("--sidecar")},
       QStringLiteral("Godot 3 reads PNGs at 8 bits")},
      {QStringLiteral("vase-grid.png"), {QStringLiteral("--columns"), QStringLiteral("48")},
       QStringLiteral("a map without its sidecar must be 64 texels wide")},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.Map.toStdString());
    const QString map = WriteMap(QStringLiteral("vase.korvel"), refusal.Map, refusal.Options);
    const QString picture = scratch_.filePath(QStringLiteral("refused.png"));
    const Finished godot = Godot(map, {}, picture, {});
    EXPECT_EQ(godot.ExitCode, 1) << godot.Output.toStdString();
    EXPECT_TRUE(godot.Output.contains(refusal.Message)) << godot.Output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(picture));
  }
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  return korvel::PictureTestMain(argc, argv, {{"KORVEL", &korvel::g_korvel}, {"GODOT_PROJECT", &korvel::g_project},
                                              {"PROFILES_DIR", &korvel::g_profiles}, {"OUTPUT_DIR", &korvel::g_output}});
}
