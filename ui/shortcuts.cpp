/*
 * Builds one static list of shortcut entries on first use, and everything else is derived from it.
 * InstallShortcuts makes a QShortcut on the form for each key of each entry with a command;
 * InstallStripShortcuts does the same on the animation strip's window for entries marked InStrip.
 * PressText prints an entry's keys or gesture for the F1 window, and ShortcutsNotMatchingTheList
 * compares the list with the shortcuts and actions found on the form. Entries without a command
 * are only listed: clicks, keys of a mode, or keys another object registers itself, such as F3.
 * The helpers fill the entry's fields positionally, in declaration order.
 */
#include "ui/shortcuts.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "ui/animation_link.h"
#include "ui/canvas.h"
#include "ui/form1.h"
#include "ui/profile_editor.h"
#include "ui/reference_picture_link.h"
#include "ui/shortcut_window.h"

namespace korvel {
namespace {

// No keys, so InstallShortcuts makes no shortcut for it and PressText prints the gesture instead.
ShortcutEntry Click(const char* gesture, const char* description) {
  return {{}, QString::fromLatin1(gesture), QString::fromLatin1(description), {}, true};
}

// Positional initialisation: keys, empty gesture, description, command, flag; Repeats and InStrip
// keep their defaults.
ShortcutEntry Keys(QList<QKeySequence> keys, const char* description, std::function<void(Form1&)> command = {},
                   bool onlyWhileEditorShown = true) {
  return {std::move(keys), QString(), QString::fromLatin1(description), std::move(command), onlyWhileEditorShown};
}

// Still a form shortcut through InstallShortcuts; InStrip also puts it on the strip's window.
ShortcutEntry StripKeys(QList<QKeySequence> keys, const char* description, std::function<void(Form1&)> command) {
  ShortcutEntry entry = Keys(std::move(keys), description, std::move(command));
  entry.InStrip = true;
  return entry;
}

// Ctrl+arrow moves the selected point a pixel, Ctrl+Shift+arrow 8; held down, they repeat.
ShortcutEntry Nudge(Qt::Key arrow, int step, int dx, int dy) {
  // Example: Nudge(Qt::Key_Left, 8, -1, 0) binds Ctrl+Shift+Left and calls NudgeSelected(-8, 0).
  const QKeyCombination keys = step == 1 ? Qt::CTRL | arrow : Qt::CTRL | Qt::SHIFT | arrow;
  ShortcutEntry entry = Keys({keys}, "", [=](Form1& form) { form.Editor().NudgeSelected(dx * step, dy * step); });
  // The text is built after Keys because it needs arguments; that example reads "8 pixels left",
  // the key's portable name lowered.
  entry.Description = QStringLiteral("Nudge the selected point %1 %2 %3, stopping at the edges; nudges of one point "
                                     "in a row are one undo step.")
                          .arg(step)
                          .arg(step == 1 ? QStringLiteral("pixel") : QStringLiteral("pixels"))
                          .arg(QKeySequence(arrow).toString(QKeySequence::PortableText).toLower());
  // Makes AddShortcut leave auto-repeat on, so holding the arrow keeps nudging.
  entry.Repeats = true;
  return entry;
}

std::vector<ShortcutEntry> MakeList() {
  // Passed as OnlyWhileEditorShown, so open, save-as and F1 also work while Frame2 is visible.
  constexpr bool kAlways = false;
  return {
      Click("Click", "Add a point at the end of the profile (any mouse button)."),
      Click("Shift+click", "Insert a point after the selected one and select it."),
      Click("Ctrl+click", "Add a point on the axis (X = 0)."),
      StripKeys({Qt::CTRL | Qt::Key_Z}, "Undo the last edit.", [](Form1& form) { form.Editor().Undo(); }),
      StripKeys({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}, "Redo the edit last undone.",
           [](Form1& form) { form.Editor().Redo(); }),
      // Opening and saving a document also work from the about panel; an opened file hides it.
      Keys({Qt::CTRL | Qt::Key_O}, "Open a profile or a texture image.", [](Form1& form) { form.Editor().OpenWithDialog(); },
           kAlways),
      Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_S}, "Save the profile under a name you choose.",
           [](Form1& form) { form.Editor().SaveProfileWithDialog(); }, kAlways),
      Keys({Qt::CTRL | Qt::Key_S}, "Save the texture, as the Save Texture button does.",
           [](Form1& form) { form.Editor().SaveTextureIfEnabled(); }),
      Keys({Qt::CTRL | Qt::Key_E}, "Export the texture or a mesh in another format."),
      Keys({Qt::CTRL | Qt::Key_R},
           "Resample the profile to the next point count a texture can hold (2, 4, 8, 16, 32 or 64).",
           [](Form1& form) { form.Editor().ResampleToValidSize(); }),
      Keys({Qt::Key_Delete, Qt::Key_Backspace}, "Delete the selected point.",
           [](Form1& form) { form.Editor().DeleteSelectedPoint(); }),
      Keys({Qt::ALT | Qt::Key_Up}, "Move the selected point up the list.",
           [](Form1& form) { form.Editor().MoveSelectedPoint(true); }),
      Keys({Qt::ALT | Qt::Key_Down}, "Move the selected point down the list.",
           [](Form1& form) { form.Editor().MoveSelectedPoint(false); }),
      Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_R},
           "Smooth the profile: a smooth curve through its points, sampled evenly along it to the next count a "
           "texture can hold that is at least twice the points less one (at most 64), both ends kept.",
           [](Form1& form) { form.Editor().SmoothProfile(); }),
      Keys({Qt::Key_Escape}, "Clear the selection.", [](Form1& form) { form.Editor().ClearSelection(); }),
      Keys({Qt::Key_G},
           "Grab the selected point, or with none the one nearest the pointer (within 8 pixels): it follows the "
           "pointer until a left click or Enter places it (one undo step); Esc, a right click, leaving the "
           "window or switching away puts it back.",
           [](Form1& form) { form.Editor().StartGrab(); }),
      Click("X, Y (while grabbing)", "Keep the grabbed point on one axis; the same key again frees it."),
      Click("Arrows, Shift+arrows (while grabbing)", "Move the grabbed point by 1 or 8 pixels."),
      Nudge(Qt::Key_Left, 1, -1, 0),
      Nudge(Qt::Key_Right, 1, 1, 0),
      Nudge(Qt::Key_Up, 1, 0, -1),
      Nudge(Qt::Key_Down, 1, 0, 1),
      Nudge(Qt::Key_Left, 8, -1, 0),
      Nudge(Qt::Key_Right, 8, 1, 0),
      Nudge(Qt::Key_Up, 8, 0, -1),
      Nudge(Qt::Key_Down, 8, 0, 1),
      Keys({Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2},
           "Type the selected point's coordinates; Enter applies them as one undo step, Esc cancels.",
           [](Form1& form) { form.Editor().TypeSelectedCoordinates(); }),
      Click("Double-click a list row", "Type that point's coordinates."),
      Keys({Qt::Key_F3}, "Open or close the shaded preview window; in it, Ctrl+W closes it too."),
      Keys({Qt::CTRL | Qt::Key_B},
           "Pick a picture to trace (PNG, JPEG or BMP), shown dimmed under the profile, and set its scale and offset.",
           [](Form1& form) { form.Reference->ChooseAndAdjust(); }),
      Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_B}, "Hide or show the reference picture.",
           [](Form1& form) { form.Reference->ToggleShown(); }),
      StripKeys({Qt::Key_K}, "Add a keyframe at the current time holding the profile shown (the first one opens the "
           "animation strip). Edits at a keyframe's time change it; edits between keyframes add one there.",
           [](Form1& form) { form.Editor().AddKeyframe(); }),
      StripKeys({Qt::SHIFT | Qt::Key_K}, "Delete the keyframe at the current time.",
           [](Form1& form) { form.Editor().DeleteKeyframe(); }),
      StripKeys({Qt::Key_PageUp}, "Go to the previous keyframe (unless the list or a scroll bar has the focus).",
           [](Form1& form) { form.Editor().StepToKeyframe(-1); }),
      StripKeys({Qt::Key_PageDown}, "Go to the next keyframe (unless the list or a scroll bar has the focus).",
           [](Form1& form) { form.Editor().StepToKeyframe(1); }),
      StripKeys({Qt::Key_Space}, "Play the animation at its frames per second, or pause it (unless a button or the "
           "list has the focus).", [](Form1& form) { form.Animation->PlayOrPause(); }),
      StripKeys({Qt::Key_F4}, "Open or close the animation strip: the time line with its keyframes and the "
           "animation's settings.", [](Form1& form) { form.Animation->ToggleStrip(); }),
      Keys({Qt::Key_F1}, "Show this list of keys and clicks.", [](Form1& form) { ShowShortcutWindow(form); }, kAlways),
  };
}

