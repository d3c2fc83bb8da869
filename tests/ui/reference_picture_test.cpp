// The reference picture: shown under the profile canvas's drawing, never in any output or the history,
// remembered by the profile document, and refused with a message when the file is bad.

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "editor_fixture.h"
#include "ui/reference_picture.h"
#include "ui/reference_picture_dialog.h"
#include "ui/reference_picture_link.h"

using korvel::ReferencePictureLink;
using korvel::ReferencePlacement;
using korvel::test::Editor;
using korvel::test::kBlack;
using korvel::test::kRed;
using korvel::test::kYellow;

namespace {

// Left half red, right half blue, so a mirrored picture or one not centred on the axis shows.
QImage HalvesPicture(int width = 100, int height = 200) {
  // For the default 100 pixel width, columns 0 to 49 are red and 50 to 99 blue.
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  return picture;
}

// The path is returned even when writing fails, with only a warning; a later Load of that path
// then fails the test.
QString SavePicture(const QTemporaryDir& dir, const QString& name, const QImage& picture, const char* format) {
  const QString path = dir.filePath(name);
  if (!picture.save(path, format)) qWarning("could not write %s", qPrintable(path));
  return path;
}

// The file name is returned whether or not the write succeeded, so a failure shows up in the
// checks that use the file.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qWarning("could not write %s", qPrintable(name));
  return file.fileName();
}

// Expected underlay colours: the full red or blue channel shows as 102 of 255. White shows as grey
// 102 the same way, as checked after the undo.
constexpr QRgb kDimRed = qRgb(102, 0, 0);
constexpr QRgb kDimBlue = qRgb(0, 0, 102);

// The same edits, in the same order, for the runs with and without a picture.
void Draw(Editor& editor) {
  // Eight presses, then Choose(3) selects the fourth point. Both editors run the same calls, so
  // any difference between them comes from the picture.
  for (const QPoint& point : {QPoint(0, 10), QPoint(30, 20), QPoint(45, 60), QPoint(38, 120), QPoint(60, 180),
                              QPoint(70, 230), QPoint(20, 250), QPoint(0, 255)})
    editor.Press(point.x(), point.y());
  editor.Choose(3);
}

