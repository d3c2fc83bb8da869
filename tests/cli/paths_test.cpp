// Paths a user takes through several commands: each output read back by the next command.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/cli/korvel_process.h"

namespace korvel {
namespace {

// Ten points: a count no BMP texture holds, as a hand-drawn profile has.
const QByteArray kVase =
    "# KORVEL profile 1\n10 250\n40 240\n55 200\n45 150\n30 120\n28 90\n35 60\n50 30\n52 10\n45 5\n";
// Six points against the vase's ten, so a map made from the cup can be told apart from the vase's
// when it is read back.
const QByteArray kCup = "# KORVEL profile 1\n0 240\n60 240\n70 60\n62 60\n52 226\n0 226\n";

// Each test starts with both profiles written into the working folder, so every command here can
// name them by bare file name.
class PathsTest : public KorvelCommandTest {
 protected:
  void SetUp() override {
    WriteFile(QStringLiteral("vase.korvel"), kVase);
    WriteFile(QStringLiteral("cup.korvel"), kCup);
  }
  // QJsonDocument gives an empty object for a file that is not a JSON object, so a broken sidecar
  // fails the comparisons that follow rather than the helper.
  QJsonObject Json(const QString& name) const { return QJsonDocument::fromJson(Read(name)).object(); }
  // The sidecar's grid: rows, columns, curve.
  QString GridOf(const QString& sidecar) const {
    // A missing grid or key reads as 0 or an empty string, so such a sidecar yields "0 0 " and
    // cannot match any expected grid.
    const QJsonObject grid = Json(sidecar).value(QStringLiteral("grid")).toObject();
    return QStringLiteral("%1 %2 %3").arg(grid.value(QStringLiteral("rows")).toInt()).arg(grid.value(QStringLiteral("columns")).toInt()).arg(grid.value(QStringLiteral("curve")).toString());
  }
  // A failed ASSERT here returns only from this helper, so the calling test keeps running and its
  // later checks may fail as a consequence.
  void Succeeds(const QStringList& arguments, const QByteArray& input = {}) {
    const Finished run = Korvel(arguments, input);
    // The joined arguments name the failing run, since one test calls this many times.
    ASSERT_EQ(run.ExitCode, 0) << arguments.join(u' ').toStdString() << "\n" << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stderr.isEmpty()) << run.Stderr.toStdString();
  }
};

// Only the BMP texture is held to 2, 4, 8, 16, 32 or 64 points; every other output takes the profile as it is.
TEST_F(PathsTest, EveryOutputButTheBmpTakesAnyCount) {
  Succeeds(Args({"web", "vase.korvel", "-O", "site"}));
  Succeeds(Args({"texture", "vase.korvel", "-o", "map.exr", "--sidecar"}));
  Succeeds(Args({"texture", "vase.korvel", "-o", "vase.png"}));
  // The PNG is 64 pixels wide and has one row per profile point, so the ten points give 10 rows.
  EXPECT_EQ(QImage(dir_.filePath(QStringLiteral("vase.png"))).size(), QSize(64, 10));
  // Reading the PNG back shows that a map of ten rows reopens as a profile.
  Succeeds(Args({"profile", "vase.png"}));
  // Each shaping option gets a folder of its own, so no run meets another run's files in it.
  for (const char* shaping : {"--resample", "--smooth", "--rows=40", "--columns=96"})
    Succeeds(Args({"web", "vase.korvel", "-O", "shaped", shaping}));

  // Only after every other output has passed is the BMP tried, so its refusal is due to the count
  // alone.
  const Finished bmp = Korvel(Args({"texture", "vase.korvel", "-o", "vase.bmp"}));
  EXPECT_EQ(bmp.ExitCode, 1);
  // The message must name the count it got and every way through: either shaping option, a grid,
  // or writing a PNG instead.
  for (const char* way : {"10 points", "--resample", "--smooth", "--rows", "PNG"})
    EXPECT_TRUE(bmp.Stderr.contains(QLatin1String(way))) << bmp.Stderr.toStdString();
  // A refused BMP leaves no partial file behind.
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("vase.bmp"))));
}

