#include "ui/shortcuts.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <functional>

#include "ui/canvas.h"
#include "ui/form1.h"

namespace korvel {
namespace {

void AddShortcut(Form1& form, const QKeySequence& keys, const std::function<void()>& command) {
  auto* shortcut = new QShortcut(keys, &form);
  shortcut->setContext(Qt::WindowShortcut);
  // A key held down would otherwise fire many edits; each press is one.
  shortcut->setAutoRepeat(false);
  QObject::connect(shortcut, &QShortcut::activated, &form, command);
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
  Form1* window = &form;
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

  AddToToolTip(form.Picture2, QStringLiteral("Shift+click: insert after the selected point\n"
                                             "Ctrl+click: add on the axis\n"
                                             "Ctrl+Z: undo, Ctrl+Y or Ctrl+Shift+Z: redo\n"
                                             "Esc: clear the selection, Ctrl+R: resample to 2, 4, 8, ... points\n"
                                             "Ctrl+O: open a profile or texture, Ctrl+Shift+S: save the profile"));
  AddToToolTip(form.Command1, QStringLiteral("Alt+Up"));
  AddToToolTip(form.Command2, QStringLiteral("Alt+Down"));
  AddToToolTip(form.Command3, QStringLiteral("Delete or Backspace"));
  AddToToolTip(form.Command4, QStringLiteral("Ctrl+S"));
}

}  // namespace korvel
