// Every kind of input through every command, shaping and output format: each cell either writes an output
// that reads back as the profile and grid the shaping rule makes of the input, or is refused with the way
// through and leaves the disk as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "formats/profile_document.h"
#include "geometry/profile_shaping.h"
#include "tests/cli/korvel_process.h"

namespace korvel {
namespace {

// Six points: no BMP texture holds them as they are.
const std::vector<ProfilePoint> kBase{{12, 250}, {48, 232}, {56, 170}, {34, 110}, {40, 50}, {52, 8}};

// Builds a profile document through the same ProfileDocumentText the program uses. With the
// default grid it gives the plain document written as base.korvel; with a shaped grid it gives the
// text `korvel profile` is expected to print.
QByteArray DocumentOf(const std::vector<ProfilePoint>& points, const GridOptions& grid = {}) {
  return QByteArray::fromStdString(ProfileDocumentText(points, nullptr, grid));
}

// Every input encodes the points of kBase, so the rows differ only in how the points arrive and in
// Carried, which ShapeProfile takes as the grid the input already brings.
struct Input {
  const char* Name;
  QStringList MakeArguments;  // the korvel command that makes the input file; empty when it is written directly
  QString Argument;           // as given to the command under test
  GridOptions Carried;        // the grid the input carries
};

struct Shaping {
  const char* Name;
  QStringList Arguments;
  ShapingOptions Options;
};

struct Output {
  const char* Name;
  std::function<QStringList(const QString& input)> Arguments;
  QString ReadBack;  // the file `korvel profile` reads the result back from; empty: the command prints it; a mesh otherwise
};

using InputTableTest = KorvelCommandTest;

TEST_F(InputTableTest, EveryInputThroughEveryCommand) {
  const QByteArray document = DocumentOf(kBase);
  WriteFile(QStringLiteral("base.korvel"), document);
  QByteArray text;
  // The text input repeats kBase as bare pairs with a trailing comment on each line, so plain text
  // with comments must read back to the same points as the document.
  for (const ProfilePoint& p : kBase) text += QByteArray::number(p.X) + ' ' + QByteArray::number(p.Y) + "  # a click\n";
  WriteFile(QStringLiteral("base.txt"), text);

  const std::vector<Input> inputs{
      {"document", {}, QStringLiteral("base.korvel"), {}},
      {"text", {}, QStringLiteral("base.txt"), {}},
      {"standard input", {}, QStringLiteral("-"), {}},
      {"8-bit map", Args({"texture", "base.korvel", "-o", "in8.png"}), QStringLiteral("in8.png"), {}},
      {"png16 map", Args({"texture", "base.korvel", "-o", "in16.png", "--format", "png16"}), QStringLiteral("in16.png"), {}},
      {"exr map", Args({"texture", "base.korvel", "-o", "in.exr"}), QStringLiteral("in.exr"), {}},
      {"grid map", Args({"texture", "base.korvel", "-o", "grid.exr", "--rows", "24", "--columns", "48", "--sidecar"}),
       QStringLiteral("grid.exr"), {24, 48, ProfileCurve::Polyline}},
      {"smooth grid map", Args({"texture", "base.korvel", "-o", "smooth.png", "--format", "png16", "--rows", "20", "--smooth", "--sidecar"}),
       QStringLiteral("smooth.png"), {20, 0, ProfileCurve::Smooth}},
  };
  const std::vector<Shaping> shapings{
      {"none", {}, {}},
      {"--resample", Args({"--resample"}), ShapingOptions{true, false, std::nullopt, std::nullopt, std::nullopt}},
      {"--smooth", Args({"--smooth"}), ShapingOptions{false, true, std::nullopt, std::nullopt, std::nullopt}},
      {"--rows/--columns", Args({"--rows", "30", "--columns", "40"}), ShapingOptions{false, false, std::nullopt, 30, 40}},
  };
  // Every texture output asks for --sidecar, so a result on a non-default grid can be reopened
  // with its grid. The png and png16 outputs both write out.png, and each cell overwrites the
  // last.
  const auto texture = [](const char* format, const char* file) {
    return [format, file](const QString& input) {
      return QStringList{QStringLiteral("texture"), input, QStringLiteral("-o"), QLatin1String(file), QStringLiteral("--format"),
                         QLatin1String(format), QStringLiteral("--sidecar")};
    };
  };
  const auto mesh = [](const char* file) {
    return [file](const QString& input) { return QStringList{QStringLiteral("mesh"), input, QStringLiteral("-o"), QLatin1String(file), QStringLiteral("--caps")}; };
  };
  const std::vector<Output> outputs{
      {"texture bmp", texture("bmp", "out.bmp"), QStringLiteral("out.bmp")},
      {"texture png", texture("png", "out.png"), QStringLiteral("out.png")},
      {"texture png16", texture("png16", "out.png"), QStringLiteral("out.png")},
      {"texture exr", texture("exr", "out.exr"), QStringLiteral("out.exr")},
      {"web exr", [](const QString& input) { return QStringList{QStringLiteral("web"), input, QStringLiteral("-O"), QStringLiteral("site"), QStringLiteral("--format"), QStringLiteral("exr")}; },
       QStringLiteral("site/map.exr")},
      {"profile", [](const QString& input) { return QStringList{QStringLiteral("profile"), input}; }, QString()},
      {"mesh obj", mesh("out.obj"), QStringLiteral("out.obj")},
      {"mesh ply", mesh("out.ply"), QStringLiteral("out.ply")},
  };

  // All input files are made once, before any cell runs, so each cell's snapshot already holds
  // them and a refusal is measured only against what that cell could write.
  for (const Input& input : inputs) {
    if (!input.MakeArguments.isEmpty()) {
      const Finished made = Korvel(input.MakeArguments);
      ASSERT_EQ(made.ExitCode, 0) << made.Stderr.toStdString();
    }
  }
  int written = 0, refused = 0;
  for (const Input& input : inputs) {
    for (const Shaping& shaping : shapings) {
      // The expected result comes from the library's ShapeProfile on kBase, not from the input
      // file, so a reader that loses or moves a point shows up as a mismatch. Every cell of this
      // table must shape without an error string.
      const std::variant<ShapedProfile, std::string> expected = ShapeProfile(kBase, input.Carried, shaping.Options);
      ASSERT_TRUE(std::holds_alternative<ShapedProfile>(expected));
      const ShapedProfile& shaped = std::get<ShapedProfile>(expected);
      const QString expectedDocument = QString::fromUtf8(DocumentOf(shaped.Points, shaped.Grid));
      for (const Output& output : outputs) {
        SCOPED_TRACE(std::string(input.Name) + " x " + output.Name + " x " + shaping.Name);
        const QMap<QString, QByteArray> before = Snapshot();
        // Only the "-" input gets the document bytes on standard input. The shaping options follow
        // the output's own arguments.
        const Finished run = Korvel(output.Arguments(input.Argument) + shaping.Arguments, input.Argument == QLatin1String("-") ? document : QByteArray());
        // BMP refuses only when shaping leaves both the default grid and all six points. The end
        // of the test expects exactly six such cells.
        const bool bmpRefuses = QLatin1String(output.Name) == QLatin1String("texture bmp") && shaped.Grid.IsDefault() &&
                                shaped.Points.size() == kBase.size();
        // A refusal must exit 1, name the way through, and leave every file byte for byte as
        // before. The continue keeps it out of the written count.
        if (bmpRefuses) {
          ++refused;
          EXPECT_EQ(run.ExitCode, 1);
          EXPECT_TRUE(run.Stderr.contains(QStringLiteral("--resample or --smooth makes such a count"))) << run.Stderr.toStdString();
          EXPECT_EQ(Snapshot(), before);
          continue;
        }
        ++written;
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
        if (output.ReadBack.isEmpty()) {
          EXPECT_EQ(run.Stdout, expectedDocument);
        } else if (output.ReadBack.endsWith(QStringLiteral(".obj")) || output.ReadBack.endsWith(QStringLiteral(".ply"))) {
          // The same surface as the document of the expected points and grid makes.
          WriteFile(QStringLiteral("expected.korvel"), expectedDocument.toUtf8());
          // For ReadBack "out.obj", mid(3) gives ".obj", so the reference is "expected.obj", and
          // replaceInStrings swaps only the -o name. No shaping arguments are added because
          // expected.korvel already holds the shaped points and grid.
          const QString reference = QStringLiteral("expected") + output.ReadBack.mid(3);
          const Finished again = Korvel(output.Arguments(QStringLiteral("expected.korvel")).replaceInStrings(output.ReadBack, reference));
          ASSERT_EQ(again.ExitCode, 0) << again.Stderr.toStdString();
          EXPECT_EQ(Read(output.ReadBack), Read(reference));
        } else {
          // Map outputs must reopen through `korvel profile` to the very document the library
          // predicts, with its grid line when the grid is not the default.
          const Finished back = Korvel(Args({"profile"}) << output.ReadBack);
          ASSERT_EQ(back.ExitCode, 0) << back.Stderr.toStdString();
          EXPECT_EQ(back.Stdout, expectedDocument);
        }
      }
    }
  }
  // The table reaches both outcomes.
  EXPECT_EQ(refused, 6);
  // 8 inputs × 4 shapings × 8 outputs make 256 cells; less the 6 refusals, 250 are written.
  EXPECT_GT(written, 200);
}

}  // namespace
}  // namespace korvel
