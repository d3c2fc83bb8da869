/*
 * Saves profiles as text documents and reads them back, and checks how OpenProfileFile handles
 * many kinds of input. It must tell a document from a texture image by the file's bytes rather
 * than its extension, and every refusal must name the path and a reason. The fixture gives each
 * test a fresh temporary folder. Its Entries listing is compared before and after a failing call
 * to show that no stray file was left behind. Two tests run the call through testing::SaveInChild
 * under a restriction, so that a permission refusal and a disk-full failure can be produced.
 */
#include "formats/profile_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "formats/texture_file.h"
#include "geometry/texture.h"
#include "tests/formats/bmp_bytes.h"
#include "tests/formats/child_process.h"
#include "tests/formats/edge_profile.h"
#include "tests/geometry/printers.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;
using testing::EdgeProfile;

class ProfileFileTest : public ::testing::Test {
 protected:
  // Only joins the name onto the temporary folder; nothing is created.
  QString PathOf(const QString& name) const { return QDir(temp.path()).filePath(name); }
  // Checks with EXPECT rather than ASSERT so the helper can still return a value; a failed open or
  // short write is reported and the path is returned anyway. QFile's destructor closes the file as
  // Write returns, so the bytes are on disk before the caller reads the path.
  QString Write(const QString& name, const QByteArray& bytes) const {
    QFile file(PathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return PathOf(name);
  }
  // Hidden and system entries are included and the list is sorted by name, so any leftover
  // temporary file or special file shows up when two listings are compared.
  QStringList Entries() const { return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name); }
  QTemporaryDir temp;
};

// Encodes an image to PNG bytes in memory, so a test can write them under any file name.
QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "png"));
  return bytes;
}

TEST_F(ProfileFileTest, SavedDocumentsOpenAsTheSameProfile) {
  // Each size must survive a save and an open unchanged, come back as a Document, and be saved at
  // exactly the requested path.
  for (int count : {1, 5, 64}) {
    const Points profile = EdgeProfile(count);
    const QString path = PathOf(QStringLiteral("vase%1.korvel").arg(count));
    const SaveOutcome saved = SaveProfileDocument(profile, path);
    ASSERT_TRUE(saved.Ok) << saved.Message.toStdString();
    EXPECT_EQ(saved.Path, path);
    const OpenedProfile opened = OpenProfileFile(path);
    ASSERT_TRUE(opened.Ok()) << opened.Message.toStdString();
    EXPECT_EQ(opened.Points, profile);
    EXPECT_EQ(opened.Kind, ProfileFileKind::Document);
  }
  // The one-point file is the header line followed by one "X Y" line, so EdgeProfile(1) is the
  // single point (127, 255).
  const std::string written = "# KORVEL profile 1\n127 255\n";
  EXPECT_EQ(testing::ReadBytes(PathOf(QStringLiteral("vase1.korvel")).toStdString()), std::vector<uint8_t>(written.begin(), written.end()));
}

