#pragma once
// The editor's way into the shaded preview: F3 opens and closes it, and while it is open it shows the
// texture of every redraw.

#include <QObject>

#include "model/profile.h"

namespace korvel {

class Form1;
class PreviewWindow;

class ShadedPreviewLink : public QObject {
  Q_OBJECT

 public:
  static constexpr Qt::Key kShortcut = Qt::Key_F3;

  // Installs the window-wide shortcut on the form and names it in the wireframe preview's tooltip.
  ShadedPreviewLink(Form1& form, const ProfileStore& profile);

  // Opens the preview beside the editor, or closes it.
  void Toggle();
  // The preview window; null until it is first opened.
  PreviewWindow* Window() const { return window_; }

 private:
  void Follow();

  Form1& form_;
  const ProfileStore& profile_;
  PreviewWindow* window_ = nullptr;  // a child of the form, in a window of its own
};

}  // namespace korvel
