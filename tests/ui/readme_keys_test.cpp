// The README's key table and the editor's shortcut list (which the F1 window and the manual print) name the
// same keys and clicks.

#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>

#include "tests/docs/code_blocks.h"
#include "ui/shortcuts.h"

using korvel::ShortcutEntry;
using korvel::ShortcutList;

namespace {

// The first cells of the first table in the README's section on editing, one per row.
QStringList KeyCells() {
  const QString page = QString::fromStdString(korvel::docs::ReadFile(KORVEL_README));
  QStringList cells;
  bool inSection = false, inTable = false;
  for (const QString& line : page.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("## "))) inSection = line == QLatin1String("## Editing: keys, documents, undo");
    if (!inSection) continue;
    if (!line.startsWith(QLatin1Char('|'))) {
      if (inTable) break;
      continue;
    }
    if (inTable && !line.startsWith(QLatin1String("|---")))
      cells << line.section(QLatin1Char('|'), 1, 1).trimmed().remove(QLatin1Char('`'));
    inTable = true;  // the header row is no key
  }
  return cells;
}

// What the README writes for several keys at once.
QStringList KeysNamed(const QString& word) {
  if (word == QLatin1String("Enter")) return {QStringLiteral("Return"), QStringLiteral("Enter")};  // either Enter key
  if (word == QLatin1String("Delete")) return {QStringLiteral("Del")};
  if (word == QLatin1String("PageUp")) return {QStringLiteral("PgUp")};
  if (word == QLatin1String("PageDown")) return {QStringLiteral("PgDown")};
  if (word.endsWith(QLatin1String("+arrows"))) {
    const QString held = word.chopped(int(qstrlen("arrows")));
    return {held + QLatin1String("Left"), held + QLatin1String("Right"), held + QLatin1String("Up"),
            held + QLatin1String("Down")};
  }
  return {word};
}

// Ways to open a file that are no key or click of the editor window.
const QStringList kNotKeys{QStringLiteral("drop a file"), QStringLiteral("korvel FILE")};

bool IsModeKey(const ShortcutEntry& entry) { return entry.Gesture.endsWith(QLatin1String("(while grabbing)")); }

}  // namespace

class ReadmeKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void TheTableNamesExactlyTheListedKeysAndClicks() {
    const QStringList cells = KeyCells();
    QVERIFY2(cells.size() > 5, "the README's key table was not found");
    QStringList listedKeys, gestures;
    for (const ShortcutEntry& entry : ShortcutList()) {
      for (const QKeySequence& keys : entry.Keys) listedKeys << keys.toString(QKeySequence::PortableText);
      // The keys of a grab are told in the G row's words.
      if (entry.Keys.isEmpty() && !IsModeKey(entry)) gestures << entry.Gesture.toLower();
    }

    QStringList readmeKeys, readmeGestures, unknown;
    for (const QString& cell : cells) {
      for (const QString& word : cell.split(QRegularExpression(QStringLiteral(", | or ")))) {
        if (kNotKeys.contains(word)) continue;
        if (gestures.contains(word.toLower())) {
          readmeGestures << word.toLower();
          continue;
        }
        for (const QString& key : KeysNamed(word)) (listedKeys.contains(key) ? readmeKeys : unknown) << key;
      }
    }
    QStringList unmentioned;
    for (const QString& key : listedKeys + gestures)
      if (!readmeKeys.contains(key) && !readmeGestures.contains(key)) unmentioned << key;
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("in the README, not in the list: ") + unknown.join(QStringLiteral(", "))));
    QVERIFY2(unmentioned.isEmpty(), qPrintable(QStringLiteral("in the list, not in the README: ") + unmentioned.join(QStringLiteral(", "))));
  }
};

QTEST_MAIN(ReadmeKeysTest)
#include "readme_keys_test.moc"
