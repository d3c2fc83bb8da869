/*
 * Builds the main window and wires its list, canvas presses, buttons and scroll bars to the shared
 * profile store in module_. Each handler changes the store through the profile functions and then
 * redraws. PowerDraw is the full redraw: it refreshes the count label, the profile canvas, the
 * point list, the texture strip and the wireframe preview. Handler bodies go through Run, which
 * shows any exception as a warning and then always calls the editor's RecordEdit, even when the
 * body returned early or threw.
 */
#include "ui/form1.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <exception>

#include "formats/texture_file.h"
#include "geometry/numeric.h"
#include "geometry/texture.h"
#include "geometry/wireframe.h"
#include "ui/animation_link.h"
#include "ui/canvas.h"
#include "ui/document_dialogs.h"
#include "ui/file_drop.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/reference_picture_link.h"
#include "ui/shaded_preview_link.h"
#include "ui/shortcuts.h"
#include "ui/twips.h"

namespace korvel {
namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
const QColor kSavedGreen(0, 150, 0);

void SetTextColor(QLabel* label, const QColor& color) {
  // Returns early when the colour already matches, so repeated redraws do not reassign the label's
  // palette.
  if (label->palette().color(QPalette::WindowText) == color) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

void ClearToBlack(Canvas* canvas) {
  // Leaves the canvas entirely black, whatever back colour it had before.
  canvas->Clear();
  canvas->SetBackColor(kBlack);
}

// A point (12, 40) is listed as "12-40".
QString ItemText(ProfilePoint point) { return QString::number(point.X) + QLatin1Char('-') + QString::number(point.Y); }

}  // namespace

Form1::Form1(Module1& module, QWidget* parent)
    : QWidget(parent), module_(module), editor_(std::make_unique<ProfileEditor>(*this, module.Profile)) {
  // ShowWarning, EndProgram and AskExportTarget are members set to these defaults, so the window's
  // behaviour can be swapped without changing the handlers.
  ShowWarning = [this](const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text);
    ReturnFocus(this);
  };
  EndProgram = [] { QCoreApplication::exit(0); };
  // The preset is read at each Export, so it follows whichever document is open at that moment.
  AskExportTarget = [this] { return ChooseExportTarget(this, editor_->CurrentDocument().MapGrid()); };
  // The controls must exist before they are connected and sized. The three links are created last,
  // after Form_Load.
  CreateControls();
  ConnectEvents();
  Form_Load();
  InstallShortcuts(*this);
  AcceptDroppedFiles(this, [this](const QString& path) { editor_->OpenFile(path); });
  ShadedPreview = new ShadedPreviewLink(*this, module_.Profile);
  Reference = new ReferencePictureLink(*this);
  Animation = new AnimationLink(*this, *editor_);
}

void Form1::ConnectEvents() {
  connect(Picture2, &Canvas::MouseDown, this, &Form1::Picture2_Press);
  connect(List1, &QListWidget::itemSelectionChanged, this, &Form1::List1_Click);
  connect(List1, &QListWidget::itemDoubleClicked, editor_.get(), &ProfileEditor::TypeSelectedCoordinates);
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
  connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
  connect(Picture4, &PictureBox::Clicked, this, &Form1::Picture4_Click);
  connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
  connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
  connect(VScroll2, &QScrollBar::valueChanged, this, &Form1::VScroll2_Change);
  auto* exportShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
  exportShortcut->setContext(Qt::WindowShortcut);
  exportShortcut->setAutoRepeat(false);  // a held key must not open dialog after dialog
  connect(exportShortcut, &QShortcut::activated, this, &Form1::Export_Activated);
}

