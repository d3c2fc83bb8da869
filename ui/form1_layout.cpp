// Creation of every control of the window, placed in twips.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "geometry/texture.h"
#include "ui/about_picture.h"
#include "ui/canvas.h"
#include "ui/form1.h"
#include "ui/group_frame.h"
#include "ui/list_box.h"
#include "ui/note_font.h"
#include "ui/picture_box.h"
#include "ui/twips.h"
#include "ui/window_fonts.h"

namespace korvel {
namespace {

// Converts twips to pixels through TwipsRect and returns the control, so creation and placement
// fit in one expression.
template <typename Control>
Control* Place(Control* control, int left, int top, int width, int height) {
  control->setGeometry(TwipsRect(left, top, width, height));
  return control;
}

QPushButton* Button(QWidget* container, const char* text, int left, int top, int width, int height) {
  auto* button = new QPushButton(QString::fromLatin1(text), container);
  button->setAutoDefault(false);
  return Place(button, left, top, width, height);
}

QLabel* Label(QWidget* container, const char* text, int left, int top, int width, int height,
              Qt::Alignment horizontal = Qt::AlignLeft) {
  auto* label = new QLabel(QString::fromLatin1(text), container);
  // The caller's horizontal alignment always gets top alignment added, so the text starts at the
  // top of its box.
  label->setAlignment(horizontal | Qt::AlignTop);
  return Place(label, left, top, width, height);
}

QScrollBar* ScrollBar(QWidget* container, Qt::Orientation orientation, int maximum, int pageStep, int left,
                      int top, int width, int height) {
  auto* bar = new QScrollBar(orientation, container);
  // Steps of 1 between 0 and maximum; for HScroll1, 0..127 with a page of 4.
  bar->setRange(0, maximum);
  bar->setSingleStep(1);
  bar->setPageStep(pageStep);
  // Change runs once the thumb is released, not for every position on the way.
  bar->setTracking(false);
  // Takes focus by tab and by click, so the arrow keys can move the bar.
  bar->setFocusPolicy(Qt::StrongFocus);
  return Place(bar, left, top, width, height);
}

// A one-pixel stroke in the window-text colour from (x, top) down to (x, bottom), in twips.
QFrame* VerticalLine(QWidget* container, int x, int top, int bottom) {
  auto* line = new QFrame(container);
  // The background fill in the window-text colour is what draws the stroke.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
  line->setPalette(palette);
  // A zero-width twips rectangle is converted only for its x, y and height; the width is then
  // forced to one pixel.
  const QRect from = TwipsRect(x, top, 0, bottom - top);
  line->setGeometry(from.x(), from.y(), 1, from.height());
  return line;
}

Canvas* PictureCanvas(QWidget* container, int left, int top, int width, int height) {
  auto* canvas = new Canvas(container);
  canvas->setFocusPolicy(Qt::StrongFocus);
  return Place(canvas, left, top, width, height);
}

}  // namespace

void Form1::CreateControls() {
  // Fixed at 13020 by 8535 twips, so every twips position below stays where it is placed.
  setFixedSize(TwipsRect(0, 0, 13020, 8535).size());
  setFont(WindowFont("MS Sans Serif", 8.25, false));

  // Each container's controls are created bottom first, so later ones lie on top.
  Label1 = Label(this, "0", 120, 7680, 1335, 255, Qt::AlignHCenter);
  Label1->setFont(WindowFont("MS Sans Serif", 9.75, true));
  // The main figure is forced to black whatever the palette holds.
  QPalette black = Label1->palette();
  black.setColor(QPalette::WindowText, QColor(0, 0, 0));
  Label1->setPalette(black);
  // Both strokes stand at x 1560, Picture2's left edge: Line1 just below HScroll1 (4800 to 5040)
  // and Line2 above the canvas (0 to 240), with "axe" under Line1.
  Line1 = VerticalLine(this, 1560, 4800, 5040);
  Line2 = VerticalLine(this, 1560, 0, 240);
  Label2 = Label(this, "axe", 1560, 5040, 495, 255);
  Label3 = Label(this, "Draw the section here", 1680, 120, 2295, 255);
  Label3->setFont(WindowFont("MS Sans Serif", 8.25, true));
  Label4 = Label(this, kBinarySizeMessage, 1680, 7560, 2175, 495);
  // Wraps so the message fills its 495-twip height over two lines.
  Label4->setWordWrap(true);

  // Designed sizes; Form_Load sets both canvases' sizes in pixels.
  Picture1 = PictureCanvas(this, 2280, 6480, 1335, 1095);
  Picture2 = PictureCanvas(this, 1560, 360, 2055, 3975);
  Picture2->setToolTip(QStringLiteral("CLICK HERE TO ADD A POINT"));

  // HScroll1 matches Picture2's left and width; VScroll1 stands just right of it (1560 + 2055 =
  // 3615, then a 105-twip gap) with its top and height.
  HScroll1 = ScrollBar(this, Qt::Horizontal, 127, 4, 1560, 4440, 2055, 255);
  VScroll1 = ScrollBar(this, Qt::Vertical, 255, 4, 3720, 360, 255, 3975);

  List1 = Place(new ListBox(this), 120, 120, 1335, 7560);
  List1->setFont(WindowFont("Arial", 6, false));

  Frame1 = Place(new GroupFrame(QStringLiteral("Selected point"), this), 1560, 5400, 2415, 975);
  // Coordinates of these three buttons are relative to Frame1, not to the window.
  Command1 = Button(Frame1, "UP", 120, 240, 855, 255);
  Command2 = Button(Frame1, "DOWN", 120, 600, 855, 255);
  Command3 = Button(Frame1, "Delete point", 1080, 360, 1215, 375);

  Command4 = Button(this, "Save Texture", 1680, 8040, 2295, 375);
  Command4->setToolTip(QStringLiteral("Only binary size can be used (2, 4, 8,16,32 or 64 points)"));
  // No redraw runs at load while the elevation bar already stands at 0, so the button starts disabled.
  Command4->setEnabled(false);
  Command5 = Button(this, "Quit", 12000, 8040, 855, 375);
  Command6 = Button(this, "Delete All", 120, 8040, 1335, 375);

  Picture3 = PictureCanvas(this, 4200, 120, 7215, 8295);
  // VScroll2 shares Picture3's top and height of 8295 twips, with a range of 0..180 and a page of
  // 10.
  VScroll2 = ScrollBar(this, Qt::Vertical, 180, 10, 11520, 120, 255, 8295);
  Command7 = Button(this, "About", 12000, 7560, 855, 375);

  // The about panel lies over everything else and must hide what is under it.
  Frame2 = Place(new GroupFrame(QString(), this), 120, 0, 12735, 8415);
  Frame2->setAutoFillBackground(true);
  Label5 = Label(Frame2, "KORVEL by its authors. Freeware: share it and use what you make with it freely.", 2880,
                 7440, 8055, 255);
  Label6 = Label(Frame2, "June 2007", 2880, 7680, 6255, 255);
  // Empty at creation and aligned right.
  Label8 = Label(Frame2, "", 8880, 7680, 1935, 255, Qt::AlignRight);
  Picture4 = Place(new PictureBox(Frame2), 2880, 120, 8010, 7230);
  Picture4->setFocusPolicy(Qt::StrongFocus);
  Picture4->SetPicture(AboutPicture());
  Command8 = Button(Frame2, "Start to work", 11160, 7920, 1455, 375);
  FitNoteWhenUncovered(*Label4, *Frame2);

  // Sixteen controls chained pairwise, so the loop makes fifteen setTabOrder calls; labels and
  // lines are left out.
  QWidget* tabOrder[] = {Picture1, Picture2, HScroll1, VScroll1, List1,    Command1, Command2, Command3,
                         Command4, Command5, Command6, Picture3, VScroll2, Picture4, Command7, Command8};
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

}  // namespace korvel