// The page loads the map it was written with, never an earlier run's; a folder holding anything else is refused.
TEST_F(PathsTest, WebWritesOnlyIntoItsOwnFolderAndThePageNamesItsMap) {
  Succeeds(Args({"web", "vase.korvel", "-O", "site"}));
  // The second run reuses the folder that the first run wrote, with a map of another format.
  Succeeds(Args({"web", "cup.korvel", "-O", "site", "--format", "exr"}));
  // Hidden files are listed too, so nothing of the first run's map may remain beside the EXR and
  // its sidecar.
  EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("site"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("index.html"), QStringLiteral("map.exr"), QStringLiteral("map.exr.json"),
                         QStringLiteral("position-map.js")}));
  const QByteArray page = Read(QStringLiteral("site/index.html"));
  EXPECT_TRUE(page.contains(R"(<body data-map="map.exr.json">)")) << page.left(600).toStdString();
  Succeeds(Args({"profile", "site/map.exr"}));
  // The folder's map reads back as the cup, not the vase, so it is the second run's map.
  EXPECT_EQ(Korvel(Args({"profile", "site/map.exr"})).Stdout, Korvel(Args({"profile", "cup.korvel"})).Stdout);

  struct Case {
    const char* Folder;
    const char* File;
    QByteArray Content;
  };
  // Each folder holds one file that korvel web did not write; the third shows that even a map-like
  // name, with no page of ours beside it, is refused.
  const Case cases[] = {
      {"mine", "index.html", "<html><body>my own page</body></html>"},
      {"notes", "notes.txt", "keep me"},
      {"maps", "map.png", "a map.png of someone else's, with no page of ours beside it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Folder);
    ASSERT_TRUE(dir_.mkpath(QLatin1String(c.Folder)));
    WriteFile(QStringLiteral("%1/%2").arg(QLatin1String(c.Folder), QLatin1String(c.File)), c.Content);
    // The snapshots on either side of the run show that a refused run creates, changes and removes
    // nothing.
    const auto before = Snapshot();
    const Finished run = Korvel(Args({"web", "vase.korvel", "-O", c.Folder}));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Stderr.contains(QStringLiteral("holds %1, which korvel web did not write").arg(QLatin1String(c.File))))
        << run.Stderr.toStdString();
    EXPECT_EQ(Snapshot(), before);
  }
}

// A map and its companions are one output: none outlives the map it described, and a failure changes nothing.
TEST_F(PathsTest, CompanionsNeverDescribeAnotherMap) {
  Succeeds(Args({"texture", "vase.korvel", "-o", "vase.exr", "--rows", "100", "--sidecar", "--normals"}));
  // Writing vase.exr over itself without --sidecar or --normals must remove both of the old
  // companions, which describe the 100-row map.
  Succeeds(Args({"texture", "vase.exr", "-o", "vase.exr", "--rows", "50"}));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("vase.exr.json"))));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("vase.normal.exr"))));
  const Finished alone = Korvel(Args({"profile", "vase.exr"}));
  EXPECT_EQ(alone.ExitCode, 1);
  // The failure must come from the missing sidecar, not from a stale one that disagrees with the
  // 50-row map.
  EXPECT_FALSE(alone.Stderr.contains(QStringLiteral("sidecar does not match"))) << alone.Stderr.toStdString();
  EXPECT_TRUE(alone.Stderr.contains(QStringLiteral("its sidecar vase.exr.json, which is missing"))) << alone.Stderr.toStdString();

  // A companion that cannot be written leaves the map, and everything else, as it was.
  Succeeds(Args({"texture", "vase.korvel", "-o", "vase.exr", "--rows", "100", "--sidecar"}));
  // The normal map is already gone at this point, because the run just above did not ask for
  // --normals.
  for (const char* blocked : {"vase.exr.json", "vase.normal.exr"}) {
    SCOPED_TRACE(blocked);
    const bool sidecar = QByteArray(blocked).endsWith(".json");
    if (sidecar) {
      // The sidecar exists, so it is removed to make room for a folder of the same name.
      ASSERT_TRUE(QFile::remove(dir_.filePath(QLatin1String(blocked))));
    }
    ASSERT_TRUE(dir_.mkpath(QLatin1String(blocked)));  // a folder where the companion would go
    const auto before = Snapshot();
    // The run asks for both companions, so either blocked path makes it fail.
    const Finished run = Korvel(Args({"texture", "cup.korvel", "-o", "vase.exr", "--rows", "30", "--sidecar", "--normals"}));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Stderr.contains(QLatin1String(blocked))) << run.Stderr.toStdString();
    // An unchanged snapshot means the map was not replaced either, even though the map itself
    // could have been written.
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(QDir(dir_.filePath(QLatin1String(blocked))).removeRecursively());
    // The sidecar was removed for this case, so the map is made again with it, which lets the
    // normals case and the final read start from a matching pair.
    if (sidecar) Succeeds(Args({"texture", "vase.korvel", "-o", "vase.exr", "--rows", "100", "--sidecar"}));
  }
  // The map and its sidecar still agree after both refused runs.
  Succeeds(Args({"profile", "vase.exr"}));
}

