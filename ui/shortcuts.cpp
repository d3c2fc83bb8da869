#include "ui/shortcuts.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <functional>

#include "ui/canvas.h"
#include "ui/form1.h"
#include "ui/profile_editor.h"

namespace korvel {
namespace {

QShortcut* AddShortcut(Form1& form, const QKeySequence& keys, const std::function<void()>& command) {
  auto* shortcut = new QShortcut(keys, &form);
  shortcut->setContext(Qt::WindowShortcut);
  // A key held down would otherwise fire many edits; each press is one.
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, &form, command);
  return shortcut;
}

// A key with what it does, for the manual and the list of keys.
QShortcut* AddDescribed(Form1& form, const QKeySequence& keys, const QString& description,
                        const std::function<void()>& command) {
  QShortcut* shortcut = AddShortcut(form, keys, command);
  shortcut->setWhatsThis(description);
  return shortcut;
}

// Ctrl+arrows nudge the selected point by a pixel, with Shift by 8; held down, they repeat.
void AddNudges(Form1& form, const std::function<std::function<void()>(const std::function<void()>&)>& editing) {
  struct Direction {
    Qt::Key Key;
    int Dx, Dy;
    const char* Name;
  };
  for (const Direction& d : {Direction{Qt::Key_Left, -1, 0, "left"}, Direction{Qt::Key_Right, 1, 0, "right"},
                             Direction{Qt::Key_Up, 0, -1, "up"}, Direction{Qt::Key_Down, 0, 1, "down"}}) {
    for (const int step : {1, 8}) {
      const QKeyCombination keys = step == 1 ? (Qt::CTRL | d.Key) : (Qt::CTRL | Qt::SHIFT | d.Key);
      const QString what = QStringLiteral("Move the selected point %1 pixel%2 %3.")
                               .arg(step)
                               .arg(step == 1 ? QString() : QStringLiteral("s"))
                               .arg(QString::fromLatin1(d.Name));
      ProfileEditor* editor = &form.Editor();
      const int dx = d.Dx * step, dy = d.Dy * step;
      AddDescribed(form, QKeySequence(keys), what, editing([editor, dx, dy] { editor->NudgeSelected(dx, dy); }))
          ->setAutoRepeat(true);
    }
  }
}

// Editing keys act on what the user sees, so they rest while the about panel covers the editor.
std::function<void()> WhileEditorShown(Form1& form, const std::function<void()>& command) {
  return [&form, command] {
    if (!form.Frame2->isVisible()) command();
  };
}

void AddToToolTip(QWidget* control, const QString& hint) {
  const QString tip = control->toolTip();
  control->setToolTip(tip.isEmpty() ? hint : tip + QLatin1Char('\n') + hint);
}

}  // namespace

void InstallShortcuts(Form1& form) {
  ProfileEditor* window = &form.Editor();
  const auto editing = [&form](const std::function<void()>& command) { return WhileEditorShown(form, command); };
  AddShortcut(form, QKeySequence(Qt::CTRL | Qt::Key_Z), editing([window] { window->Undo(); }));
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    AddShortcut(form, keys, editing([window] { window->Redo(); }));
  // Opening and saving a document also work from the about panel; an opened file hides it.
  AddShortcut(form, QKeySequence(Qt::CTRL | Qt::Key_O), [window] { window->OpenWithDialog(); });
  AddShortcut(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [window] { window->SaveProfileWithDialog(); });
  AddShortcut(form, QKeySequence(Qt::CTRL | Qt::Key_S), editing([window] { window->SaveTextureIfEnabled(); }));
  AddShortcut(form, QKeySequence(Qt::CTRL | Qt::Key_R), editing([window] { window->ResampleToValidSize(); }));
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)})
    AddShortcut(form, keys, editing([window] { window->DeleteSelectedPoint(); }));
  AddShortcut(form, QKeySequence(Qt::ALT | Qt::Key_Up), editing([window] { window->MoveSelectedPoint(true); }));
  AddShortcut(form, QKeySequence(Qt::ALT | Qt::Key_Down), editing([window] { window->MoveSelectedPoint(false); }));
  AddShortcut(form, QKeySequence(Qt::Key_Escape), editing([window] { window->ClearSelection(); }));
  AddDescribed(form, QKeySequence(Qt::Key_G),
               QStringLiteral("Grab the selected point, or the one nearest the pointer, to move it with the mouse "
                              "(X or Y: along one axis only; arrows: 1 pixel, Shift+arrows: 8; click or Enter: done; "
                              "Esc or right click: cancel)."),
               editing([window] { window->StartGrab(); }));
  AddNudges(form, editing);
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_F2)})
    AddDescribed(form, keys, QStringLiteral("Type the selected point's coordinates (also: double-click its list row)."),
                 editing([window] { window->TypeSelectedCoordinates(); }));

  AddToToolTip(form.Picture2, QStringLiteral("Shift+click: insert after the selected point\n"
                                             "Ctrl+click: add on the axis\n"
                                             "Ctrl+Z: undo, Ctrl+Y or Ctrl+Shift+Z: redo\n"
                                             "Esc: clear the selection, Ctrl+R: resample to 2, 4, 8, ... points\n"
                                             "Ctrl+O: open a profile or texture, Ctrl+Shift+S: save the profile\n"
                                             "G: grab a point, Ctrl+arrows: nudge it, Enter or F2: type its coordinates"));
  AddToToolTip(form.Command1, QStringLiteral("Alt+Up"));
  AddToToolTip(form.Command2, QStringLiteral("Alt+Down"));
  AddToToolTip(form.Command3, QStringLiteral("Delete or Backspace"));
  AddToToolTip(form.Command4, QStringLiteral("Ctrl+S"));
}

}  // namespace korvel
