// `korvel animate` through the real program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "formats/profile_document.h"
#include "tests/cli/korvel_process.h"

namespace korvel {
namespace {

using Json = nlohmann::json;

// The three profiles have 3, 3 and 5 points, so a baked animation must fit keyframes of different
// counts; kVase's five points set the rows per frame in the first test.
const QByteArray kCup = "60 250\n90 150\n40 20\n";
const QByteArray kBowl = "30 250\n120 200\n110 100\n";
const QByteArray kVase = "0 250\n50 230\n60 160\n30 120\n45 50\n";

class AnimateCommandTest : public KorvelCommandTest {
 protected:
  // Reads a file under the test folder and parses it as JSON; text that is not JSON makes
  // Json::parse throw, which gtest reports as a failure of the test.
  Json Sidecar(const QString& name) const { return Json::parse(Read(name).toStdString()); }
};

TEST_F(AnimateCommandTest, SeveralInputsBecomeKeyframesAtTheTimesGiven) {
  WriteFile(QStringLiteral("cup.txt"), kCup);
  WriteFile(QStringLiteral("bowl.korvel"), kBowl);
  WriteFile(QStringLiteral("vase.korvel"), kVase);
  // A map KORVEL wrote is an input like any other.
  ASSERT_EQ(Korvel(Args({"texture", "bowl.korvel", "-o", "bowl.exr", "--rows", "7", "--sidecar"})).ExitCode, 0);
  // The inputs mix a text profile, the EXR map baked just above and a document. The outputs go
  // under out/ and take the first input's name, cup. With times 0, 0.5 and 2, the gaps are 0.5 s
  // and 1.5 s, and their mean of 1 s is the looping seam.
  const Finished run = Korvel(Args({"animate", "cup.txt", "bowl.exr", "vase.korvel", "--times", "0,0.5,2", "--fps", "4",
                                    "--loop", "--smooth-time", "--normals", "--columns", "12", "-O", "out"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
  // A successful bake prints nothing on either stream.
  EXPECT_TRUE(run.Stderr.isEmpty() && run.Stdout.isEmpty()) << run.Stderr.toStdString();
  // The map starts with the same four bytes the format test checks for every .exr output.
  EXPECT_TRUE(Read(QStringLiteral("out/cup.exr")).startsWith("\x76\x2f\x31\x01"));
  // --normals adds a second map beside the first, with .normal before the extension.
  EXPECT_TRUE(Read(QStringLiteral("out/cup.normal.exr")).startsWith("\x76\x2f\x31\x01"));
  // The sidecar takes the output's full name plus .json, here under out/.
  const Json sidecar = Sidecar(QStringLiteral("out/cup.exr.json"));
  const Json& frames = sidecar["frames"];
  // 2 s and a seam of the mean interval, 1 s, at 4 fps; rows: the largest keyframe's 5 points.
  EXPECT_EQ(frames["count"], 12);
  EXPECT_EQ(frames["rows_per_frame"], 5);
  EXPECT_EQ(frames["fps"], 4.0);
  EXPECT_EQ(frames["loop"], true);
  EXPECT_EQ(frames["interpolation"], "smooth");
  // The width is the --columns value; the height stacks every frame, 12 frames of 5 rows making
  // 60.
  EXPECT_EQ(sidecar["width"], 12);
  EXPECT_EQ(sidecar["height"], 60);
  EXPECT_EQ(sidecar["grid"]["rows"], 5);
  ASSERT_EQ(frames["keyframes"].size(), 3u);
  // Keyframe 1 comes from bowl.exr, a map of 7 rows, yet its points equal kBowl's three, so
  // reading the map back gives the profile it was baked from rather than its rows.
  EXPECT_EQ(frames["keyframes"][1]["time"], 0.5);
  EXPECT_EQ(frames["keyframes"][1]["points"], Json::parse("[[30,250],[120,200],[110,100]]"));

  // Without --times the keyframes are a second apart; png16 is the other format.
  const Finished plain = Korvel(Args({"animate", "cup.txt", "bowl.korvel", "--format", "png16", "-O", "out"}));
  ASSERT_EQ(plain.ExitCode, 0) << plain.Stderr.toStdString();
  // png16 output keeps the .png extension and the PNG signature.
  EXPECT_TRUE(Read(QStringLiteral("out/cup.png")).startsWith("\x89PNG"));
  const Json png = Sidecar(QStringLiteral("out/cup.png.json"));
  EXPECT_EQ(png["frames"]["count"], 31);
  EXPECT_EQ(png["frames"]["rows_per_frame"], 3);  // one count, so the points are the rows
  EXPECT_EQ(png["frames"]["keyframes"][1]["time"], 1.0);
}

TEST_F(AnimateCommandTest, AnAnimatedDocumentBringsItsSettingsAndOptionsOverrideThem) {
  // The second brace holds the document's own settings, which the sidecar reports back as 8 fps,
  // no loop and linear interpolation.
  const Animation animation{{{0, {{60, 250}, {90, 150}, {40, 20}}}, {0.25, {{30, 250}, {120, 200}, {110, 100}}}},
                            {8, false, TimeInterpolation::Linear}};
  const std::string text = AnimatedDocumentText(animation);
  WriteFile(QStringLiteral("pulse.korvel"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  // -O . writes pulse.exr and its sidecar into the working folder, named after the document.
  ASSERT_EQ(Korvel(Args({"animate", "pulse.korvel", "-O", "."})).ExitCode, 0);
  Json frames = Sidecar(QStringLiteral("pulse.exr.json"))["frames"];
  // Unlooped, 0.25 s at 8 fps gives 0.25 × 8 + 1 = 3 frames.
  EXPECT_EQ(frames["count"], 3);
  EXPECT_EQ(frames["fps"], 8.0);
  EXPECT_EQ(frames["interpolation"], "linear");
  // Command-line options take precedence over the document's settings: 40 fps and looping instead
  // of 8 fps and no loop.
  const Finished faster = Korvel(Args({"animate", "pulse.korvel", "--fps", "40", "--loop", "-O", "."}));
  ASSERT_EQ(faster.ExitCode, 0) << faster.Stderr.toStdString();
  frames = Sidecar(QStringLiteral("pulse.exr.json"))["frames"];
  // Looping adds a seam of the mean gap, 0.25 s, and drops the extra end frame: (0.25 + 0.25) × 40
  // = 20.
  EXPECT_EQ(frames["count"], 20);
  EXPECT_EQ(frames["loop"], true);
}

// A command that makes one surface would otherwise show the first keyframe as if it were the whole document
// (korvel web plays it instead: tests/web).
TEST_F(AnimateCommandTest, CommandsOfOneProfileRefuseAnAnimatedDocument) {
  // Two keyframes, so the expected message names that count.
  const Animation animation{{{0, {{60, 250}, {90, 150}, {40, 20}}}, {1, {{30, 250}, {120, 200}, {110, 100}}}},
                            {30, false, TimeInterpolation::Linear}};
  const std::string text = AnimatedDocumentText(animation);
  WriteFile(QStringLiteral("pulse.korvel"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  // The snapshot is taken after the document is written and compared at the end, so any file left
  // behind by any of the three commands fails the test.
  const auto before = Snapshot();
  // Each single-profile command, texture, mesh and profile, must exit 1 with the same message for
  // the animated document.
  for (const QStringList& command : {Args({"texture", "pulse.korvel", "-o", "pulse.png"}),
                                     Args({"mesh", "pulse.korvel", "-o", "pulse.obj"}),
                                     Args({"profile", "pulse.korvel"})}) {
    const Finished run = Korvel(command);
    // Labels failures with the subcommand name, the first argument.
    SCOPED_TRACE(command.front().toStdString());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Stderr.contains("pulse.korvel: an animation of 2 keyframes, not one profile; korvel animate bakes it"))
        << run.Stderr.toStdString();
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(AnimateCommandTest, RefusesWhatCannotBeBakedAndWritesNothing) {
  WriteFile(QStringLiteral("cup.txt"), kCup);
  WriteFile(QStringLiteral("bowl.korvel"), kBowl);
  // One point is too few for a keyframe; as the second input without --times it sits at 1 s, the
  // time the message names.
  WriteFile(QStringLiteral("dot.korvel"), "10 10\n");
  // An animated document with default settings, used to show it cannot be mixed with other inputs.
  const Animation animation{{{0, {{1, 2}, {3, 4}}}, {1, {{5, 6}, {7, 8}}}}, {}};
  const std::string text = AnimatedDocumentText(animation);
  WriteFile(QStringLiteral("moving.korvel"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  // Each case gives the arguments, the expected exit code and text that stderr must contain.
  struct Case {
    QStringList Arguments;
    int ExitCode;
    QString Message;
  };
  // Exit 2 marks errors found in the arguments: a --times list of the wrong length, repeated or
  // non-numeric times, fps 0, the png format animate does not take, or standard input, which has
  // no name for an output. Exit 1 marks problems in the inputs or the result. The limits work out
  // as 100 s × 200 + 1 = 20001 frames, over 10000, and 100 s × 60 + 1 = 6001 frames × 3 rows =
  // 18003 rows, over 16384.
  const Case cases[] = {
      {Args({"animate", "cup.txt", "bowl.korvel", "--times", "0", "-O", "out"}), 2,
       QStringLiteral("--times gives 1 times for 2 inputs; give one time per input")},
      {Args({"animate", "cup.txt", "bowl.korvel", "--times", "1,1", "-O", "out"}), 2,
       QStringLiteral("--times must be increasing numbers of seconds separated by commas: got 1,1")},
      {Args({"animate", "cup.txt", "bowl.korvel", "--times", "0,nan", "-O", "out"}), 2, QStringLiteral("--times must be")},
      {Args({"animate", "cup.txt", "--fps", "0", "-O", "out"}), 2, QStringLiteral("--fps must be a number above 0, at most 1000: got 0")},
      {Args({"animate", "cup.txt", "--format", "png", "-O", "out"}), 2, QStringLiteral("--format")},
      {Args({"animate", "-", "-O", "out"}), 2, QStringLiteral("standard input has no name")},
      {Args({"animate", "moving.korvel", "cup.txt", "-O", "out"}), 1,
       QStringLiteral("an animated document is a whole animation with its own times; give it alone, without --times")},
      {Args({"animate", "cup.txt", "dot.korvel", "-O", "out"}), 1, QStringLiteral("a keyframe needs 2 to 64 points; the one at 1 s has 1")},
      {Args({"animate", "cup.txt", "bowl.korvel", "--times", "0,100", "--fps", "200", "-O", "out"}), 1,
       QStringLiteral("more than 10000 frames")},
      {Args({"animate", "cup.txt", "bowl.korvel", "--times", "0,100", "--fps", "60", "-O", "out"}), 1,
       QStringLiteral("6001 frames of 3 rows make a map 18003 rows tall, more than the 16384 a texture may have on common "
                      "GPUs; give fewer frames (a lower --fps or a shorter animation) or fewer rows (--rows)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_TRUE(run.Stderr.contains(c.Message)) << run.Stderr.toStdString();
    // After every case neither possible output exists, so each refusal leaves nothing written.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("out/cup.exr"))));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("out/moving.exr"))));
  }
  // The top-level help lists the animate subcommand.
  EXPECT_TRUE(Korvel(Args({"--help"})).Stdout.contains(QStringLiteral("animate")));
}

}  // namespace
}  // namespace korvel
