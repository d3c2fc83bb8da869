// `korvel mesh` through the real program.
#include <gtest/gtest.h>

#include <vector>

#include "formats/mesh_obj.h"
#include "formats/mesh_ply.h"
#include "geometry/map_grid.h"
#include "geometry/mesh.h"
#include "tests/cli/korvel_process.h"

namespace korvel {
namespace {

// Three points: a mesh takes any count from 2, unlike a texture.
const QByteArray kCupText = "# foot, belly, rim\n60 250\n90 150\n40 20\n";
// These are the same points as kCupText, so the expected bytes can come from the library's own
// SurfaceMesh and writers.
const std::vector<ProfilePoint> kCup{{60, 250}, {90, 150}, {40, 20}};

TEST_F(KorvelCommandTest, MeshWritesTheFormatTheExtensionNamesWithTheOptionsGiven) {
  WriteFile(QStringLiteral("cup.txt"), kCupText);
  struct Case {
    QStringList Arguments;
    QString Output;
    QByteArray Expected;
  };
  // Options may come before or after the input, and the extension is matched without regard to
  // case (.OBJ). --caps sets the second mesh option, and --exact picks MeshPositions::Exact over
  // Decoded.
  const Case cases[] = {
      {Args({"mesh", "cup.txt", "-o", "cup.obj"}), QStringLiteral("cup.obj"), ObjBytes(SurfaceMesh(kCup, {}))},
      {Args({"mesh", "--caps", "-o", "capped.OBJ", "cup.txt"}), QStringLiteral("capped.OBJ"),
       ObjBytes(SurfaceMesh(kCup, {MeshPositions::Decoded, true}))},
      {Args({"mesh", "cup.txt", "--exact", "--caps", "-o", "cup.ply"}), QStringLiteral("cup.ply"),
       PlyBytes(SurfaceMesh(kCup, {MeshPositions::Exact, true}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
    // A successful mesh prints nothing on either stream.
    EXPECT_TRUE(run.Stderr.isEmpty() && run.Stdout.isEmpty()) << run.Stderr.toStdString();
    EXPECT_EQ(Read(c.Output), c.Expected);
  }
  // For GLB only the leading magic is checked, with the profile read from standard input.
  const Finished glb = Korvel(Args({"mesh", "-", "-o", "piped.glb"}), kCupText);
  ASSERT_EQ(glb.ExitCode, 0) << glb.Stderr.toStdString();
  EXPECT_TRUE(Read(QStringLiteral("piped.glb")).startsWith("glTF"));
}

// The mesh of a map of any grid: the rows sampled along the polyline or the smooth curve, the columns at
// exact multiples of a turn, the positions exact; the count of points is not the row count.
TEST_F(KorvelCommandTest, MeshFollowsTheGridOptions) {
  WriteFile(QStringLiteral("cup.txt"), kCupText);
  struct Case {
    QStringList Arguments;
    QString Output;
    GridOptions Grid;
  };
  // A case without --columns carries 0 columns, and one without --smooth carries the polyline
  // curve.
  const Case cases[] = {
      {Args({"mesh", "cup.txt", "--rows", "12", "--columns", "5", "-o", "grid.obj"}), QStringLiteral("grid.obj"),
       {12, 5, ProfileCurve::Polyline}},
      {Args({"mesh", "cup.txt", "--rows", "9", "-o", "rows.obj"}), QStringLiteral("rows.obj"), {9, 0, ProfileCurve::Polyline}},
      {Args({"mesh", "cup.txt", "--rows", "20", "--columns", "7", "--smooth", "-o", "smooth.obj"}),
       QStringLiteral("smooth.obj"), {20, 7, ProfileCurve::Smooth}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
    // A grid's mesh is smooth: its exact positions, not the 8-bit map's.
    const Mesh expected = SurfaceMesh(MapGrid(kCup, c.Grid), {MeshPositions::Exact, false});
    EXPECT_EQ(Read(c.Output), ObjBytes(expected));
    EXPECT_NE(Read(c.Output), ObjBytes(SurfaceMesh(kCup, {})));
  }
  // With --columns 5 the OBJ comments give the column step as 5.5/5; the PLY below carries the
  // same text.
  EXPECT_TRUE(Read(QStringLiteral("grid.obj")).contains("u = 5.5/5"));
  // The PLY's comments name the grid's columns too.
  ASSERT_EQ(Korvel(Args({"mesh", "cup.txt", "--rows", "12", "--columns", "5", "-o", "grid.ply"})).ExitCode, 0);
  EXPECT_TRUE(Read(QStringLiteral("grid.ply")).contains("on a 5-column position map"));
  EXPECT_TRUE(Read(QStringLiteral("grid.ply")).contains("s = 5.5/5,"));
  // The =-form of each option reaches the same range checks: 2 columns, 1 row and 4097 rows all
  // exit 2.
  for (const char* bad : {"--columns=2", "--rows=1", "--rows=4097"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Korvel(Args({"mesh", "cup.txt", bad, "-o", "bad.obj"})).ExitCode, 2);
  }
  // A separate "5" after --smooth is a usage error too, and none of these refused runs writes
  // bad.obj.
  EXPECT_EQ(Korvel(Args({"mesh", "cup.txt", "--rows", "9", "--smooth", "5", "-o", "bad.obj"})).ExitCode, 2);
  EXPECT_FALSE(Entries().contains(QStringLiteral("bad.obj")));
}

TEST_F(KorvelCommandTest, MeshRefusesAWrongExtensionAsUsage) {
  WriteFile(QStringLiteral("cup.txt"), kCupText);
  // A file with no extension is refused just like an image or an unsupported mesh extension.
  for (const char* output : {"cup.stl", "cup.png", "cup"}) {
    SCOPED_TRACE(output);
    const Finished run = Korvel(Args({"mesh", "cup.txt", "-o", output}));
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Stderr.startsWith(QStringLiteral("korvel: %1: the extension names no mesh format; use .obj, .ply or .glb").arg(QLatin1String(output))))
        << run.Stderr.toStdString();
    EXPECT_EQ(run.Stderr.count(u'\n'), 1);
  }
  // Leaving out -o is also a usage error, and none of the refused commands writes a file.
  EXPECT_EQ(Korvel(Args({"mesh", "cup.txt"})).ExitCode, 2);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("cup.txt")});
}

TEST_F(KorvelCommandTest, MeshInputAndOutputFailuresAreOneLineExitOne) {
  // One point is too few. Both of axis.txt's points have X 0, which with --caps makes no surface.
  // bad.txt's second X, 300, is outside 0 to 127.
  WriteFile(QStringLiteral("one.txt"), "40 40\n");
  WriteFile(QStringLiteral("axis.txt"), "0 10\n0 200\n");
  WriteFile(QStringLiteral("bad.txt"), "40 40\n300 4\n");
  WriteFile(QStringLiteral("cup.txt"), kCupText);
  struct Case {
    QStringList Arguments;
    QString Says;
  };
  const Case cases[] = {
      {Args({"mesh", "one.txt", "-o", "m.obj"}), QStringLiteral("korvel: one.txt: a mesh needs at least 2 points")},
      {Args({"mesh", "axis.txt", "--caps", "-o", "m.obj"}),
       QStringLiteral("korvel: Cannot save m.obj: the profile makes no surface")},
      {Args({"mesh", "bad.txt", "-o", "m.obj"}), QStringLiteral("korvel: Cannot open bad.txt: line 2: X must be 0 to 127")},
      {Args({"mesh", "missing.txt", "-o", "m.obj"}), QStringLiteral("korvel: Cannot open missing.txt: ")},
      {Args({"mesh", "cup.txt", "-o", "no/such/dir/m.glb"}), QStringLiteral("korvel: Cannot save no/such/dir/m.glb: ")},
  };
  // Each failure exits 1 with one line. The missing-file and missing-folder cases check only the
  // prefix, since the rest of their message comes from the system.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Stderr.startsWith(c.Says)) << run.Stderr.toStdString();
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
  }
  // No failing case leaves an output behind; only the four inputs remain.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("axis.txt"), QStringLiteral("bad.txt"), QStringLiteral("cup.txt"),
                                    QStringLiteral("one.txt")}));
}

}  // namespace
}  // namespace korvel
