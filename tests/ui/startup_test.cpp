// The window as it opens: layout, fonts, start state, the about panel and closing.

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QTest>

#include "editor_fixture.h"
#include "ui/picture_box.h"
#include "ui/window_fonts.h"

using korvel::test::Editor;
using korvel::test::kBlack;

namespace {

// Checks the main window as it opens, building a fresh Editor fixture in each slot and reading its
// form, module and point store. Most slots pass false to the fixture, which leaves the about panel
// over the editor, as WindowOpensWithTheAboutPanelOverAnEmptyEditor confirms. Control turns a
// control's designer name into the form's member, so the geometry rows can be table-driven by
// string; std::map::at throws on a name not in the table. initTestCase runs before every slot and
// stops the whole case unless the primary screen is at 96 DPI, because every expected pixel
// rectangle assumes that scale.
QWidget* Control(korvel::Form1& form, const QString& name) {
  const std::map<QString, QWidget*> controls = {
      {"Frame2", form.Frame2},     {"Command7", form.Command7}, {"VScroll2", form.VScroll2}, {"Picture3", form.Picture3},
      {"Command6", form.Command6}, {"Command5", form.Command5}, {"Command4", form.Command4}, {"Frame1", form.Frame1},
      {"Command3", form.Command3}, {"Command2", form.Command2}, {"Command1", form.Command1}, {"List1", form.List1},
      {"VScroll1", form.VScroll1}, {"HScroll1", form.HScroll1}, {"Picture2", form.Picture2}, {"Picture1", form.Picture1},
      {"Label4", form.Label4},     {"Label3", form.Label3},     {"Label2", form.Label2},     {"Line2", form.Line2},
      {"Line1", form.Line1},       {"Label1", form.Label1},     {"Command8", form.Command8}, {"Picture4", form.Picture4},
      {"Label8", form.Label8},     {"Label6", form.Label6},     {"Label5", form.Label5}};
  return controls.at(name);
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // At 1440 twips per inch, 96 DPI gives 15 twips per pixel, the factor the geometry rows and the
  // module's TwipsPerPixelX/Y checks assume; another DPI fails here once instead of in every row.
  void initTestCase() { QVERIFY(QGuiApplication::primaryScreen()->logicalDotsPerInchX() == 96.0); }

  // Each row is named after its control, so a failure names the control that is out of place;
  // rectangles are left, top, width, height.
  void ControlsStandWhereTheTwipsPlaceThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    const std::pair<const char*, QRect> rows[] = {
        {"Frame2", {8, 0, 849, 561}},     {"Command7", {800, 504, 57, 25}}, {"VScroll2", {768, 8, 17, 553}},
        {"Picture3", {280, 8, 481, 553}}, {"Command6", {8, 536, 89, 25}},   {"Command5", {800, 536, 57, 25}},
        {"Command4", {112, 536, 153, 25}}, {"Frame1", {104, 360, 161, 65}}, {"Command3", {72, 24, 81, 25}},
        {"Command2", {8, 40, 57, 17}},    {"Command1", {8, 16, 57, 17}},    {"List1", {8, 8, 89, 504}},
        {"VScroll1", {248, 24, 17, 265}}, {"HScroll1", {104, 296, 137, 17}}, {"Picture2", {104, 24, 128, 256}},
        {"Picture1", {152, 432, 64, 2}},  {"Label4", {112, 504, 145, 33}},  {"Label3", {112, 8, 153, 17}},
        {"Label2", {104, 336, 33, 17}},   {"Line2", {104, 0, 1, 16}},       {"Line1", {104, 320, 1, 16}},
        {"Label1", {8, 512, 89, 17}},     {"Command8", {744, 528, 97, 25}}, {"Picture4", {192, 8, 534, 482}},
        {"Label8", {592, 512, 129, 17}},  {"Label6", {192, 512, 417, 17}},  {"Label5", {192, 496, 537, 17}}};
    for (const auto& [name, pixels] : rows) QTest::newRow(name) << QString::fromLatin1(name) << pixels;
  }
  void ControlsStandWhereTheTwipsPlaceThem() {
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    // geometry() is relative to each control's parent, so controls placed inside a frame are
    // compared in that frame's coordinates.
    Editor editor(false);
    QCOMPARE(Control(*editor.form, name)->geometry(), pixels);
  }

