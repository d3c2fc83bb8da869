// Random user actions on the real window, offscreen. After every action the profile must be what the action's
// rule makes of it, and every view must agree with the profile. KORVEL_RANDOM_UI_SEED and KORVEL_RANDOM_UI_STEPS
// override the seed and the length; the seed is printed, and a failure prints the actions that led to it.

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QKeySequence>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../ui/editor_fixture.h"
#include "geometry/curve_sampling.h"
#include "geometry/projection.h"
#include "geometry/resample.h"
#include "geometry/texture.h"
#include "geometry/wireframe.h"
#include "ui/history.h"
#include "ui/profile_editor.h"
#include "ui/picture_box.h"

using korvel::ProfilePoint;
using korvel::test::Editor;
using korvel::test::kBlack;
using korvel::test::kRed;
using korvel::test::kYellow;

namespace {

// The profile canvas in pixels; every point of the profile must lie inside it.
constexpr int kCanvasWidth = 128;
constexpr int kCanvasHeight = 256;
// How many of the last logged actions a failure report prints.
constexpr size_t kTailLength = 40;

// An unset or empty variable gives the fallback; any other text is read as a base-10 number, and
// one with no leading digits reads as 0.
uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 10);
}

QString Describe(ProfilePoint point) { return QStringLiteral("(%1, %2)").arg(point.X).arg(point.Y); }

// Press and release delivered straight to the widget, so the position can fall between pixels.
void SendClick(QWidget* widget, QPointF position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  const QPointF global = widget->mapToGlobal(position);
  QMouseEvent press(QEvent::MouseButtonPress, position, global, button, button, modifiers);
  QCoreApplication::sendEvent(widget, &press);
  // The release carries no held buttons, since the button is up by then.
  QMouseEvent release(QEvent::MouseButtonRelease, position, global, button, Qt::NoButton, modifiers);
  QCoreApplication::sendEvent(widget, &release);
}

// The pixel a press lands on: its position rounded half to even, and a press inside the canvas is a point of it.
int16_t PressedPixel(double position, int size) {
  // The position is first narrowed to float, then rounded in the default mode, half to even: 2.5
  // gives 2, 3.5 gives 4, and 127.999 gives 128, which the clamp brings back to 127.
  const double rounded = std::nearbyint(static_cast<double>(static_cast<float>(position)));
  // A position off either edge clamps to the nearest edge pixel, e.g. -0.4 becomes 0.
  return static_cast<int16_t>(std::clamp(rounded, 0.0, static_cast<double>(size - 1)));
}

// What the window should hold, kept by the actions' rules alone.
struct Reference {
  std::vector<ProfilePoint> points;
  int selected = 0;  // 1-based; 0 for none
  // The label shows the saved mark; any redraw takes it away.
  bool saved = false;
  // While the about panel is shown, only panel actions are tried.
  bool panelShown = true;
  // The elevation slider's value; a change redraws but makes no undo step.
  int elevation = 0;
  // Beeps the window must have given so far.
  int beeps = 0;
  bool drawn = false;  // a redraw has run since start-up
  // The undo history: every profile the edits made, the one shown at index current.
  std::deque<std::vector<ProfilePoint>> history{{}};
  // Index of the shown profile in history; it must equal the window's count of undo steps, and
  // redo is possible exactly while it is not the last index.
  size_t current = 0;

  // Every redraw clears the saved mark and ends the texture canvas's start-up state.
  void Redrawn() {
    saved = false;
    drawn = true;
  }

  // The point whose nudges make the last step, so the next nudge of it joins that step; 0 when none.
  int nudged = 0;

  // After an action: a changed profile is a new step, and the redo steps go. A nudge of the point nudged last
  // joins that step instead, and a step nudged back to where it began goes. Any other action ends the run of
  // nudges; one that reached no control at all (keepsNudgeRun) does not.
  void Record(bool nudge, bool keepsNudgeRun) {
    // A nudge of the point that made the last step joins that step. Example: point 2 nudged right
    // makes step k; nudged left again it equals step k-1, so step k is removed, current drops by
    // one and the run ends.
    if (nudge && nudged != 0 && nudged == selected) {
      history.erase(history.begin() + static_cast<std::ptrdiff_t>(current) + 1, history.end());
      if (current > 0 && points == history[current - 1]) {
        history.pop_back();
        --current;
        nudged = 0;
      } else {
        // After the erase the last step is the current one, and it takes the nudged profile.
        history.back() = points;
      }
      return;
    }
    // Only a nudge, or an action that reached no control, keeps the run alive.
    if (!nudge && !keepsNudgeRun) nudged = 0;
    // An action that left the profile as the current step shows records nothing, e.g. a new
    // selection or an elevation change.
    if (points == history[current]) return;
    history.erase(history.begin() + static_cast<std::ptrdiff_t>(current) + 1, history.end());
    history.push_back(points);
    // The history keeps the start plus at most kDefaultLimit steps; the oldest goes first, so
    // current stays at the limit.
    if (history.size() > korvel::History::kDefaultLimit + 1) history.pop_front();
    current = history.size() - 1;
    // A nudge that made a step starts a run tied to the selected point.
    if (nudge) nudged = selected;
  }

  // Undo or redo to the neighbouring step, if there is one: that profile, nothing selected, redrawn.
  bool Go(bool back) {
    // Undo at the first step or redo at the last has nowhere to go and changes nothing.
    if (back ? current == 0 : current + 1 == history.size()) return false;
    current = back ? current - 1 : current + 1;
    points = history[current];
    // Both directions leave nothing selected and redraw, which clears the saved mark too.
    selected = 0;
    Redrawn();
    return true;
  }
};

// The views that an action which must not redraw has to leave as they were.
struct Views {
  // Every slot of the store, slot 0 and unused slots included, not only the counted points.
  std::array<ProfilePoint, korvel::kSlotCount> points;
  int16_t count = 0;
  int16_t selected = 0;
  QStringList list;
  int listIndex = -1;
  QString label;
  QColor labelColor;
  // Enabled states of Frame1, HScroll1, VScroll1 and Command4, in that order.
  std::vector<bool> enabled;
  // Values of HScroll1, VScroll1 and VScroll2.
  std::vector<int> sliders;
  QImage texture, profile, preview;
};

// What an action that must change nothing may still change.
enum class Except { Nothing, Label, DisabledSliders };

// Drives one seeded run: each Step performs one random action on the window while ref_ is updated
// by that action's rule, then Record files the result into the reference history and Check
// compares the store, the controls and the three canvases with ref_. Actions that must change
// nothing run inside Unchanged, which compares snapshots taken before and after. The log tail and
// tally feed the report at the end.
class RandomSession {
 public:
  RandomSession(Editor& editor, uint64_t seed, QString saveDir)
      : editor_(editor), form_(*editor.form), random_(seed), saveDir_(std::move(saveDir)) {}

  // One random action; returns what went wrong, or an empty text.
  QString Step(uint64_t step) {
    // Per-action flags that Record reads once the action is done.
    step_ = step;
    nudge_ = false;
    keepsNudgeRun_ = false;
    // While the about panel covers the editor, only panel actions apply.
    const QString fault = ref_.panelShown ? PanelAction() : EditorAction();
    // Lets queued events and deferred redraws run before anything is compared.
    QCoreApplication::processEvents();  // the event loop runs between two user actions
    // A fault found during the action is reported before the reference history is touched.
    if (!fault.isEmpty()) return fault;
    ref_.Record(nudge_, keepsNudgeRun_);
    // Messages the action expected, and exactly that many, are consumed; any others stay and make
    // Check fail.
    if (!editor_.warnings.isEmpty() && editor_.warnings.size() == expectedWarnings_) {
      editor_.warnings.clear();
      expectedWarnings_ = 0;
    }
    return Check();
  }

  const std::deque<QString>& Tail() const { return tail_; }
  const std::map<QString, int>& Tally() const { return tally_; }
  int MostPoints() const { return mostPoints_; }
  int Saves() const { return saves_; }
  int Beeps() const { return ref_.beeps; }

