#!/usr/bin/env python3
"""Every budget of the editor in one table, each row with its goal and "met" or "MISSED".

Runs the start-up measurement, the redraw, grab, playback and shaded-preview benchmarks and the first use of each
part built on demand, from one build, and prints one table. `make bench` runs it last.

Usage: bench/budgets.py [--build DIR] [--runs N]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "startup"))
import measure  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WITH_XVFB = os.path.join(HERE, "..", "scripts", "with-xvfb")
POWERDRAW_FLOOR_GOAL = 1.5
LIST_CLICK_GOAL = 3.5  # times PowerDraw
FRAME_GOAL_MS = 8.0    # half a 60 Hz frame
FIRST_USE_GOAL_MS = 50.0


def benchmark_medians(command, environment):
    """Runs a Google Benchmark program; its medians by benchmark name, in seconds (cpu, wall)."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run = subprocess.run(command + [f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                             env={**os.environ, **environment}, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"budgets.py: {' '.join(command)} failed:\n{run.stderr}")
        report = json.load(open(out.name))
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            name = entry["run_name"].split("/min_time")[0]
            unit = scale[entry["time_unit"]]
            medians[name] = (entry["cpu_time"] * unit, entry["real_time"] * unit)
    return medians


def first_uses(build):
    """Each feature's first use in milliseconds, from korvel_first_use_bench's table, and whether it is a floor."""
    run = subprocess.run([WITH_XVFB, os.path.join(build, "bench", "korvel_first_use_bench")],
                         env={**os.environ, "QT_QPA_PLATFORM": "xcb"}, capture_output=True, text=True)
    rows = []
    for line in run.stdout.splitlines()[1:]:
        measured = re.match(r"\s*(.*?)\s{2,}([0-9.]+) ms\s+(\w+)", line)
        rows.append((measured[1], float(measured[2]), measured[3] == "floor") if measured else (line.strip(), None, False))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="CMake build directory (default: build)")
    parser.add_argument("--runs", type=int, default=15, help="start-up runs of each program (default: 15)")
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench")
    offscreen = {"QT_QPA_PLATFORM": "offscreen"}

    startup = measure.startup_medians(os.path.join(args.build, "ui", "korvel"),
                                      os.path.join(bench, "korvel_empty_window"), args.runs, log=lambda _: None)
    redraw = benchmark_medians([os.path.join(bench, "korvel_redraw_bench"),
                                "--benchmark_filter=^(Floor|PowerDraw|ListClick)/"], offscreen)
    grab = benchmark_medians([os.path.join(bench, "korvel_grab_bench")], offscreen)
    playback = benchmark_medians([os.path.join(bench, "korvel_playback_bench")], offscreen)
    shaded = benchmark_medians([os.path.join(bench, "korvel_preview_bench"), "--benchmark_filter=^CpuFrame/"],
                               offscreen)

    rows = []

    def row(budget, figure, goal, met):
        rows.append((budget, figure, goal, "met" if met else "MISSED"))

    ratio = startup["frame_editor"] / startup["frame_empty"]
    row("start-up: first frame", f"{startup['frame_editor'] * 1e3:.1f} ms = {ratio:.2f}x empty window "
        f"({startup['frame_empty'] * 1e3:.1f} ms)", f"<= {measure.FRAME_RATIO_GOAL}x", ratio <= measure.FRAME_RATIO_GOAL)
    floor = startup["frame_label"] / startup["frame_empty"]
    rows.append(("floor: the empty window with one label", f"{startup['frame_label'] * 1e3:.1f} ms = {floor:.2f}x empty "
                 f"window, {(startup['rss_label'] - startup['rss_empty']) / measure.MIB:+.1f} MiB",
                 "none; under the first frame", "floor"))
    extra = (startup["rss_editor"] - startup["rss_empty"]) / measure.MIB
    row("start-up: peak RSS", f"{startup['rss_editor'] / measure.MIB:.1f} MiB = empty window {extra:+.1f} MiB",
        f"<= +{measure.RSS_EXTRA_GOAL_MIB} MiB", extra <= measure.RSS_EXTRA_GOAL_MIB)
    for profile in ("typical", "wide"):
        draw, floor = redraw[f"PowerDraw/{profile}"][0], redraw[f"Floor/{profile}"][0]
        row(f"PowerDraw, {profile} profile", f"{draw * 1e6:.0f} us = {draw / floor:.2f}x floor ({floor * 1e6:.0f} us)",
            f"<= {POWERDRAW_FLOOR_GOAL}x floor", draw / floor <= POWERDRAW_FLOOR_GOAL)
    click, draw = redraw["ListClick/typical"][0], redraw["PowerDraw/typical"][0]
    row("list click", f"{click * 1e6:.0f} us = {click / draw:.2f}x PowerDraw", f"<= {LIST_CLICK_GOAL}x PowerDraw",
        click / draw <= LIST_CLICK_GOAL)
    frame = grab["GrabMoveFrame"][1] * 1e3
    row("grab frame, shaded preview open", f"{frame:.2f} ms", f"<= {FRAME_GOAL_MS:.0f} ms", frame <= FRAME_GOAL_MS)
    frame = playback["PlaybackFrame"][1] * 1e3
    row("playback frame, shaded preview open", f"{frame:.2f} ms", f"<= {FRAME_GOAL_MS:.0f} ms", frame <= FRAME_GOAL_MS)
    frame = shaded["CpuFrame"][1] * 1e3
    row("shaded frame, 64 points", f"{frame:.2f} ms", f"<= {FRAME_GOAL_MS:.0f} ms", frame <= FRAME_GOAL_MS)
    for what, ms, floor in first_uses(args.build):
        figure = "not measured" if ms is None else f"{ms:.1f} ms"
        if floor:
            rows.append((f"floor: {what}", figure, "none; under the file dialogs", "floor"))
            continue
        row(f"first use: {what}", figure, f"<= {FIRST_USE_GOAL_MS:.0f} ms", ms is not None and ms <= FIRST_USE_GOAL_MS)

    widths = [max(len(r[i]) for r in rows + [("budget", "measured", "goal", "")]) for i in range(3)]
    print(f"\nThe editor's budgets (start-up: medians of {args.runs} alternating runs; the rest: medians of this run)")
    print(f"  {'budget':{widths[0]}}  {'measured':{widths[1]}}  {'goal':{widths[2]}}")
    for budget, figure, goal, verdict in rows:
        print(f"  {budget:{widths[0]}}  {figure:{widths[1]}}  {goal:{widths[2]}}  {verdict}")
    budgets = [r for r in rows if r[3] != "floor"]
    missed = sum(1 for r in budgets if r[3] == "MISSED")
    print(f"  {len(budgets) - missed} of {len(budgets)} met")


if __name__ == "__main__":
    main()
