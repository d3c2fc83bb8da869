// Profile documents in the window: saving, opening by dialog and by drop, the title, and bad files refused.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <vector>

#include "editor_fixture.h"
#include "ui/document_dialogs.h"

using korvel::ProfilePoint;
using korvel::test::Editor;
using korvel::test::Profile;
using korvel::test::kRed;

namespace {

const QString kTitle = QStringLiteral("KORVEL 1.0.2");

// Writes the bytes to the named file inside dir and returns its full path. It ends the whole run
// with qFatal if the file cannot be opened or if fewer bytes are written than given, so no test
// ever runs against a partial fixture.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write the fixture");
  return path;
}

// A drag of the given files onto the window, let go over the profile canvas.
bool DropOn(korvel::Form1& form, const QStringList& paths) {
  // The events only point at this QMimeData. sendEvent delivers them synchronously, so a stack
  // object outlives both of them.
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  data.setUrls(urls);
  // The events go to the form itself, so the canvas point (20, 20) is mapped into form coordinates
  // to land over Picture2.
  const QPointF at = form.Picture2->mapTo(&form, QPointF(20, 20));
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  // As with a real drag, the drop follows only an accepted enter. A refused enter, such as two
  // files at once, returns false without sending any drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  return drop.isAccepted();
}

}  // namespace

class DocumentTest : public QObject {
  Q_OBJECT