  // Every view against the profile, and the profile against the reference.
  QString Check() const {
    // The store is compared first, so a view showing the right thing over a wrong store is still
    // caught.
    const korvel::ProfileStore& store = editor_.module.Profile;
    const int count = static_cast<int>(ref_.points.size());
    if (store.PointCount != count)
      return QStringLiteral("PointCount %1, expected %2").arg(store.PointCount).arg(count);
    for (int i = 0; i < count; ++i) {
      // The store is 1-based: reference point i sits in slot i + 1.
      const ProfilePoint point = store.Points[static_cast<size_t>(i + 1)];
      if (point.X < 0 || point.X >= kCanvasWidth || point.Y < 0 || point.Y >= kCanvasHeight)
        return QStringLiteral("point %1 %2 lies outside the canvas").arg(i + 1).arg(Describe(point));
      if (!(point == ref_.points[static_cast<size_t>(i)]))
        return QStringLiteral("point %1 is %2, expected %3")
            .arg(i + 1)
            .arg(Describe(point), Describe(ref_.points[static_cast<size_t>(i)]));
    }
    // Slot 0 is never a point and must keep the default value.
    if (!(store.Points[0] == ProfilePoint{})) return QStringLiteral("slot 0 holds %1").arg(Describe(store.Points[0]));
    if (store.SelectedPoint != ref_.selected)
      return QStringLiteral("SelectedPoint %1, expected %2").arg(store.SelectedPoint).arg(ref_.selected);
    // Any message left after Step consumed the expected ones is a fault.
    if (!editor_.warnings.isEmpty()) return QStringLiteral("message shown: ") + editor_.warnings.last();
    if (editor_.quits != 0) return QStringLiteral("the program was ended");
    if (editor_.beeps != ref_.beeps) return QStringLiteral("%1 beeps, expected %2").arg(editor_.beeps).arg(ref_.beeps);
    if (form_.Frame2->isVisible() != ref_.panelShown)
      return QStringLiteral("about panel %1").arg(ref_.panelShown ? "hidden" : "shown");
    // The undo count must equal the reference index, and redo must be possible exactly when steps
    // lie beyond it.
    if (form_.Editor().EditHistory().UndoSteps() != ref_.current)
      return QStringLiteral("%1 undo steps, expected %2").arg(form_.Editor().EditHistory().UndoSteps()).arg(ref_.current);
    if (form_.Editor().EditHistory().CanRedo() != (ref_.current + 1 < ref_.history.size()))
      return QStringLiteral("redo is %1").arg(form_.Editor().EditHistory().CanRedo() ? "possible" : "impossible");
    // The views are checked in this order, and the first fault found is returned.
    for (const auto check : {&RandomSession::CheckList, &RandomSession::CheckControls, &RandomSession::CheckTexture,
                             &RandomSession::CheckProfileCanvas, &RandomSession::CheckPreview}) {
      const QString fault = (this->*check)();
      if (!fault.isEmpty()) return fault;
    }
    return {};
  }

 private:
  // ---- the random choices

  bool Chance(double probability) { return std::bernoulli_distribution(probability)(random_); }
  // Both ends are included.
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename T>
  T Pick(std::initializer_list<T> choices) {
    // Uniform over the list's entries, so an entry given twice is twice as likely.
    return *(choices.begin() + Uniform(0, static_cast<int>(choices.size()) - 1));
  }

  // A press position on one axis: often at a pixel's edge or near its middle, often at the canvas's edges.
  double Coordinate(int size) {
    // A quarter of the time one of the two pixels at either edge, else any pixel.
    const int whole = Chance(0.25) ? Pick({0, 1, size - 2, size - 1}) : Uniform(0, size - 1);
    // 30% a uniform fraction, else one at a pixel's start or end or next to its middle, where
    // rounding is decided; 0.5 is listed twice. Example: whole 127 with 0.999 gives 127.999,
    // pressed as pixel 127.
    const double fraction = Chance(0.3) ? std::uniform_real_distribution<double>(0.0, 1.0)(random_)
                                        : Pick({0.0, 0.5, 0.5, 0.49, 0.51, 0.4999999, 0.5000001, 0.999});
    return whole + fraction;
  }

  // Each modifier has its own chance, so combinations such as Shift+Ctrl occur too.
  Qt::KeyboardModifiers Modifiers() {
    Qt::KeyboardModifiers modifiers;
    if (Chance(0.15)) modifiers |= Qt::ShiftModifier;
    if (Chance(0.15)) modifiers |= Qt::ControlModifier;
    if (Chance(0.1)) modifiers |= Qt::AltModifier;
    return modifiers;
  }

  void Log(const QString& action) {
    // Each entry carries its step number; only the last kTailLength are kept.
    tail_.push_back(QStringLiteral("%1: %2").arg(step_).arg(action));
    if (tail_.size() > kTailLength) tail_.pop_front();
    // Counts actions by their first word, e.g. "press 3,4 ..." under "press".
    ++tally_[action.section(QLatin1Char(' '), 0, 0)];
  }

  // ---- the actions

  QString PanelAction() {
    // Eleven outcomes: one an editing key, one a no-op click, four a click on the picture and five
    // the start button; the last two hide the panel.
    switch (Uniform(0, 10)) {
      case 10: {
        // Editing keys do nothing to the profile the panel hides.
        const auto [key, modifiers] = EditingKey();
        Log(QStringLiteral("panel-key %1").arg(QKeySequence(key | modifiers).toString()));
        // Typed with the start button focused; the model and every view must stay as they were.
        return Unchanged([&] { TypeKey(form_.Command8, key, modifiers); });
      }
      case 0: {
        // A click on the panel's text or empty area, or a right click on the picture, does nothing.
        QWidget* target = Pick<QWidget*>({form_.Label5, form_.Label6, form_.Label8, form_.Frame2, form_.Picture4});
        // A left click on the picture hides the panel, so only a right click on it is a no-op.
        const Qt::MouseButton button = target == form_.Picture4 ? Qt::RightButton : Qt::LeftButton;
        Log(QStringLiteral("panel-noop %1").arg(target->objectName().isEmpty() ? target->metaObject()->className()
                                                                                 : target->objectName()));
        return Unchanged([&] { SendClick(target, QPointF(5, 5), button, Qt::NoModifier); });
      }
      case 1:
      case 2:
      case 3:
      case 4: {
        const QPointF at(Uniform(0, form_.Picture4->width() - 1), Uniform(0, form_.Picture4->height() - 1));
        Log(QStringLiteral("picture-click %1,%2").arg(at.x()).arg(at.y()));
        // Hiding the panel touches neither the profile nor any canvas, so Unchanged still applies;
        // Check then confirms the panel is gone.
        ref_.panelShown = false;
        return Unchanged([&] { SendClick(form_.Picture4, at, Qt::LeftButton, Qt::NoModifier); });
      }
      default:
        Log(QStringLiteral("start-to-work"));
        ref_.panelShown = false;
        return Unchanged([&] { QTest::mouseClick(form_.Command8, Qt::LeftButton); });
    }
  }