void Form1::Form_Load() {
  Frame2->setVisible(true);
  setWindowTitle(QStringLiteral("KORVEL ") + QString::fromLatin1(kVersion));
  // The screen's twips-per-pixel factors must be stored, and given to each canvas, before any
  // twips size is set.
  module_.TwipsPerPixelX = ScreenTwipsPerPixelX();
  module_.TwipsPerPixelY = ScreenTwipsPerPixelY();
  const double twipsX = module_.TwipsPerPixelX;
  const double twipsY = module_.TwipsPerPixelY;
  Picture2->SetPixelScale(twipsX, twipsY);
  Picture3->SetPixelScale(twipsX, twipsY);
  Picture1->SetPixelScale(twipsX, twipsY);
  // Each size is a pixel count times the factor: at 15 twips per pixel, 256 × 15 = 3840 twips
  // converts back to 256 rows. Picture2 becomes 128 × 256 pixels.
  Picture1->SetHeightTwips(static_cast<float>(twipsY * 2));
  Picture1->SetWidthTwips(static_cast<float>(twipsX * 64));
  Picture2->SetHeightTwips(static_cast<float>(twipsY * 256));
  Picture2->SetWidthTwips(static_cast<float>(twipsX * 128));
  Picture2->SetBackColor(kBlack);
  Picture1->SetBackColor(kBlack);
  Picture3->SetBackColor(kBlack);
  // The preview centre is half of each canvas dimension, rounded down: a width of 201 gives 100.
  module_.PreviewCenterX = static_cast<int16_t>(std::floor(Picture3->DrawingWidth() / 2.0));
  module_.PreviewCenterY = static_cast<int16_t>(std::floor(Picture3->DrawingHeight() / 2.0));
  EnableSelectionControls(false);
  // ConnectEvents has already run, so a changed value here fires VScroll2_Change, which performs a
  // full redraw.
  VScroll2->setValue(SliderFromElevation(module_.ViewValues.ViewElevation));
}

void Form1::PowerDraw() {
  const ProfileStore& store = module_.Profile;
  const std::span<const ProfilePoint> points = ProfilePoints(store);
  const int16_t count = store.PointCount;

  ClearToBlack(Picture2);
  Label1->setText(QString::number(count));
  // The texture strip is one pixel row per point: 64 points at 15 twips per pixel is 960 twips, or
  // 64 rows.
  Picture1->SetHeightTwips(static_cast<float>(count * module_.TwipsPerPixelY));
  // The red count label and the enabled texture save go together, and only for a point count that
  // is a valid texture size.
  if (IsValidTextureSize(count)) {
    SetTextColor(Label1, QColor(255, 0, 0));
    Command4->setEnabled(true);
  } else {
    SetTextColor(Label1, QColor(0, 0, 0));
    Command4->setEnabled(false);
  }
  DrawProfile();
  UpdateList();
  ClearToBlack(Picture3);
  ClearToBlack(Picture1);

  // Pixels are stored row by row: with a width of 64, row 2 and column 5 is index 2 × 64 + 5 =
  // 133.
  const Texture texture = PositionMap(points);
  for (int row = 0; row < texture.Height; ++row) {
    for (int column = 0; column < texture.Width; ++column) {
      const Rgb pixel = texture.Pixels[static_cast<size_t>(row * texture.Width + column)];
      Picture1->SetPixel(column, row, qRgb(pixel.R, pixel.G, pixel.B));
    }
  }
  const ProfilePoint center{module_.PreviewCenterX, module_.PreviewCenterY};
  for (const Segment& segment : WireframeSegments(points, module_.ViewValues, center))
    Picture3->Line(segment.From.X, segment.From.Y, segment.To.X, segment.To.Y, kYellow);
  emit Redrawn();
}

// The open polyline from point 1 through every point; its first line runs from point 1 to itself.
void Form1::DrawProfile() {
  const std::span<const ProfilePoint> points = ProfilePoints(module_.Profile);
  if (points.empty()) return;
  // Setting the first pixel also moves the current position there, so the first LineTo starts at
  // point 1.
  Picture2->SetPixel(points.front().X, points.front().Y, kYellow);
  for (const ProfilePoint& point : points) Picture2->LineTo(point.X, point.Y, kYellow);
}

