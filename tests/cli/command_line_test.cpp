// Runs the built korvel binary (its path is the first argument) as a user's script would.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "formats/profile_document.h"
#include "geometry/resample.h"
#include "geometry/texture.h"
#include "tests/cli/korvel_process.h"
#include "tests/formats/bmp_bytes.h"

namespace korvel {
namespace {

// The profile mixes CRLF line ends, whole-line and trailing # comments, a leading space and a
// blank line; none of them change the eight points read.
TEST_F(KorvelCommandTest, WritesThePixelExactTexture) {
  const QByteArray profile = "# a vase\r\n 40 250\r\n127 200 # widest\r\n100 10\r\n\r\n1 255\r\n0 0\r\n5 6\r\n77 77\r\n8 9";
  WriteFile(QStringLiteral("vase.txt"), profile);
  const Finished run = Korvel({QStringLiteral("texture"), QStringLiteral("vase.txt"), QStringLiteral("-o"), QStringLiteral("vase.bmp")});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  EXPECT_TRUE(run.Stderr.isEmpty()) << run.Stderr.toStdString();

  // The expected points keep the file's order, so the texture follows drawing order rather than
  // sorting by X or Y.
  const std::vector<ProfilePoint> points{{40, 250}, {127, 200}, {100, 10}, {1, 255}, {0, 0}, {5, 6}, {77, 77}, {8, 9}};
  const Texture expected = PositionMap(points);
  const testing::BmpFile bmp = testing::ReadBmp(dir_.filePath(QStringLiteral("vase.bmp")).toStdString());
  ASSERT_TRUE(bmp.Decoded);
  // A 24-bit uncompressed image, 64 pixels wide with one row per point, here 8.
  EXPECT_EQ(bmp.BitsPerPixel, 24);
  EXPECT_EQ(bmp.Compression, 0u);
  EXPECT_EQ(bmp.Width, 64);
  EXPECT_EQ(bmp.Height, 8);
  // The pixels must match PositionMap of the same points computed in this process, byte for byte.
  EXPECT_EQ(bmp.Pixels, expected.Pixels);
  // Spot checks against known values: the point (127, 200) is row 8 - 2.
  EXPECT_EQ(bmp.At(8, 6), (Rgb{218, 218, 200}));
  EXPECT_EQ(bmp.At(63, 6), (Rgb{254, 116, 200}));
  // The folder holds only the input and the chosen output: no sidecar and no leftover file.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("vase.bmp"), QStringLiteral("vase.txt")}));
}

// Options placed before the input still parse, and an existing, larger file at the output name is
// replaced.
TEST_F(KorvelCommandTest, ReplacesTheChosenOutputAndTakesOptionsInAnyOrder) {
  WriteFile(QStringLiteral("p.txt"), "1 2\n3 4\n");
  WriteFile(QStringLiteral("out.bmp"), QByteArray(50000, 'x'));
  const Finished run = Korvel({QStringLiteral("texture"), QStringLiteral("-o"), QStringLiteral("out.bmp"), QStringLiteral("p.txt")});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  const testing::BmpFile bmp = testing::ReadBmp(dir_.filePath(QStringLiteral("out.bmp")).toStdString());
  ASSERT_TRUE(bmp.Decoded);
  // 54 header bytes plus 2 rows of 64 pixels × 3 bytes = 192 bytes each. The old 50000 bytes are
  // gone, not just overwritten at the start.
  EXPECT_EQ(bmp.ByteCount, 54u + 2u * 192u);
  EXPECT_EQ(bmp.Pixels, PositionMap(std::vector<ProfilePoint>{{1, 2}, {3, 4}}).Pixels);
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("out.bmp"), QStringLiteral("p.txt")}));
}

// One bad profile text and the exact stderr it must produce.
struct BadProfile {
  const char* Content;
  const char* Error;  // the whole stderr line
};