  // Weights are relative to their total of 118.4: a press is tried about 24% of the time, Delete
  // All about 0.3%.
  QString EditorAction() {
    static const std::vector<double> weights = {
        28,   // press on the canvas
        14,   // setCurrentRow
        4,    // a click on a list item
        2,    // a click that tries to take the choice away
        3,    // a key on the list
        6,    // UP
        6,    // DOWN
        4,    // Delete point
        0.4,  // Delete All
        7,    // HScroll1
        7,    // VScroll1
        4,    // VScroll2
        4,    // Save Texture
        1.5,  // About
        5,    // Ctrl+Z
        3,    // Ctrl+Y, Ctrl+Shift+Z
        2,    // Delete, Backspace
        3,    // Alt+Up, Alt+Down
        1.5,  // Esc
        1,    // Ctrl+R
        4,    // G: grab, move, confirm or cancel
        5,    // Ctrl+arrows
        2,    // Enter, F2, a double click on a row: typed coordinates
        1,    // Ctrl+Shift+R
    };
    // Index 13 carries the About weight and has no case, so it reaches the default branch.
    std::discrete_distribution<int> which(weights.begin(), weights.end());
    switch (which(random_)) {
      case 0: return Press();
      case 1: return ChooseRow();
      case 2: return ClickListItem();
      case 3: return TryToTakeTheChoiceAway();
      case 4: return ListKey();
      case 5: return UpOrDown(true);
      case 6: return UpOrDown(false);
      case 7: return DeletePoint();
      case 8: return DeleteAll();
      case 9: return PointSlider(form_.HScroll1, QStringLiteral("hscroll1"), true);
      case 10: return PointSlider(form_.VScroll1, QStringLiteral("vscroll1"), false);
      case 11: return ElevationSlider();
      case 12: return Save();
      case 14: return UndoOrRedo(true);
      case 15: return UndoOrRedo(false);
      case 16: return DeleteKey();
      case 17: return MoveKey();
      case 18: return EscapeKey();
      case 19: return Resample();
      case 20: return GrabAction();
      case 21: return Nudge();
      case 22: return TypedEntry();
      case 23: return Smooth();
      default:
        Log(QStringLiteral("about"));
        // Showing the panel changes no view; the next Step tries only panel actions.
        ref_.panelShown = true;
        return Unchanged([&] { QTest::mouseClick(form_.Command7, Qt::LeftButton); });
    }
  }