TEST_F(ProfileFileTest, TexturesAreKnownByTheirBytesNotTheirName) {
  const Points profile = EdgeProfile(8);
  // The texture file gets a name chosen by SaveTextureFile from the fixed time; the test only uses
  // the returned Path.
  const SaveOutcome texture = SaveTextureFile(TextureImage(PositionMap(profile)), QDir(temp.path()), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
  ASSERT_TRUE(texture.Ok);
  // Texture bytes under a .korvel name, then PNG bytes under .txt, then text under .bmp: the
  // extension must never decide the reader.
  QFile::copy(texture.Path, PathOf(QStringLiteral("renamed.korvel")));
  const QString png = Write(QStringLiteral("texture.txt"), Png(TextureImage(PositionMap(profile))));
  const QString text = Write(QStringLiteral("text.bmp"), "3 4\n");

  // All three carry texture bytes and must decode back to the original profile.
  for (const QString& path : {texture.Path, PathOf(QStringLiteral("renamed.korvel")), png}) {
    const OpenedProfile opened = OpenProfileFile(path);
    ASSERT_TRUE(opened.Ok()) << opened.Message.toStdString();
    EXPECT_EQ(opened.Points, profile);
    EXPECT_EQ(opened.Kind, ProfileFileKind::TextureImage);
  }
  // Text is read as a document even when the file is named .bmp.
  const OpenedProfile opened = OpenProfileFile(text);
  ASSERT_TRUE(opened.Ok()) << opened.Message.toStdString();
  EXPECT_EQ(opened.Points, (Points{{3, 4}}));
  EXPECT_EQ(opened.Kind, ProfileFileKind::Document);
}

TEST_F(ProfileFileTest, RefusesBadFilesWithTheNameAndLine) {
  ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("folder.korvel")));
  ASSERT_EQ(mkfifo(PathOf(QStringLiteral("pipe.korvel")).toLocal8Bit().constData(), 0600), 0);
  QImage photo(64, 4, QImage::Format_RGB32);
  photo.fill(qRgb(40, 90, 200));
  // The '#' filler is one comment line, so the only point is "1 2". With 4 bytes taken off the cap
  // and 4 added back, the text is exactly kMaxProfileFileBytes long; the newline added below makes
  // the file one byte over.
  const QByteArray atCap = QByteArray(kMaxProfileFileBytes - 4, '#') + "\n1 2";
  ASSERT_EQ(atCap.size(), kMaxProfileFileBytes);
  const QString huge = Write(QStringLiteral("huge.korvel"), atCap + "\n");

  struct Case {
    QString Path;
    QString Reason;
  };
  const Case cases[] = {
      {PathOf(QStringLiteral("missing.korvel")), QStringLiteral("No such file or directory")},
      {PathOf(QStringLiteral("folder.korvel")), QStringLiteral("it is a folder")},
      {PathOf(QStringLiteral("pipe.korvel")), QStringLiteral("not a regular file")},  // would block if read
      {QStringLiteral("/dev/zero"), QStringLiteral("not a regular file")},            // would never end
      {huge, QStringLiteral("larger than 1 MiB, too large for a profile")},
      {Write(QStringLiteral("bad.korvel"), "# KORVEL profile 1\n1 2\n\n130 5\n"), QStringLiteral("line 4: X must be 0 to 127")},
      {Write(QStringLiteral("tall.korvel"), "0 300\n"), QStringLiteral("line 1: Y must be 0 to 255")},
      {Write(QStringLiteral("many.korvel"), QByteArray("1 1\n").repeated(65)), QStringLiteral("line 65: more than 64 points")},
      {Write(QStringLiteral("newer.korvel"), "# KORVEL profile 3\n1 1\n"),
       QStringLiteral("line 1: written in profile format 3, newer than this KORVEL reads (format 2)")},
      {Write(QStringLiteral("empty.korvel"), ""), QStringLiteral("no points")},
      {Write(QStringLiteral("binary.korvel"), QByteArray("1 2\n\0\0\0\x01", 8)), QStringLiteral("a binary file, not a profile")},
      {Write(QStringLiteral("photo.jpg"), "\xFF\xD8\xFF\xE0 JFIF"), QStringLiteral("a JPEG image; textures are read from BMP, PNG and EXR files")},
      {Write(QStringLiteral("photo.png"), Png(photo)),
       QStringLiteral("not a position map: pixel (0, 0) is 40, 90, 200, expected 128, 128, 200; a map of another grid "
                      "reopens only with its sidecar %1, which is missing").arg(PathOf(QStringLiteral("photo.png.json")))},
  };
  // Snapshot of the folder, so the loop can be shown to create nothing.
  const QStringList before = Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path.toStdString());
    const OpenedProfile opened = OpenProfileFile(c.Path);
    EXPECT_FALSE(opened.Ok());
    EXPECT_TRUE(opened.Points.empty());
    // Every refusal has the form "Cannot open <path>: <reason>", and Points stays empty.
    EXPECT_EQ(opened.Message.toStdString(), QStringLiteral("Cannot open %1: %2").arg(c.Path, c.Reason).toStdString());
  }
  EXPECT_EQ(Entries(), before);

  // One byte less and the same file is a profile.
  QFile::resize(huge, kMaxProfileFileBytes);
  // After the truncation the last line is "1 2" with no newline, which still parses as one point.
  EXPECT_EQ(OpenProfileFile(huge).Points, (Points{{1, 2}}));
}

TEST_F(ProfileFileTest, AnUnreadableFileIsRefused) {
  // The folder can be entered by anyone, so only the file's own mode stands in the way.
  ASSERT_TRUE(QFile::setPermissions(temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                     QFileDevice::ReadOther | QFileDevice::ExeOther));
  // The file is written while its mode still allows it, and only then made write-only for the
  // owner.
  const QString path = Write(QStringLiteral("secret.korvel"), "1 2\n");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
  // The lambda's open result is packed into a SaveOutcome so it can cross back from the child
  // process; only Ok and Message are carried.
  const SaveOutcome outcome = testing::SaveInChild(testing::DropRoot, [&] {
    const OpenedProfile opened = OpenProfileFile(path);
    return SaveOutcome{opened.Ok(), {}, opened.Message};
  });
  EXPECT_FALSE(outcome.Ok);
  EXPECT_EQ(outcome.Message, QStringLiteral("Cannot open %1: Permission denied").arg(path));
}

TEST_F(ProfileFileTest, SavingAnEmptyProfileIsRefusedAndWritesNothing) {
  // The fixture folder starts empty, so an empty Entries list proves that not even a temporary
  // file was made.
  const SaveOutcome outcome = SaveProfileDocument(Points{}, PathOf(QStringLiteral("empty.korvel")));
  EXPECT_FALSE(outcome.Ok);
  EXPECT_EQ(outcome.Message, QStringLiteral("Cannot save %1: the profile has no points").arg(PathOf(QStringLiteral("empty.korvel"))));
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(ProfileFileTest, AFailedSaveKeepsTheOldDocument) {
  const QString path = Write(QStringLiteral("kept.korvel"), "1 2\n");
  // Files may not grow past 8 bytes in the child, as on a full disk.
  const SaveOutcome outcome = testing::SaveInChild(testing::FileSizeLimit(8), [&] { return SaveProfileDocument(EdgeProfile(64), path); });
  EXPECT_FALSE(outcome.Ok);
  EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("Cannot save %1: ").arg(path))) << outcome.Message.toStdString();
  // The original content is still readable, and only the original name remains: no half-written or
  // temporary file is left.
  EXPECT_EQ(OpenProfileFile(path).Points, (Points{{1, 2}}));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("kept.korvel")});
}

}  // namespace
}  // namespace korvel