TEST_F(KorvelCommandTest, BadProfilesExitWithTheLineAndWriteNothing) {
  const BadProfile cases[] = {
      {"1 2\n3 4\n128 0\n4 4\n", "korvel: Cannot open p.txt: line 3: X must be 0 to 127\n"},
      {"1 2\n3 256\n", "korvel: Cannot open p.txt: line 2: Y must be 0 to 255\n"},
      {"1 2\n\n3,4\n", "korvel: Cannot open p.txt: line 3: expected two integers \"X Y\"\n"},
      {"1 2\n3 four\n", "korvel: Cannot open p.txt: line 2: Y is not an integer\n"},
      {"1 2\n3 4\n5 6\n", "korvel: p.txt: Only binary size can be saved (2, 4, 8,16,32 or 64 points): 3 points; --resample "
                         "or --smooth makes such a count, --rows R any number of rows, and PNG, PNG 16-bit and EXR maps "
                         "take any count\n"},
      {"1 2\n", "korvel: p.txt: Only binary size can be saved (2, 4, 8,16,32 or 64 points)\n"},
      {"", "korvel: Cannot open p.txt: no points\n"},
  };
  for (const BadProfile& c : cases) {
    SCOPED_TRACE(c.Content);
    WriteFile(QStringLiteral("p.txt"), c.Content);
    const Finished run = Korvel({QStringLiteral("texture"), QStringLiteral("p.txt"), QStringLiteral("-o"), QStringLiteral("out.bmp")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Stderr, QString::fromLatin1(c.Error));
    // After every failure only p.txt remains, so out.bmp is never created.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.txt")});
  }
  // 65 points: the 65th point's line is named.
  QByteArray many;
  // 65 lines, each a valid point, so only the count is wrong.
  for (int i = 0; i < 65; ++i) many += QByteArray::number(i) + " 1\n";
  WriteFile(QStringLiteral("p.txt"), many);
  const Finished run = Korvel({QStringLiteral("texture"), QStringLiteral("p.txt"), QStringLiteral("-o"), QStringLiteral("out.bmp")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, QStringLiteral("korvel: Cannot open p.txt: line 65: more than 64 points\n"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.txt")});
}

// Three points is a count BMP refuses, so the run fails and the existing output must keep its
// bytes.
TEST_F(KorvelCommandTest, ABadProfileLeavesAnExistingOutputAlone) {
  WriteFile(QStringLiteral("p.txt"), "1 2\n3 4\n5 6\n");
  WriteFile(QStringLiteral("out.bmp"), "earlier work");
  const Finished run = Korvel({QStringLiteral("texture"), QStringLiteral("p.txt"), QStringLiteral("-o"), QStringLiteral("out.bmp")});
  EXPECT_EQ(run.ExitCode, 1);
  QFile out(dir_.filePath(QStringLiteral("out.bmp")));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), QByteArray("earlier work"));
}

// Setup gives a valid profile, a regular file to use as a parent folder, a folder to use as input
// and a folder named like an output.
TEST_F(KorvelCommandTest, UnreadableProfileOrUnwritableOutputIsOneLineAndExitOne) {
  WriteFile(QStringLiteral("p.txt"), "1 2\n3 4\n");
  WriteFile(QStringLiteral("plain"), "x");
  ASSERT_TRUE(dir_.mkdir(QStringLiteral("folder")));
  ASSERT_TRUE(dir_.mkdir(QStringLiteral("taken.bmp")));
  struct Case {
    QStringList Arguments;
    QString MustName;
  };
  const Case cases[] = {
      {{QStringLiteral("texture"), QStringLiteral("missing.txt"), QStringLiteral("-o"), QStringLiteral("out.bmp")}, QStringLiteral("korvel: Cannot open missing.txt: ")},
      {{QStringLiteral("texture"), QStringLiteral("folder"), QStringLiteral("-o"), QStringLiteral("out.bmp")}, QStringLiteral("korvel: Cannot open folder: it is a folder")},
      // Fails for root as well: the parent is a regular file, or a folder stands at the name.
      {{QStringLiteral("texture"), QStringLiteral("p.txt"), QStringLiteral("-o"), QStringLiteral("plain/out.bmp")}, QStringLiteral("plain/out.bmp: ")},
      {{QStringLiteral("texture"), QStringLiteral("p.txt"), QStringLiteral("-o"), QStringLiteral("taken.bmp")}, QStringLiteral("taken.bmp: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Stderr.contains(c.MustName)) << run.Stderr.toStdString();
    // Each failure is a single stderr line that names the path.
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
    // The setup entries are unchanged after every case.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("folder"), QStringLiteral("p.txt"), QStringLiteral("plain"),
                                      QStringLiteral("taken.bmp")}));
  }
}


TEST_F(KorvelCommandTest, UsageErrorsAreOneLineExitTwoAndWriteNothing) {
  WriteFile(QStringLiteral("p.txt"), "1 2\n3 4\n");
  struct Case {
    QStringList Arguments;
    const char* Says;
  };
  // -o and -O exclude each other, and one of them is required. -o takes one output only, so two
  // profiles or two -o are refused. The extension must name a format and agree with --format. "-"
  // cannot pair with -O, which needs an input name. An unknown word followed by a file exits 2 and
  // names the file.
  const Case cases[] = {
      {Args({"texture"}), "PROFILE is required"},
      {Args({"texture", "p.txt"}), "-o,--output,-O,--output-dir"},
      {Args({"texture", "p.txt", "-o"}), "--output"},
      {Args({"texture", "p.txt", "-o", "a.bmp", "-O", "."}), "-o,--output,-O,--output-dir"},
      {Args({"texture", "p.txt", "p.txt", "-o", "out.bmp"}), "-o writes one texture; use -O DIR"},
      {Args({"texture", "p.txt", "-o", "a.bmp", "-o", "b.bmp"}), "--output"},
      {Args({"texture", "p.txt", "--out", "out.bmp"}), "--out"},
      {Args({"texture", "p.txt", "-o", "out.tif"}), "out.tif: the extension names no texture format"},
      {Args({"texture", "p.txt", "-o", "out"}), "out: the extension names no texture format"},
      {Args({"texture", "p.txt", "-o", "out.png", "--format", "exr"}), "out.png: --format exr writes *.exr files"},
      {Args({"texture", "p.txt", "-o", "out.tif", "--format", "tif"}), "tif"},
      {Args({"texture", "-", "-O", "."}), "standard input has no name"},
      {Args({"bake", "p.txt"}), "p.txt"},
      {Args({"--bake"}), "--bake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    // Every usage error begins with the program's name prefix.
    EXPECT_TRUE(run.Stderr.startsWith(QStringLiteral("korvel: "))) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stderr.contains(QString::fromUtf8(c.Says))) << run.Stderr.toStdString();
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stdout.isEmpty());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.txt")});
  }
}