  QString Press() {
    // Fractional positions probe the rounding in PressedPixel.
    const QPointF at(Coordinate(kCanvasWidth), Coordinate(kCanvasHeight));
    // Any button counts as a press in the reference; the left button is listed twice.
    const Qt::MouseButton button =
        Pick({Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton});
    const Qt::KeyboardModifiers modifiers = Modifiers();
    // 17 significant digits, so the logged position is the exact double.
    Log(QStringLiteral("press %1,%2 button=%3 modifiers=%4")
            .arg(at.x(), 0, 'g', 17)
            .arg(at.y(), 0, 'g', 17)
            .arg(static_cast<int>(button))
            .arg(static_cast<int>(modifiers)));
    // Ctrl puts the point on the axis; Shift inserts it after the selection and selects it.
    const bool onAxis = modifiers.testFlag(Qt::ControlModifier);
    // With Ctrl, X is 0 wherever the press lands; Y is rounded either way.
    const ProfilePoint point{onAxis ? int16_t(0) : PressedPixel(at.x(), kCanvasWidth),
                             PressedPixel(at.y(), kCanvasHeight)};
    // A full profile beeps on every press, Shift or not.
    const bool full = ref_.points.size() >= korvel::kMaxPoints;
    if (full) ++ref_.beeps;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
      // A refused Shift press must change nothing at all, the selection included.
      if (full) return Unchanged([&] { SendClick(form_.Picture2, at, button, modifiers); });
      // Inserted after the selected point, or at the end with none. Example: three points with
      // point 2 selected put the new point at number 3 and select it; the old third becomes 4.
      const size_t after = ref_.selected != 0 ? static_cast<size_t>(ref_.selected) : ref_.points.size();
      ref_.points.insert(ref_.points.begin() + static_cast<std::ptrdiff_t>(after), point);
      ref_.selected = static_cast<int>(after) + 1;
      ref_.Redrawn();
    } else {
      // A plain press appends when there is room and always drops the selection, even when the
      // profile was full.
      if (!full) {
        ref_.points.push_back(point);
        ref_.Redrawn();
      }
      ref_.selected = 0;
    }
    mostPoints_ = std::max(mostPoints_, static_cast<int>(ref_.points.size()));
    // The reference is updated first; Step checks both once events have run.
    SendClick(form_.Picture2, at, button, modifiers);
    return {};
  }

  // ---- the keys, typed into a control chosen at random: they are the window's, whatever has the focus

  void TypeKey(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The window is activated and the control focused so the key reaches the control the action
    // chose.
    form_.activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focus, key, modifiers);
  }

  QWidget* KeyFocus() {
    // Controls of different kinds, so the window's keys are tried whichever of them holds the
    // focus.
    return Pick<QWidget*>({form_.Picture2, form_.List1, form_.VScroll2, form_.Picture3, form_.Command6});
  }

  std::pair<Qt::Key, Qt::KeyboardModifiers> EditingKey() {
    // Keys that edit in the editor; typed on the about panel they must do nothing.
    return Pick<std::pair<Qt::Key, Qt::KeyboardModifiers>>(
        {{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier},
         {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Up, Qt::AltModifier}, {Qt::Key_Escape, Qt::NoModifier},
         {Qt::Key_R, Qt::ControlModifier}, {Qt::Key_S, Qt::ControlModifier}, {Qt::Key_G, Qt::NoModifier},
         {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier},
         {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_F2, Qt::NoModifier}});
  }

  QString KeyAction(const QString& name, Qt::Key key, Qt::KeyboardModifiers modifiers, bool changes) {
    QWidget* focus = KeyFocus();
    Log(QStringLiteral("%1 in %2").arg(name, QString::fromLatin1(focus->metaObject()->className())));
    // When the reference says nothing changes, the key must leave the store and every view exactly
    // as they were; otherwise Check judges the result.
    if (!changes) return Unchanged([&] { TypeKey(focus, key, modifiers); });
    TypeKey(focus, key, modifiers);
    return {};
  }

  QString UndoOrRedo(bool undo) {
    // Redo is Ctrl+Y or Ctrl+Shift+Z with even odds.
    const bool shifted = !undo && Chance(0.5);
    // The reference moves first; when it cannot, the key must change nothing.
    const bool went = ref_.Go(undo);
    return KeyAction(undo ? QStringLiteral("undo") : shifted ? QStringLiteral("redo-shift-z") : QStringLiteral("redo"),
                     undo || shifted ? Qt::Key_Z : Qt::Key_Y,
                     shifted ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier, went);
  }

  QString DeleteKey() {
    const bool backspace = Chance(0.5);
    // Delete and Backspace remove the selected point and drop the selection; with none they do
    // nothing.
    const bool deletes = ref_.selected != 0;
    if (deletes) {
      ref_.points.erase(ref_.points.begin() + (ref_.selected - 1));
      ref_.selected = 0;
      ref_.Redrawn();
    }
    return KeyAction(backspace ? QStringLiteral("backspace-key") : QStringLiteral("delete-key"),
                     backspace ? Qt::Key_Backspace : Qt::Key_Delete, Qt::NoModifier, deletes);
  }

  QString MoveKey() {
    const bool up = Chance(0.5);
    const int selected = ref_.selected;
    const int neighbour = up ? selected - 1 : selected + 1;
    // The selected point swaps with its neighbour and stays selected. Example: point 1 with Alt+Up
    // has no neighbour, and nothing moves.
    const bool moves = selected != 0 && neighbour >= 1 && neighbour <= static_cast<int>(ref_.points.size());
    if (moves) {
      std::swap(ref_.points[static_cast<size_t>(selected - 1)], ref_.points[static_cast<size_t>(neighbour - 1)]);
      ref_.selected = neighbour;
      ref_.Redrawn();
    }
    return KeyAction(up ? QStringLiteral("alt-up") : QStringLiteral("alt-down"), up ? Qt::Key_Up : Qt::Key_Down,
                     Qt::AltModifier, moves);
  }

  QString EscapeKey() {
    // Esc only drops the selection; with none it changes nothing.
    const bool clears = ref_.selected != 0;
    if (clears) {
      ref_.selected = 0;
      ref_.Redrawn();
    }
    return KeyAction(QStringLiteral("escape"), Qt::Key_Escape, Qt::NoModifier, clears);
  }

  // The resampled profile itself is the geometry tests' business; here: when it happens and what the views show.
  QString Resample() {
    const int count = static_cast<int>(ref_.points.size());
    // Fewer than two points beep; a count already of a valid texture size is left as it is,
    // without a beep.
    if (count < 2) ++ref_.beeps;
    const bool changes = count >= 2 && !korvel::IsValidTextureSize(count);
    if (changes) {
      // The reference takes the same function's result, and the selection goes.
      ref_.points = *korvel::ResampleToValidCount(ref_.points);
      ref_.selected = 0;
      ref_.Redrawn();
    }
    return KeyAction(QStringLiteral("resample"), Qt::Key_R, Qt::ControlModifier, changes);
  }

  // ---- moving the selected point: grab, nudge, typed coordinates

  static int16_t Clamp(int value, int size) { return static_cast<int16_t>(std::clamp(value, 0, size - 1)); }

  // The selected point, or with none the first of the nearest points within reach of the pointer; 0 for none.
  int GrabbedPoint(QPoint pointer) const {
    // A selected point is always the one grabbed, wherever the pointer is.
    if (ref_.selected != 0) return ref_.selected;
    int nearest = 0;
    // Starting one above the reach squared admits a point exactly kGrabReach away; the strict
    // comparison keeps the lower-numbered point on a tie.
    int best = korvel::ProfileEditor::kGrabReach * korvel::ProfileEditor::kGrabReach + 1;
    for (size_t i = 0; i < ref_.points.size(); ++i) {
      const int dx = ref_.points[i].X - pointer.x(), dy = ref_.points[i].Y - pointer.y();
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        nearest = static_cast<int>(i) + 1;
      }
    }
    return nearest;
  }

  // A pointer pixel: on the canvas mostly, beyond its edges sometimes, near a point often.
  QPoint PointerPixel() {
    // 40% near a point, within 9 pixels each way; otherwise 15% anywhere up to 60 pixels beyond
    // the canvas, else on it.
    if (!ref_.points.empty() && Chance(0.4)) {
      const ProfilePoint p = ref_.points[static_cast<size_t>(Uniform(0, static_cast<int>(ref_.points.size()) - 1))];
      return {p.X + Uniform(-9, 9), p.Y + Uniform(-9, 9)};
    }
    if (Chance(0.15)) return {Uniform(-60, kCanvasWidth + 60), Uniform(-60, kCanvasHeight + 60)};
    return {Uniform(0, kCanvasWidth - 1), Uniform(0, kCanvasHeight - 1)};
  }

  // The pointer moved to a canvas pixel, as the window reports it to whichever control lies under it.
  void MovePointer(QPoint pixel) {
    // Picture2 is listed twice, so it gets two of the five picks.
    QWidget* over = Pick<QWidget*>({form_.Picture2, form_.Picture2, form_.List1->viewport(), form_.Picture3, &form_});
    // The canvas pixel goes through global coordinates into the receiving control's own, so it
    // names the same screen spot whichever control gets it.
    const QPointF global = form_.Picture2->mapToGlobal(QPointF(pixel));
    QMouseEvent move(QEvent::MouseMove, over->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(over, &move);
  }

  QString GrabAction() {
    QPoint pointer = PointerPixel();
    // Placed before G, since with no selection the grab takes the point near the pointer.
    QCursor::setPos(form_.Picture2->mapToGlobal(pointer));
    const int grabbed = GrabbedPoint(pointer);
    Log(QStringLiteral("grab with the pointer at %1,%2").arg(pointer.x()).arg(pointer.y()));
    // Nothing selected and nothing within reach: G must change nothing.
    if (grabbed == 0) return KeyAction(QStringLiteral("grab-nothing"), Qt::Key_G, Qt::NoModifier, false);
    // G selects the grabbed point, which redraws if it was not selected yet.
    Chosen(grabbed - 1);
    TypeKey(KeyFocus(), Qt::Key_G, Qt::NoModifier);
    // Checked at once, so a grab that never started is not taken for one cancelled later.
    if (!editor_.form->Editor().Grab().Active()) return QStringLiteral("G started no grab");

    // The grab's rule: the pointer's way and the arrows move an unclamped place; the point shows it clamped,
    // with a locked axis kept where it began. An arrow starts from the shown place.
    const ProfilePoint from = ref_.points[static_cast<size_t>(grabbed - 1)];
    // place is the unclamped position; only shown() clamps it.
    QPoint place(from.X, from.Y);
    char lock = 0;
    // With X locked the point keeps its starting Y; with Y locked, its starting X.
    const auto shown = [&] {
      return ProfilePoint{lock == 'Y' ? from.X : Clamp(place.x(), kCanvasWidth),
                          lock == 'X' ? from.Y : Clamp(place.y(), kCanvasHeight)};
    };
    // One to six moves, each checked while the grab is still open.
    for (int move = Uniform(1, 6); move > 0; --move) {
      switch (Uniform(0, 5)) {
        case 0:
        case 1:
        case 2: {
          const QPoint to = PointerPixel();
          Log(QStringLiteral("  pointer %1,%2").arg(to.x()).arg(to.y()));
          // The place follows the pointer's way without clamping: with the point at X 120, a move
          // 20 right shows 127 and the move back shows 120 again.
          place += to - pointer;
          pointer = to;
          MovePointer(to);
          break;
        }
        case 3: {
          const char axis = Chance(0.5) ? 'X' : 'Y';
          Log(QStringLiteral("  lock %1").arg(QLatin1Char(axis)));
          // Locking the locked axis again frees it; locking the other one switches to it.
          lock = lock == axis ? 0 : axis;
          TypeKey(KeyFocus(), axis == 'X' ? Qt::Key_X : Qt::Key_Y, Qt::NoModifier);
          break;
        }
        default: {
          const Qt::Key key = Pick({Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down});
          const bool shift = Chance(0.3);
          const int step = shift ? 8 : 1;
          Log(QStringLiteral("  arrow %1%2").arg(shift ? "shift+" : "").arg(QKeySequence(key).toString()));
          const QPoint d = key == Qt::Key_Left ? QPoint(-step, 0) : key == Qt::Key_Right ? QPoint(step, 0)
                           : key == Qt::Key_Up ? QPoint(0, -step) : QPoint(0, step);
          // An arrow starts from the shown, clamped place, so any excess the pointer built up
          // beyond an edge is dropped.
          const ProfilePoint at = shown();
          if (lock != 'Y') place.rx() = Clamp(at.X + d.x(), kCanvasWidth);
          if (lock != 'X') place.ry() = Clamp(at.Y + d.y(), kCanvasHeight);
          TypeKey(KeyFocus(), key, shift ? Qt::ShiftModifier : Qt::NoModifier);
          break;
        }
      }
      // The reference follows the live grab, so every view must already show the moved point.
      const ProfilePoint now = shown();
      if (now != ref_.points[static_cast<size_t>(grabbed - 1)]) {
        ref_.points[static_cast<size_t>(grabbed - 1)] = now;
        ref_.Redrawn();
      }
      const QString during = Check();
      if (!during.isEmpty()) return QStringLiteral("during the grab: ") + during;
    }

    // Ways 0 to 3 confirm (Return, keypad Enter, a left click on the canvas or on another
    // control); 4 to 7 cancel (Esc, a right click, the pointer leaving, the window losing
    // activation).
    const int end = Uniform(0, 7);
    const bool confirmed = end < 4;
    Log(QStringLiteral("  %1 by way %2").arg(confirmed ? "confirm" : "cancel").arg(end));
    // A cancel puts the point back where it began.
    if (!confirmed && ref_.points[static_cast<size_t>(grabbed - 1)] != from) {
      ref_.points[static_cast<size_t>(grabbed - 1)] = from;
      ref_.Redrawn();
    }
    switch (end) {
      case 0: TypeKey(KeyFocus(), Qt::Key_Return, Qt::NoModifier); break;
      case 1: TypeKey(KeyFocus(), Qt::Key_Enter, Qt::KeypadModifier); break;
      case 2: SendClick(form_.Picture2, QPointF(Coordinate(kCanvasWidth), Coordinate(kCanvasHeight)), Qt::LeftButton, Qt::NoModifier); break;
      case 3: SendClick(Pick<QWidget*>({form_.Picture3, form_.List1->viewport(), form_.VScroll2}), QPointF(3, 3), Qt::LeftButton, Qt::NoModifier); break;
      case 4: TypeKey(KeyFocus(), Qt::Key_Escape, Qt::NoModifier); break;
      case 5: SendClick(form_.Picture2, QPointF(Coordinate(kCanvasWidth), Coordinate(kCanvasHeight)), Qt::RightButton, Qt::NoModifier); break;
      case 6: {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&form_, &leave);
        break;
      }
      default: {
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&form_, &deactivate);
        break;
      }
    }
    // Each of the eight ways must end the grab.
    if (editor_.form->Editor().Grab().Active()) return QStringLiteral("the grab did not end");
    return {};
  }

  QString Nudge() {
    const Qt::Key key = Pick({Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down});
    const bool shift = Chance(0.3);
    const int step = shift ? 8 : 1;
    // Set even when nothing moves, so Record can join this nudge to a run on the same point.
    nudge_ = true;
    bool moves = false;
    if (ref_.selected != 0) {
      ProfilePoint& point = ref_.points[static_cast<size_t>(ref_.selected - 1)];
      // Clamped to the canvas, so a nudge toward an edge the point already touches changes
      // nothing, e.g. X 127 with Right.
      const ProfilePoint to{
          Clamp(point.X + (key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0), kCanvasWidth),
          Clamp(point.Y + (key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0), kCanvasHeight)};
      moves = to != point;
      if (moves) {
        point = to;
        ref_.Redrawn();
      }
    }
    // Ctrl+arrow nudges by 1, Ctrl+Shift+arrow by 8.
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    return KeyAction(QStringLiteral("nudge %1%2").arg(shift ? "8 " : "").arg(QKeySequence(key).toString()), key, modifiers, moves);
  }

  QString TypedEntry() {
    // A fifth of the answers are a cancel.
    const std::optional<ProfilePoint> answer =
        Chance(0.2) ? std::nullopt
                    : std::optional<ProfilePoint>(ProfilePoint{static_cast<int16_t>(Uniform(0, kCanvasWidth - 1)),
                                                               static_cast<int16_t>(Uniform(0, kCanvasHeight - 1))});
    int asked = 0;
    const int selected = ref_.selected;
    const ProfilePoint before = selected != 0 ? ref_.points[static_cast<size_t>(selected - 1)] : ProfilePoint{};
    // Answers the editor's question: counts each call, and answers only when asked about the
    // selected point with its present coordinates.
    editor_.form->Editor().AskCoordinates = [&](int number, ProfilePoint current) {
      ++asked;
      // Asked about any other point, the answer is a cancel, and the check after the action tells.
      if (number != selected || current != before) return std::optional<ProfilePoint>();
      return answer;
    };
    // The point moves only with a selection and an answer that differs from where it is.
    const bool moves = ref_.selected != 0 && answer && *answer != ref_.points[static_cast<size_t>(ref_.selected - 1)];
    // The editor must ask once with a selection and never without one.
    const int expectedAsks = ref_.selected != 0 ? 1 : 0;
    if (moves) {
      ref_.points[static_cast<size_t>(ref_.selected - 1)] = *answer;
      ref_.Redrawn();
    }
    const QString answerText = answer ? Describe(*answer) : QStringLiteral("cancel");
    QString fault;
    if (ref_.selected != 0 && Chance(0.3)) {
      // A double click on the selected point's own row.
      Log(QStringLiteral("double-click row %1, answer %2").arg(ref_.selected - 1).arg(answerText));
      QListWidget* list = form_.List1;
      QListWidgetItem* item = list->item(ref_.selected - 1);
      list->scrollToItem(item);
      const QPointF at = list->visualItemRect(item).center();
      // Press, release, double click, release: the order in which a real double click arrives.
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
      }
    } else {
      const auto [key, modifiers] = Pick<std::pair<Qt::Key, Qt::KeyboardModifiers>>(
          {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_F2, Qt::NoModifier}});
      fault = KeyAction(QStringLiteral("type %1, answer %2").arg(QKeySequence(key).toString(), answerText), key,
                        modifiers, moves);
    }
    // Cleared before returning, since the callback refers to this function's locals by reference.
    editor_.form->Editor().AskCoordinates = nullptr;
    if (fault.isEmpty() && asked != expectedAsks) fault = QStringLiteral("asked %1 times for coordinates").arg(asked);
    return fault;
  }

  // The smoothed profile itself is the geometry tests' business; here: that the editor shows exactly it.
  QString Smooth() {
    // The reference runs the same smoothing on its own points; a refusal must show exactly one
    // message and change nothing.
    const std::optional<std::vector<ProfilePoint>> smooth = korvel::SmoothProfile(ref_.points, std::nullopt);
    if (!smooth) {
      expectedWarnings_ = 1;
      return KeyAction(QStringLiteral("smooth-refused"), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, false);
    }
    ref_.points = *smooth;
    // A smooth drops the selection.
    ref_.selected = 0;
    ref_.Redrawn();
    return KeyAction(QStringLiteral("smooth"), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, true);
  }

  // A choice of the highlighted row is no change and runs nothing; -1 only where nothing is highlighted,
  // since the user cannot take the list's choice away.
  QString ChooseRow() {
    const int count = static_cast<int>(ref_.points.size());
    int row = -1;
    // 15% the highlighted row again; otherwise any row, but with nothing selected 10% stay at -1.
    // With no points the row is -1.
    if (ref_.selected != 0 && Chance(0.15)) {
      row = ref_.selected - 1;
    } else if (count > 0 && (ref_.selected != 0 || !Chance(0.1))) {
      row = Uniform(0, count - 1);
    }
    Log(QStringLiteral("choose %1").arg(row));
    // Choosing the row already chosen, or -1 with none, runs no handler and so does not end a run
    // of nudges.
    keepsNudgeRun_ = row == ref_.selected - 1;  // code choosing the chosen row runs no handler
    Chosen(row);
    form_.List1->setCurrentRow(row);
    return {};
  }

  QString ClickListItem() {
    const int count = static_cast<int>(ref_.points.size());
    // An empty list has no row to click.
    if (count == 0) return ChooseRow();
    const int row = ref_.selected != 0 && Chance(0.15) ? ref_.selected - 1 : Uniform(0, count - 1);
    Log(QStringLiteral("click-item %1").arg(row));
    QListWidgetItem* item = form_.List1->item(row);
    if (item == nullptr) return QStringLiteral("the list has no row %1").arg(row);
    form_.List1->scrollToItem(item);
    Chosen(row);
    // Clicks the row's centre after it was scrolled into view.
    QTest::mouseClick(form_.List1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form_.List1->visualItemRect(item).center());
    return {};
  }

  // The keyboard moves the choice; where it lands is the list's business, but the user can never clear it.
  QString ListKey() {
    const Qt::Key key = Pick({Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
                              Qt::Key_Space});
    // Ctrl+Up and Ctrl+Down are the window's nudges, so only the other keys go to the list with Ctrl.
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    const Qt::KeyboardModifiers modifiers = !arrow && Chance(0.3) ? Qt::ControlModifier : Qt::NoModifier;
    Log(QStringLiteral("key %1 modifiers=%2").arg(QKeySequence(key).toString()).arg(static_cast<int>(modifiers)));
    const int before = form_.List1->SelectedIndex();
    QTest::keyClick(form_.List1, key, modifiers);
    const int after = form_.List1->SelectedIndex();
    // The user must never clear the list's choice from the keyboard.
    if (before >= 0 && after < 0) return QStringLiteral("the key took the list's choice away");
    // Wherever the key landed becomes the reference selection.
    if (after >= 0) Chosen(after);
    return {};
  }

  void Chosen(int row) {
    // A negative row or the row already chosen changes nothing; any other choice selects and
    // redraws, which clears the saved mark.
    if (row < 0 || row == ref_.selected - 1) return;
    ref_.selected = row + 1;
    ref_.Redrawn();
  }

  QString TryToTakeTheChoiceAway() {
    // With nothing selected there is no choice to take away, so a plain row click is tried
    // instead.
    if (ref_.selected == 0) return ClickListItem();
    QListWidget* list = form_.List1;
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    // A click below the last row is possible only when more than 4 pixels of viewport lie beneath
    // it.
    if (last.bottom() + 4 < list->viewport()->height() && Chance(0.5)) {
      Log(QStringLiteral("click-below-items"));
      return Unchanged([&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, list->viewport()->height() - 2));
      });
    }
    Log(QStringLiteral("ctrl-click-highlighted"));
    QListWidgetItem* item = list->item(ref_.selected - 1);
    list->scrollToItem(item);
    // A Ctrl+click on the highlighted row must not deselect it.
    return Unchanged(
        [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(item).center()); });
  }

  QString UpOrDown(bool up) {
    Log(up ? QStringLiteral("up") : QStringLiteral("down"));
    QPushButton* button = up ? form_.Command1 : form_.Command2;
    const int selected = ref_.selected;
    const int neighbour = up ? selected - 1 : selected + 1;
    // UP on the first point, DOWN on the last, or either with nothing selected.
    if (selected == 0 || neighbour < 1 || neighbour > static_cast<int>(ref_.points.size()))
      return UnchangedClick(button);
    // The moved point stays selected at its new number.
    std::swap(ref_.points[static_cast<size_t>(selected - 1)], ref_.points[static_cast<size_t>(neighbour - 1)]);
    ref_.selected = neighbour;
    ref_.Redrawn();
    QTest::mouseClick(button, Qt::LeftButton);
    return {};
  }

  QString DeletePoint() {
    Log(QStringLiteral("delete-point"));
    // With no selection the button is disabled and the click does nothing.
    if (ref_.selected == 0) return UnchangedClick(form_.Command3);
    ref_.points.erase(ref_.points.begin() + (ref_.selected - 1));
    ref_.selected = 0;
    ref_.Redrawn();
    QTest::mouseClick(form_.Command3, Qt::LeftButton);
    return {};
  }

  QString DeleteAll() {
    Log(QStringLiteral("delete-all"));
    // Runs on an empty profile too: the points stay empty so Record adds no step, but the
    // reference still counts a redraw.
    ref_.points.clear();
    ref_.selected = 0;
    ref_.Redrawn();
    QTest::mouseClick(form_.Command6, Qt::LeftButton);
    return {};
  }

  // A disabled button cannot be pressed; pressing "UP" on the first point or "DOWN" on the last does nothing.
  QString UnchangedClick(QPushButton* button) {
    // A disabled button receives no click at all, so a run of nudges goes on.
    if (!button->isEnabled()) {
      keepsNudgeRun_ = true;
      return {};
    }
    // An enabled button with nothing to do must leave everything as it was.
    return Unchanged([&] { QTest::mouseClick(button, Qt::LeftButton); });
  }

  // A finished change of a slider by the user: a new value, an arrow or track click, or a drag of the thumb,
  // during which nothing may change. Returns the value the slider must end at.
  int MoveSlider(QScrollBar* bar, const QString& name, QString* fault) {
    // Three ways with odds 1:1:2: a slider action, a thumb drag, or a value set by code.
    const int old = bar->value();
    switch (Uniform(0, 3)) {
      case 0: {
        const auto action = Pick({QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
                                  QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
                                  QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum});
        int target = old;
        switch (action) {
          case QAbstractSlider::SliderSingleStepAdd: target = old + bar->singleStep(); break;
          case QAbstractSlider::SliderSingleStepSub: target = old - bar->singleStep(); break;
          case QAbstractSlider::SliderPageStepAdd: target = old + bar->pageStep(); break;
          case QAbstractSlider::SliderPageStepSub: target = old - bar->pageStep(); break;
          case QAbstractSlider::SliderToMinimum: target = bar->minimum(); break;
          default: target = bar->maximum(); break;
        }
        // Clamped to the range as the slider does: with a page step of, say, 10, a page down from
        // 5 ends at the minimum.
        target = std::clamp(target, bar->minimum(), bar->maximum());
        Log(QStringLiteral("%1 action=%2 (%3 -> %4)").arg(name).arg(static_cast<int>(action)).arg(old).arg(target));
        // Not run here: the caller updates the reference while the slider still shows the old
        // value, then runs pending_.
        pending_ = [bar, action] { bar->triggerAction(action); };
        return target;
      }
      case 1: {
        const int target = Uniform(bar->minimum(), bar->maximum());
        Log(QStringLiteral("%1 drag to %2 (from %3)").arg(name).arg(target).arg(old));
        // Nothing may change while the thumb moves; the change comes when it is let go.
        bar->setSliderDown(true);
        // Up to three thumb positions, each checked while the thumb is down; the first fault stops
        // them.
        for (int i = 0; i < 3 && fault->isEmpty(); ++i) {
          bar->setSliderPosition(Uniform(bar->minimum(), bar->maximum()));
          const QString during = Check();
          if (!during.isEmpty()) *fault = QStringLiteral("while the thumb was dragged: ") + during;
        }
        // Letting go at the target is the finished change.
        pending_ = [bar, target] {
          bar->setSliderPosition(target);
          bar->setSliderDown(false);
        };
        return target;
      }
      default: {
        // One time in ten the value set is the current one, a change that is no change.
        const int target = Chance(0.1) ? old : Uniform(bar->minimum(), bar->maximum());
        Log(QStringLiteral("%1 set %2 (from %3)").arg(name).arg(target).arg(old));
        pending_ = [bar, target] { bar->setValue(target); };
        return target;
      }
    }
  }

  QString PointSlider(QScrollBar* bar, const QString& name, bool isX) {
    // The X and Y sliders are disabled only while nothing is selected.
    if (!bar->isEnabled()) {
      // Only code can move a disabled slider; with nothing selected the change must do nothing.
      const int target = Uniform(bar->minimum(), bar->maximum());
      Log(QStringLiteral("%1 disabled set %2").arg(name).arg(target));
      // Setting the same value reaches nothing, so a run of nudges goes on; any other value must
      // still change no view.
      keepsNudgeRun_ = target == bar->value();
      // Only the slider's own value may differ afterwards.
      return Unchanged([&] { bar->setValue(target); }, Except::DisabledSliders);
    }
    QString fault;
    const int target = MoveSlider(bar, name, &fault);
    // The selected point takes the target on this slider's axis only when the value really
    // changes.
    if (ref_.selected != 0 && target != bar->value()) {
      ProfilePoint& point = ref_.points[static_cast<size_t>(ref_.selected - 1)];
      (isX ? point.X : point.Y) = static_cast<int16_t>(target);
      ref_.Redrawn();
    }
    // Compared before pending_ runs, while the slider still holds the old value.
    keepsNudgeRun_ = target == bar->value();
    pending_();
    // The slider must end exactly at the target.
    if (fault.isEmpty() && bar->value() != target)
      fault = QStringLiteral("%1 stands at %2, expected %3").arg(name).arg(bar->value()).arg(target);
    return fault;
  }

  QString ElevationSlider() {
    QString fault;
    const int target = MoveSlider(form_.VScroll2, QStringLiteral("vscroll2"), &fault);
    // A new elevation redraws, which clears the saved mark; the points stay, so no undo step.
    if (target != ref_.elevation) {
      ref_.elevation = target;
      ref_.Redrawn();
    }
    keepsNudgeRun_ = target == form_.VScroll2->value();
    pending_();
    return fault;
  }

  QString Save() {
    // Save Texture is enabled only for a valid texture size.
    const bool valid = korvel::IsValidTextureSize(static_cast<int>(ref_.points.size()));
    Log(valid ? QStringLiteral("save") : QStringLiteral("save-disabled"));
    if (!valid) return UnchangedClick(form_.Command4);
    const QDir dir(saveDir_);
    // Listed before the click, so the new file can be told from any earlier one.
    const QStringList before = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The texture as shown before the click, to compare with the file.
    const QImage texture = form_.Picture1->Image();
    ref_.saved = true;
    // The save must change nothing but Label1's text and colour.
    const QString fault = Unchanged([&] { QTest::mouseClick(form_.Command4, Qt::LeftButton); }, Except::Label);
    if (!fault.isEmpty()) return fault;
    QStringList added = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : before) added.removeAll(name);
    // Exactly one new file per save.
    if (added.size() != 1) return QStringLiteral("the save left %1 new files").arg(added.size());
    static const QRegularExpression pattern(
        QStringLiteral("^MyWork_\\d\\d-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.bmp$"));
    // The name must match the pattern: digits for date and time, an optional _number, then .bmp.
    if (!pattern.match(added.first()).hasMatch()) return QStringLiteral("saved as %1").arg(added.first());
    const QString path = dir.filePath(added.first());
    const QImage saved(path, "BMP");
    QString why;
    if (saved.size() != texture.size()) {
      why = QStringLiteral("saved %1x%2, texture %3x%4")
                .arg(saved.width())
                .arg(saved.height())
                .arg(texture.width())
                .arg(texture.height());
    } else {
      // Compared as opaque RGB: each saved pixel is rebuilt with full alpha before it meets the
      // texture's pixel, and the first difference is reported.
      for (int y = 0; y < texture.height() && why.isEmpty(); ++y)
        for (int x = 0; x < texture.width() && why.isEmpty(); ++x)
          if (qRgb(qRed(saved.pixel(x, y)), qGreen(saved.pixel(x, y)), qBlue(saved.pixel(x, y))) !=
              texture.pixel(x, y))
            why = QStringLiteral("saved pixel (%1, %2) differs from the texture").arg(x).arg(y);
    }
    // Removed once checked, so the directory stays small over a long run.
    QFile::remove(path);
    ++saves_;
    return why;
  }

  // ---- actions that must leave the model and the views as they were

  Views Snapshot() const {
    const korvel::ProfileStore& store = editor_.module.Profile;
    Views views;
    // The whole slot array, so a stray write past the count shows too.
    views.points = store.Points;
    views.count = store.PointCount;
    views.selected = store.SelectedPoint;
    views.list = editor_.ListTexts();
    views.listIndex = form_.List1->SelectedIndex();
    views.label = form_.Label1->text();
    views.labelColor = editor_.Label1Color();
    for (const QWidget* control : {static_cast<QWidget*>(form_.Frame1), static_cast<QWidget*>(form_.HScroll1),
                                   static_cast<QWidget*>(form_.VScroll1), static_cast<QWidget*>(form_.Command4)})
      views.enabled.push_back(control->isEnabled());
    for (const QScrollBar* bar : {form_.HScroll1, form_.VScroll1, form_.VScroll2}) views.sliders.push_back(bar->value());
    // The three canvases are kept as images and compared pixel by pixel in Unchanged.
    views.texture = form_.Picture1->Image();
    views.profile = form_.Picture2->Image();
    views.preview = form_.Picture3->Image();
    return views;
  }

  // Runs the action and compares the views before and after.
  template <typename Action>
  QString Unchanged(Action action, Except except = Except::Nothing) {
    const Views before = Snapshot();
    action();
    Views after = Snapshot();
    // The exceptions copy the allowed parts of before into after, so their comparisons pass.
    if (except == Except::Label) {
      after.label = before.label;
      after.labelColor = before.labelColor;
    }
    if (except == Except::DisabledSliders) after.sliders = before.sliders;
    // Compared from the model outwards; the first difference names the fault.
    if (before.points != after.points || before.count != after.count || before.selected != after.selected)
      return QStringLiteral("the profile changed");
    if (before.list != after.list || before.listIndex != after.listIndex) return QStringLiteral("the list changed");
    if (before.label != after.label || before.labelColor != after.labelColor)
      return QStringLiteral("Label1 changed to \"%1\"").arg(after.label);
    if (before.enabled != after.enabled) return QStringLiteral("an enabled state changed");
    if (before.sliders != after.sliders) return QStringLiteral("a slider moved");
    if (before.texture != after.texture) return QStringLiteral("the texture canvas changed");
    if (before.profile != after.profile) return QStringLiteral("the profile canvas changed");
    if (before.preview != after.preview) return QStringLiteral("the preview canvas changed");
    return {};
  }

  // ---- the views

  QString CheckList() const {
    const korvel::ListBox* list = form_.List1;
    const int count = static_cast<int>(ref_.points.size());
    // One row per point, in order, each reading X-Y, e.g. (10, 20) as "10-20".
    if (list->count() != count) return QStringLiteral("List1 holds %1 items for %2 points").arg(list->count()).arg(count);
    for (int row = 0; row < count; ++row) {
      const ProfilePoint point = ref_.points[static_cast<size_t>(row)];
      const QString want = QStringLiteral("%1-%2").arg(point.X).arg(point.Y);
      if (list->item(row)->text() != want)
        return QStringLiteral("List1 row %1 reads \"%2\", expected \"%3\"").arg(row).arg(list->item(row)->text(), want);
    }
    // At most one highlighted row, at index selected - 1, so -1 with nothing selected.
    if (list->selectedItems().size() > 1) return QStringLiteral("List1 highlights several rows");
    if (list->SelectedIndex() != ref_.selected - 1)
      return QStringLiteral("List1 highlights row %1 with point %2 selected").arg(list->SelectedIndex()).arg(ref_.selected);
    return {};
  }

  QString CheckControls() const {
    const int count = static_cast<int>(ref_.points.size());
    const bool valid = korvel::IsValidTextureSize(count);
    // Example: 8 points just saved read "8 (Saved !)" in green; 5 points read "5" in black.
    const QString label = ref_.saved ? QStringLiteral("%1 (Saved !)").arg(count) : QString::number(count);
    if (form_.Label1->text() != label) return QStringLiteral("Label1 reads \"%1\", expected \"%2\"").arg(form_.Label1->text(), label);
    const QColor color = ref_.saved ? QColor(0, 150, 0) : valid ? QColor(255, 0, 0) : QColor(0, 0, 0);
    if (editor_.Label1Color() != color) return QStringLiteral("Label1 is %1, expected %2").arg(editor_.Label1Color().name(), color.name());
    if (form_.Command4->isEnabled() != valid) return QStringLiteral("Save Texture enabled is %1 for %2 points").arg(!valid).arg(count);
    const bool selected = ref_.selected != 0;
    // These six are enabled exactly while a point is selected.
    for (const QWidget* control : {static_cast<QWidget*>(form_.Frame1), static_cast<QWidget*>(form_.HScroll1),
                                   static_cast<QWidget*>(form_.VScroll1), static_cast<QWidget*>(form_.Command1),
                                   static_cast<QWidget*>(form_.Command2), static_cast<QWidget*>(form_.Command3)})
      if (control->isEnabled() != selected)
        return QStringLiteral("%1 enabled is %2 while point %3 is selected")
            .arg(control->metaObject()->className())
            .arg(!selected)
            .arg(ref_.selected);
    if (selected) {
      const ProfilePoint point = ref_.points[static_cast<size_t>(ref_.selected - 1)];
      // The X and Y sliders show the selected point's coordinates.
      if (form_.HScroll1->value() != point.X || form_.VScroll1->value() != point.Y)
        return QStringLiteral("the sliders show (%1, %2) for point %3")
            .arg(form_.HScroll1->value())
            .arg(form_.VScroll1->value())
            .arg(Describe(point));
    }
    if (form_.VScroll2->value() != ref_.elevation)
      return QStringLiteral("VScroll2 at %1, expected %2").arg(form_.VScroll2->value()).arg(ref_.elevation);
    // The model's view elevation is the one the slider value maps to.
    if (editor_.module.ViewValues.ViewElevation != korvel::ElevationFromSlider(ref_.elevation))
      return QStringLiteral("the elevation does not follow VScroll2");
    return {};
  }

  QString CheckTexture() const {
    // Until the first redraw the texture canvas keeps the two black rows it was created with.
    if (!ref_.drawn) {
      const QImage& image = form_.Picture1->Image();
      // Only a 64 x 2 image with black corners passes this way; any other image is compared with
      // the core.
      if (image.size() == QSize(64, 2) && image.pixel(0, 0) == kBlack && image.pixel(63, 1) == kBlack) return {};
    }
    QString why;
    return korvel::test::TextureCanvasMatchesCore(editor_, &why) ? QString() : QStringLiteral("texture: ") + why;
  }

  // Only black, the yellow profile and the red circle; the circle exactly while a point is selected; every point
  // yellow unless the circle covers it.
  QString CheckProfileCanvas() const {
    const QImage& image = form_.Picture2->Image();
    if (image.size() != QSize(kCanvasWidth, kCanvasHeight)) return QStringLiteral("Picture2 is not 128 x 256");
    // Mask of the selected point's circle, clipped to the canvas; circlePixels counts its pixels
    // inside.
    std::vector<bool> circle(kCanvasWidth * kCanvasHeight, false);
    int circlePixels = 0;
    if (ref_.selected != 0) {
      const ProfilePoint point = ref_.points[static_cast<size_t>(ref_.selected - 1)];
      for (const QPoint& pixel : korvel::test::CirclePixels(QPoint(point.X, point.Y))) {
        if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= kCanvasWidth || pixel.y() >= kCanvasHeight) continue;
        circle[static_cast<size_t>(pixel.y() * kCanvasWidth + pixel.x())] = true;
        ++circlePixels;
      }
    }
    int red = 0;
    bool yellow = false;
    // Each pixel must be red on the mask only, yellow, or black.
    for (int y = 0; y < kCanvasHeight; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < kCanvasWidth; ++x) {
        const QRgb pixel = line[x];
        if (pixel == kRed) {
          if (!circle[static_cast<size_t>(y * kCanvasWidth + x)])
            return QStringLiteral("Picture2 red at (%1, %2), off the circle of point %3").arg(x).arg(y).arg(ref_.selected);
          ++red;
        } else if (pixel == kYellow) {
          yellow = true;
        } else if (pixel != kBlack) {
          return QStringLiteral("Picture2 (%1, %2) has colour %3").arg(x).arg(y).arg(pixel, 8, 16);
        }
      }
    }
    // Every mask pixel must be red, so the circle is drawn whole.
    if (red != circlePixels) return QStringLiteral("Picture2 shows %1 of the circle's %2 pixels").arg(red).arg(circlePixels);
    // Some yellow exactly when the profile has points.
    if (yellow != !ref_.points.empty()) return QStringLiteral("Picture2 yellow is %1 for %2 points").arg(yellow).arg(ref_.points.size());
    for (size_t i = 0; i < ref_.points.size(); ++i) {
      const ProfilePoint point = ref_.points[i];
      const QRgb pixel = image.pixel(point.X, point.Y);
      // A point under the circle may show red instead of yellow.
      if (pixel != kYellow && !(pixel == kRed && circle[static_cast<size_t>(point.Y * kCanvasWidth + point.X)]))
        return QStringLiteral("Picture2 does not show point %1 %2").arg(i + 1).arg(Describe(point));
    }
    return {};
  }

  // Every segment end of the wireframe at the current elevation is drawn; nothing at all without points.
  QString CheckPreview() const {
    const korvel::Module1& module = editor_.module;
    const QImage& image = form_.Picture3->Image();
    // With no points the preview is black throughout.
    if (ref_.points.empty()) {
      for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return pixel != kBlack; }))
          return QStringLiteral("Picture3 is not black without points");
      }
      return {};
    }
    // The wireframe computed for the store's points, the current view values and the preview
    // centre.
    const auto segments = korvel::WireframeSegments(korvel::ProfilePoints(module.Profile), module.ViewValues,
                                                    {module.PreviewCenterX, module.PreviewCenterY});
    // Only segment ends inside the image are checked; ends off it are skipped.
    for (const korvel::Segment& segment : segments)
      for (const ProfilePoint end : {segment.From, segment.To})
        if (image.valid(end.X, end.Y) && image.pixel(end.X, end.Y) != kYellow)
          return QStringLiteral("Picture3 misses the wireframe at %1").arg(Describe(end));
    return {};
  }

  Editor& editor_;
  korvel::Form1& form_;
  // Seeded once, so the same seed replays the same actions.
  std::mt19937_64 random_;
  QString saveDir_;
  Reference ref_;
  // The current step number, prefixed to each log entry.
  uint64_t step_ = 0;
  // The slider change MoveSlider prepared, run by the caller once the reference is updated.
  std::function<void()> pending_;
  bool nudge_ = false;          // the action was a nudge
  bool keepsNudgeRun_ = false;  // the action reached no control, so a run of nudges goes on
  int expectedWarnings_ = 0;    // messages the action must show
  std::deque<QString> tail_;
  std::map<QString, int> tally_;
  // The most points the reference has held, for the summary.
  int mostPoints_ = 0;
  int saves_ = 0;
};