void Form1::UpdateList() {
  const ProfileStore& store = module_.Profile;
  const std::span<const ProfilePoint> points = ProfilePoints(store);
  // Filling the list is not a choice of the user's: no Click may run.
  const QSignalBlocker blocker(List1);
  // Items are rewritten in place rather than cleared and refilled: the same list, at a fraction of the cost.
  for (size_t i = 0; i < points.size(); ++i) {
    const QString text = ItemText(points[i]);
    const int row = static_cast<int>(i);
    // Rows that already exist are reused and rewritten only when their text differs; rows past the
    // end of the list are appended.
    if (row < List1->count()) {
      if (List1->item(row)->text() != text) List1->item(row)->setText(text);
    } else {
      List1->addItem(text);
    }
  }
  // With a point selected the list keeps its highlight and any rows beyond the profile.
  if (store.SelectedPoint != 0) return;
  while (List1->count() > static_cast<int>(points.size())) delete List1->takeItem(List1->count() - 1);
  List1->setCurrentRow(-1);
  List1->clearSelection();
  List1->scrollToTop();
}

void Form1::DrawSelectionHighlight() {
  const ProfilePoint point = Slot(module_.Profile, module_.Profile.SelectedPoint);
  // PowerDraw clears Picture2, so callers draw this circle after each redraw.
  Picture2->Circle(point.X, point.Y, 3, kRed);
}

void Form1::EnableSelectionControls(bool enabled) {
  Frame1->setEnabled(enabled);
  HScroll1->setEnabled(enabled);
  VScroll1->setEnabled(enabled);
}

void Form1::ClearListHighlight() {
  // Blocking signals keeps the cleared selection from running List1_Click.
  const QSignalBlocker blocker(List1);
  List1->setCurrentRow(-1);
  List1->clearSelection();
}

void Form1::Run(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    ShowWarning(windowTitle(), QString::fromLocal8Bit(error.what()));
  }
  // Recorded after the body whether it finished, returned early or threw.
  editor_->RecordEdit();
}

ProfilePoint Form1::PressedPoint(QPointF position) const {
  // Halves round to even, but a press on the last half pixel (127.5) must still land on the canvas.
  const auto pressed = [](double coordinate, int size) {
    // For a width of 128, 127.5 rounds to the even 128 and is clamped to 127, while 126.5 rounds
    // to 126.
    return static_cast<int16_t>(std::clamp<int>(ToInt16HalfEven(static_cast<float>(coordinate)), 0, size - 1));
  };
  const int16_t x = pressed(position.x(), Picture2->DrawingWidth());
  return ProfilePoint{x, pressed(position.y(), Picture2->DrawingHeight())};
}

void Form1::Picture2_Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position) {
  // Shift inserts a point at the press, and Ctrl additionally moves it to X = 0. Without Shift,
  // Ctrl sends the press to the plain handler with its X set to 0.
  const bool insert = shift.testFlag(Qt::ShiftModifier);
  const bool onAxis = shift.testFlag(Qt::ControlModifier);
  if (insert) {
    ProfilePoint pressed = PressedPoint(position);
    if (onAxis) pressed.X = 0;
    editor_->InsertAtPress(pressed);
  } else {
    Picture2_MouseDown(button, shift, onAxis ? QPointF(0, position.y()) : position);
  }
}

void Form1::Picture2_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPointF position) {
  Run([&] {
    ProfileStore& store = module_.Profile;
    const ProfilePoint pressed = PressedPoint(position);
    const bool hadSelection = store.SelectedPoint != 0;
    const AddResult added = AddPoint(store, pressed.X, pressed.Y);
    // The selection is dropped after every press, whether the point was added or refused.
    store.SelectedPoint = 0;
    ClearListHighlight();
    // A refused press draws nothing else, but the circle must not outlive the selection.
    if (added == AddResult::Refused && hadSelection) {
      ClearToBlack(Picture2);
      DrawProfile();
    }
    EnableSelectionControls(false);
  });
}

