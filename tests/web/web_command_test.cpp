// `korvel web` through the real program: the folder it writes and how it refuses bad input.
// Arguments: KORVEL EXAMPLES_DIR, then gtest's.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "tests/cli/korvel_process.h"

namespace korvel {
namespace {

QString g_examples;

QByteArray ExampleFile(const QString& name) {
  QFile file(g_examples + QStringLiteral("/web/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Eight "X Y" points, each X between 0 and 84. That keeps them inside the 0 to 127 range that
// bad.txt breaks below, and the eight lines match the sidecar height of 8 checked for every
// format.
constexpr char kVaseText[] = "0 250\n46 246\n78 200\n84 150\n52 84\n36 48\n44 18\n56 6\n";

TEST_F(KorvelCommandTest, WebWritesTheExamplePageTheMapAndItsSidecar) {
  WriteFile(QStringLiteral("vase.txt"), kVaseText);
  struct Case {
    QStringList Arguments;
    QString Map;
    QString SampleType;
  };
  // Each format picks the map's file name and the sample type its sidecar must name. No --format
  // gives map.png with uint16 samples. The cases also put -O before and after --format, and one
  // names a nested folder deep/er/site.
  const Case cases[] = {
      {Args({"web", "vase.txt", "-O", "site"}), QStringLiteral("map.png"), QStringLiteral("uint16")},
      {Args({"web", "vase.txt", "-O", "deep/er/site", "--format", "exr"}), QStringLiteral("map.exr"), QStringLiteral("float32")},
      {Args({"web", "vase.txt", "--format", "bmp", "-O", "bmp"}), QStringLiteral("map.bmp"), QStringLiteral("uint8")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr.toStdString();
    EXPECT_TRUE(run.Stderr.isEmpty()) << run.Stderr.toStdString();
    // The output folder is whichever argument follows -O, so a case may give its options in any
    // order.
    const QDir site(dir_.filePath(c.Arguments[c.Arguments.indexOf(QStringLiteral("-O")) + 1]));
    // Sorted by name, the folder must hold exactly these four files: the page, the map, the map's
    // sidecar and the script, with nothing left over.
    EXPECT_EQ(site.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("index.html"), c.Map, c.Map + QStringLiteral(".json"), QStringLiteral("position-map.js")}));
    for (const QString& name : {QStringLiteral("index.html"), QStringLiteral("position-map.js")}) {
      QFile written(site.filePath(name));
      ASSERT_TRUE(written.open(QIODevice::ReadOnly));
      // The page names the sidecar written with it; the example's own names the PNG map's.
      QByteArray expected = ExampleFile(name);
      // For the PNG case this replace changes nothing. For map.exr the page must point at
      // map.exr.json instead, and nothing else may differ.
      expected.replace(R"(data-map="map.png.json")", QStringLiteral(R"(data-map="%1.json")").arg(c.Map).toUtf8());
      EXPECT_EQ(written.readAll(), expected) << name.toStdString() << " is not the example's file";
    }
    QFile sidecarFile(site.filePath(c.Map + QStringLiteral(".json")));
    ASSERT_TRUE(sidecarFile.open(QIODevice::ReadOnly));
    const QJsonObject sidecar = QJsonDocument::fromJson(sidecarFile.readAll()).object();
    EXPECT_EQ(sidecar[QStringLiteral("file")].toString(), c.Map);
    EXPECT_EQ(sidecar[QStringLiteral("sample_type")].toString(), c.SampleType);
    EXPECT_EQ(sidecar[QStringLiteral("height")].toInt(), 8);
  }
  // ExampleFile gives an empty array when it cannot open a file. Without this check, an empty
  // written page would match a missing example and the test would still pass.
  EXPECT_FALSE(ExampleFile(QStringLiteral("index.html")).isEmpty());
}

// Two keyframes of three points each, at 0 s and 0.5 s, played at 4 fps and looping. Each baked
// frame therefore takes 3 rows.
constexpr char kPulseDocument[] =
    "# KORVEL profile 2\n# animation: fps 4 loop yes interpolation linear\n# keyframe: time 0\n60 250\n90 150\n40 20\n"
    "# keyframe: time 0.5\n30 250\n120 200\n110 100\n";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An animated document's page is the still page loading animation.js too, beside the frames, their sidecar
// and the glb; a still profile written over it afterwards leaves exactly the still page, nothing of the
// animation.
TEST_F(KorvelCommandTest, WebOfAnAnimationWritesThePageThatPlaysItAndAStillPageReplacesIt) {
  WriteFile(QStringLiteral("pulse.korvel"), kPulseDocument);
  WriteFile(QStringLiteral("vase.txt"), kVaseText);
  const Finished animated = Korvel(Args({"web", "pulse.korvel", "-O", "site"}));
  ASSERT_EQ(animated.ExitCode, 0) << animated.Stderr.toStdString();
  const QDir site(dir_.filePath(QStringLiteral("site")));
  EXPECT_EQ(site.entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("animation.js"), QStringLiteral("index.html"), QStringLiteral("map.glb"),
                         QStringLiteral("map.png"), QStringLiteral("map.png.json"), QStringLiteral("position-map.js")}));
  // The expected animated page is the example page with one animation.js script tag added right
  // after the position-map.js tag. The assert makes sure the replace touches exactly one place.
  QByteArray page = ExampleFile(QStringLiteral("index.html"));
  const QByteArray stillScripts = R"(<script src="position-map.js"></script>)";
  ASSERT_EQ(page.count(stillScripts), 1);
  page.replace(stillScripts, stillScripts + "\n" + R"(<script src="animation.js"></script>)");
  EXPECT_EQ(ReadAll(site.filePath(QStringLiteral("index.html"))), page);
  for (const QString& name : {QStringLiteral("position-map.js"), QStringLiteral("animation.js")})
    EXPECT_EQ(ReadAll(site.filePath(name)), ExampleFile(name)) << name.toStdString();
  // The frame layout is read from the sidecar's "frames" object.
  const QJsonObject frames =
      QJsonDocument::fromJson(ReadAll(site.filePath(QStringLiteral("map.png.json")))).object()[QStringLiteral("frames")].toObject();
  EXPECT_EQ(frames[QStringLiteral("count")].toInt(), 4);  // 0.5 s to the last keyframe and 0.5 s back, at 4 a second
  EXPECT_EQ(frames[QStringLiteral("rows_per_frame")].toInt(), 3);
  EXPECT_TRUE(frames[QStringLiteral("loop")].toBool());

  // The still run writes into the same folder as the animation. Afterwards animation.js and
  // map.glb must be gone, and the page must be byte for byte the example's.
  const Finished still = Korvel(Args({"web", "vase.txt", "-O", "site"}));
  ASSERT_EQ(still.ExitCode, 0) << still.Stderr.toStdString();
  EXPECT_EQ(site.entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("index.html"), QStringLiteral("map.png"), QStringLiteral("map.png.json"),
                         QStringLiteral("position-map.js")}));
  EXPECT_EQ(ReadAll(site.filePath(QStringLiteral("index.html"))), ExampleFile(QStringLiteral("index.html")));
}

