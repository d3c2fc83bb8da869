// F1's window of keys and clicks, and the list it shares with the window's shortcuts and the manual.

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include "editor_fixture.h"
#include "ui/shortcut_window.h"
#include "ui/shortcuts.h"

using korvel::PressText;
using korvel::ShortcutEntry;
using korvel::ShortcutList;
using korvel::ShortcutWindow;
using korvel::test::Editor;

class ShortcutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's shortcuts and the list cannot drift apart: every shortcut is listed and every listed key works.
  void TheWindowHasExactlyTheListedKeys() {
    Editor editor;
    QCOMPARE(korvel::ShortcutsNotMatchingTheList(*editor.form), QStringList());
  }

  // Also from the about panel, where the editing keys rest.
  void F1ShowsEveryEntryOfTheListInOrder() {
    for (const bool startToWork : {true, false}) {
      Editor editor(startToWork);
      editor.Key(editor.form->Command5, Qt::Key_F1);
      auto* window = editor.form->findChild<ShortcutWindow*>();
      QVERIFY(window != nullptr);
      QVERIFY(window->isVisible());
      const QTreeWidget* table = window->Table();
      QCOMPARE(size_t(table->topLevelItemCount()), ShortcutList().size());
      for (int row = 0; row < table->topLevelItemCount(); ++row) {
        const ShortcutEntry& entry = ShortcutList()[static_cast<size_t>(row)];
        QCOMPARE(table->topLevelItem(row)->text(0), PressText(entry));
        QCOMPARE(table->topLevelItem(row)->text(1), entry.Description);
      }
    }
  }

  // Every key, click and mode key has words and something to press; no key is given two meanings.
  void EveryEntryIsDescribedOnce() {
    QStringList pressed;
    for (const ShortcutEntry& entry : ShortcutList()) {
      QVERIFY2(!PressText(entry).isEmpty(), qPrintable(entry.Description));
      QVERIFY2(entry.Description.endsWith(QLatin1Char('.')), qPrintable(PressText(entry)));
      for (const QKeySequence& keys : entry.Keys) {
        QVERIFY2(!pressed.contains(keys.toString()), qPrintable(keys.toString()));
        pressed << keys.toString();
      }
    }
    for (const char* expected : {"Click", "Shift+click", "Ctrl+click", "Ctrl+Z", "F1", "F3", "Ctrl+E"})
      QVERIFY2(pressed.contains(QString::fromLatin1(expected)) ||
                   std::any_of(ShortcutList().begin(), ShortcutList().end(),
                               [&](const ShortcutEntry& entry) { return entry.Gesture == QLatin1String(expected); }),
               expected);
  }

  // On whatever screen the editor is, the window lies wholly on it and every description shows whole: long
  // ones wrap within their column instead of running off the window's edge.
  void FitsTheScreenWithEveryDescriptionWhole() {
    Editor editor;
    editor.Key(editor.form->Picture2, Qt::Key_F1);
    auto* window = editor.form->findChild<ShortcutWindow*>();
    QVERIFY(window != nullptr);
    const QRect screen = editor.form->screen()->availableGeometry();
    QVERIFY2(screen.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4 on a screen of %5 x %6")
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(screen.width())
                            .arg(screen.height())));
    const QTreeWidget* table = window->Table();
    QVERIFY(table->columnWidth(0) + table->columnWidth(1) <= table->viewport()->width());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int row = 0; row < table->topLevelItemCount(); ++row) {
      const QTreeWidgetItem* item = table->topLevelItem(row);
      QVERIFY2(table->fontMetrics().horizontalAdvance(item->text(0)) + 2 * margin <= table->columnWidth(0),
               qPrintable(item->text(0)));
      const QRect text = table->fontMetrics().boundingRect(QRect(0, 0, table->columnWidth(1) - 2 * margin, 10000),
                                                           Qt::TextWordWrap, item->text(1));
      QVERIFY2(text.height() <= table->visualItemRect(item).height(), qPrintable(item->text(1)));
    }
    QVERIFY(table->verticalScrollBar()->maximum() == 0 || window->height() >= screen.height() / 2);
    // The grab's row tells every way it ends.
    QVERIFY(std::any_of(ShortcutList().begin(), ShortcutList().end(), [](const ShortcutEntry& entry) {
      return PressText(entry) == QLatin1String("G") && entry.Description.contains(QLatin1String("switching away"));
    }));
  }

  void F1AgainRaisesTheSameWindow() {
    Editor editor;
    editor.Key(editor.form->Picture2, Qt::Key_F1);
    auto* first = editor.form->findChild<ShortcutWindow*>();
    QVERIFY(first != nullptr);
    first->close();
    editor.Key(editor.form->List1, Qt::Key_F1);
    QCOMPARE(editor.form->findChildren<ShortcutWindow*>().size(), qsizetype(1));
    QVERIFY(first->isVisible());
  }

  // The tooltips keep the texts the window had and name the keys beside them.
  void TooltipsKeepTheirTextsAndNameTheKeys() {
    Editor editor;
    const QString canvas = editor.form->Picture2->toolTip();
    QVERIFY(canvas.startsWith(QStringLiteral("CLICK HERE TO ADD A POINT\n")));
    QVERIFY(canvas.contains(QStringLiteral("F1")));
    QVERIFY(editor.form->Command4->toolTip().startsWith(
        QStringLiteral("Only binary size can be used (2, 4, 8,16,32 or 64 points)\n")));
  }
};

QTEST_MAIN(ShortcutWindowTest)
#include "shortcut_window_test.moc"
