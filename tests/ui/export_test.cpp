// Export (Ctrl+E) from the window: the file and its sidecar, the refusals, and the real file dialog.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "editor_fixture.h"
#include "formats/profile_file.h"
#include "formats/sidecar.h"

using korvel::ExportFormat;
using korvel::ExportTarget;
using korvel::test::Editor;

namespace {

// Directories are listed too, not only files, and are sorted by name. This lets the check on the
// taken.exr folder see it.
QStringList Files(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); }

// Export is triggered only by the Ctrl+E shortcut on the form, so no menu is involved.
void PressExport(Editor& editor) { QTest::keyClick(editor.form.get(), Qt::Key_E, Qt::ControlModifier); }

// Runs ask while answer fills in the file dialog it opens, from inside the dialog's own event loop. A
// watchdog closes the dialog even if the answer found none, so the test cannot hang. Whether answered.
bool AnswerFileDialog(const std::function<void(QFileDialog&)>& answer, const std::function<void()>& ask) {
  bool answered = false;
  // The zero-delay timer is queued before ask runs, so it fires inside the dialog's own event
  // loop. If the active modal widget is not a QFileDialog, nothing is answered and answered stays
  // false.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    answer(*dialog);
    answered = true;
    // Accepting ends the dialog as if OK were pressed, so ask returns with the chosen file.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  // The watchdog is local, so it stops when this function returns. It closes any modal widget
  // still open after 5000 ms.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  watchdog.start(5000);
  ask();
  return answered;
}

}  // namespace

// Lets QTest data columns and QFETCH carry ExportFormat values.
Q_DECLARE_METATYPE(ExportFormat)

class ExportTest : public QObject {
  Q_OBJECT

 private slots:
  void WritesTheFileAndItsSidecar_data() {
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << ExportFormat::Bmp << QStringLiteral("vase.bmp");
    QTest::newRow("png") << ExportFormat::Png << QStringLiteral("vase.png");
    // The upper-case .PNG name checks that the sidecar name is built from the name as given:
    // vase.PNG.json.
    QTest::newRow("png16") << ExportFormat::Png16 << QStringLiteral("vase.PNG");
    QTest::newRow("exr") << ExportFormat::Exr << QStringLiteral("vase.exr");
  }
  void WritesTheFileAndItsSidecar() {
    QFETCH(ExportFormat, format);
    QFETCH(QString, name);
    QTemporaryDir dir;
    Editor editor;
    editor.AddPoints({{100, 10}, {20, 200}, {60, 90}, {127, 255}});
    const QString path = QDir(dir.path()).filePath(name);
    int asked = 0;
    // Replacing the question skips the dialog. asked proves it was asked exactly once per Ctrl+E.
    editor.form->AskExportTarget = [&] {
      ++asked;
      return std::optional<ExportTarget>(ExportTarget{path, format});
    };
    // Taken before the export, to compare with the written image and with the label afterwards.
    const QImage texture = editor.form->Picture1->Image();
    const QString label = editor.form->Label1->text();

    PressExport(editor);
    QCOMPARE(asked, 1);
    QCOMPARE(editor.warnings, QStringList());
    // Exactly two entries: the image and its sidecar, named after it with .json appended.
    QCOMPARE(Files(dir.path()), (QStringList{name, name + QStringLiteral(".json")}));
    // Only the 8-bit formats are read back and compared. For 16-bit PNG and EXR only the file's
    // presence is checked.
    if (format == ExportFormat::Bmp || format == ExportFormat::Png) {
      const QImage written = QImage(path).convertToFormat(QImage::Format_RGB32);
      QCOMPARE(written, texture.convertToFormat(QImage::Format_RGB32));
    }
    // Export is not Save Texture: the count label keeps its state.
    QCOMPARE(editor.form->Label1->text(), label);
  }

  void RefusalsAreShownAndWriteNothing() {
    QTemporaryDir dir;
    // A directory occupying the target path makes the third case's write fail.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("taken.exr"));
    QVERIFY(QDir().mkdir(folder));
    struct Case {
      int Points;
      ExportTarget Target;
      QString Reason;
    };
    // Three points with BMP must give kBinarySizeMessage. An EXR export to a .png name must give
    // the extension message. For the folder case the Reason is empty, and every text ends with an
    // empty string, so only the "Cannot save" prefix is checked.
    const Case cases[] = {
        {3, {QDir(dir.path()).filePath(QStringLiteral("three.bmp")), ExportFormat::Bmp},
         QString::fromLatin1(korvel::kBinarySizeMessage)},
        {2, {QDir(dir.path()).filePath(QStringLiteral("named.png")), ExportFormat::Exr}, QStringLiteral("EXR files end in .exr")},
        {2, {folder, ExportFormat::Exr}, QString()},
    };
    for (const Case& c : cases) {
      Editor editor;
      // Points go to (10, 20), (11, 21) and so on, one per click.
      for (int i = 0; i < c.Points; ++i) editor.Press(10 + i, 20 + i);
      editor.form->AskExportTarget = [&] { return std::optional<ExportTarget>(c.Target); };
      PressExport(editor);
      QCOMPARE(editor.warnings.size(), 1);
      QVERIFY2(editor.warnings.first().startsWith(QStringLiteral("Cannot save %1: ").arg(c.Target.Path)),
               qPrintable(editor.warnings.first()));
      QVERIFY2(editor.warnings.first().endsWith(c.Reason), qPrintable(editor.warnings.first()));
      // A refused export leaves the profile's point count as it was.
      QCOMPARE(editor.Store().PointCount, c.Points);
    }
    // Only the folder remains, so none of the refused exports left a file behind.
    QCOMPARE(Files(dir.path()), QStringList{QStringLiteral("taken.exr")});
  }

