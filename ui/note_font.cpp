#include "ui/note_font.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include "ui/window_fonts.h"

namespace korvel {
namespace {

// Fits the note once: when the panel over it hides, or when the note shows with the panel already gone.
class NoteFitter : public QObject {
 public:
  NoteFitter(QLabel& note, QWidget& panel) : QObject(&note), note_(note), panel_(panel) {
    note.installEventFilter(this);
    panel.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only an explicit hide uncovers the note; the window hiding hides the panel with it.
    const bool uncovered = panel_.isHidden() && ((watched == &panel_ && event->type() == QEvent::Hide) ||
                                                 (watched == &note_ && event->type() == QEvent::Show));
    if (uncovered) {
      panel_.removeEventFilter(this);
      note_.removeEventFilter(this);
      note_.setFont(NoteFont(note_));
      deleteLater();
    }
    return false;
  }

 private:
  QLabel& note_;
  QWidget& panel_;
};

}  // namespace

// The dialog face's stand-in is wider than the face: in it the note needs three lines and the last one
// touches the button below. The stand-in's narrow cut keeps two lines; where even that is missing, a
// smaller size does.
QFont NoteFont(const QLabel& note) {
  const QFont designed = note.font();
  if (FontFamilyInstalled(designed.family())) return designed;
  QFont font = WindowFont("Liberation Sans Narrow", designed.pointSizeF(), false);
  const auto fits = [&] {
    const QRect box = note.contentsRect();
    const QRect text = QFontMetrics(font).boundingRect(box, Qt::TextWordWrap | note.alignment(), note.text());
    return box.contains(text);
  };
  while (!fits() && font.pointSizeF() > 6.0) font.setPointSizeF(font.pointSizeF() - 0.25);
  return font;
}

void FitNoteWhenUncovered(QLabel& note, QWidget& panel) { new NoteFitter(note, panel); }

}  // namespace korvel
