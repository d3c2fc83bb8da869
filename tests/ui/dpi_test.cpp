// The window on a 120-dpi screen (12 twips a pixel): the canvases keep their sizes in pixels, the rest
// follows the twips. Run with the toolkit's own scaling off, as the program runs.

#include <QTest>

#include "editor_fixture.h"

using korvel::test::Editor;

class DpiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 120.0); }

  void CanvasesKeepTheirPixelsWhileTheLayoutFollowsTheTwips() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    QCOMPARE(editor.module.TwipsPerPixelX, 12.0);
    QCOMPARE(editor.module.TwipsPerPixelY, 12.0);
    QCOMPARE(form.Picture2->geometry(), QRect(130, 30, 128, 256));
    QCOMPARE(form.Picture1->geometry(), QRect(190, 540, 64, 2));
    // 7215 x 8295 twips: 601 x 691 pixels, so the preview centre moves to (300, 345).
    QCOMPARE(form.Picture3->geometry(), QRect(350, 10, 601, 691));
    QCOMPARE(editor.module.PreviewCenterX, int16_t{300});
    QCOMPARE(editor.module.PreviewCenterY, int16_t{345});
    QCOMPARE(form.Command4->geometry(), QRect(140, 670, 191, 31));
    QCOMPARE(form.size(), QSize(1085, 711));
  }

  void BinarySizeNoteFitsItsBox() {
    Editor editor;
    const QLabel& note = *editor.form->Label4;
    QVERIFY(note.contentsRect().contains(korvel::test::WrappedTextRect(note)));
  }

  void TextureRowsStayOnePixelEach() {
    Editor editor;
    editor.AddPoints({{10, 20}, {127, 255}, {64, 0}, {0, 128}});
    QCOMPARE(editor.form->Picture1->Image().size(), QSize(64, 4));
    QCOMPARE(editor.form->Picture1->size(), QSize(64, 4));
  }
};

QTEST_MAIN(DpiTest)
#include "dpi_test.moc"