 private slots:
  // The title stays bare while there are points but no document. The save dialog is replaced by a
  // lambda that records the suggested path and answers vase.korvel in the temporary directory.
  void SavedProfileIsTheDocumentAndTheTitleTracksChanges() {
    QTemporaryDir dir;
    Editor editor;
    korvel::Form1& form = *editor.form;
    QCOMPARE(form.windowTitle(), kTitle);
    editor.AddPoints({{10, 20}, {127, 255}, {0, 1}});
    QCOMPARE(form.windowTitle(), kTitle);  // no document, no mark
    QString suggested;
    form.Editor().ChooseProfileSavePath = [&](const QString& path) {
      suggested = path;
      return dir.filePath(QStringLiteral("vase.korvel"));
    };
    // Ctrl+Shift+S sent to List1 reaches the save command, which then calls the hook set above.
    editor.Key(form.List1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.warnings, QStringList());
    // With no document yet, the suggested name is profile.korvel.
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("profile.korvel"));
    QFile saved(dir.filePath(QStringLiteral("vase.korvel")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file holds the header line, then one "X Y" line per point in store order.
    QCOMPARE(saved.readAll(), QByteArray("# KORVEL profile 1\n10 20\n127 255\n0 1\n"));
    QCOMPARE(form.windowTitle(), kTitle + QStringLiteral(" - vase.korvel"));

    editor.Press(5, 5);
    // The press is an edit, so the title gains an asterisk. Undoing back to the saved contents
    // removes it again.
    QCOMPARE(form.windowTitle(), kTitle + QStringLiteral(" - vase.korvel*"));
    form.Editor().Undo();
    QCOMPARE(form.windowTitle(), kTitle + QStringLiteral(" - vase.korvel"));

    // The next save proposes the document's own name.
    editor.Press(6, 6);
    // The hook now receives the document's full path. The save clears the asterisk left by the
    // press.
    form.Editor().SaveProfileWithDialog();
    QCOMPARE(suggested, dir.filePath(QStringLiteral("vase.korvel")));
    QCOMPARE(form.windowTitle(), kTitle + QStringLiteral(" - vase.korvel"));
  }

  // The order of the steps matters here. Zero points warns without asking for a path. One point
  // with an empty answer is a cancel, giving no warning and no file. A path in a directory that
  // does not exist makes the write fail.
  void SaveRefusesAnEmptyProfileAndReportsAFailedWrite() {
    QTemporaryDir dir;
    Editor editor;
    korvel::Form1& form = *editor.form;
    int asked = 0;
    QString answer;
    form.Editor().ChooseProfileSavePath = [&](const QString&) {
      ++asked;
      // The lambda captures answer by reference, so later assignments change what the hook
      // returns.
      return answer;
    };
    form.Editor().SaveProfileWithDialog();
    QCOMPARE(asked, 0);
    QCOMPARE(editor.warnings.size(), 1);

    editor.AddPoints({{10, 20}});
    form.Editor().SaveProfileWithDialog();  // cancelled
    QCOMPARE(editor.warnings.size(), 1);
    // The cancelled save left no file in the temporary directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

    // The missing subdirectory is never created, so opening the file for writing fails.
    answer = dir.filePath(QStringLiteral("missing/vase.korvel"));
    form.Editor().SaveProfileWithDialog();
    QCOMPARE(editor.warnings.size(), 2);
    // The warning starts with "Cannot save " followed by the full path. The message is printed if
    // the check fails.
    QVERIFY2(editor.warnings.last().startsWith(QStringLiteral("Cannot save ") + answer), qPrintable(editor.warnings.last()));
    QCOMPARE(editor.Points(), (Profile{{10, 20}}));
    // A failed save leaves the profile as it was and sets no document, so the title stays bare.
    QCOMPARE(form.windowTitle(), kTitle);
  }

  // The opened profile replaces the current one with nothing selected, hides the about panel, and is one step.
  void OpenedFileReplacesTheProfileAsOneStep() {
    QTemporaryDir dir;
    // The fixture mixes a header, a comment line and a blank line. Only the three number lines
    // become points.
    const QString path = WriteFile(dir, QStringLiteral("cup.korvel"), "# KORVEL profile 1\n3 4\n# a comment\n\n50 60\n70 80\n");
    Editor editor(false);
    korvel::Form1& form = *editor.form;
    QVERIFY(form.Frame2->isVisible());
    QString offered;
    form.Editor().ChooseFileToOpen = [&](const QString& directory) {
      offered = directory;
      return path;
    };
    // Ctrl+O works even when sent to Command8. The open hook receives the current working
    // directory as its start directory.
    editor.Key(form.Command8, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(offered, QDir::currentPath());
    QVERIFY(!form.Frame2->isVisible());
    QCOMPARE(editor.Points(), (Profile{{3, 4}, {50, 60}, {70, 80}}));
    // List items show each point as "X-Y".
    QCOMPARE(editor.ListTexts(), (QStringList{"3-4", "50-60", "70-80"}));
    QCOMPARE(form.windowTitle(), kTitle + QStringLiteral(" - cup.korvel"));

    // Two added points and a chosen row give the open a changed, selected state that it must
    // replace.
    editor.AddPoints({{1, 1}, {2, 2}});
    editor.Choose(0);
    QVERIFY(form.Editor().OpenFile(path));
    QCOMPARE(editor.Points(), (Profile{{3, 4}, {50, 60}, {70, 80}}));
    // SelectedPoint counts from 1 (row 0 gives 1), so 0 means nothing is selected.
    QCOMPARE(editor.Store().SelectedPoint, int16_t(0));
    QVERIFY(editor.SelectionControlsDisabled());
    QCOMPARE(form.List1->SelectedIndex(), -1);
    // With no selection, the profile canvas has no red circle.
    QVERIFY(editor.ProfilePixelsOf(kRed).isEmpty());
    QCOMPARE(form.Label1->text(), QStringLiteral("3"));
    QString why;
    // The texture canvas is rebuilt from the points just loaded.
    QVERIFY2(korvel::test::TextureCanvasMatchesCore(editor, &why), qPrintable(why));
    form.Editor().Undo();
    // A single Undo brings back the whole previous profile, so the open is one history step. The
    // title keeps cup.korvel and marks it changed.
    QCOMPARE(editor.Points(), (Profile{{3, 4}, {50, 60}, {70, 80}, {1, 1}, {2, 2}}));
    QCOMPARE(form.windowTitle(), kTitle + QStringLiteral(" - cup.korvel*"));
  }

  void DroppedFileOpens() {
    QTemporaryDir dir;
    // A file without the header line still opens.
    const QString path = WriteFile(dir, QStringLiteral("bowl.korvel"), "10 20\n30 40\n");
    const QString other = WriteFile(dir, QStringLiteral("other.korvel"), "1 2\n");
    Editor editor;
    // Two files are refused at drag-enter, and the profile stays empty.
    QVERIFY(!DropOn(*editor.form, {path, other}));  // two files: which one? neither
    QCOMPARE(editor.Points(), Profile());
    QVERIFY(DropOn(*editor.form, {path}));
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}}));
    QCOMPARE(editor.form->windowTitle(), kTitle + QStringLiteral(" - bowl.korvel"));
  }

  // A bad file says what is wrong with it, naming it, and leaves profile, selection, history and title alone.
  void BadFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("malformed line") << QByteArray("10 20\n30 forty\n") << QStringLiteral("line 2");
    QTest::newRow("X beyond 127") << QByteArray("10 20\n128 5\n") << QStringLiteral("line 2");
    QTest::newRow("Y beyond 255") << QByteArray("# KORVEL profile 1\n10 256\n") << QStringLiteral("line 2");
    QTest::newRow("negative") << QByteArray("-1 5\n") << QStringLiteral("line 1");
    QByteArray tooMany;
    // Numbers 0 to 64 make 65 lines, one more than the 64 points the editor holds.
    for (int i = 0; i < 65; ++i) tooMany += QByteArray::number(i) + " 1\n";
    QTest::newRow("65 points") << tooMany << QString();
    // The length is given explicitly because the data contains a zero byte. Without it, the
    // QByteArray would stop at that byte.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe garbage", 14) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("bad animation") << QByteArray("# KORVEL profile 2\n# keyframe: time 1\n1 2\n3 4\n# keyframe: time 0\n5 6\n7 8\n")
                                   << QStringLiteral("line 5");
  }
  void BadFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mentions);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("bad.korvel"), bytes);
    Editor editor;
    korvel::Form1& form = *editor.form;
    // Three points with row 1 chosen (SelectedPoint 2), plus copies of the store's Points and the
    // undo count, make the state the failed open must leave untouched.
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}});
    editor.Choose(1);
    const auto slotsBefore = editor.Store().Points;
    const size_t steps = form.Editor().EditHistory().UndoSteps();
    QVERIFY(!form.Editor().OpenFile(path));
    QCOMPARE(editor.warnings.size(), 1);
    QVERIFY2(editor.warnings.first().contains(QStringLiteral("bad.korvel")), qPrintable(editor.warnings.first()));
    // The file name is always required in the warning. The row's text is checked only when one is
    // given.
    if (!mentions.isEmpty())
      QVERIFY2(editor.warnings.first().contains(mentions), qPrintable(editor.warnings.first()));
    QVERIFY(editor.Store().Points == slotsBefore);
    QCOMPARE(editor.Store().PointCount, int16_t(3));
    QCOMPARE(editor.Store().SelectedPoint, int16_t(2));
    QVERIFY(editor.SelectionControlsEnabled());
    QCOMPARE(form.Editor().EditHistory().UndoSteps(), steps);
    QCOMPARE(form.windowTitle(), kTitle);
  }

  // The texture saved by Ctrl+S opens again as the profile it was made from, selected nothing, one step.
  void SavedTextureOpensAsItsProfile() {
    QTemporaryDir dir;
    // Ctrl+S writes into the working directory, so the test switches to the temporary directory.
    // It switches back right after listing, before any QCOMPARE could return early and leave it
    // changed.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{0, 3}, {127, 40}, {64, 128}, {20, 254}, {90, 255}});
    // Ctrl+R turns the five points into the eight kept in resampled.
    editor.Key(form.Picture2, Qt::Key_R, Qt::ControlModifier);
    const Profile resampled = editor.Points();
    QCOMPARE(resampled.size(), size_t(8));
    editor.Key(form.Picture2, Qt::Key_S, Qt::ControlModifier);
    const QStringList saved = QDir(dir.path()).entryList(QDir::Files);
    QDir::setCurrent(previous);
    QCOMPARE(saved.size(), 1);
    // Command6 clears the profile. One point is then added and chosen, so the open must replace a
    // selected state.
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    editor.AddPoints({{1, 1}});
    editor.Choose(0);
    form.Editor().ChooseFileToOpen = [&](const QString&) { return dir.filePath(saved.first()); };
    editor.Key(form.List1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(editor.warnings, QStringList());
    // The saved image reads back as exactly the resampled points, with no warning.
    QCOMPARE(editor.Points(), resampled);
    QCOMPARE(editor.Store().SelectedPoint, int16_t(0));
    QVERIFY(editor.SelectionControlsDisabled());
    QCOMPARE(form.windowTitle(), kTitle + QStringLiteral(" - ") + saved.first());
    form.Editor().Undo();
    // One Undo returns to the single point, so opening the texture is also one step.
    QCOMPARE(editor.Points(), (Profile{{1, 1}}));
  }

  // An image that is not a position map is refused, never guessed at.
  void ImageThatIsNotATextureIsRefused() {
    QTemporaryDir dir;
    // A 64×4 image has the size a four-point texture has, so only its pixel values can get it
    // refused.
    QImage photo(64, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 64; ++x) photo.setPixel(x, y, qRgb(x * 4, y * 60, 255 - x));
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(path, "PNG"));
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}});
    QVERIFY(!editor.form->Editor().OpenFile(path));
    QCOMPARE(editor.warnings.size(), 1);
    QVERIFY2(editor.warnings.first().contains(QStringLiteral("photo.png")), qPrintable(editor.warnings.first()));
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}}));
  }

  void MissingFileIsReportedByName() {
    Editor editor;
    editor.AddPoints({{10, 20}});
    // The directory does not exist. The warning must still name the file, and the points stay as
    // they were.
    QVERIFY(!editor.form->Editor().OpenFile(QStringLiteral("/nonexistent/dir/none.korvel")));
    QCOMPARE(editor.warnings.size(), 1);
    QVERIFY2(editor.warnings.first().contains(QStringLiteral("none.korvel")), qPrintable(editor.warnings.first()));
    QCOMPARE(editor.Points(), (Profile{{10, 20}}));
  }

  // The file dialogs' type column comes from names alone: a profile holding PNG bytes is not called a picture.
  void FileDialogTypesComeFromNamesNotContents() {
    const QTemporaryDir dir;
    // These bytes are written under a .korvel name to test whether a reader of contents is misled.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const korvel::FileTypesByName types;
    const QString picture = types.type(QFileInfo(WriteFile(dir, QStringLiteral("picture.png"), "1 2\n")));
    const QString profile = types.type(QFileInfo(WriteFile(dir, QStringLiteral("profile.korvel"), png)));
    // QFileIconProvider's own answer for the .korvel file holding those bytes.
    const QString qtOwn = QFileIconProvider().type(QFileInfo(dir.filePath(QStringLiteral("profile.korvel"))));
    // Two .korvel files with different contents get the same type, so contents play no part.
    QCOMPARE(profile, types.type(QFileInfo(WriteFile(dir, QStringLiteral("other.korvel"), "1 2\n"))));
    QCOMPARE(qtOwn, picture);  // the fixture does fool a reader of contents
    QVERIFY2(profile != picture, qPrintable(profile));
    // Directories get the same type QFileIconProvider gives them.
    QCOMPARE(types.type(QFileInfo(dir.path())), QFileIconProvider().type(QFileInfo(dir.path())));
  }
};

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
