#pragma once
// The editor window: its controls, the one redraw procedure and the event handlers.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/export_dialog.h"
#include "ui/module1.h"
#include "ui/profile_editor.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace korvel {

class AnimationLink;
class Canvas;
class ListBox;
class PictureBox;
class ReferencePictureLink;
class ShadedPreviewLink;

class Form1 : public QWidget {
  Q_OBJECT

 public:
  // Creates every control and runs Form_Load; the caller shows the window.
  explicit Form1(Module1& module, QWidget* parent = nullptr);

  // Repaints every view from the profile and the view values.
  void PowerDraw();

  // How a failed save is reported; tests replace the message box.
  std::function<void(const QString& title, const QString& text)> ShowWarning;
  // How "Quit" ends the program; tests replace it.
  std::function<void()> EndProgram;
  // Where Export (Ctrl+E) writes to; tests replace the file dialog.
  ExportPrompt AskExportTarget;

  // The commands reached by keys, modifier clicks, drops and the command line, the history and the document.
  ProfileEditor& Editor() { return *editor_; }
  const ProfileEditor& Editor() const { return *editor_; }

  // Runs a handler body; an error from the core is shown and the editor goes on. The edit is then recorded.
  void Run(const std::function<void()>& body);

  // F3's shaded preview window, which follows every redraw while it is open.
  ShadedPreviewLink* ShadedPreview = nullptr;
  // Ctrl+B's picture to trace, shown under the profile canvas's drawing.
  ReferencePictureLink* Reference = nullptr;
  // The keyframes' strip window and playback, built when first used.
  AnimationLink* Animation = nullptr;

  // In stacking order, top first, per container.
  QGroupBox* Frame2 = nullptr;
  QPushButton* Command7 = nullptr;
  QScrollBar* VScroll2 = nullptr;
  Canvas* Picture3 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command4 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command1 = nullptr;
  ListBox* List1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  Canvas* Picture2 = nullptr;
  Canvas* Picture1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  QFrame* Line2 = nullptr;
  QFrame* Line1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* Command8 = nullptr;
  PictureBox* Picture4 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label5 = nullptr;

 signals:
  // Emitted at the end of every PowerDraw, after everything it draws.
  void Redrawn();

 private slots:
  // Shift or Ctrl held: one of the modifier clicks; a plain press goes to Picture2_MouseDown unchanged.
  void Picture2_Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
  void Picture2_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
  void List1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void Picture4_Click();
  void HScroll1_Change();
  void VScroll1_Change();
  void VScroll2_Change();
  void Export_Activated();

 private:
  void CreateControls();  // form1_layout.cpp
  void ConnectEvents();
  void Form_Load();

  // The canvas pixel a press lands on.
  ProfilePoint PressedPoint(QPointF position) const;
  void DrawProfile();
  void UpdateList();
  void DrawSelectionHighlight();
  void EnableSelectionControls(bool enabled);
  void MoveSelected(bool up);
  void ClearListHighlight();

  // The editor's commands reuse the handlers and the drawing steps above, as the keys act like the buttons.
  friend class ProfileEditor;

  Module1& module_;
  // Goes before the controls do, so a grab that the window's closing cancels finds nothing to redraw.
  std::unique_ptr<ProfileEditor> editor_;
};

}  // namespace korvel