// PortableText gives the same text on every platform, so list keys and live shortcuts compare as
// plain strings.
QString KeyText(const QKeySequence& keys) { return keys.toString(QKeySequence::PortableText); }

// Each key sequence of an entry gets its own QShortcut, parented to the form or the given window,
// which Qt deletes them with.
void AddShortcut(Form1& form, const ShortcutEntry& entry, const QKeySequence& keys, QWidget* window = nullptr) {
  auto* shortcut = new QShortcut(keys, window != nullptr ? window : &form);
  shortcut->setContext(Qt::WindowShortcut);
  // A key held down would otherwise fire many edits; each press is one, unless the key is meant to repeat.
  shortcut->setAutoRepeat(entry.Repeats);
  // entry refers into the static list of ShortcutList, which lives until the program ends. An
  // entry with OnlyWhileEditorShown does nothing while Frame2 is visible.
  QObject::connect(shortcut, &QShortcut::activated, &form, [&form, &entry] {
    if (!entry.OnlyWhileEditorShown || !form.Frame2->isVisible()) entry.Command(form);
  });
}

// Appends on a new line, keeping any tooltip the control already had.
void AddToToolTip(QWidget* control, const QString& hint) {
  const QString tip = control->toolTip();
  control->setToolTip(tip.isEmpty() ? hint : tip + QLatin1Char('\n') + hint);
}

}  // namespace

