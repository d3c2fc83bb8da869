// F1's window of keys and clicks, and the list it shares with the window's shortcuts and the manual.

#include <QApplication>
#include <QPushButton>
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