  void CancellingDoesNothing() {
    Editor editor;
    editor.AddPoints({{1, 2}, {3, 4}});
    // An empty optional is how a cancelled question is reported.
    editor.form->AskExportTarget = [] { return std::optional<ExportTarget>(); };
    PressExport(editor);
    QCOMPARE(editor.warnings, QStringList());
  }

  // The real dialog, answered from inside its own event loop: the filter picks the format, and a name
  // typed without extension gets the filter's.
  void TheDialogsFilterChoosesTheFormat() {
    QTemporaryDir dir;
    Editor editor;
    QStringList filters;
    std::optional<ExportTarget> target;
    QVERIFY(AnswerFileDialog(
        [&](QFileDialog& dialog) {
          filters = dialog.nameFilters();
          dialog.setDirectory(dir.path());
          // Two filters share *.png. Choosing the 16-bit one and typing "deep" without an
          // extension must give deep.png with the Png16 format, so the format comes from the
          // filter, not the extension.
          dialog.selectNameFilter(QStringLiteral("PNG 16-bit (*.png)"));
          dialog.selectFile(QStringLiteral("deep"));
        },
        [&] { target = korvel::ChooseExportTarget(editor.form.get()); }));
    // At least four filters must be offered, and the first four must be in exactly this order.
    QVERIFY(filters.size() >= 4);
    QCOMPARE(filters.mid(0, 4), (QStringList{QStringLiteral("BMP (*.bmp)"), QStringLiteral("PNG (*.png)"),
                                             QStringLiteral("PNG 16-bit (*.png)"), QStringLiteral("EXR (*.exr)")}));
    QVERIFY(target.has_value());
    QCOMPARE(target->Path, QDir(dir.path()).filePath(QStringLiteral("deep.png")));
    QCOMPARE(target->Format, ExportFormat::Png16);
    // A profile drawn in the editor proposes the default grid.
    QCOMPARE(target->Grid, korvel::GridOptions{});
  }

  // A map of another grid opened in the editor: Export proposes its rows, columns and curve, and the
  // profile saved as a document keeps them.
  void AnOpenedGridMapKeepsItsGrid() {
    QTemporaryDir dir;
    const QString map = QDir(dir.path()).filePath(QStringLiteral("vase.exr"));
    korvel::ExportOptions options;
    options.Sidecar = true;
    // Grid of 24 rows, 48 columns and the Smooth curve, written into the sidecar that OpenFile
    // reads back.
    options.Grid = {24, 48, korvel::ProfileCurve::Smooth};
    const std::vector<korvel::ProfilePoint> vase{{10, 250}, {50, 200}, {30, 120}, {45, 10}, {40, 5}};
    QVERIFY(korvel::ExportProfile(vase, ExportFormat::Exr, map, options).Ok);
    Editor editor;
    QVERIFY(editor.form->Editor().OpenFile(map));

    int rows = 0, columns = 0;
    std::optional<ExportTarget> target;
    QVERIFY(AnswerFileDialog(
        [&](QFileDialog& dialog) {
          // The spin boxes are found by object name. Their values are read before anything is
          // changed, so they are what the dialog proposed.
          rows = dialog.findChild<QSpinBox*>(QStringLiteral("rows"))->value();
          columns = dialog.findChild<QSpinBox*>(QStringLiteral("columns"))->value();
          dialog.setDirectory(dir.path());
          dialog.selectNameFilter(QStringLiteral("PNG 16-bit (*.png)"));
          dialog.selectFile(QStringLiteral("again"));
        },
        [&] { target = editor.form->AskExportTarget(); }));
    QCOMPARE(rows, 24);
    QCOMPARE(columns, 48);
    QVERIFY(target.has_value());
    QCOMPARE(target->Grid, options.Grid);

    const QString document = QDir(dir.path()).filePath(QStringLiteral("vase.korvel"));
    // Returning a fixed path stands in for the save dialog, so SaveProfileWithDialog writes
    // vase.korvel directly.
    editor.form->Editor().ChooseProfileSavePath = [&](const QString&) { return document; };
    editor.form->Editor().SaveProfileWithDialog();
    const korvel::OpenedProfile saved = korvel::OpenProfileFile(document);
    QVERIFY(saved.Ok());
    // The opened map's points must come back exactly as the five exported, and with the same grid.
    QCOMPARE(saved.Points, vase);
    QCOMPARE(saved.Grid, options.Grid);
  }
};

QTEST_MAIN(ExportTest)
#include "export_test.moc"