TEST_F(KorvelCommandTest, VersionAndHelpGoToStandardOutput) {
  const Finished version = Korvel(Args({"--version"}));
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Stdout, QStringLiteral("korvel 1.0.2\n"));
  struct Case {
    QStringList Arguments;
    const char* Usage;
  };
  // Both help spellings show the top-level usage; help after a subcommand shows that subcommand's
  // usage.
  const Case cases[] = {{Args({"--help"}), "Usage: korvel [OPTIONS] [FILE] [SUBCOMMAND]"},
                        {Args({"-h"}), "Usage: korvel [OPTIONS] [FILE] [SUBCOMMAND]"},
                        {Args({"texture", "--help"}), "Usage: korvel texture [OPTIONS] PROFILE..."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Stderr.isEmpty()) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stdout.contains(QString::fromUtf8(c.Usage))) << run.Stdout.toStdString();
  }
  EXPECT_TRUE(Korvel(Args({"--help"})).Stdout.contains(QStringLiteral("texture")));
  // None of these runs wrote a file.
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(KorvelCommandTest, AMistypedSubcommandOpensNoEditor) {
  // A single unknown word is treated as a file name: exit 1, not the usage exit 2 that "bake
  // p.txt" gets, and the message lists the subcommands.
  const Finished run = Korvel(Args({"textur"}));
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Stderr.startsWith(QStringLiteral("korvel: textur: no such file (subcommands: texture"))) << run.Stderr.toStdString();
  EXPECT_EQ(run.Stderr.count(u'\n'), 1);
}

TEST_F(KorvelCommandTest, ReadsTheProfileFromStandardInput) {
  // "-" reads the profile from the piped text, and its # comment line is skipped.
  const Finished run = Korvel(Args({"texture", "-", "-o", "in.bmp"}), "# piped\n10 20\n30 40\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  const testing::BmpFile bmp = testing::ReadBmp(dir_.filePath(QStringLiteral("in.bmp")).toStdString());
  ASSERT_TRUE(bmp.Decoded);
  EXPECT_EQ(bmp.Pixels, PositionMap(std::vector<ProfilePoint>{{10, 20}, {30, 40}}).Pixels);

  const Finished bad = Korvel(Args({"texture", "-", "-o", "bad.bmp"}), "10 20\n30 400\n");
  EXPECT_EQ(bad.ExitCode, 1);
  // The error names the input as standard input, since there is no path.
  EXPECT_EQ(bad.Stderr, QStringLiteral("korvel: Cannot open standard input: line 2: Y must be 0 to 255\n"));
  // Only the first run's output exists: the bad input wrote no bad.bmp.
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("in.bmp")});
}