// Saves land in a fresh directory; the old working directory comes back afterwards.
class WorkingDirectory {
 public:
  WorkingDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(temp_.path()); }
  // Runs before temp_ is destroyed, so the old directory is current again when the temporary one
  // is removed.
  ~WorkingDirectory() { QDir::setCurrent(previous_); }
  // Not copyable: a copy would restore the working directory twice.
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;
  QString Path() const { return temp_.path(); }

 private:
  QString previous_;
  QTemporaryDir temp_;
};

}  // namespace

class RandomUiTest : public QObject {
  Q_OBJECT

 private slots:
  void RandomActionsKeepEveryViewInStep() {
    // Defaults unless the environment names a seed or a length.
    const uint64_t seed = FromEnvironment("KORVEL_RANDOM_UI_SEED", 20261212);
    const uint64_t steps = FromEnvironment("KORVEL_RANDOM_UI_STEPS", 3000);
    std::printf("ui random: KORVEL_RANDOM_UI_SEED=%llu KORVEL_RANDOM_UI_STEPS=%llu\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(steps));
    // Flushed so the seed is on record even if the run crashes.
    std::fflush(stdout);

    WorkingDirectory cwd;
    // Saves need the temporary directory to exist.
    QVERIFY(QDir(cwd.Path()).exists());
    Editor editor(false);  // the about panel covers the editor, as at every start
    RandomSession session(editor, seed, cwd.Path());
    // The views must match the reference before the first action too.
    QString fault = session.Check();
    uint64_t step = 0;
    // Stops at the first fault; step has then moved one past the failing action.
    for (; step < steps && fault.isEmpty(); ++step) fault = session.Step(step);

    if (!fault.isEmpty()) {
      // step - 1 is the failing action; 0 also covers a fault found before any action.
      std::printf("ui random: FAILED at step %llu (KORVEL_RANDOM_UI_SEED=%llu): %s\nlast actions:\n",
                  static_cast<unsigned long long>(step == 0 ? 0 : step - 1), static_cast<unsigned long long>(seed), qPrintable(fault));
      for (const QString& action : session.Tail()) std::printf("  %s\n", qPrintable(action));
      // Running with this length replays up to and including the failing action.
      std::printf("replay: KORVEL_RANDOM_UI_SEED=%llu KORVEL_RANDOM_UI_STEPS=%llu\n",
                  static_cast<unsigned long long>(seed), static_cast<unsigned long long>(step));
      std::fflush(stdout);
      QFAIL(qPrintable(fault));
    }
    // The summary lists how often each kind of action ran.
    std::printf("ui random: %llu actions, at most %d points, %d files saved and checked, %d beeps;",
                static_cast<unsigned long long>(step), session.MostPoints(), session.Saves(), session.Beeps());
    for (const auto& [action, times] : session.Tally()) std::printf(" %s %d", qPrintable(action), times);
    std::printf("\n");
  }
};

// Creates the application and runs the random session as the one test.
QTEST_MAIN(RandomUiTest)
#include "random_ui_test.moc"
