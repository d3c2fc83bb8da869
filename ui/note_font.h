#pragma once
// The binary-size note's font where the dialog face is missing.

#include <QFont>

class QLabel;
class QWidget;

namespace korvel {

// The designed font where its face is installed; otherwise the stand-in's narrow cut at the largest size, in
// quarter points down from the designed one, at which the note's text fits its box.
QFont NoteFont(const QLabel& note);

// The note lies under the about panel at start, so the search, a quarter of building the window, waits until
// the panel first goes and runs just before the note is seen.
void FitNoteWhenUncovered(QLabel& note, QWidget& panel);

}  // namespace korvel
