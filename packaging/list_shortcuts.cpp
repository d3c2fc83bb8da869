// Prints the editor's keys and modifier clicks as a man page section, from the list the window makes its
// shortcuts from and its F1 window shows, so the manual lists exactly what the editor has.
//
// Usage: korvel_list_shortcuts   (roff on standard output; exit 1 if the window's shortcuts and the list differ)

#include <QApplication>
#include <cstdio>
#include <memory>

#include "ui/form1.h"
#include "ui/module1.h"
#include "ui/shortcuts.h"

namespace {

// Man page text: a leading dot or quote would be read as a request, a backslash as an escape.
QString Roff(QString text) {
  text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
  if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\''))) text.prepend(QStringLiteral("\\&"));
  return text;
}

void Print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

}  // namespace

int main(int argc, char** argv) {
  using namespace korvel;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Module1 module;
  const std::unique_ptr<Form1> form = StartUp(module);

  Print(QStringLiteral("[KEYS AND CLICKS]\nThe keys work anywhere in the editor window; the editing keys rest while the "
                       "about panel covers it. F1 shows this list in the editor.\n"));
  for (const ShortcutEntry& entry : ShortcutList())
    Print(QStringLiteral(".TP\n.B %1\n%2\n").arg(Roff(PressText(entry)), Roff(entry.Description)));
  const QStringList mismatches = ShortcutsNotMatchingTheList(*form);
  if (mismatches.isEmpty()) return 0;
  std::fprintf(stderr, "korvel_list_shortcuts: the window's shortcuts and ui/shortcuts.cpp's list differ: %s\n",
               mismatches.join(QStringLiteral(", ")).toUtf8().constData());
  return 1;
}
