// `korvel texture` on any grid with normal maps, and `korvel profile` reopening every map, through the real
// program.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <string_view>

#include "formats/profile_document.h"
#include "tests/cli/korvel_process.h"

namespace korvel {
namespace {

// This is the exact text `korvel profile` prints back for these points. The tests therefore
// compare whole documents byte for byte, only inserting a grid line.
const QByteArray kVaseText = "# KORVEL profile 1\n0 250\n40 248\n60 200\n30 120\n35 60\n50 10\n3 5\n";

TEST_F(KorvelCommandTest, GridOptionsOutsideTheirRangeAreUsageErrors) {
  WriteFile(QStringLiteral("vase.korvel"), kVaseText);
  // Each row is one option with its value and a trailing --sidecar, except the last, which gives
  // --smooth a value. Rows 1 and 4097 and columns 2 and 4097 must all be refused.
  const char* const bad[][3] = {{"--rows", "1", "--sidecar"},       {"--rows", "4097", "--sidecar"},
                                {"--columns", "2", "--sidecar"},    {"--columns", "4097", "--sidecar"},
                                {"--rows", "many", "--sidecar"},    {"--rows", "5", "--smooth=8"}};
  for (const auto& option : bad) {
    SCOPED_TRACE(std::string(option[0]) + " " + option[1] + " " + option[2]);
    const Finished run = Korvel(Args({"texture", "vase.korvel", "-o", "vase.exr", option[0], option[1], option[2]}));
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Stderr.startsWith(QStringLiteral("korvel: "))) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stderr.contains(QLatin1String(option[0]))) << run.Stderr.toStdString();
    // A usage error is one line naming the option, and no file but the input is left.
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("vase.korvel")});
  }
}

// What a new user tries first: a dense float map with its normal map and sidecar, then the profile back.
TEST_F(KorvelCommandTest, ADenseMapWithNormalsReopensToTheDocumentsPoints) {
  WriteFile(QStringLiteral("vase.korvel"), kVaseText);
  const Finished run = Korvel(Args({"texture", "vase.korvel", "-o", "vase.exr", "--rows", "512", "--columns", "512",
                                    "--smooth", "--normals", "--sidecar"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  // The sidecar's name appends .json to the map's name, while the normal map replaces the
  // extension with .normal.exr.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("vase.exr"), QStringLiteral("vase.exr.json"), QStringLiteral("vase.korvel"),
                                    QStringLiteral("vase.normal.exr")}));
  // The rows follow the smooth curve; the points stay the document's.
  EXPECT_TRUE(Read(QStringLiteral("vase.exr.json")).contains("\"curve\": \"smooth\""));
  const Finished profile = Korvel(Args({"profile", "vase.exr"}));
  ASSERT_EQ(profile.ExitCode, 0) << profile.Stderr.toStdString();
  // The document carries the grid the map was made on.
  EXPECT_EQ(profile.Stdout.toUtf8(), QByteArray(kVaseText).replace("1\n", "1\n# map grid: rows 512 columns 512 curve smooth\n"));

  // Without its sidecar a map of another grid is no profile.
  ASSERT_TRUE(dir_.remove(QStringLiteral("vase.exr.json")));
  // A 512-wide map with no sidecar has nothing to name its grid, so it is refused with exit 1
  // rather than read as a default map.
  const Finished alone = Korvel(Args({"profile", "vase.exr"}));
  EXPECT_EQ(alone.ExitCode, 1);
  EXPECT_TRUE(alone.Stderr.startsWith(QStringLiteral("korvel: Cannot open vase.exr: not a position map: "))) << alone.Stderr.toStdString();
}

// Every format of a grid reopens with its sidecar; 8-bit maps round the sampled points as the default map
// rounds its points.
TEST_F(KorvelCommandTest, EveryFormatOfAGridReopens) {
  WriteFile(QStringLiteral("vase.korvel"), kVaseText);
  for (const char* format : {"bmp", "png", "png16", "exr"}) {
    SCOPED_TRACE(format);
    // png16 also writes grid.png, replacing the 8-bit PNG of the previous pass after that pass was
    // already checked.
    const QString name = QStringLiteral("grid.") + (QLatin1String(format) == QLatin1String("png16") ? QStringLiteral("png") : QLatin1String(format));
    const Finished run = Korvel(QStringList{QStringLiteral("texture"), QStringLiteral("vase.korvel"), QStringLiteral("-o"), name,
                                            QStringLiteral("--format"), QLatin1String(format), QStringLiteral("--rows"), QStringLiteral("3"),
                                            QStringLiteral("--columns"), QStringLiteral("5"), QStringLiteral("--sidecar")});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
    const Finished profile = Korvel(QStringList{QStringLiteral("profile"), name});
    ASSERT_EQ(profile.ExitCode, 0) << profile.Stderr.toStdString();
    // QByteArray::replace changes every "1\n", but in kVaseText only the header line ends that
    // way, so the grid line lands right after it. Without --smooth the curve is polyline.
    EXPECT_EQ(profile.Stdout.toUtf8(), QByteArray(kVaseText).replace("1\n", "1\n# map grid: rows 3 columns 5 curve polyline\n"));
  }
  // The BMP left from the first pass is read back. Width 5 is the columns and height 3 the rows,
  // so pixel (0, 1) is the first column of the middle row.
  const QImage eightBit(dir_.filePath(QStringLiteral("grid.bmp")));
  ASSERT_EQ(eightBit.size(), QSize(5, 3));
  // The middle row samples the polyline halfway along its length, (33.13, 128.34), rounded.
  EXPECT_EQ(eightBit.pixel(0, 1), qRgb(128 + 33, 128, 128));
}

