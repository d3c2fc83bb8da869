/*
 * Adds F3 to the form to open and close a PreviewWindow, made on first use and reused after. The
 * window gets a PositionMap built from the profile store's points when it opens and on each
 * Redrawn signal of the form while it is visible.
 */
#include "ui/shaded_preview_link.h"

#include <QScreen>
#include <QShortcut>

#include "geometry/texture.h"
#include "preview/preview_window.h"
#include "ui/canvas.h"
#include "ui/form1.h"

namespace korvel {

ShadedPreviewLink::ShadedPreviewLink(Form1& form, const ProfileStore& profile)
    : QObject(&form), form_(form), profile_(profile) {
  // Window-wide context lets F3 work whichever control of the form has the focus.
  auto* shortcut = new QShortcut(QKeySequence(kShortcut), &form);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, &ShadedPreviewLink::Toggle);
  // Follow skips work while the preview is hidden; Toggle rebuilds the map on opening, so a hidden
  // window catches up.
  connect(&form, &Form1::Redrawn, this, &ShadedPreviewLink::Follow);
  const QString tip = form.Picture3->toolTip();
  form.Picture3->setToolTip((tip.isEmpty() ? QString() : tip + QLatin1Char('\n')) +
                            QStringLiteral("F3 opens and closes the shaded preview"));
}

void ShadedPreviewLink::Toggle() {
  if (window_ && window_->isVisible()) {
    window_->close();
    return;
  }
  if (!window_) {
    // Parented to the form, so Qt deletes it with the form and window_ stays valid until then.
    window_ = new PreviewWindow(&form_);
    // The same key closes it again from the preview itself.
    auto* shortcut = new QShortcut(QKeySequence(kShortcut), window_);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, window_, &QWidget::close);
    // Beside the editor when the screen has room, else wherever the platform puts it.
    const QRect editor = form_.frameGeometry();
    // Eight pixels right of the editor's frame, top edges aligned; moved only when that whole
    // rectangle fits the screen's available area.
    const QRect beside(editor.topRight() + QPoint(8, 0), window_->size());
    if (form_.screen() && form_.screen()->availableGeometry().contains(beside)) window_->move(beside.topLeft());
  }
  window_->SetMap(PositionMap(ProfilePoints(profile_)));
  window_->show();
  window_->raise();
}

void ShadedPreviewLink::Follow() {
  if (window_ && window_->isVisible()) window_->SetMap(PositionMap(ProfilePoints(profile_)));
}

}  // namespace korvel
