// Prints the editor's keyboard shortcuts as a man page section, read from a live window, so the manual
// lists exactly the keys the editor has.
//
// Usage: korvel_list_shortcuts   (roff on standard output; exit 1 if a key has no description, listed anyway)

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "ui/form1.h"
#include "ui/module1.h"

namespace korvel {
namespace {

// What each key does, for shortcuts that carry no "What's this" text of their own.
const std::map<QString, QString>& Descriptions() {
  static const std::map<QString, QString> descriptions = {
      {QStringLiteral("Ctrl+Z"), QStringLiteral("Undo the last edit.")},
      {QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Redo the edit last undone.")},
      {QStringLiteral("Ctrl+Y"), QStringLiteral("Redo the edit last undone.")},
      {QStringLiteral("Ctrl+O"), QStringLiteral("Open a profile or a texture image.")},
      {QStringLiteral("Ctrl+S"), QStringLiteral("Save the texture, as the Save Texture button does.")},
      {QStringLiteral("Ctrl+Shift+S"), QStringLiteral("Save the profile under a name you choose.")},
      {QStringLiteral("Ctrl+R"), QStringLiteral("Resample the profile to the next point count a texture can hold (2, 4, 8, 16, 32 or 64).")},
      {QStringLiteral("Ctrl+E"), QStringLiteral("Export the texture or a mesh in another format.")},
      {QStringLiteral("F3"), QStringLiteral("Open or close the shaded preview window.")},
      {QStringLiteral("Del"), QStringLiteral("Delete the selected point.")},
      {QStringLiteral("Backspace"), QStringLiteral("Delete the selected point.")},
      {QStringLiteral("Alt+Up"), QStringLiteral("Move the selected point up the list.")},
      {QStringLiteral("Alt+Down"), QStringLiteral("Move the selected point down the list.")},
      {QStringLiteral("Esc"), QStringLiteral("Clear the selection.")},
  };
  return descriptions;
}

// Man page text: a leading dot or quote would be read as a request, a backslash as an escape.
QString Roff(QString text) {
  text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
  if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\''))) text.prepend(QStringLiteral("\\&"));
  return text;
}

void Print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  using namespace korvel;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Module1 module;
  const std::unique_ptr<Form1> form = StartUp(module);

  // Keys that do the same thing share one entry, in the order the window made them.
  std::vector<std::pair<QString, QStringList>> entries;
  QStringList undescribed;
  const auto add = [&](const QKeySequence& key, QString description) {
    const QString keys = key.toString(QKeySequence::PortableText);
    if (keys.isEmpty()) return;
    if (description.isEmpty()) {
      const auto known = Descriptions().find(keys);
      if (known == Descriptions().end()) undescribed << keys;
      description = known == Descriptions().end() ? QStringLiteral("(not described yet)") : known->second;
    }
    auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == description; });
    if (same == entries.end()) entries.push_back({description, {keys}});
    else if (!same->second.contains(keys)) same->second << keys;
  };
  for (const QShortcut* shortcut : form->findChildren<QShortcut*>()) add(shortcut->key(), shortcut->whatsThis());
  for (const QAction* action : form->findChildren<QAction*>())
    for (const QKeySequence& key : action->shortcuts()) add(key, action->whatsThis());
  Print(QStringLiteral("[KEYBOARD SHORTCUTS]\nThe keys work anywhere in the editor window; the editing keys rest while the about panel covers it.\n"));
  for (const auto& [description, keys] : entries)
    Print(QStringLiteral(".TP\n.B %1\n%2\n").arg(Roff(keys.join(QStringLiteral(", "))), Roff(description)));
  if (undescribed.isEmpty()) return 0;
  std::fprintf(stderr,
               "korvel_list_shortcuts: no description for %s: give the shortcut a \"What's this\" text "
               "or describe it in Descriptions()\n",
               undescribed.join(QStringLiteral(", ")).toUtf8().constData());
  return 1;
}
