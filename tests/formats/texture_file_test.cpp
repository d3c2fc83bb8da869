/*
 * Tests the texture file layer: date-based file names, the RGB image built from a position map,
 * and BMP writing and saving. Written files are checked field by field and pixel by pixel through
 * the test BMP reader against an uncompressed 24-bit bottom-up layout. Folders are listed in full,
 * so leftover temporary files show up. Saving is tested against names taken by files, folders and
 * symlinks, some created by a callback just before the commit, and against failures that must
 * leave earlier files whole. The no-replace rename functions are tested one by one.
 */
#include "formats/texture_file.h"

#include "formats/no_replace_rename.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>

#include "geometry/texture.h"
#include "tests/formats/bmp_bytes.h"
#include "tests/formats/child_process.h"

namespace korvel {
namespace {

using testing::BmpFile;
using testing::ReadBmp;
using testing::ReadBytes;
using testing::DropRoot;
using testing::FileSizeLimit;
using testing::SaveInChild;

// Builds a local date-time; ms defaults to 0, so most cases name whole seconds.
QDateTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// Every row, column and channel differs, so a flipped row order or a red/blue swap cannot pass.
QImage AsymmetricImage(int width, int height, QImage::Format format = QImage::Format_RGB32) {
  // Pixels are drawn in RGB32 and only converted at the end, so every format case starts from the
  // same colours. For example, column 1, row 0 gives (4, 252, 2).
  QImage image(width, height, QImage::Format_RGB32);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      image.setPixel(column, row, qRgb((column * 4 + row) & 255, (255 - column * 3 - row * 11) & 255, (row * 37 + column + 1) & 255));
  return image.convertToFormat(format);
}

// Checks the whole BMP header field by field, then every pixel. stride is the 3-byte-per-pixel row
// rounded up to a multiple of 4: width 5 gives 15 bytes padded to 16, and width 64 gives 192.
void ExpectImageInFile(const QImage& expected, const QString& path) {
  const BmpFile bmp = ReadBmp(path.toStdString());
  const int height = expected.height();
  const uint32_t stride = (static_cast<uint32_t>(expected.width()) * 3 + 3) / 4 * 4;
  EXPECT_EQ(bmp.Magic, 0x4D42);  // "BM"
  // The size declared in the header must equal the bytes actually on disk, so any leftover tail of
  // an older, longer file fails here.
  EXPECT_EQ(bmp.FileSize, bmp.ByteCount);
  EXPECT_EQ(bmp.Reserved, 0u);
  EXPECT_EQ(bmp.PixelOffset, 54u);  // no palette, no colour masks
  EXPECT_EQ(bmp.InfoSize, 40u);
  EXPECT_EQ(bmp.Width, expected.width());
  EXPECT_EQ(bmp.Height, height);  // positive: rows stored bottom-up
  EXPECT_EQ(bmp.Planes, 1);
  EXPECT_EQ(bmp.BitsPerPixel, 24);
  EXPECT_EQ(bmp.Compression, 0u);  // BI_RGB
  EXPECT_EQ(bmp.ColorsUsed, 0u);
  EXPECT_EQ(bmp.ByteCount, 54 + stride * static_cast<uint32_t>(height));
  // ASSERT, so the pixel loop never runs on a file the reader could not decode.
  ASSERT_TRUE(bmp.Decoded);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < expected.width(); ++column) {
      const QRgb want = expected.pixel(column, row);
      const Rgb got = bmp.At(column, row);
      // ASSERT stops at the first wrong pixel instead of reporting every pixel after it.
      ASSERT_EQ(got, (Rgb{static_cast<uint8_t>(qRed(want)), static_cast<uint8_t>(qGreen(want)), static_cast<uint8_t>(qBlue(want))}))
          << "column " << column << " row " << row;
    }
}

// Lists hidden and system entries too, sorted by name, so a stray temporary file or a dangling
// link shows up in the comparisons.
QStringList Entries(const QDir& dir) { return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name); }

