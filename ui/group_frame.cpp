/*
 * Paints a group box as one rectangle in the palette's Mid colour and, when it has a caption,
 * draws that caption over a window-coloured patch on the top edge.
 */
#include "ui/group_frame.h"

#include <QPainter>
#include <QStyle>

namespace korvel {

GroupFrame::GroupFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // A caption lowers the line to half the text height, so it runs through the caption's middle.
  const int lineY = title().isEmpty() ? 0 : metrics.height() / 2;
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, lineY, -1, -1));
  if (title().isEmpty()) return;
  // The caption interrupts the top line, and greys out with the frame.
  const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
  painter.fillRect(caption, palette().color(QPalette::Window));
  style()->drawItemText(&painter, caption, Qt::AlignCenter, palette(), isEnabled(), title(), QPalette::WindowText);
}

}  // namespace korvel