  void WindowOpensWithTheAboutPanelOverAnEmptyEditor() {
    Editor editor(false);
    korvel::Form1& form = *editor.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("KORVEL 1.0.2"));
    QCOMPARE(form.size(), QSize(868, 569));
    // Equal minimum and maximum sizes fix the window at 868x569, so the user cannot resize it.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.Label8->text(), QStringLiteral("Version: 1.0.2"));
    QCOMPARE(form.Label6->text(), QStringLiteral("June 2007"));
    QVERIFY(!form.Label5->text().isEmpty());
    QVERIFY(form.Frame2->isVisible());
    // The panel lies over every other control; only the margins stay uncovered.
    for (QWidget* editorControl : {static_cast<QWidget*>(form.Picture2), static_cast<QWidget*>(form.List1),
                                   static_cast<QWidget*>(form.Command7), static_cast<QWidget*>(form.Command5)}) {
      // childAt returns the deepest child at a point, so a widget inside the panel passes through
      // isAncestorOf rather than the direct compare.
      const QPoint middle = editorControl->mapTo(&form, editorControl->rect().center());
      QWidget* top = form.childAt(middle);
      QVERIFY(top == form.Frame2 || form.Frame2->isAncestorOf(top));
    }
    // x = 3 lies left of both Frame2 and List1, which start at x = 8, so nothing may cover that
    // margin.
    QCOMPARE(form.childAt(QPoint(3, 300)), nullptr);

    QCOMPARE(editor.module.ViewValues.ViewDistance, 1000);
    QCOMPARE(editor.module.ViewValues.ViewElevation, 0.0);
    QCOMPARE(editor.module.TwipsPerPixelX, 15.0);
    QCOMPARE(editor.module.TwipsPerPixelY, 15.0);
    // The preview centre is half of Picture3's 481x553, rounded down: 481 / 2 = 240 and 553 / 2 =
    // 276.
    QCOMPARE(editor.module.PreviewCenterX, 240);
    QCOMPARE(editor.module.PreviewCenterY, 276);
    QCOMPARE(editor.Store().PointCount, 0);