// A map carries its making: its grid and curve come with its points to every command, and options override them.
TEST_F(PathsTest, AGridMapKeepsItsGridAsInput) {
  Succeeds(Args({"texture", "vase.korvel", "-o", "grid.exr", "--rows", "96", "--columns", "128", "--smooth", "--sidecar"}));
  // No grid is given, so the PNG takes the 96 rows, 128 columns and smooth curve recorded for
  // grid.exr.
  Succeeds(Args({"texture", "grid.exr", "--format", "png16", "-o", "x.png", "--sidecar"}));
  EXPECT_EQ(QImage(dir_.filePath(QStringLiteral("x.png"))).size(), QSize(128, 96));
  EXPECT_EQ(GridOf(QStringLiteral("x.png.json")), QStringLiteral("96 128 smooth"));
  Succeeds(Args({"texture", "x.png", "-o", "narrow.exr", "--columns", "32", "--sidecar"}));
  // Only the columns are overridden; the rows and the curve still come from the input map.
  EXPECT_EQ(GridOf(QStringLiteral("narrow.exr.json")), QStringLiteral("96 32 smooth"));

  Succeeds(Args({"mesh", "grid.exr", "-o", "grid.obj"}));
  Succeeds(Args({"mesh", "vase.korvel", "-o", "direct.obj", "--rows", "96", "--columns", "128", "--smooth"}));
  // A mesh from the map must equal, byte for byte, a mesh made directly with the same grid
  // options.
  EXPECT_EQ(Read(QStringLiteral("grid.obj")), Read(QStringLiteral("direct.obj")));

  // Through a document too: korvel profile writes the grid line, and the document makes the same map.
  const Finished document = Korvel(Args({"profile", "grid.exr"}));
  ASSERT_EQ(document.ExitCode, 0) << document.Stderr.toStdString();
  EXPECT_TRUE(document.Stdout.contains(QStringLiteral("\n# map grid: rows 96 columns 128 curve smooth\n"))) << document.Stdout.toStdString();
  WriteFile(QStringLiteral("grid.korvel"), document.Stdout.toUtf8());
  Succeeds(Args({"texture", "grid.korvel", "-o", "again.exr"}));
  // The profile's grid line makes a map that is byte-identical to the first one, with no options
  // given.
  EXPECT_EQ(Read(QStringLiteral("again.exr")), Read(QStringLiteral("grid.exr")));
}

