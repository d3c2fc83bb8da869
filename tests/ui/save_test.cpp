// "Save Texture" from the window: the file written, the saved state, and a failure that loses nothing.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "editor_fixture.h"

using korvel::test::Editor;

namespace {

// Runs the test body in a fresh temporary working directory and returns to the old one afterwards.
class WorkingDirectory {
 public:
  WorkingDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(temp_.path()); }
  ~WorkingDirectory() { QDir::setCurrent(previous_); }
  QString Path() const { return temp_.path(); }

 private:
  QString previous_;
  QTemporaryDir temp_;
};

QStringList SavedFiles(const QString& dir) {
  return QDir(dir).entryList(QStringList{QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

class SaveTest : public QObject {
  Q_OBJECT

 private slots:
  void SavedFileHoldsTheTextureExactly_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("2 points") << 2;
    QTest::newRow("64 points") << 64;
  }
  void SavedFileHoldsTheTextureExactly() {
    QFETCH(int, count);
    WorkingDirectory cwd;
    Editor editor;
    korvel::Form1& form = *editor.form;
    // Every row and column differs, so a flipped row order or swapped channels show.
    for (int i = 0; i < count; ++i) editor.Press(127 - i, 3 + i * 4);
    const auto before = editor.Store().Points;
    const QImage texture = form.Picture1->Image();

    QTest::mouseClick(form.Command4, Qt::LeftButton);
    QCOMPARE(editor.warnings, QStringList());
    const QStringList files = SavedFiles(cwd.Path());
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^MyWork_\\d\\d-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d\\.bmp$"))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    const QImage saved(QDir(cwd.Path()).filePath(files.first()), "BMP");
    QCOMPARE(saved.size(), QSize(64, count));
    for (int y = 0; y < count; ++y)
      for (int x = 0; x < 64; ++x) QCOMPARE(qRgb(qRed(saved.pixel(x, y)), qGreen(saved.pixel(x, y)), qBlue(saved.pixel(x, y))), texture.pixel(x, y));

    QCOMPARE(form.Label1->text(), QStringLiteral("%1 (Saved !)").arg(count));
    QCOMPARE(editor.Label1Color(), QColor(0, 150, 0));
    QCOMPARE(editor.Store().Points, before);
    QCOMPARE(form.Picture1->Image(), texture);

    // The next redraw ends the saved state.
    form.VScroll2->setValue(10);
    QCOMPARE(form.Label1->text(), QString::number(count));
    QCOMPARE(editor.Label1Color(), QColor(255, 0, 0));
  }

  void FailedSaveTellsWhyAndChangesNothing() {
    auto cwd = std::make_unique<WorkingDirectory>();
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{100, 10}, {20, 200}, {60, 90}, {127, 255}});
    editor.Choose(1);
    const auto before = editor.Store().Points;
    const QImage texture = form.Picture1->Image();
    const QImage profile = form.Picture2->Image();
    // Not even root can create a file in a directory that no longer exists.
    QVERIFY(QDir(cwd->Path()).removeRecursively());

    QTest::mouseClick(form.Command4, Qt::LeftButton);
    QCOMPARE(editor.warnings.size(), 1);
    // The file's name and then the system's reason.
    QVERIFY2(QRegularExpression(QStringLiteral("MyWork_[-_0-9]+\\.bmp\\W+\\w")).match(editor.warnings.first()).hasMatch(),
             qPrintable(editor.warnings.first()));
    QVERIFY(SavedFiles(cwd->Path()).isEmpty());
    QCOMPARE(form.Label1->text(), QStringLiteral("4"));
    QCOMPARE(editor.Label1Color(), QColor(255, 0, 0));
    QCOMPARE(editor.Store().Points, before);
    QCOMPARE(editor.Store().PointCount, 4);
    QCOMPARE(editor.Store().SelectedPoint, 2);
    QCOMPARE(form.Picture1->Image(), texture);
    QCOMPARE(form.Picture2->Image(), profile);
    QVERIFY(editor.SelectionControlsEnabled());

    // The editor goes on: a later edit works as before.
    editor.Press(5, 5);
    QCOMPARE(editor.Store().PointCount, 5);
    cwd.reset();
  }

  void SavedStateStaysUntilTheNextRedraw() {
    WorkingDirectory cwd;
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{100, 10}, {20, 200}});
    QTest::mouseClick(form.Command4, Qt::LeftButton);
    QTest::mouseClick(form.Command7, Qt::LeftButton);
    QTest::mouseClick(form.Command8, Qt::LeftButton);
    QCOMPARE(form.Label1->text(), QStringLiteral("2 (Saved !)"));
    // A second save in the same second does not replace the first file.
    QTest::mouseClick(form.Command4, Qt::LeftButton);
    QCOMPARE(SavedFiles(cwd.Path()).size(), 2);
    editor.Press(1, 1);
    QCOMPARE(form.Label1->text(), QStringLiteral("3"));
    QCOMPARE(editor.Label1Color(), QColor(0, 0, 0));
    QVERIFY(!form.Command4->isEnabled());
  }
};

QTEST_MAIN(SaveTest)
#include "save_test.moc"
