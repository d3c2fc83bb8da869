// Several files as one output: all in place, or every file as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "formats/output_commit.h"

namespace korvel {
namespace {

// Each test gets a fresh QTemporaryDir, and every helper resolves names inside it, so the only
// entries a test sees are the ones it made or the commit left behind.
class OutputCommitTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return QDir(temp_.path()).filePath(name); }
  // The ASSERT_TRUE here is fatal only for this helper: if the open fails, the helper returns
  // without writing and the test itself goes on.
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(PathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray Read(const QString& name) const {
    QFile file(PathOf(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  // Hidden entries are listed too and the list is sorted by name, so any temporary left by staging
  // shows up and the expected lists can be written in a fixed order.
  QStringList Entries() const {
    return QDir(temp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QTemporaryDir temp_;
};

// Stage replaces one existing file and adds a new one, and Remove drops the old sidecar. Removing
// a path that does not exist must not make the commit fail.
TEST_F(OutputCommitTest, PutsEveryFileInPlaceAndRemovesTheStaleOnes) {
  Write(QStringLiteral("map.exr"), "old map");
  Write(QStringLiteral("map.exr.json"), "old sidecar");
  OutputCommit commit;
  ASSERT_TRUE(commit.Stage(PathOf(QStringLiteral("map.exr")), QByteArray("new map")));
  ASSERT_TRUE(commit.Stage(PathOf(QStringLiteral("map.normal.exr")), QByteArray("normals")));
  commit.Remove(PathOf(QStringLiteral("map.exr.json")));
  commit.Remove(PathOf(QStringLiteral("absent.json")));
  // Nothing changes before the commit.
  EXPECT_EQ(Read(QStringLiteral("map.exr")), "old map");
  const SaveOutcome outcome = commit.Commit();
  ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
  // The outcome names the first staged path, not the last.
  EXPECT_EQ(outcome.Path, PathOf(QStringLiteral("map.exr")));
  // Only the two staged names remain: the sidecar is gone, and staging left no temporary beside
  // them.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("map.exr"), QStringLiteral("map.normal.exr")}));
  EXPECT_EQ(Read(QStringLiteral("map.exr")), "new map");
  EXPECT_EQ(Read(QStringLiteral("map.normal.exr")), "normals");
}

// A failure while the files go into place puts back every one already changed.
TEST_F(OutputCommitTest, AFailureInPlacePutsEverythingBack) {
  Write(QStringLiteral("map.exr"), "old map");
  Write(QStringLiteral("map.exr.json"), "old sidecar");
  OutputCommit commit;
  ASSERT_TRUE(commit.Stage(PathOf(QStringLiteral("map.exr")), QByteArray("new map")));
  commit.Remove(PathOf(QStringLiteral("map.exr.json")));
  ASSERT_TRUE(commit.Stage(PathOf(QStringLiteral("map.normal.exr")), QByteArray("normals")));
  // Another program puts a folder where the last file goes, after it was staged.
  ASSERT_TRUE(QDir(temp_.path()).mkdir(QStringLiteral("map.normal.exr")));
  const SaveOutcome outcome = commit.Commit();
  EXPECT_FALSE(outcome.Ok);
  EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("Cannot save %1: ").arg(PathOf(QStringLiteral("map.normal.exr")))))
      << outcome.Message.toStdString();
  // The blocking folder stays, and the replaced file and the removed sidecar are both back with
  // their old contents.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("map.exr"), QStringLiteral("map.exr.json"), QStringLiteral("map.normal.exr")}));
  EXPECT_EQ(Read(QStringLiteral("map.exr")), "old map");
  EXPECT_EQ(Read(QStringLiteral("map.exr.json")), "old sidecar");
}

TEST_F(OutputCommitTest, AStagingFailureStagesNothingMoreAndLeavesNoTemporary) {
  Write(QStringLiteral("map.png"), "old map");
  ASSERT_TRUE(QDir(temp_.path()).mkdir(QStringLiteral("taken.json")));
  {
    OutputCommit commit;
    ASSERT_TRUE(commit.Stage(PathOf(QStringLiteral("map.png")), QByteArray("new map")));
    // This overload takes a callback that writes into the device; the string it returns becomes
    // the reason in the commit's message.
    EXPECT_FALSE(commit.Stage(PathOf(QStringLiteral("map.png.json")), [](QIODevice&) { return QStringLiteral("the encoder gave up"); }));
    // Staging onto a folder fails as well, but the earlier failure is the one the commit reports.
    EXPECT_FALSE(commit.Stage(PathOf(QStringLiteral("taken.json")), QByteArray("never")));
    const SaveOutcome outcome = commit.Commit();
    EXPECT_FALSE(outcome.Ok);
    // The first failure is the one reported.
    EXPECT_EQ(outcome.Message, QStringLiteral("Cannot save %1: the encoder gave up").arg(PathOf(QStringLiteral("map.png.json"))));
  }
  // Once the commit object is gone, no temporary from the successful first Stage remains, and
  // map.png keeps its old bytes because the commit refused.
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("map.png"), QStringLiteral("taken.json")}));
  EXPECT_EQ(Read(QStringLiteral("map.png")), "old map");

  // On its own, staging onto a folder gives "it is a folder" as the reason.
  OutputCommit folder;
  EXPECT_FALSE(folder.Stage(PathOf(QStringLiteral("taken.json")), QByteArray("{}")));
  EXPECT_EQ(folder.Commit().Message, QStringLiteral("Cannot save %1: it is a folder").arg(PathOf(QStringLiteral("taken.json"))));
}

TEST_F(OutputCommitTest, AReplacedFileKeepsItsPermissions) {
  Write(QStringLiteral("map.png"), "old");
  // Owner read and write plus read for others, a set the test can check exactly after the file is
  // replaced.
  const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(PathOf(QStringLiteral("map.png")), shared));
  OutputCommit commit;
  ASSERT_TRUE(commit.Stage(PathOf(QStringLiteral("map.png")), QByteArray("new")));
  ASSERT_TRUE(commit.Commit().Ok);
  // Qt adds the user's own bits to what the file says; compare the file's.
  const QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
  // The user bits are masked off the file's permissions before they are compared with the set that
  // was given.
  EXPECT_EQ(QFile::permissions(PathOf(QStringLiteral("map.png"))) & ~user, shared);
}

}  // namespace
}  // namespace korvel