// ---- file names ----

struct NameCase {
  QDateTime When;
  const char* Name;
};

TEST(TextureFileNameTest, BuildsDayMonthYearAndTwentyFourHourTime) {
  const NameCase cases[] = {
      {At(2007, 6, 5, 14, 3, 9), "MyWork_05-06-2007_14-03-09.bmp"},
      {At(2008, 2, 1, 9, 5, 3), "MyWork_01-02-2008_09-05-03.bmp"},
      {At(2007, 12, 31, 0, 0, 0), "MyWork_31-12-2007_00-00-00.bmp"},
      {At(2007, 12, 31, 23, 59, 59, 999), "MyWork_31-12-2007_23-59-59.bmp"},  // milliseconds never round up
      {At(2008, 1, 1, 0, 0, 0), "MyWork_01-01-2008_00-00-00.bmp"},
      {At(2024, 11, 30, 12, 0, 0), "MyWork_30-11-2024_12-00-00.bmp"},  // noon stays 12, no AM/PM
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(TextureFileName(c.When), QString::fromLatin1(c.Name));
    // Every name is 30 characters: 7 for the prefix, 10 for the date, 1 separator, 8 for the time
    // and 4 for the extension. The fixed width rules out unpadded fields.
    EXPECT_EQ(TextureFileName(c.When).size(), 30);
  }
}

TEST(TextureFileNameTest, IgnoresTheLocale) {
  // Captures the current default locale so it can be put back.
  const QLocale previous;
  // Eastern Arabic digits and another calendar convention: a locale-aware format would show through.
  QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
  const QString name = TextureFileName(At(2008, 2, 1, 9, 5, 3));
  // The locale is restored before the expectation, so a failure cannot leave the Arabic default in
  // place for later tests.
  QLocale::setDefault(previous);
  EXPECT_EQ(name, QStringLiteral("MyWork_01-02-2008_09-05-03.bmp"));
}

TEST(FreeTextureFileNameTest, CountsUpPastTakenNames) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QDir dir(temp.path());
  const QDateTime now = At(2007, 6, 5, 14, 3, 9);
  auto touch = [&](const QString& name) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  // With nothing in the folder the plain name is free; the first clash gives _2, never _1.
  EXPECT_EQ(FreeTextureFileName(dir, now), QStringLiteral("MyWork_05-06-2007_14-03-09.bmp"));
  touch(QStringLiteral("MyWork_05-06-2007_14-03-09.bmp"));
  EXPECT_EQ(FreeTextureFileName(dir, now), QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp"));
  touch(QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp"));
  ASSERT_TRUE(dir.mkdir(QStringLiteral("MyWork_05-06-2007_14-03-09_3.bmp")));  // a folder takes a name too
  // The link target does not exist, so only a check that sees the link itself, not its target,
  // counts this name as taken.
  ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09_4.bmp"))));
  // Names _3 and _4 are held by a folder and a link, so the count goes on to _5.
  EXPECT_EQ(FreeTextureFileName(dir, now), QStringLiteral("MyWork_05-06-2007_14-03-09_5.bmp"));
  // Another second is a fresh name.
  EXPECT_EQ(FreeTextureFileName(dir, At(2007, 6, 5, 14, 3, 10)), QStringLiteral("MyWork_05-06-2007_14-03-10.bmp"));
}

// ---- image ----

TEST(TextureImageTest, MatchesThePositionMapRowForRow) {
  // Four points give a 64 by 4 image, one row per point.
  const ProfilePoint profile[] = {{127, 200}, {100, 10}, {1, 255}, {0, 7}};
  const Texture texture = PositionMap(profile);
  const QImage image = TextureImage(texture);
  ASSERT_EQ(image.width(), 64);
  ASSERT_EQ(image.height(), 4);
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 64; ++column) {
      const QRgb pixel = image.pixel(column, row);
      ASSERT_EQ((Rgb{static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)), static_cast<uint8_t>(qBlue(pixel))}),
                texture.At(column, row));
    }
  // The last point is the top row: (0, 7) sits on the axis.
  EXPECT_EQ(image.pixel(5, 0), qRgb(128, 128, 7));
  // The first point lands on the bottom row: (127, 200) gives red 255, green 128 and blue 200 in
  // column 0.
  EXPECT_EQ(image.pixel(0, 3), qRgb(255, 128, 200));
}

