#pragma once
// The editor's keys and modifier clicks: one list, from which the window's shortcuts are made, the F1
// window lists them and the manual page describes them.

#include <QKeySequence>
#include <QList>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace korvel {

class Form1;

struct ShortcutEntry {
  // Window-wide keys: they work whichever control has the focus. Empty for a click or a key of a mode.
  QList<QKeySequence> Keys;
  // What to press when it is not a window-wide key ("Shift+click").
  QString Gesture;
  QString Description;
  // Run by the keys; empty when another object of the window makes the shortcut itself.
  std::function<void(Form1&)> Command;
  // Editing keys act on what the user sees, so they rest while the about panel covers the editor.
  bool OnlyWhileEditorShown = true;
  // Held down, the key repeats its command (nudges); other keys fire once per press.
  bool Repeats = false;
  // Also a key of the animation strip's window, for when it has the keyboard.
  bool InStrip = false;
};

// Every entry, in the order the F1 window and the manual list them.
const std::vector<ShortcutEntry>& ShortcutList();

// What the user presses, as the F1 window and the manual print it: "Ctrl+Y, Ctrl+Shift+Z" or the gesture.
QString PressText(const ShortcutEntry& entry);

// Creates the window's shortcuts and names them in the tooltips of the canvas and the buttons.
void InstallShortcuts(Form1& form);

// Gives the animation strip's window the keys marked InStrip, running their commands on the form.
void InstallStripShortcuts(QWidget& strip, Form1& form);

// Keys that the window has as shortcuts but the list lacks, and listed keys the window has no shortcut
// for: empty when the list tells the truth.
QStringList ShortcutsNotMatchingTheList(const Form1& form);

}  // namespace korvel