// A function-local static, built once on first call; every caller, and every shortcut lambda
// holding an entry, shares this one vector.
const std::vector<ShortcutEntry>& ShortcutList() {
  static const std::vector<ShortcutEntry> list = MakeList();
  return list;
}

QString PressText(const ShortcutEntry& entry) {
  // Example: the redo entry prints "Ctrl+Shift+Z, Ctrl+Y", keys in list order.
  if (entry.Keys.isEmpty()) return entry.Gesture;
  QStringList keys;
  for (const QKeySequence& key : entry.Keys) keys << KeyText(key);
  return keys.join(QStringLiteral(", "));
}

void InstallShortcuts(Form1& form) {
  // Entries with keys but no command, such as Ctrl+E and F3, get no shortcut here.
  for (const ShortcutEntry& entry : ShortcutList())
    if (entry.Command)
      for (const QKeySequence& keys : entry.Keys) AddShortcut(form, entry, keys);

  // A hand-written summary, not built from the list, so changing a key in the list means editing
  // this text too.
  AddToToolTip(form.Picture2, QStringLiteral("Shift+click: insert after the selected point\n"
                                             "Ctrl+click: add on the axis\n"
                                             "Ctrl+Z: undo, Ctrl+Y or Ctrl+Shift+Z: redo\n"
                                             "Esc: clear the selection, Ctrl+R: resample to 2, 4, 8, ... points\n"
                                             "Ctrl+O: open a profile or texture, Ctrl+Shift+S: save the profile\n"
                                             "Ctrl+B: a reference picture to trace, Ctrl+Shift+B: hide or show it\n"
                                             "G: grab a point, Ctrl+arrows: nudge it, Enter or F2: type its coordinates\n"
                                             "Ctrl+Shift+R: smooth the profile, F1: every key and click"));
  // Literal key names as well; they follow the list only by hand.
  AddToToolTip(form.Command1, QStringLiteral("Alt+Up"));
  AddToToolTip(form.Command2, QStringLiteral("Alt+Down"));
  AddToToolTip(form.Command3, QStringLiteral("Delete or Backspace"));
  AddToToolTip(form.Command4, QStringLiteral("Ctrl+S"));
}

// Parented to the strip with window context, so these fire while the strip's window is active;
// they still run on the form and still respect OnlyWhileEditorShown.
void InstallStripShortcuts(QWidget& strip, Form1& form) {
  for (const ShortcutEntry& entry : ShortcutList())
    if (entry.InStrip)
      for (const QKeySequence& keys : entry.Keys) AddShortcut(form, entry, keys, &strip);
}

// Live keys come from the form's QShortcut and QAction children. Example: F3 is listed without a
// command, yet matches because ShadedPreviewLink makes it on the form; a listed Ctrl+E matches
// only if some object makes that shortcut there.
QStringList ShortcutsNotMatchingTheList(const Form1& form) {
  QStringList listed;
  for (const ShortcutEntry& entry : ShortcutList())
    for (const QKeySequence& keys : entry.Keys) listed << KeyText(keys);
  QStringList live;
  for (const QShortcut* shortcut : form.findChildren<QShortcut*>()) live << KeyText(shortcut->key());
  for (const QAction* action : form.findChildren<QAction*>())
    for (const QKeySequence& keys : action->shortcuts()) live << KeyText(keys);
  // Drops empty texts, so a shortcut or action without a key is not reported.
  live.removeAll(QString());

  QStringList mismatches;
  for (const QString& keys : live)
    if (!listed.contains(keys) && !mismatches.contains(keys)) mismatches << keys + QStringLiteral(" (not in the list)");
  for (const QString& keys : listed)
    if (!live.contains(keys)) mismatches << keys + QStringLiteral(" (listed, but the window has no such shortcut)");
  return mismatches;
}

}  // namespace korvel