// ---- writing ----

struct FormatCase {
  int Width;
  int Height;
  QImage::Format Format;
};

TEST(WriteBmpFileTest, WritesUncompressed24BitBottomUpWithExactChannels) {
  const FormatCase cases[] = {
      {64, 2, QImage::Format_RGB32},
      {64, 64, QImage::Format_RGB32},
      {64, 16, QImage::Format_ARGB32},                 // an opaque canvas with alpha still gives 24 bits
      {64, 8, QImage::Format_ARGB32_Premultiplied},
      {64, 4, QImage::Format_RGB888},
      {64, 4, QImage::Format_Indexed8},                // Qt alone would write these with a palette
      {64, 4, QImage::Format_Grayscale8},
      {5, 3, QImage::Format_RGB32},                    // 15-byte rows: the padding to 16 is handled
  };
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  // index names each output file and labels failures through SCOPED_TRACE.
  int index = 0;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(index);
    const QImage image = AsymmetricImage(c.Width, c.Height, c.Format);
    const QString path = QDir(temp.path()).filePath(QStringLiteral("out%1.bmp").arg(index++));
    // The outcome carries Ok, a Message on failure, and the Path written.
    const SaveOutcome outcome = WriteBmpFile(image, path);
    ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
    EXPECT_EQ(outcome.Path, path);
    ExpectImageInFile(image, path);
  }
}

TEST(WriteBmpFileTest, StoresTheTextureOfAProfile) {
  std::vector<ProfilePoint> profile;
  // 64 points with varying coordinates fill a full 64 by 64 texture; for example, i = 63 gives
  // (27, 66).
  for (int i = 0; i < 64; ++i) profile.push_back({static_cast<int16_t>((i * 37) % 128), static_cast<int16_t>(255 - i * 3)});
  const Texture texture = PositionMap(profile);
  QTemporaryDir temp;
  const QString path = QDir(temp.path()).filePath(QStringLiteral("texture.bmp"));
  ASSERT_TRUE(WriteBmpFile(TextureImage(texture), path).Ok);
  const BmpFile bmp = ReadBmp(path.toStdString());
  ASSERT_TRUE(bmp.Decoded);
  ASSERT_EQ(bmp.Width, 64);
  ASSERT_EQ(bmp.Height, 64);
  // Comparing the raw pixel vectors checks the reader's pixel order against the texture's own in
  // one step.
  EXPECT_EQ(bmp.Pixels, texture.Pixels);
}

TEST(WriteBmpFileTest, ReplacesAnExistingFileWithTheCompleteNewOne) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  const QString path = dir.filePath(QStringLiteral("chosen.bmp"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));  // longer than the new file: nothing of it may survive
  }
  const QImage image = AsymmetricImage(64, 2);
  ASSERT_TRUE(WriteBmpFile(image, path).Ok);
  ExpectImageInFile(image, path);
  // Only the chosen name remains, so the replacement leaves no temporary file behind.
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("chosen.bmp")});
}