TEST_F(PathsTest, NumbersAreDecimalWholeNumbers) {
  // Leading zeros are read as decimal: 0512 gives 512 rows and 064 gives 64 columns, hence the 64
  // by 512 image.
  Succeeds(Args({"texture", "vase.korvel", "-o", "leading.png", "--rows", "0512", "--columns", "064"}));
  EXPECT_EQ(QImage(dir_.filePath(QStringLiteral("leading.png"))).size(), QSize(64, 512));
  struct Case {
    const char* Option;
    const char* Value;
    const char* Range;
  };
  // Hex, letters, exponents, fractions, a plus sign and out-of-range values are all refused; the
  // range differs for each option.
  const Case cases[] = {
      {"--rows", "0x10", "2 to 4096"},   {"--rows", "abc", "2 to 4096"},   {"--rows", "1e3", "2 to 4096"},
      {"--rows", "2.5", "2 to 4096"},    {"--rows", "+8", "2 to 4096"},    {"--rows", "4097", "2 to 4096"},
      {"--columns", "0", "3 to 4096"},   {"--columns", "010.0", "3 to 4096"}, {"--smooth", "0x8", "2 to 64"},
      {"--smooth", "08.", "2 to 64"},
  };
  // The checks below take command[3] as the output path and command.front() as the subcommand, so
  // each list must keep its words in those places.
  const QStringList commands[] = {Args({"texture", "vase.korvel", "-O", "out"}), Args({"mesh", "vase.korvel", "-o", "out.obj"}),
                                  Args({"web", "vase.korvel", "-O", "out"})};
  for (const QStringList& command : commands) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Option) + " " + c.Value + " " + command.join(u' ').toStdString());
      // The value is joined to the option with "=", so it cannot be read as a profile or an
      // output.
      const Finished run = Korvel(command + QStringList{QStringLiteral("%1=%2").arg(QLatin1String(c.Option), QLatin1String(c.Value))});
      EXPECT_EQ(run.ExitCode, 2);
      EXPECT_TRUE(run.Stderr.startsWith(QStringLiteral("korvel: %1 must be a whole number from %2: got %3 (see korvel %4 --help)")
                                            .arg(QLatin1String(c.Option), QLatin1String(c.Range), QLatin1String(c.Value), command.front())))
          << run.Stderr.toStdString();
      // A refused number creates no output file or folder.
      EXPECT_FALSE(QFileInfo::exists(dir_.filePath(command[3])));
    }
  }
}

TEST_F(PathsTest, BatchMakesItsFolderAndRefusesTwoInputsOfOneName) {
  ASSERT_TRUE(dir_.mkpath(QStringLiteral("coll")));
  WriteFile(QStringLiteral("coll/a.korvel"), kVase);
  // The two files differ only in extension, so both map to out/a.png.
  WriteFile(QStringLiteral("coll/a.txt"), "10 250\n50 10\n");
  const auto before = Snapshot();
  const Finished clash = Korvel(Args({"texture", "coll/a.txt", "coll/a.korvel", "-O", "out", "--format", "png"}));
  EXPECT_EQ(clash.ExitCode, 2);
  // The clash is found before anything is written, and exits 2 like any other usage error.
  EXPECT_TRUE(clash.Stderr.contains(QStringLiteral("coll/a.txt and coll/a.korvel would both write out/a.png"))) << clash.Stderr.toStdString();
  EXPECT_EQ(Snapshot(), before);

  // The trailing slash and both missing folder levels are accepted, and every input writes its map
  // and sidecar there.
  Succeeds(Args({"texture", "coll/a.korvel", "vase.korvel", "-O", "maps/nested/", "--format", "png16", "--sidecar"}));
  EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("maps/nested"))).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("a.png"), QStringLiteral("a.png.json"), QStringLiteral("vase.png"), QStringLiteral("vase.png.json")}));
}

// Each refusal says what to do next, in one line of its own.
TEST_F(PathsTest, RefusalsNameTheWayThrough) {
  Succeeds(Args({"texture", "vase.korvel", "-o", "grid.png", "--rows", "40", "--columns", "96", "--sidecar"}));
  // Without its sidecar, the 96-column map can no longer tell its grid.
  ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("grid.png.json"))));
  Succeeds(Args({"texture", "vase.korvel", "-o", "vase.png"}));
  QByteArray cut = Read(QStringLiteral("vase.png"));
  // Cutting off half the bytes leaves a truncated PNG.
  cut.chop(cut.size() / 2);
  WriteFile(QStringLiteral("cut.png"), cut);
  struct Case {
    QStringList Arguments;
    int ExitCode;
    const char* Says;
  };
  const Case cases[] = {
      {Args({"profile", "grid.png"}), 1, "96 pixels wide, expected 64; a map of another grid reopens only with its sidecar grid.png.json, which is missing"},
      {Args({"texture", "vase.korvel", "-o", "-", "--format", "png"}), 2, "-o - : maps are written to files"},
      {Args({"profile", "cut.png"}), 1, "Cannot open cut.png: the PNG file is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_TRUE(run.Stderr.contains(QLatin1String(c.Says))) << run.Stderr.toStdString();
    // Each refusal is exactly one line, with no further lines of detail.
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
    // The PNG library's own wording must not reach the user.
    EXPECT_FALSE(run.Stderr.contains(QStringLiteral("libpng"))) << run.Stderr.toStdString();
  }
}

}  // namespace
}  // namespace korvel