TEST_F(KorvelCommandTest, WebRefusesBadInputAndWritesNothing) {
  WriteFile(QStringLiteral("one.txt"), "1 2\n");
  WriteFile(QStringLiteral("bad.txt"), "40 40\n300 4\n");
  WriteFile(QStringLiteral("vase.txt"), kVaseText);
  WriteFile(QStringLiteral("taken"), "a file, not a folder");
  WriteFile(QStringLiteral("pulse.korvel"), kPulseDocument);
  struct Case {
    QStringList Arguments;
    int ExitCode;
    QString Says;
  };
  // From these cases, unreadable or unusable input ends with exit code 1, and a bad or missing
  // option ends with 2. The 8-bit BMP format for an animation counts as input that cannot be used,
  // so it exits with 1.
  const Case cases[] = {
      {Args({"web", "missing.txt", "-O", "site"}), 1, QStringLiteral("korvel: Cannot open missing.txt: ")},
      {Args({"web", "bad.txt", "-O", "site"}), 1, QStringLiteral("korvel: Cannot open bad.txt: line 2: X must be 0 to 127")},
      {Args({"web", "one.txt", "-O", "site"}), 1, QStringLiteral("korvel: one.txt: a map needs at least 2 points")},
      {Args({"web", "vase.txt", "-O", "taken"}), 1, QStringLiteral("korvel: taken is a file, not a folder")},
      {Args({"web", "vase.txt", "-O", "site", "--format", "obj"}), 2, QStringLiteral("korvel: --format: obj is no map format")},
      {Args({"web", "vase.txt"}), 2, QStringLiteral("korvel: --output-dir is required")},
      {Args({"web", "pulse.korvel", "-O", "site", "--format", "bmp"}), 1,
       QStringLiteral("korvel: pulse.korvel: an animation's in-betweens need more than 8 bits: use --format png16 or exr")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const Finished run = Korvel(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    // Only the start of the message is compared, because the missing-file message ends with text
    // that follows the colon. The next check requires the whole message to be one line.
    EXPECT_TRUE(run.Stderr.startsWith(c.Says)) << run.Stderr.toStdString();
    EXPECT_EQ(run.Stderr.count(u'\n'), 1) << run.Stderr.toStdString();
  }
  // After all seven cases, only the five files written at the start are listed. No case may leave
  // an output folder or a partial site behind.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("bad.txt"), QStringLiteral("one.txt"), QStringLiteral("pulse.korvel"),
                                    QStringLiteral("taken"), QStringLiteral("vase.txt")}));
}

}  // namespace
}  // namespace korvel

// EXAMPLES_DIR from the command line is stored in g_examples before the tests run. ExampleFile
// reads the examples' web files from there.
int main(int argc, char** argv) { return korvel::KorvelTestMain(argc, argv, {{"EXAMPLES_DIR", &korvel::g_examples}}); }