void Form1::List1_Click() {
  Run([&] {
    ProfileStore& store = module_.Profile;
    SelectByListIndex(store, static_cast<int16_t>(List1->SelectedIndex()));
    // PowerDraw clears the canvas, so the highlight has to be drawn after it.
    PowerDraw();
    DrawSelectionHighlight();
    Frame1->setEnabled(true);
    HScroll1->setEnabled(true);
    // Setting a scroll bar's value runs its Change handler whenever the new value differs from the
    // current one.
    HScroll1->setValue(Slot(store, store.SelectedPoint).X);
    VScroll1->setEnabled(true);
    VScroll1->setValue(Slot(store, store.SelectedPoint).Y);
  });
}

void Form1::MoveSelected(bool up) {
  Run([&] {
    ProfileStore& store = module_.Profile;
    const std::optional<int16_t> moved = up ? MoveSelectedUp(store) : MoveSelectedDown(store);
    // No point was moved, so nothing is redrawn; Run still records the edit.
    if (!moved) return;
    PowerDraw();
    // Runs List1_Click at once, which selects the moved point again.
    List1->setCurrentRow(*moved - 1);
  });
}

void Form1::Command1_Click() { MoveSelected(true); }

void Form1::Command2_Click() { MoveSelected(false); }

void Form1::Command3_Click() {
  Run([&] {
    // When nothing was deleted, nothing is redrawn and the controls stay as they were.
    if (!DeleteSelected(module_.Profile)) return;
    PowerDraw();
    EnableSelectionControls(false);
  });
}

void Form1::Command4_Click() {
  Run([&] {
    // The texture strip's image is what gets saved, into the current directory, along with the
    // current date and time.
    const SaveOutcome outcome = SaveTextureFile(Picture1->Image(), QDir::current(), QDateTime::currentDateTime());
    if (!outcome.Ok) {
      ShowWarning(windowTitle(), outcome.Message);
      return;
    }
    SetTextColor(Label1, kSavedGreen);
    // The green "(Saved !)" text remains until the next PowerDraw, which resets the label's text
    // and colour.
    Label1->setText(QString::number(module_.Profile.PointCount) + QStringLiteral(" (Saved !)"));
  });
}

void Form1::Command5_Click() { EndProgram(); }

void Form1::Export_Activated() {
  Run([&] {
    const std::optional<SaveOutcome> outcome = ExportFromEditor(ProfilePoints(module_.Profile), AskExportTarget);
    // A cancelled dialog gives no outcome and no warning; only a failed write is reported.
    if (outcome && !outcome->Ok) ShowWarning(windowTitle(), outcome->Message);
  });
}

void Form1::Command6_Click() {
  Run([&] {
    // Clearing the profile also leaves no point selected, so the selection controls are turned
    // off.
    DeleteAll(module_.Profile);
    PowerDraw();
    EnableSelectionControls(false);
  });
}

void Form1::Command7_Click() { Frame2->show(); }

void Form1::Command8_Click() { Frame2->hide(); }

// Clicking Picture4 closes Frame2, just as Command8 does.
void Form1::Picture4_Click() { Frame2->hide(); }

void Form1::HScroll1_Change() {
  Run([&] {
    // The scroll value is narrowed to the store's 16-bit coordinate. When SetSelectedX reports no
    // change, nothing is redrawn.
    if (!SetSelectedX(module_.Profile, static_cast<int16_t>(HScroll1->value()))) return;
    PowerDraw();
    DrawSelectionHighlight();
  });
}

void Form1::VScroll1_Change() {
  Run([&] {
    // Works like HScroll1_Change, but on the Y coordinate.
    if (!SetSelectedY(module_.Profile, static_cast<int16_t>(VScroll1->value()))) return;
    PowerDraw();
    DrawSelectionHighlight();
  });
}

void Form1::VScroll2_Change() {
  Run([&] {
    // The slider position is converted to a view elevation, which the wireframe in PowerDraw then
    // uses.
    module_.ViewValues.ViewElevation = ElevationFromSlider(VScroll2->value());
    PowerDraw();
    // The circle marks the selection for as long as there is one.
    if (module_.Profile.SelectedPoint != 0) DrawSelectionHighlight();
  });
}

}  // namespace korvel