    QCOMPARE(form.Picture2->Image().size(), QSize(128, 256));
    QCOMPARE(form.Picture1->Image().size(), QSize(64, 2));
    QCOMPARE(form.Picture3->Image().size(), QSize(481, 553));
    // Every pixel of every canvas is compared, so a single stray pixel drawn before any point
    // exists fails.
    for (korvel::Canvas* canvas : {form.Picture1, form.Picture2, form.Picture3}) {
      const QImage& image = canvas->Image();
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) QCOMPARE(image.pixel(x, y), kBlack);
    }

    QCOMPARE(form.List1->count(), 0);
    QCOMPARE(form.Label1->text(), QStringLiteral("0"));
    QCOMPARE(editor.Label1Color(), QColor(0, 0, 0));
    QVERIFY(editor.SelectionControlsDisabled());
    QVERIFY(!form.Command1->isEnabled());
    QVERIFY(form.VScroll2->isEnabled());
    QCOMPARE(form.VScroll2->value(), 0);
    // Save stays off with 0 points, since 0 is not among the sizes 2 to 64 that the save tip
    // names.
    QVERIFY(!form.Command4->isEnabled());
    QVERIFY(form.Command5->isEnabled() && form.Command6->isEnabled() && form.Command7->isEnabled());
  }

  void RangesTextsAndTipsAreTheDesignedOnes() {
    Editor editor(false);
    korvel::Form1& form = *editor.form;
    QCOMPARE(form.HScroll1->minimum(), 0);
    // The ranges 0..127 and 0..255 give one scroll step per pixel of Picture2's 128x256 canvas.
    QCOMPARE(form.HScroll1->maximum(), 127);
    QCOMPARE(form.HScroll1->orientation(), Qt::Horizontal);
    QCOMPARE(form.VScroll1->maximum(), 255);
    QCOMPARE(form.VScroll1->orientation(), Qt::Vertical);
    QCOMPARE(form.VScroll2->maximum(), 180);
    QCOMPARE(form.Frame1->title(), QStringLiteral("Selected point"));
    QVERIFY(form.Frame2->title().isEmpty());
    const std::pair<QPushButton*, const char*> buttons[] = {
        {form.Command1, "UP"},          {form.Command2, "DOWN"},       {form.Command3, "Delete point"},
        {form.Command4, "Save Texture"}, {form.Command5, "Quit"},       {form.Command6, "Delete All"},
        {form.Command7, "About"},       {form.Command8, "Start to work"}};
    for (const auto& [button, text] : buttons) QCOMPARE(button->text(), QString::fromLatin1(text));
    QCOMPARE(form.Label2->text(), QStringLiteral("axe"));
    QCOMPARE(form.Label3->text(), QStringLiteral("Draw the section here"));
    QVERIFY(form.Label4->wordWrap());
    QVERIFY(form.Label1->alignment() & Qt::AlignHCenter);
    QVERIFY(form.Label8->alignment() & Qt::AlignRight);
    // The designed tips come first, unchanged; the lines after them name the keys.
    const QStringList saveTip = form.Command4->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(saveTip.first(), QStringLiteral("Only binary size can be used (2, 4, 8,16,32 or 64 points)"));
    QVERIFY(saveTip.size() > 1 && saveTip.last().contains(QStringLiteral("Ctrl+S")));
    const QStringList canvasTip = form.Picture2->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(canvasTip.first(), QStringLiteral("CLICK HERE TO ADD A POINT"));
    // The lines are joined with spaces so a key named on any line of the tip counts.
    for (const char* key : {"Shift+click", "Ctrl+click", "Ctrl+Z"})
      QVERIFY2(canvasTip.join(QLatin1Char(' ')).contains(QLatin1String(key)), key);
  }

  void FontsAreNamedAsDesignedAndResolveToAnInstalledFace() {
    Editor editor(false);
    korvel::Form1& form = *editor.form;
    const struct {
      QWidget* control;
      const char* family;
      double points;
      bool bold;
    } rows[] = {{form.Command5, "MS Sans Serif", 8.25, false}, {form.Label5, "MS Sans Serif", 8.25, false},
                {form.Command3, "MS Sans Serif", 8.25, false}, {form.Command1, "MS Sans Serif", 8.25, false},
                {form.Label3, "MS Sans Serif", 8.25, true},    {form.Label1, "MS Sans Serif", 9.75, true},
                {form.List1, "Arial", 6.0, false}};
    for (const auto& row : rows) {
      const QFont font = row.control->font();
      QCOMPARE(font.family(), QString::fromLatin1(row.family));
      QCOMPARE(font.pointSizeF(), row.points);
      QCOMPARE(font.bold(), row.bold);
      QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
      // Where the face is missing its stand-in must be a real sans face, not whatever fontconfig picks.
      const QString resolved = QFontInfo(font).family();
      QVERIFY2(resolved == QString::fromLatin1(row.family) || resolved == QStringLiteral("Liberation Sans"),
               qPrintable(resolved));
    }
  }

  // The note lies under the about panel at start; whichever way the panel goes, the note fits once it shows.
  void BinarySizeNoteFitsItsBox_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Start to work") << 0;
    QTest::newRow("a click on the about picture") << 1;
    QTest::newRow("hidden, as when a document opens") << 2;
    QTest::newRow("hidden before the window shows") << 3;
  }

  // The stand-in face is wider than the dialog face; the note must still end above the Save Texture button.
  void BinarySizeNoteFitsItsBox() {
    QFETCH(int, way);
    korvel::Module1 module;
    std::unique_ptr<korvel::Form1> form;
    // Way 3 skips StartUp: it registers the font substitutes itself before the form exists and
    // hides the panel before the first show, so the note is never laid out under a visible panel.
    if (way == 3) {
      korvel::RegisterFontSubstitutes();
      form = std::make_unique<korvel::Form1>(module);
      form->Frame2->hide();
      form->show();
    } else {
      form = korvel::StartUp(module);
    }
    // Waiting until the window is exposed lets layout settle before the note's geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (way == 0) QTest::mouseClick(form->Command8, Qt::LeftButton);
    if (way == 1) QTest::mouseClick(form->Picture4, Qt::LeftButton);
    if (way == 2) form->Frame2->hide();
    QVERIFY(!form->Frame2->isVisible());
    const QLabel& note = *form->Label4;
    QCOMPARE(note.text(), QString::fromLatin1(korvel::kBinarySizeMessage));
    const QRect text = korvel::test::WrappedTextRect(note);
    QVERIFY2(note.contentsRect().contains(text), qPrintable(QStringLiteral("text %1x%2 in a %3x%4 box")
                                                               .arg(text.width()).arg(text.height())
                                                               .arg(note.width()).arg(note.height())));
    // Label4's box spans y 504 to 537 and Command4 starts at y 536, so the two overlap by one
    // pixel; the wrapped text itself must end above 536.
    QVERIFY(note.mapToParent(text.bottomLeft()).y() < form->Command4->geometry().top());
    // Narrowed, not shrunk out of sight.
    QVERIFY(note.font().pointSizeF() >= 7.0);
  }

  void TabOrderFollowsTheDesign() {
    Editor editor(false);
    korvel::Form1& form = *editor.form;
    const QList<QWidget*> order = {form.Picture1, form.Picture2, form.HScroll1, form.VScroll1, form.List1,
                                   form.Command1, form.Command2, form.Command3, form.Command4, form.Command5,
                                   form.Command6, form.Picture3, form.VScroll2, form.Picture4, form.Command7,
                                   form.Command8};
    // Inner widgets such as the list's viewport sit in the chain too; only the controls' order counts.
    QList<QWidget*> chain;
    // The walk starts at Picture1 and follows nextInFocusChain until it comes back round, keeping
    // only the first visit to each listed control.
    QWidget* widget = order.first();
    do {
      if (order.contains(widget) && !chain.contains(widget)) chain.append(widget);
      widget = widget->nextInFocusChain();
    } while (widget != order.first());
    QCOMPARE(chain, order);
  }

  void AboutPanelHidesAndShowsWithoutRedrawing() {
    Editor editor(false);
    korvel::Form1& form = *editor.form;
    // Exactly the pixels the JPEG decoder gives for the picture, inside the sunken border.
    const QImage designed = QImage(QStringLiteral(KORVEL_ABOUT_JPEG)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(designed.size(), QSize(530, 478));
    QCOMPARE(form.Picture4->Picture(), designed);
    QCOMPARE(form.Picture4->frameWidth(), 2);
    const QImage shown = form.Picture4->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab includes the 2-pixel sunken frame: 534x482 minus 2x2 on each axis leaves 530x478,
    // the picture's size, which contentsRect crops out.
    QCOMPARE(shown.copy(form.Picture4->contentsRect()), designed);

    // Text lines and the empty panel do nothing.
    QTest::mouseClick(form.Label5, Qt::LeftButton);
    // Point 50, 300 lies left of Picture4, which starts at x = 192, so it hits the bare panel.
    QTest::mouseClick(form.Frame2, Qt::LeftButton, Qt::NoModifier, QPoint(50, 300));
    QVERIFY(form.Frame2->isVisible());

    QTest::mouseClick(form.Command8, Qt::LeftButton);
    QVERIFY(!form.Frame2->isVisible());
    editor.AddPoints({{20, 30}, {60, 90}});
    // A mark no redraw would leave: anything that repaints the canvases or the label wipes these.
    form.Picture3->SetPixel(5, 5, qRgb(1, 2, 3));
    form.Label1->setText(QStringLiteral("marker"));
    const QImage profile = form.Picture2->Image();

    // Round 1 dismisses the panel by clicking the picture and the other rounds use Start to work,
    // so both ways of closing must leave the canvases unrepainted.
    for (int round = 0; round < 3; ++round) {
      QTest::mouseClick(form.Command7, Qt::LeftButton);
      QVERIFY(form.Frame2->isVisible());
      if (round == 1) {
        QTest::mouseClick(form.Picture4, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
      } else {
        QTest::mouseClick(form.Command8, Qt::LeftButton);
      }
      QVERIFY(!form.Frame2->isVisible());
    }
    QCOMPARE(form.Picture3->Image().pixel(5, 5), qRgb(1, 2, 3));
    QCOMPARE(form.Label1->text(), QStringLiteral("marker"));
    QCOMPARE(form.Picture2->Image(), profile);
    QCOMPARE(editor.Store().PointCount, 2);
    // With 2 points, a binary size, save is enabled even though the panel came and went three
    // times.
    QVERIFY(form.Command4->isEnabled());
  }

  void ClosingTheWindowEndsTheProgramLikeQuit() {
    Editor editor;
    editor.AddPoints({{20, 30}});
    // With quitOnLastWindowClosed set, closing the only window ends the event loop.
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QVERIFY(editor.form->close());
    QCOMPARE(editor.Store().PointCount, 1);
    // Closing keeps the point and raises no warning.
    QCOMPARE(editor.warnings.size(), 0);

    Editor quitting;
    quitting.AddPoints({{20, 30}});
    // Quit through the button must end the program the same way, counted once by the fixture's
    // quits, again leaving the point in the store.
    QTest::mouseClick(quitting.form->Command5, Qt::LeftButton);
    QCOMPARE(quitting.quits, 1);
    QCOMPARE(quitting.Store().PointCount, 1);
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
