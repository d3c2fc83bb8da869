// Plays a baked animation on the page position-map.js draws: a stacked map whose sidecar has "frames"
// (korvel animate, or korvel web of an animated document). Loaded after position-map.js, whose loading,
// decoding, camera and shaders it reuses unchanged: at each time it blends the two frames around it into
// one frame's map, as docs/animation/frame_lookup.vert does on the GPU, and shows that as a still map.
// Play/pause (or Space) and a time slider; window.korvelSetTime(seconds) pauses at a time and resolves
// once that frame is on screen.
"use strict";

// A frame number wrapped around a loop, or held at the ends of an animation that stops.
function FrameIndex(frame, frames) {
  if (frames.loop) return ((frame % frames.count) + frames.count) % frames.count;
  return Clamp(frame, 0, frames.count - 1);
}

// The frame at `seconds` since the first keyframe, as a map of one frame's rows: frame f fills rows
// f * R to f * R + R - 1 of the stack, and between two frames each stored value is mix(here, next, t).
function FrameAt(stack, frames, seconds) {
  const position = seconds * frames.fps;
  const frame = Math.floor(position);
  const t = position - frame;
  const size = stack.width * frames.rows_per_frame * 3;
  const here = stack.values.subarray(FrameIndex(frame, frames) * size).subarray(0, size);
  const next = stack.values.subarray(FrameIndex(frame + 1, frames) * size).subarray(0, size);
  const values = new Float32Array(size);
  for (let i = 0; i < size; ++i) values[i] = here[i] * (1 - t) + next[i] * t;
  return { width: stack.width, height: frames.rows_per_frame, values };
}

function AnimationControls() {
  const bar = document.createElement("div");
  bar.id = "animation-controls";
  bar.style.cssText = "position: absolute; left: 0; right: 0; bottom: 0; display: flex; align-items: center; " +
    "gap: 0.75em; padding: 0.5em 1em; background: rgba(20, 21, 24, 0.8); color: #ddd; font: 14px sans-serif;";
  const button = document.createElement("button");
  button.style.cssText = "width: 5em; font: inherit;";
  const slider = Object.assign(document.createElement("input"), { type: "range", min: 0, step: "any" });
  slider.style.cssText = "flex: 1; min-width: 4em;";
  slider.setAttribute("aria-label", "time");
  const clock = document.createElement("span");
  clock.style.cssText = "min-width: 7.5em; text-align: right; font-variant-numeric: tabular-nums;";
  bar.append(button, slider, clock);
  document.body.append(bar);
  return { bar, button, slider, clock };
}

class AnimationPlayer {
  constructor() {
    this.controls = AnimationControls();
    this.seconds = 0;
    this.playing = false;
    this.lastTick = null;
    this.controls.button.addEventListener("click", () => this.SetPlaying(!this.playing));
    this.controls.slider.addEventListener("input", () => {
      this.SetPlaying(false);
      this.ShowAt(Number(this.controls.slider.value));
    });
    window.addEventListener("keydown", (event) => {
      if (event.key !== " " || event.target === this.controls.button || !this.stack) return;
      event.preventDefault();
      this.SetPlaying(!this.playing);
    });
  }

  // A new animation: shown from its start, playing.
  Start(surface, stack, decoding) {
    Object.assign(this, { surface, stack, decoding, frames: decoding.frames });
    this.controls.bar.style.display = "flex";
    this.controls.slider.max = this.frames.period;
    this.ShowAt(0);
    this.SetPlaying(true);
  }

  // A still map dropped on the page replaces the animation.
  Stop() {
    this.SetPlaying(false);
    this.controls.bar.style.display = "none";
    this.stack = null;
  }

  ShowAt(seconds) {
    this.seconds = seconds;
    ShowStill.call(this.surface, FrameAt(this.stack, this.frames, seconds), this.decoding);
    this.controls.slider.value = seconds;
    this.controls.clock.textContent = `${seconds.toFixed(2)} / ${this.frames.period.toFixed(2)} s`;
  }

  SetPlaying(playing) {
    this.playing = playing && this.frames.period > 0;
    if (this.playing && !this.frames.loop && this.seconds >= this.frames.period) this.ShowAt(0);  // again from the start
    this.controls.button.textContent = this.playing ? "Pause" : "Play";
    this.lastTick = null;
    if (this.playing) requestAnimationFrame((now) => this.Tick(now));
  }

  // Real seconds advance the animation's: frame f shows f / fps seconds in.
  Tick(now) {
    if (!this.playing) return;
    let seconds = this.seconds + (this.lastTick === null ? 0 : (now - this.lastTick) / 1000);
    this.lastTick = now;
    if (this.frames.loop) seconds %= this.frames.period;
    else if (seconds >= this.frames.period) {
      seconds = this.frames.period;
      this.SetPlaying(false);
    }
    this.ShowAt(seconds);
    if (this.playing) requestAnimationFrame((next) => this.Tick(next));
  }
}

const ShowStill = SurfaceView.prototype.Show;
const StillDecoding = Decoding;
let player = null;
let animationShown = null;
const animationReady = new Promise((resolve) => (animationShown = resolve));

// position-map.js calls both by name when a map arrives from the folder or a drop.
Decoding = (sidecar, image) => ({ ...StillDecoding(sidecar, image), frames: sidecar.frames });
SurfaceView.prototype.Show = function (image, decoding) {
  if (!decoding.frames) {
    player?.Stop();
    return ShowStill.call(this, image, decoding);
  }
  if (image.height !== decoding.frames.count * decoding.frames.rows_per_frame)
    throw new MapError("the sidecar's frames do not fill the map");
  player ??= new AnimationPlayer();
  player.Start(this, image, decoding);
  animationShown();
};

window.korvelSetTime = (seconds) => animationReady.then(() => {
  player.SetPlaying(false);
  player.ShowAt(seconds);
  return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(seconds))));
});