TEST(SaveTextureFileTest, SavesUnderTheDateNameAndNeverReplaces) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  const QDateTime now = At(2007, 6, 5, 14, 3, 9);
  const QImage first = AsymmetricImage(64, 4);
  const SaveOutcome one = SaveTextureFile(first, dir, now);
  ASSERT_TRUE(one.Ok) << one.Message.toStdString();
  EXPECT_EQ(one.Path, dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09.bmp")));
  // Kept to prove that the second save leaves the first file untouched.
  const std::vector<uint8_t> firstBytes = ReadBytes(one.Path.toStdString());

  // A second save in the same second.
  const QImage second = AsymmetricImage(64, 2);
  const SaveOutcome two = SaveTextureFile(second, dir, now);
  ASSERT_TRUE(two.Ok) << two.Message.toStdString();
  EXPECT_EQ(two.Path, dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp")));
  EXPECT_EQ(ReadBytes(one.Path.toStdString()), firstBytes);
  ExpectImageInFile(second, two.Path);
  // No temporary file left behind.
  EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("MyWork_05-06-2007_14-03-09.bmp"), QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp")}));
}

// ---- never replacing ----

std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// An ASSERT inside a void helper only returns from the helper; the calling test keeps running with
// the failure recorded.
void WriteText(const QString& path, const char* text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(SaveTextureFileTest, ANameTakenJustBeforeTheCommitIsLeftAloneAndTheNextOneUsed) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  const QDateTime now = At(2007, 6, 5, 14, 3, 9);
  const QImage image = AsymmetricImage(64, 8);
  QStringList tried;
  // Another program writes the chosen name after it was chosen and before the texture gets it.
  const SaveOutcome outcome = SaveTextureFile(image, dir, now, [&](const QString& path) {
    tried << QFileInfo(path).fileName();
    if (tried.size() == 1) WriteText(path, "someone else's work");
  });
  ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
  // Exactly two commits are tried: the taken name is skipped, not overwritten, and the next number
  // is used.
  EXPECT_EQ(tried, (QStringList{QStringLiteral("MyWork_05-06-2007_14-03-09.bmp"), QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp")}));
  EXPECT_EQ(outcome.Path, dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp")));
  // The other program's bytes are left as they were.
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09.bmp")).toStdString()), Bytes("someone else's work"));
  ExpectImageInFile(image, outcome.Path);
  EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("MyWork_05-06-2007_14-03-09.bmp"), QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp")}));
}

TEST(SaveTextureFileTest, NothingAppearingAtTheNameIsWrittenThrough) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  const QImage image = AsymmetricImage(64, 2);
  const QString outside = dir.filePath(QStringLiteral("outside.bmp"));
  int attempt = 0;
  // A file, a folder and a dangling symlink take the first three names, each just before its commit.
  const SaveOutcome outcome = SaveTextureFile(image, dir, At(2007, 6, 5, 14, 3, 9), [&](const QString& path) {
    switch (++attempt) {
      case 1: WriteText(path, "first"); break;
      case 2: ASSERT_TRUE(QDir().mkdir(path)); break;
      // outside does not exist, so this is a dangling link; writing through it would create
      // outside.
      case 3: ASSERT_TRUE(QFile::link(outside, path)); break;
    }
  });
  ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
  // Three refused commits and a fourth that succeeds.
  EXPECT_EQ(attempt, 4);
  EXPECT_EQ(outcome.Path, dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09_4.bmp")));
  ExpectImageInFile(image, outcome.Path);
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09.bmp")).toStdString()), Bytes("first"));
  // The folder is still empty, so nothing was written inside it.
  EXPECT_TRUE(Entries(QDir(dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp")))).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(outside));
  // The four entries are the file, the folder, the link and the texture; no temporary file
  // remains.
  EXPECT_EQ(Entries(dir).size(), 4);
}

TEST(SaveTextureFileTest, WritesTheSameBytesAndPermissionsAsBefore) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  const QImage image = AsymmetricImage(64, 16);
  const SaveOutcome saved = SaveTextureFile(image, dir, At(2007, 6, 5, 14, 3, 9));
  ASSERT_TRUE(saved.Ok) << saved.Message.toStdString();
  const QString plain = dir.filePath(QStringLiteral("plain.bmp"));
  ASSERT_TRUE(WriteBmpFile(image, plain).Ok);
  // The no-replace save must produce exactly what WriteBmpFile writes, mode bits included.
  EXPECT_EQ(ReadBytes(saved.Path.toStdString()), ReadBytes(plain.toStdString()));
  EXPECT_EQ(QFileInfo(saved.Path).permissions(), QFileInfo(plain).permissions());
}

using RenameFunction = int (*)(const char*, const char*);

// Each way of committing a finished file, on a free name and on a taken one.
TEST(NoReplaceRenameTest, EveryWayMovesTheFileOnlyOntoAFreeName) {
  // Each function takes source and target paths and returns 0 on success or an errno value, EEXIST
  // when the target exists.
  const std::pair<const char*, RenameFunction> ways[] = {
      {"renameat2", RenameNoReplace}, {"link", RenameByLink}, {"placeholder", RenameIntoPlaceholder}};
  for (const auto& [name, rename] : ways) {
    SCOPED_TRACE(name);
    QTemporaryDir temp;
    const QDir dir(temp.path());
    const QByteArray from = QFile::encodeName(dir.filePath(QStringLiteral("from")));
    const QByteArray taken = QFile::encodeName(dir.filePath(QStringLiteral("taken")));
    const QByteArray free = QFile::encodeName(dir.filePath(QStringLiteral("free")));
    WriteText(QString::fromLocal8Bit(from), "new");
    WriteText(QString::fromLocal8Bit(taken), "old");

    // A taken target refuses the move and leaves both files as they were.
    EXPECT_EQ(rename(from.constData(), taken.constData()), EEXIST);
    EXPECT_EQ(ReadBytes(taken.toStdString()), Bytes("old"));
    EXPECT_EQ(ReadBytes(from.toStdString()), Bytes("new"));

    EXPECT_EQ(rename(from.constData(), free.constData()), 0);
    EXPECT_EQ(ReadBytes(free.toStdString()), Bytes("new"));
    // After the move the source name is gone; only free and taken remain.
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("free"), QStringLiteral("taken")}));
  }
}

// ---- failures ----

TEST(SaveFailureTest, FolderPathThroughARegularFileFails) {
  QTemporaryDir temp;
  const QDir root(temp.path());
  {
    QFile plain(root.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("keep me");
  }
  // Fails for root too: nobody can create a file inside a regular file.
  const QDir notAFolder(root.filePath(QStringLiteral("plain")));
  const SaveOutcome outcome = SaveTextureFile(AsymmetricImage(64, 2), notAFolder, At(2007, 6, 5, 14, 3, 9));
  EXPECT_FALSE(outcome.Ok);
  // The message names the file the save tried to write.
  EXPECT_TRUE(outcome.Message.contains(QStringLiteral("MyWork_05-06-2007_14-03-09.bmp"))) << outcome.Message.toStdString();
  EXPECT_EQ(Entries(root), QStringList{QStringLiteral("plain")});
  // The regular file keeps its bytes.
  EXPECT_EQ(ReadBytes(root.filePath(QStringLiteral("plain")).toStdString()), (std::vector<uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}

TEST(SaveFailureTest, AFolderStandingAtTheChosenNameFails) {
  QTemporaryDir temp;
  const QDir root(temp.path());
  ASSERT_TRUE(root.mkdir(QStringLiteral("out.bmp")));
  // WriteBmpFile gets the path directly, so no free-name search can step around the folder.
  const SaveOutcome outcome = WriteBmpFile(AsymmetricImage(64, 2), root.filePath(QStringLiteral("out.bmp")));
  EXPECT_FALSE(outcome.Ok);
  EXPECT_TRUE(outcome.Message.contains(QStringLiteral("out.bmp"))) << outcome.Message.toStdString();
  EXPECT_EQ(Entries(root), QStringList{QStringLiteral("out.bmp")});
  EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("out.bmp"))).isDir());
  EXPECT_TRUE(Entries(QDir(root.filePath(QStringLiteral("out.bmp")))).isEmpty());
}

TEST(SaveFailureTest, AnEmptyImageIsRefused) {
  QTemporaryDir temp;
  const QDir root(temp.path());
  // A null QImage is refused before anything is created.
  const SaveOutcome outcome = WriteBmpFile(QImage(), root.filePath(QStringLiteral("empty.bmp")));
  EXPECT_FALSE(outcome.Ok);
  EXPECT_TRUE(outcome.Message.contains(QStringLiteral("empty.bmp")));
  EXPECT_TRUE(Entries(root).isEmpty());
}

TEST(SaveFailureTest, NoRoomLeavesNoFileAndKeepsTheOldOnes) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  const QDateTime now = At(2007, 6, 5, 14, 3, 9);
  const QImage earlier = AsymmetricImage(64, 2);
  // The earlier save takes the plain name, so the next save in the same second aims at _2.
  ASSERT_TRUE(SaveTextureFile(earlier, dir, now).Ok);
  const QString earlierPath = dir.filePath(TextureFileName(now));
  const std::vector<uint8_t> earlierBytes = ReadBytes(earlierPath.toStdString());

  // 64 x 64 needs 12342 bytes; only 4096 fit.
  const SaveOutcome full = SaveInChild(FileSizeLimit(4096), [&] { return SaveTextureFile(AsymmetricImage(64, 64), dir, now); });
  EXPECT_FALSE(full.Ok);
  // The failure names _2, the name it was given, yet no _2 file is left.
  EXPECT_TRUE(full.Message.contains(QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp"))) << full.Message.toStdString();
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("MyWork_05-06-2007_14-03-09.bmp")});
  EXPECT_EQ(ReadBytes(earlierPath.toStdString()), earlierBytes);

  // The explicitly chosen path of an existing file: the old file stays whole.
  const SaveOutcome replace = SaveInChild(FileSizeLimit(4096), [&] { return WriteBmpFile(AsymmetricImage(64, 64), earlierPath); });
  EXPECT_FALSE(replace.Ok);
  EXPECT_TRUE(replace.Message.contains(QStringLiteral("MyWork_05-06-2007_14-03-09.bmp"))) << replace.Message.toStdString();
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("MyWork_05-06-2007_14-03-09.bmp")});
  EXPECT_EQ(ReadBytes(earlierPath.toStdString()), earlierBytes);

  // The same child set-up with room enough succeeds, so the failures above come from the limit.
  const SaveOutcome roomy = SaveInChild(FileSizeLimit(1 << 20), [&] { return SaveTextureFile(AsymmetricImage(64, 64), dir, now); });
  EXPECT_TRUE(roomy.Ok) << roomy.Message.toStdString();
  // The roomy save took _2, because the failed save left that name free.
  ExpectImageInFile(AsymmetricImage(64, 64), dir.filePath(QStringLiteral("MyWork_05-06-2007_14-03-09_2.bmp")));
}

TEST(SaveFailureTest, AReadOnlyFileAtTheChosenNameIsRefusedAndKept) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  // The folder itself is writable for everyone, so only the file's own mode stands in the way.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
  const QString path = dir.filePath(QStringLiteral("kept.bmp"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier work");
  }
  // The file is read-only for everyone.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));

  // The run uses the DropRoot set-up, because a root process would not be stopped by the file's
  // mode.
  const SaveOutcome outcome = SaveInChild(DropRoot, [&] { return WriteBmpFile(AsymmetricImage(64, 2), path); });
  EXPECT_FALSE(outcome.Ok);
  EXPECT_TRUE(outcome.Message.contains(QStringLiteral("kept.bmp"))) << outcome.Message.toStdString();
  // The message must both name the file and say why the write was refused.
  EXPECT_TRUE(outcome.Message.contains(QStringLiteral("not writable"))) << outcome.Message.toStdString();
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("kept.bmp")});
  EXPECT_EQ(ReadBytes(path.toStdString()), (std::vector<uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'w', 'o', 'r', 'k'}));
}

}  // namespace
}  // namespace korvel