// Standard input carries no sidecar, so a 64-column default map of any format reopens from it, for
// `profile -` and for the profile inputs of the other commands.
TEST_F(KorvelCommandTest, DefaultMapsOfEveryFormatReopenFromStandardInput) {
  const QByteArray document = "# KORVEL profile 1\n0 250\n127 0\n64 100\n3 7\n";
  WriteFile(QStringLiteral("p.korvel"), document);
  // reference.bmp is the BMP of the file itself. Each map piped back in must give both the same
  // document and a BMP with identical bytes.
  ASSERT_EQ(Korvel(Args({"texture", "p.korvel", "-o", "reference.bmp"})).ExitCode, 0);
  for (const char* format : {"bmp", "png", "png16", "exr"}) {
    SCOPED_TRACE(format);
    const QString name = QStringLiteral("map.") + (QLatin1String(format) == QLatin1String("png16") ? QStringLiteral("png") : QLatin1String(format));
    ASSERT_EQ(Korvel(QStringList{QStringLiteral("texture"), QStringLiteral("p.korvel"), QStringLiteral("-o"), name,
                                 QStringLiteral("--format"), QLatin1String(format)}).ExitCode, 0);
    // Only bytes arrive here, with no name and no sidecar, so this works only because every map is
    // on the default grid.
    const Finished profile = Korvel(Args({"profile", "-"}), Read(name));
    ASSERT_EQ(profile.ExitCode, 0) << profile.Stderr.toStdString();
    EXPECT_EQ(profile.Stdout.toUtf8(), document);
    const Finished texture = Korvel(Args({"texture", "-", "-o", "again.bmp"}), Read(name));
    ASSERT_EQ(texture.ExitCode, 0) << texture.Stderr.toStdString();
    EXPECT_EQ(Read(QStringLiteral("again.bmp")), Read(QStringLiteral("reference.bmp")));
  }
}

TEST_F(KorvelCommandTest, MapsStandardInputCannotReopenAreOneLineExitOne) {
  WriteFile(QStringLiteral("vase.korvel"), kVaseText);
  ASSERT_EQ(Korvel(Args({"texture", "vase.korvel", "-o", "grid.exr", "--rows", "40", "--columns", "96", "--sidecar"})).ExitCode, 0);
  // A headerless two-point text is enough for a default map, whose EXR bytes are cut or padded
  // below.
  WriteFile(QStringLiteral("p.korvel"), "0 250\n127 0\n");
  ASSERT_EQ(Korvel(Args({"texture", "p.korvel", "-o", "p.exr"})).ExitCode, 0);
  const QByteArray exr = Read(QStringLiteral("p.exr"));
  struct Case {
    const char* Name;
    QByteArray Input;
    const char* Says;
  };
  const Case cases[] = {
      {"an EXR cut short in its texels", exr.left(exr.size() - 20), "Cannot open standard input: the EXR cannot be read: "},
      {"an EXR cut short in its header", exr.left(40), "Cannot open standard input: the EXR cannot be read: "},
      {"a map of another grid", Read(QStringLiteral("grid.exr")),
       "Cannot open standard input: not a position map: 96 pixels wide, expected 64 (standard input carries no sidecar"},
      {"more than a profile or a default map", QByteArray(exr).append(QByteArray(1 << 20, 'x')),
       "Cannot open standard input: larger than 1 MiB, too large for a profile or for a map without its sidecar"},
  };
  for (const Case& c : cases)
    for (const char* command : {"profile", "mesh"}) {
      SCOPED_TRACE(std::string(c.Name) + ", " + command);
      // The profile and mesh commands must fail on each input with the same one-line message,
      // print nothing to standard output, and leave no m.obj.
      const Finished run = Korvel(std::string_view(command) == "profile" ? Args({"profile", "-"}) : Args({"mesh", "-", "-o", "m.obj"}), c.Input);
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_TRUE(run.Stdout.isEmpty());
      EXPECT_TRUE(run.Stderr.startsWith(QStringLiteral("korvel: ") + QString::fromUtf8(c.Says))) << run.Stderr.toStdString();
      EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
      EXPECT_FALSE(Entries().contains(QStringLiteral("m.obj")));
    }
}

}  // namespace
}  // namespace korvel