TEST_F(KorvelCommandTest, FormatComesFromTheExtensionOrFormatOption) {
  WriteFile(QStringLiteral("p.txt"), "1 2\n3 4\n");
  struct Case {
    QStringList Arguments;
    QString Output;
    QByteArray Magic;
  };
  const QByteArray png("\x89PNG\r\n\x1a\n", 8);
  const QByteArray exr("\x76\x2f\x31\x01", 4);
  // The extension decides the format regardless of case (b.PNG, e.Exr); --format must agree with
  // it, and png16 still writes a .png.
  const Case cases[] = {
      {Args({"texture", "p.txt", "-o", "a.bmp"}), QStringLiteral("a.bmp"), QByteArray("BM")},
      {Args({"texture", "p.txt", "-o", "b.PNG"}), QStringLiteral("b.PNG"), png},
      {Args({"texture", "p.txt", "-o", "c.png", "--format", "png16"}), QStringLiteral("c.png"), png},
      {Args({"texture", "p.txt", "-o", "d.exr"}), QStringLiteral("d.exr"), exr},
      {Args({"texture", "p.txt", "-o", "e.Exr", "--format", "exr"}), QStringLiteral("e.Exr"), exr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
    EXPECT_TRUE(Read(c.Output).startsWith(c.Magic));
  }
  // 16-bit channels where asked for, 8-bit otherwise: the PNG header's bit depth.
  EXPECT_EQ(Read(QStringLiteral("b.PNG")).at(24), 8);
  EXPECT_EQ(Read(QStringLiteral("c.png")).at(24), 16);
  EXPECT_FALSE(Entries().contains(QStringLiteral("a.bmp.json"))) << "a sidecar only when asked for";
}

TEST_F(KorvelCommandTest, ResampleMakesAnyCountATexture) {
  // Three points is not a valid count; --resample turns them into one before baking.
  const std::vector<ProfilePoint> drawn{{0, 10}, {60, 100}, {20, 250}};
  WriteFile(QStringLiteral("three.txt"), "0 10\n60 100\n20 250\n");
  WriteFile(QStringLiteral("one.txt"), "5 5\n");
  const Finished run = Korvel(Args({"texture", "three.txt", "--resample", "-o", "three.bmp"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  const testing::BmpFile bmp = testing::ReadBmp(dir_.filePath(QStringLiteral("three.bmp")).toStdString());
  ASSERT_TRUE(bmp.Decoded);
  // Resampled to 4 rows here, with pixels matching the library's own resample of the same points.
  EXPECT_EQ(bmp.Height, 4);
  EXPECT_EQ(bmp.Pixels, PositionMap(*ResampleToValidCount(drawn)).Pixels);

  const Finished one = Korvel(Args({"texture", "one.txt", "--resample", "-o", "one.bmp"}));
  EXPECT_EQ(one.ExitCode, 1);
  // One point cannot be resampled: exit 1 and no output.
  EXPECT_EQ(one.Stderr, QStringLiteral("korvel: one.txt: a profile of one point cannot be resampled\n"));
  EXPECT_FALSE(Entries().contains(QStringLiteral("one.bmp")));
}

TEST_F(KorvelCommandTest, ProfilePrintsTheProfileATextureHolds) {
  // The points are out of order and reach the range limits, 0 and 127 for X and 0 and 255 for Y,
  // so the round trip must keep both order and extremes.
  const std::vector<ProfilePoint> points{{0, 255}, {127, 0}, {64, 100}, {3, 7}};
  // ProfileDocumentText gives the exact text that profile must print for these points.
  const QByteArray document = QByteArray::fromStdString(ProfileDocumentText(points));
  WriteFile(QStringLiteral("p.korvel"), document);
  // Each 8-bit map is read back both by name and from standard input.
  for (const char* texture : {"p.bmp", "p.png"}) {
    SCOPED_TRACE(texture);
    ASSERT_EQ(Korvel(Args({"texture", "p.korvel", "-o", texture})).ExitCode, 0);
    const Finished named = Korvel(Args({"profile", texture}));
    EXPECT_EQ(named.ExitCode, 0) << named.Stderr.toStdString();
    EXPECT_EQ(named.Stdout.toUtf8(), document);
    // Piped input has no extension, so the format must be found from the map's bytes.
    const Finished piped = Korvel(Args({"profile", "-"}), Read(QString::fromUtf8(texture)));
    EXPECT_EQ(piped.ExitCode, 0) << piped.Stderr.toStdString();
    EXPECT_EQ(piped.Stdout.toUtf8(), document);
  }

  // The 16-bit map reopens on its own, as the 8-bit one does.
  ASSERT_EQ(Korvel(Args({"texture", "p.korvel", "-o", "deep.png", "--format", "png16"})).ExitCode, 0);
  const Finished deep = Korvel(Args({"profile", "deep.png"}));
  EXPECT_EQ(deep.ExitCode, 0) << deep.Stderr.toStdString();
  EXPECT_EQ(deep.Stdout.toUtf8(), document);

  // A document is an input like any other: it comes back as a document.
  EXPECT_EQ(Korvel(Args({"profile", "p.korvel"})).Stdout.toUtf8(), document);
  EXPECT_EQ(Korvel(Args({"profile", "-"}), document).Stdout.toUtf8(), document);

  struct Case {
    QStringList Arguments;
    QByteArray Input;
    const char* Error;
  };
  // Input is empty here; the field lets a case pipe bytes to standard input.
  const Case cases[] = {
      {Args({"profile", "missing.bmp"}), {}, "korvel: Cannot open missing.bmp: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments, c.Input);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Stdout.isEmpty());
    EXPECT_TRUE(run.Stderr.startsWith(QString::fromUtf8(c.Error))) << run.Stderr.toStdString();
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
  }
}

// Four inputs, one with X 300 and one missing; the two good ones are still written and the run
// exits 1.
TEST_F(KorvelCommandTest, SeveralProfilesIntoAFolderSurviveABadOne) {
  WriteFile(QStringLiteral("vase.txt"), "1 2\n3 4\n");
  WriteFile(QStringLiteral("bad.txt"), "1 2\n300 4\n5 6\n");
  WriteFile(QStringLiteral("cup.profile.txt"), "7 8\n9 10\n11 12\n13 14\n");
  ASSERT_TRUE(dir_.mkdir(QStringLiteral("out")));
  const Finished run = Korvel(Args({"texture", "vase.txt", "bad.txt", "missing.txt", "cup.profile.txt", "-O", "out",
                                    "--format", "png", "--sidecar"}));
  EXPECT_EQ(run.ExitCode, 1);
  // One stderr line per failing input, in the order given.
  const QStringList errors = run.Stderr.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(errors.size(), 2) << run.Stderr.toStdString();
  EXPECT_TRUE(errors[0].startsWith(QStringLiteral("korvel: Cannot open bad.txt: line 2: X must be 0 to 127")));
  EXPECT_TRUE(errors[1].startsWith(QStringLiteral("korvel: Cannot open missing.txt: ")));
  // Only files are listed. Each written map has its sidecar, and cup.profile.txt becomes
  // cup.profile.png, so only the last extension is replaced.
  EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("cup.profile.png"), QStringLiteral("cup.profile.png.json"),
                         QStringLiteral("vase.png"), QStringLiteral("vase.png.json")}));
  const QImage cup(dir_.filePath(QStringLiteral("out/cup.profile.png")));
  // Qt loads the PNG at 64 wide, one row for each of the four points.
  EXPECT_EQ(cup.size(), QSize(64, 4));

  // Without --format, -O writes BMP.
  const Finished plain = Korvel(Args({"texture", "vase.txt", "-O", "."}));
  EXPECT_EQ(plain.ExitCode, 0) << plain.Stderr.toStdString();
  EXPECT_TRUE(Read(QStringLiteral("vase.bmp")).startsWith("BM"));
}

}  // namespace
}  // namespace korvel

// Delegates to the shared entry point for these command-line tests.
int main(int argc, char** argv) { return korvel::KorvelTestMain(argc, argv); }
