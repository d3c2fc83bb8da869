/*
 * Holds an animation as shared, immutable keyframes, plus its settings, a current time and a
 * playback flag. Put keeps the keyframes ordered by time: it replaces the keyframe at the current
 * time or inserts a new one. Every change to keyframes or settings calls Changed, which drops the
 * cached grids. Grids rebuilds them lazily, and Shown, Playable, Play and ShowFrameAfter read
 * them. Undo states share the keyframe pointers, so an edit swaps in a new keyframe rather than
 * altering one.
 */
#include "ui/keyframe_track.h"

#include <algorithm>
#include <cmath>

#include "geometry/numeric.h"

namespace korvel {
namespace {

// Times a frame's rounding puts a hair off a keyframe's are that keyframe's.
bool SameTime(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

// Copies the snapshot's points into an owned vector, so Put can compare it with a keyframe's
// points and move it into a new keyframe.
std::vector<ProfilePoint> PointsOf(const ProfileSnapshot& profile) {
  const std::span<const ProfilePoint> points = SnapshotPoints(profile);
  return {points.begin(), points.end()};
}

// Unwraps the shared keyframes into values for the geometry functions that take a plain vector,
// copying every point on each call.
std::vector<Keyframe> Copies(const std::vector<std::shared_ptr<const Keyframe>>& keyframes) {
  std::vector<Keyframe> copies;
  copies.reserve(keyframes.size());
  for (const auto& keyframe : keyframes) copies.push_back(*keyframe);
  return copies;
}

}  // namespace

// Returns the first keyframe whose time matches within SameTime's tolerance, so a time reached by
// frame arithmetic still lands on it.
std::optional<int> KeyframeTrack::CurrentKeyframe() const {
  for (std::size_t i = 0; i < keyframes_.size(); ++i)
    if (SameTime(time_, keyframes_[i]->Time)) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<double> KeyframeTrack::TooSmallKeyframe() const {
  for (const auto& keyframe : keyframes_)
    if (static_cast<int>(keyframe->Points.size()) < kMinKeyframePoints) return keyframe->Time;
  return std::nullopt;
}

bool KeyframeTrack::Playable() const { return Grids().Times.size() >= 2; }

// Starts at 0 unless the first keyframe is earlier: a first keyframe at -0.5 gives -0.5, and one
// at 2 gives 0.
double KeyframeTrack::Start() const { return keyframes_.empty() ? 0 : std::min(0.0, keyframes_.front()->Time); }

double KeyframeTrack::End() const {
  if (keyframes_.empty()) return kRoomAfterEnd;
  const std::vector<Keyframe> keyframes = Copies(keyframes_);
  // Keyframes from 1 with a period of 3 give an end of 1 + 3 + 1 = 5.
  return keyframes.front().Time + AnimationPeriod(keyframes, settings_.Loop) + kRoomAfterEnd;
}

void KeyframeTrack::SetTime(double time) {
  playing_ = false;
  time_ = std::clamp(time, Start(), End());
}

bool KeyframeTrack::StepToKeyframe(int direction) {
  std::optional<double> target;
  // Relies on the keyframes being ordered by time. Going back, the last earlier keyframe wins;
  // going forward, the first later one does. A keyframe at the current time is skipped, so each
  // step moves.
  for (const auto& keyframe : keyframes_) {
    const double t = keyframe->Time;
    if (SameTime(t, time_)) continue;
    if (direction < 0 && t < time_) target = t;
    if (direction > 0 && t > time_ && !target) target = t;
  }
  if (!target) return false;
  // SetTime is called for its pause; the next line undoes its clamp.
  SetTime(*target);
  time_ = *target;  // exactly the keyframe's, even past the slider's end
  return true;
}

ProfileSnapshot KeyframeTrack::Shown() const {
  if (keyframes_.empty()) return {};
  if (const std::optional<int> current = CurrentKeyframe()) return SnapshotOfPoints(KeyframeAt(*current).Points);
  const AnimationGrids& grids = Grids();
  if (grids.Keyframes.empty()) {
    // No keyframe makes frames yet: the one before holds, or the first.
    const Keyframe* held = keyframes_.front().get();
    for (const auto& keyframe : keyframes_)
      if (keyframe->Time < time_) held = keyframe.get();
    return SnapshotOfPoints(held->Points);
  }
  // GridAtTime counts from the first grid time, so the current time is shifted by it.
  const SurfaceGrid frame = GridAtTime(grids, time_ - grids.Times.front());
  ProfileSnapshot shown;
  shown.PointCount = static_cast<int16_t>(frame.Rows.size());
  for (std::size_t r = 0; r < frame.Rows.size(); ++r)
    shown.Points[r] = {ToInt16HalfEven(frame.Rows[r].X), ToInt16HalfEven(frame.Rows[r].Y)};
  return shown;
}

TrackEdit KeyframeTrack::Put(const ProfileSnapshot& profile) {
  std::vector<ProfilePoint> points = PointsOf(profile);
  if (const std::optional<int> current = CurrentKeyframe()) {
    auto& keyframe = keyframes_[static_cast<std::size_t>(*current)];
    // Equal points change nothing and keep the cached grids.
    if (keyframe->Points == points) return TrackEdit::None;
    // The keyframe is replaced, not altered, so an undo state holding the old pointer keeps the
    // old points.
    keyframe = std::make_shared<const Keyframe>(Keyframe{keyframe->Time, std::move(points)});
    Changed();
    return TrackEdit::EditedKeyframe;
  }
  // Works on a copy, so a refused insertion leaves the keyframes untouched.
  std::vector<std::shared_ptr<const Keyframe>> keyframes = keyframes_;
  // Inserting before the first later keyframe keeps the order: times 0 and 2 with a current time
  // of 1 give 0, 1, 2.
  const auto after = std::find_if(keyframes.begin(), keyframes.end(), [&](const auto& k) { return k->Time > time_; });
  keyframes.insert(after, std::make_shared<const Keyframe>(Keyframe{time_, std::move(points)}));
  if (!FitsFrameLimit(keyframes, settings_)) return TrackEdit::Refused;
  keyframes_ = std::move(keyframes);
  Changed();
  return TrackEdit::AddedKeyframe;
}

TrackEdit KeyframeTrack::AddKeyframe(const ProfileSnapshot& profile) { return Put(profile); }

TrackEdit KeyframeTrack::Follow(const ProfileSnapshot& profile) {
  // Without keyframes the track is off and an edit adds nothing. A profile equal to the shown
  // frame is no change either.
  if (keyframes_.empty() || SameProfile(profile, Shown())) return TrackEdit::None;
  return Put(profile);
}

bool KeyframeTrack::DeleteKeyframe() {
  const std::optional<int> current = CurrentKeyframe();
  if (!current) return false;
  keyframes_.erase(keyframes_.begin() + *current);
  // Removing the last keyframe leaves nothing to play.
  if (keyframes_.empty()) playing_ = false;
  Changed();
  return true;
}

bool KeyframeTrack::SetSettings(const AnimationSettings& settings) {
  if (!(settings.Fps > 0 && settings.Fps <= kMaxFps) || !FitsFrameLimit(keyframes_, settings)) return false;
  settings_ = settings;
  playing_ = false;  // its frames were counted at the old rate
  Changed();
  return true;
}

bool KeyframeTrack::FitsFrameLimit(const std::vector<std::shared_ptr<const Keyframe>>& keyframes,
                                   const AnimationSettings& settings) const {
  // FrameCount has no value when the keyframes would make too many frames. No keyframes always
  // fit.
  return keyframes.empty() || FrameCount(Copies(keyframes), settings).has_value();
}

void KeyframeTrack::Load(const Animation& animation) {
  keyframes_.clear();
  for (const Keyframe& keyframe : animation.Keyframes) keyframes_.push_back(std::make_shared<const Keyframe>(keyframe));
  settings_ = animation.Settings;
  time_ = keyframes_.empty() ? 0 : keyframes_.front()->Time;
  playing_ = false;
  Changed();
}

void KeyframeTrack::Clear() { Load({}); }

Animation KeyframeTrack::ToAnimation() const { return {Copies(keyframes_), settings_}; }

std::shared_ptr<const TrackState> KeyframeTrack::State() const {
  // Shares the keyframe pointers instead of copying points; edits replace keyframes, so these stay
  // as they were.
  return std::make_shared<const TrackState>(TrackState{keyframes_, settings_, time_});
}

void KeyframeTrack::Restore(const TrackState& state) {
  keyframes_ = state.Keyframes;
  settings_ = state.Settings;
  playing_ = false;
  Changed();
}

std::vector<Keyframe> KeyframeTrack::ValidKeyframes() const {
  std::vector<Keyframe> valid;
  for (const auto& keyframe : keyframes_)
    if (static_cast<int>(keyframe->Points.size()) >= kMinKeyframePoints) valid.push_back(*keyframe);
  return valid;
}

// Rebuilt on first use after each Changed. With no valid keyframes the grids are empty, so
// Playable is false and Shown holds a keyframe.
const AnimationGrids& KeyframeTrack::Grids() const {
  if (!grids_) {
    const std::vector<Keyframe> valid = ValidKeyframes();
    grids_ = valid.empty() ? AnimationGrids{} : KeyframeGrids({valid, settings_}, GridOptions{});
    grids_->Settings = settings_;
  }
  return *grids_;
}

bool KeyframeTrack::Play() {
  if (!Playable()) return false;
  const AnimationGrids& grids = Grids();
  const double first = grids.Times.front();
  const double end = settings_.Loop ? first + grids.Period : grids.Times.back();
  // Restarts from the first grid time when the time is before it or at or past the end. The end is
  // the loop's seam, or the last grid time without a loop.
  if (time_ < first || time_ >= end || SameTime(time_, end)) time_ = first;
  // Frames are counted from this start rather than stepped one by one, so late calls do not drift.
  playedFrom_ = time_;
  playing_ = true;
  return true;
}

bool KeyframeTrack::ShowFrameAfter(double seconds) {
  if (!playing_) return false;
  const AnimationGrids& grids = Grids();
  if (grids.Times.size() < 2) return playing_ = false;
  // The epsilon lets a product just under a whole number count that frame: 2.9999999999 gives 3.
  const double frames = std::floor(seconds * settings_.Fps + 1e-9);
  // The count is capped before the int cast so a very long wait cannot overflow it.
  double time = playedFrom_ + FrameTime(static_cast<int>(std::min(frames, 1e9)));
  const double first = grids.Times.front();
  if (settings_.Loop) {
    // Wraps into one period: with first 0 and period 2, a time of 2.5 becomes 0.5.
    if (time >= first + grids.Period) time = first + std::fmod(time - first, grids.Period);
  } else if (time >= grids.Times.back()) {
    // Without a loop, playback stops on the last grid time.
    time = grids.Times.back();
    playing_ = false;
  }
  const bool moved = time != time_;
  time_ = time;
  return moved;
}

}  // namespace korvel
