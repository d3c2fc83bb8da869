// `--smooth [N]` of `korvel texture` and `korvel mesh` through the real program.
#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <vector>

#include "formats/mesh_obj.h"
#include "geometry/curve_sampling.h"
#include "geometry/mesh.h"
#include "geometry/texture.h"
#include "tests/cli/korvel_process.h"
#include "tests/formats/bmp_bytes.h"

namespace korvel {
namespace {

// The same five points as a file and as a vector; the two must stay in step, because the expected
// output is computed from kRough.
const QByteArray kRoughText = "# five rough clicks\n30 250\n70 200\n50 120\n20 60\n40 5\n";
const std::vector<ProfilePoint> kRough{{30, 250}, {70, 200}, {50, 120}, {20, 60}, {40, 5}};

TEST_F(KorvelCommandTest, SmoothWritesTheSmoothCurveThroughThePoints) {
  WriteFile(QStringLiteral("rough.txt"), kRoughText);
  struct Case {
    QStringList Arguments;
    QString Output;
    std::optional<int> Count;
  };
  // N is optional, so it must not swallow a profile named after it when -o comes first.
  const Case cases[] = {
      {Args({"texture", "rough.txt", "--smooth", "-o", "default.bmp"}), QStringLiteral("default.bmp"), std::nullopt},
      {Args({"texture", "--smooth", "32", "rough.txt", "-o", "n.bmp"}), QStringLiteral("n.bmp"), 32},
      {Args({"texture", "-o", "last.bmp", "--smooth", "rough.txt"}), QStringLiteral("last.bmp"), std::nullopt},
      {Args({"texture", "rough.txt", "-o", "equals.bmp", "--smooth=4"}), QStringLiteral("equals.bmp"), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stderr.isEmpty()) << run.Stderr.toStdString();
    // ReadBmp is independent of the program, so the pixels are checked as written to disk.
    const testing::BmpFile bmp = testing::ReadBmp(dir_.filePath(c.Output).toStdString());
    ASSERT_TRUE(bmp.Decoded);
    // The expected points come from SmoothProfile with the case's count, or with its default when
    // no count is given; the default must be a count the BMP accepts.
    const std::vector<ProfilePoint> smooth = *SmoothProfile(kRough, c.Count);
    EXPECT_EQ(bmp.Height, int(smooth.size()));
    // The rows must be the smoothed points themselves, not merely the right number of them.
    EXPECT_EQ(bmp.Pixels, PositionMap(smooth).Pixels);
  }

  // A PNG takes any count too.
  const Finished png = Korvel(Args({"texture", "rough.txt", "--smooth", "5", "-o", "five.png"}));
  ASSERT_EQ(png.ExitCode, 0) << png.Stderr.toStdString();
  EXPECT_EQ(QImage(dir_.filePath(QStringLiteral("five.png"))).height(), 5);

  // A mesh takes any count, and its rows are the smooth points.
  const Finished mesh = Korvel(Args({"mesh", "rough.txt", "--smooth", "5", "-o", "rough.obj"}));
  ASSERT_EQ(mesh.ExitCode, 0) << mesh.Stderr.toStdString();
  // The empty options give the mesh the smooth points as its rows, with nothing else changed.
  EXPECT_EQ(Read(QStringLiteral("rough.obj")), ObjBytes(SurfaceMesh(*SmoothProfile(kRough, 5), {})));
}

TEST_F(KorvelCommandTest, SmoothRefusesBadCountsResampleAndShortProfiles) {
  WriteFile(QStringLiteral("rough.txt"), kRoughText);
  WriteFile(QStringLiteral("two.txt"), "10 10\n20 200\n");
  struct Case {
    QStringList Arguments;
    int ExitCode;
    QString Says;
  };
  // In the third case --smooth comes before any profile, so the next word is taken as its count
  // and is refused, unlike the earlier case where -o and its value came first.
  const Case cases[] = {
      {Args({"texture", "rough.txt", "--smooth", "--resample", "-o", "t.bmp"}), 2,
       QStringLiteral("--resample and --smooth both replace the points; choose one")},
      // Any count makes a PNG, but the BMP texture holds only its six, and says how to get one.
      {Args({"texture", "rough.txt", "--smooth", "5", "-o", "t.bmp"}), 1,
       QStringLiteral("(2, 4, 8,16,32 or 64 points): 5 points; --resample or --smooth makes such a count")},
      {Args({"texture", "--smooth", "rough.txt", "-o", "t.bmp"}), 2,
       QStringLiteral("--smooth must be a whole number from 2 to 64: got rough.txt")},
      {Args({"mesh", "rough.txt", "--smooth", "65", "-o", "m.obj"}), 2,
       QStringLiteral("--smooth must be a whole number from 2 to 64: got 65")},
      {Args({"mesh", "rough.txt", "--smooth", "1", "-o", "m.obj"}), 2,
       QStringLiteral("--smooth must be a whole number from 2 to 64: got 1")},
      {Args({"web", "rough.txt", "--smooth", "8", "--rows", "40", "-O", "site"}), 2,
       QStringLiteral("--smooth takes no count with --rows")},
      {Args({"texture", "two.txt", "--smooth", "-o", "t.bmp"}), 1,
       QStringLiteral("korvel: two.txt: a profile of fewer than three points cannot be smoothed\n")},
      {Args({"mesh", "-", "--smooth", "-o", "m.obj"}), 1,
       QStringLiteral("korvel: standard input: a profile of fewer than three points cannot be smoothed\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    // Every case gets the same two-point input, but only the "-" case reads it.
    const Finished run = Korvel(c.Arguments, "10 10\n20 200\n");
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_TRUE(run.Stderr.startsWith(QStringLiteral("korvel: "))) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stderr.contains(c.Says)) << run.Stderr.toStdString();
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
    // No refusal leaves an output behind; only the two inputs remain.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("rough.txt"), QStringLiteral("two.txt")}));
  }
}

}  // namespace
}  // namespace korvel