// Command4 writes into the current directory, so it is switched to `dir` and back. Anything other
// than exactly one BMP there gives empty bytes, which fail the isEmpty check.
QByteArray SaveTexture(Editor& editor, const QTemporaryDir& dir) {
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QTest::mouseClick(editor.form->Command4, Qt::LeftButton);
  QDir::setCurrent(previous);
  const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
  if (files.size() != 1) return {};
  QFile file(dir.filePath(files.first()));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ReferencePictureTest : public QObject {
  Q_OBJECT

 private slots:
  // Where the picture lands on the 128 x 256 canvas, sampled away from its smoothed edges.
  void UnderlayPutsThePicturesMiddleOnTheAxis_data() {
    // A placement is scale, X offset and Y offset in canvas pixels, as the dialog test shows with
    // 50 %, 64 and -8.5.
    QTest::addColumn<ReferencePlacement>("placement");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QRgb>>("colors");
    // The samples fit the 100 x 200 picture drawn 128 x 256 with its middle on the axis at X 0.
    // Only its blue half shows over X 0 to 63, and from X 64 the canvas is black.
    QTest::newRow("fitted: right half under the canvas")
        << ReferencePlacement{} << QList<QPoint>{{2, 0}, {60, 128}, {2, 255}, {70, 128}, {127, 5}}
        << QList<QRgb>{kDimBlue, kDimBlue, kDimBlue, kBlack, kBlack};
    // Moving it 64 to the right puts its middle at X 64: red over 0 to 63, blue over 64 to 127.
    QTest::newRow("moved right by half its width")
        << ReferencePlacement{1.0, 64.0, 0.0} << QList<QPoint>{{2, 128}, {60, 128}, {68, 128}, {125, 128}}
        << QList<QRgb>{kDimRed, kDimRed, kDimBlue, kDimBlue};
    // At half size it is 64 x 128, centred on Y 128, so it covers Y 64 to 191. Its blue half
    // reaches X 31, which leaves X 40 black.
    QTest::newRow("half size, centred on the canvas's middle")
        << ReferencePlacement{0.5, 0.0, 0.0} << QList<QPoint>{{5, 60}, {5, 70}, {5, 190}, {5, 196}, {40, 128}}
        << QList<QRgb>{kBlack, kDimBlue, kDimBlue, kBlack, kBlack};
    // Moving it down 100 leaves Y 0 to 99 black and blue from 100 to the bottom edge.
    QTest::newRow("moved down")
        << ReferencePlacement{1.0, 0.0, 100.0} << QList<QPoint>{{5, 95}, {5, 105}, {5, 255}}
        << QList<QRgb>{kBlack, kDimBlue, kDimBlue};
  }
  void UnderlayPutsThePicturesMiddleOnTheAxis() {
    QFETCH(ReferencePlacement, placement);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QRgb>, colors);
    // The underlay always has the canvas's size, whatever the picture's size or placement.
    const QImage underlay = korvel::ReferenceUnderlay(HalvesPicture(), QSize(128, 256), placement);
    QCOMPARE(underlay.size(), QSize(128, 256));
    for (qsizetype i = 0; i < points.size(); ++i)
      QVERIFY2(underlay.pixel(points[i]) == colors[i],
               qPrintable(QStringLiteral("(%1, %2) is %3").arg(points[i].x()).arg(points[i].y()).arg(underlay.pixel(points[i]), 8, 16)));
  }

  // The canvas shows the picture where its drawing is black; the drawing itself, the texture, the wireframe,
  // the saved BMP and the history are the same as without a picture.
  void PictureNeverReachesAnyOutput() {
    // The picture is loaded before drawing and placed after it, so both the edits and the
    // placement have the chance to leak into the outputs.
    QTemporaryDir files;
    Editor plain;
    Draw(plain);
    Editor traced;
    QImage white(300, 600, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(traced.form->Reference->Load(SavePicture(files, QStringLiteral("white.png"), white, "PNG")));
    Draw(traced);
    traced.form->Reference->SetPlacement({1.5, 20.0, -10.0});

    QCOMPARE(traced.form->Picture2->Image(), plain.form->Picture2->Image());
    QCOMPARE(traced.form->Picture1->Image(), plain.form->Picture1->Image());
    QCOMPARE(traced.form->Picture3->Image(), plain.form->Picture3->Image());
    QCOMPARE(traced.form->Editor().EditHistory().UndoSteps(), plain.form->Editor().EditHistory().UndoSteps());
    QTemporaryDir plainDir;
    QTemporaryDir tracedDir;
    const QByteArray plainBytes = SaveTexture(plain, plainDir);
    QVERIFY(!plainBytes.isEmpty());
    QCOMPARE(SaveTexture(traced, tracedDir), plainBytes);

    // On screen: the dimmed picture under the black, the yellow lines and the red circle unchanged.
    const QImage drawing = traced.form->Picture2->Image();
    // Image() is the drawing alone and ShownImage() is what is displayed. Every non-black drawing
    // pixel must show unchanged, and black ones are counted where the picture shows through. More
    // than 16384, half the canvas, must show it.
    const QImage shown = traced.form->Picture2->ShownImage();
    int pictureShown = 0;
    for (int y = 0; y < drawing.height(); ++y)
      for (int x = 0; x < drawing.width(); ++x) {
        if (drawing.pixel(x, y) != kBlack) QCOMPARE(shown.pixel(x, y), drawing.pixel(x, y));
        else if (shown.pixel(x, y) != kBlack) ++pictureShown;
      }
    QVERIFY2(pictureShown > 128 * 256 / 2, qPrintable(QString::number(pictureShown)));
    QVERIFY(!traced.ProfilePixelsOf(kYellow).isEmpty());
    QVERIFY(!traced.ProfilePixelsOf(kRed).isEmpty());

    // Undo and redo pass the picture by: it stays as it is.
    traced.Key(traced.form->Picture2, Qt::Key_Z, Qt::ControlModifier);
    // The undo changed the drawing, but the white picture still shows as grey 102 at (100, 2).
    QCOMPARE(traced.form->Picture2->ShownImage().pixel(100, 2), qRgb(102, 102, 102));
  }

  void CtrlShiftBHidesAndShowsIt() {
    QTemporaryDir files;
    Editor editor;
    Draw(editor);
    ReferencePictureLink& reference = *editor.form->Reference;
    // With no picture loaded the key has nothing to toggle, and the shown image stays equal to the
    // drawing.
    editor.Key(editor.form->List1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);  // nothing to hide yet
    QCOMPARE(editor.form->Picture2->ShownImage(), editor.form->Picture2->Image());
    QVERIFY(reference.Load(SavePicture(files, QStringLiteral("halves.bmp"), HalvesPicture(), "BMP")));
    QVERIFY(editor.form->Picture2->ShownImage() != editor.form->Picture2->Image());
    editor.Key(editor.form->List1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!reference.Shown());
    QCOMPARE(editor.form->Picture2->ShownImage(), editor.form->Picture2->Image());
    editor.Key(editor.form->Picture2, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(reference.Shown());
    // Shown again with the default placement, (10, 128) is the dimmed blue half, as in the fitted
    // underlay row.
    QCOMPARE(editor.form->Picture2->ShownImage().pixel(10, 128), kDimBlue);
  }

  // Ctrl+B: the file dialog, then the placement dialog; Cancel puts back what was there before.
  void CtrlBPicksAndPlacesAndCancelRestores() {
    // ChoosePicture receives the folder to start in and returns the chosen path. AdjustPlacement
    // returns true to keep the result or false to cancel. With no picture the first folder offered
    // is the current directory; once a picture is loaded, the next is that picture's folder.
    QTemporaryDir files;
    const QString first = SavePicture(files, QStringLiteral("first.png"), HalvesPicture(), "PNG");
    const QString second = SavePicture(files, QStringLiteral("second.jpg"), HalvesPicture(60, 90), "JPEG");
    Editor editor;
    ReferencePictureLink& reference = *editor.form->Reference;
    QStringList offered;
    QString next = first;
    reference.ChoosePicture = [&](const QString& directory) {
      offered << directory;
      return next;
    };
    reference.AdjustPlacement = [](ReferencePictureLink& link) {
      link.SetPlacement({2.0, 3.0, 4.0});
      return true;
    };
    editor.Key(editor.form->Picture2, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(reference.Path(), first);
    QCOMPARE(reference.Placement(), (ReferencePlacement{2.0, 3.0, 4.0}));

    // With a picture, Ctrl+B goes straight to its placement; the dialog picks another and is cancelled.
    reference.AdjustPlacement = [&](ReferencePictureLink& link) {
      next = second;
      link.PickFile();
      link.SetPlacement({0.5, 0.0, 0.0});
      return false;
    };
    const QImage before = editor.form->Picture2->ShownImage();
    editor.Key(editor.form->Picture2, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(offered, QStringList({QDir::currentPath(), files.path()}));
    QCOMPARE(reference.Path(), first);
    QCOMPARE(reference.Placement(), (ReferencePlacement{2.0, 3.0, 4.0}));
    QCOMPARE(editor.form->Picture2->ShownImage(), before);

    // The key rests under the about panel, like the other editing keys.
    QTest::mouseClick(editor.form->Command7, Qt::LeftButton);
    // The hook aborts the whole run if the dialog opens.
    reference.AdjustPlacement = [](ReferencePictureLink&) {
      qFatal("the dialog opened under the about panel");
      return false;
    };
    editor.Key(editor.form->Command8, Qt::Key_B, Qt::ControlModifier);
  }

  // The dialog's fields move the picture as they change; Remove takes it away.
  void DialogFieldsPlaceThePicture() {
    QTemporaryDir files;
    Editor editor;
    ReferencePictureLink& reference = *editor.form->Reference;
    QVERIFY(reference.Load(SavePicture(files, QStringLiteral("halves.png"), HalvesPicture(), "PNG")));
    // The dialog writes each field change into the placement at once. At half size the picture is
    // 64 wide, centred on X 64, so X 40 falls in its red half and X 80 in its blue half.
    korvel::ReferencePictureDialog dialog(editor.form.get(), reference);
    QCOMPARE(dialog.ScalePercent->value(), 100.0);
    dialog.ScalePercent->setValue(50);
    dialog.OffsetX->setValue(64);
    dialog.OffsetY->setValue(-8.5);
    QCOMPARE(reference.Placement(), (ReferencePlacement{0.5, 64.0, -8.5}));
    QCOMPARE(editor.form->Picture2->ShownImage().pixel(40, 120), kDimRed);
    QCOMPARE(editor.form->Picture2->ShownImage().pixel(80, 120), kDimBlue);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // The button with the destructive role removes the picture, so the shown image matches the
    // drawing again.
    for (QAbstractButton* button : buttons->buttons())
      if (buttons->buttonRole(button) == QDialogButtonBox::DestructiveRole) button->click();
    QVERIFY(!reference.HasPicture());
    QCOMPARE(editor.form->Picture2->ShownImage(), editor.form->Picture2->Image());
  }

  // Each bad file: a message naming it, and the picture shown before stays exactly as it was.
  void BadPicturesChangeNothing_data() {
    // Each reason is text the warning must contain, next to the file's native path.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone.png" << "no such file";
    QTest::newRow("a folder") << "folder" << "not a regular file";
    QTest::newRow("text") << "notes.png" << "not a picture";
    QTest::newRow("damaged PNG") << "cut.png" << "damaged";
    QTest::newRow("too wide, refused from its header") << "wide.bmp" << "40000 x 1000 pixels";
    QTest::newRow("too many pixels") << "large.bmp" << "15000 x 15000 pixels";
    QTest::newRow("more than the toolkit reads") << "huge.bmp" << "its size cannot be read";
    QTest::newRow("more pixels than its bytes hold") << "hollow.bmp" << "5000 x 5000 pixels cannot be in a file of";
    QTest::newRow("another kind of image") << "image.ppm" << "a PPM picture";
  }
  void BadPicturesChangeNothing() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir files;
    QDir(files.path()).mkdir(QStringLiteral("folder"));
    WriteFile(files, QStringLiteral("notes.png"), "10 20\n30 40\n");
    // The PNG cut to half its bytes gives a file that starts as a picture but cannot be read to
    // the end.
    QByteArray png;
    {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      HalvesPicture(300, 300).save(&buffer, "PNG");
    }
    WriteFile(files, QStringLiteral("cut.png"), png.left(png.size() / 2));
    // A BMP header's width and height are plain little-endian numbers at bytes 18 and 22.
    QByteArray bmp;
    {
      QBuffer buffer(&bmp);
      buffer.open(QIODevice::WriteOnly);
      HalvesPicture(8, 8).save(&buffer, "BMP");
    }
    // This copies the small 8 x 8 BMP and writes the given width and height into its header, least
    // significant byte first. The header then claims a size its pixel data does not hold.
    const auto withSize = [&](qint32 width, qint32 height) {
      QByteArray header = bmp;
      for (int i = 0; i < 4; ++i) {
        header[18 + i] = static_cast<char>((width >> (8 * i)) & 0xFF);
        header[22 + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
      }
      return header;
    };
    WriteFile(files, QStringLiteral("wide.bmp"), withSize(40000, 1000));
    WriteFile(files, QStringLiteral("large.bmp"), withSize(15000, 15000));
    WriteFile(files, QStringLiteral("huge.bmp"), withSize(30000, 30000));
    WriteFile(files, QStringLiteral("hollow.bmp"), withSize(5000, 5000));
    SavePicture(files, QStringLiteral("image.ppm"), HalvesPicture(), "PPM");

    Editor editor;
    Draw(editor);
    ReferencePictureLink& reference = *editor.form->Reference;
    // The good picture and its placement are the state that each bad file must leave exactly as it
    // was.
    const QString good = SavePicture(files, QStringLiteral("good.png"), HalvesPicture(), "PNG");
    QVERIFY(reference.Load(good));
    reference.SetPlacement({1.25, 5.0, 6.0});
    const QImage shown = editor.form->Picture2->ShownImage();
    const QString path = files.filePath(name);
    // The bad path is tried twice, once through Ctrl+B and once through Load, and each attempt
    // must give one warning.
    reference.ChoosePicture = [&](const QString&) { return path; };
    reference.AdjustPlacement = [](ReferencePictureLink&) { return true; };
    // Removing the picture first shows that a failed pick through Ctrl+B brings nothing in.
    reference.Remove();
    editor.Key(editor.form->Picture2, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!reference.HasPicture());
    QVERIFY(reference.Load(good));
    reference.SetPlacement({1.25, 5.0, 6.0});
    QVERIFY(!reference.Load(path));

    QCOMPARE(editor.warnings.size(), 2);
    for (const QString& warning : editor.warnings) {
      QVERIFY2(warning.contains(QDir::toNativeSeparators(path)), qPrintable(warning));
      QVERIFY2(warning.contains(reason), qPrintable(warning));
    }
    QCOMPARE(reference.Path(), good);
    QCOMPARE(reference.Placement(), (ReferencePlacement{1.25, 5.0, 6.0}));
    QCOMPARE(editor.form->Picture2->ShownImage(), shown);
  }

  // Saved with the profile as a path relative to the document; reopened, it is back where it was.
  void DocumentRemembersThePicture() {
    // The picture sits in a subfolder whose name has spaces, next to the document, so the saved
    // line must hold a relative path with spaces.
    QTemporaryDir files;
    QDir(files.path()).mkpath(QStringLiteral("photos of vases"));
    const QString picture = SavePicture(files, QStringLiteral("photos of vases/tall vase.jpg"), HalvesPicture(), "JPEG");
    const QString document = files.filePath(QStringLiteral("vase.korvel"));
    QByteArray text;
    {
      Editor editor;
      Draw(editor);
      QVERIFY(editor.form->Reference->Load(picture));
      editor.form->Reference->SetPlacement({1.5, -12.25, 7.0});
      editor.form->Editor().ChooseProfileSavePath = [&](const QString&) { return document; };
      editor.form->Editor().SaveProfileWithDialog();
      QCOMPARE(editor.warnings, QStringList());
      QFile file(document);
      QVERIFY(file.open(QIODevice::ReadOnly));
      text = file.readAll();
    }
    // The header, then the reference line with scale, offsets and the relative file, then the
    // first point (0, 10) pressed by Draw.
    QVERIFY2(text.startsWith("# KORVEL profile 1\n# reference picture: scale 1.5 offset -12.25 7 file photos of vases/tall vase.jpg\n0 10\n"),
             text.constData());

    Editor reopened;
    QStringList notes;
    // Notes are collected through ShowNote, kept apart from the editor's warnings.
    reopened.form->Reference->ShowNote = [&](const QString& note) { notes << note; };
    QVERIFY(reopened.form->Editor().OpenFile(document));
    QCOMPARE(notes, QStringList());
    QCOMPARE(reopened.form->Reference->Path(), picture);
    QCOMPARE(reopened.form->Reference->Placement(), (ReferencePlacement{1.5, -12.25, 7.0}));
    QVERIFY(reopened.form->Reference->HasPicture());
    QCOMPARE(reopened.Points().size(), size_t(8));
    QVERIFY(reopened.form->Picture2->ShownImage() != reopened.form->Picture2->Image());

    // Moved away: a note, the profile opens, and saving again keeps the line.
    QVERIFY(QFile::rename(picture, picture + QStringLiteral(".moved")));
    Editor missing;
    missing.form->Reference->ShowNote = [&](const QString& note) { notes << note; };
    QVERIFY(missing.form->Editor().OpenFile(document));
    QCOMPARE(missing.warnings, QStringList());
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.first().contains(QStringLiteral("tall vase.jpg")) && notes.first().contains(QStringLiteral("not found")),
             qPrintable(notes.first()));
    QCOMPARE(missing.Points().size(), size_t(8));
    QVERIFY(!missing.form->Reference->HasPicture());
    QCOMPARE(missing.form->Picture2->ShownImage(), missing.form->Picture2->Image());
    const QString copy = files.filePath(QStringLiteral("copy.korvel"));
    missing.form->Editor().ChooseProfileSavePath = [&](const QString&) { return copy; };
    missing.form->Editor().SaveProfileWithDialog();
    QFile saved(copy);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), text);

    // A document without the line takes the picture away.
    const QString plain = WriteFile(files, QStringLiteral("plain.korvel"), "# KORVEL profile 1\n1 2\n3 4\n");
    QVERIFY(reopened.form->Editor().OpenFile(plain));
    QVERIFY(!reopened.form->Reference->HasPicture());
    QVERIFY(reopened.form->Reference->Path().isEmpty());
  }
};

// Builds main() to run all slots of ReferencePictureTest.
QTEST_MAIN(ReferencePictureTest)
#include "reference_picture_test.moc"
