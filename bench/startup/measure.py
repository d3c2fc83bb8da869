#!/usr/bin/env python3
"""Start-up of the editor against an empty Qt window, under Xvfb.

For each run: the time from starting the process to its first painted frame (a top-level window
is mapped and shows a pixel that is not the black of the empty screen), the process's peak
resident memory and its CPU time (both from the kernel when it is reaped, a moment after that
frame). CPU time is the steadier figure when other work shares the machine. The programs take
turns, so a drifting machine slows them alike. Beside the two, as a floor and not a goal, the empty
window showing one label: what any text costs a Qt window, fontconfig and the font list included.
Prints every run, the medians and the ratios.

Usage: bench/startup/measure.py [--build DIR] [--runs N] [--editor PATH] [--empty PATH]
"""

import argparse
import ctypes
import os
import signal
import statistics
import subprocess
import sys
import time

MIB = 1024 * 1024


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class Screen:
    """A private Xvfb server and a libX11 connection that watches its top-level windows."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-br", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes the number and then a newline; closing the pipe before both arrive would kill it.
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 32)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        number = number.decode().strip()
        if not number:
            raise SystemExit("measure.py: Xvfb did not start")
        self.name = ":" + number
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        # A window that is gone between listing and asking raises BadWindow: report it, do not exit.
        self.handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(self.handler)
        self.x = x
        self.display = None
        for _ in range(200):
            self.display = x.XOpenDisplay(self.name.encode())
            if self.display:
                break
            time.sleep(0.01)
        if not self.display:
            raise SystemExit("measure.py: cannot connect to Xvfb")
        self.root = x.XDefaultRootWindow(self.display)

    def painted_window(self):
        """True once a viewable top-level window shows a non-black pixel at one of a few spots."""
        x = self.x
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
            return False
        windows = [children[i] for i in range(count.value)]
        if count.value:
            x.XFree(children)
        for window in windows:
            attributes = XWindowAttributes()
            if not x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
                continue
            if attributes.map_state != IS_VIEWABLE or attributes.width < 100 or attributes.height < 100:
                continue
            w, h = attributes.width, attributes.height
            for px, py in ((w // 2, h // 2), (20, 20), (w - 30, h - 30)):
                image = x.XGetImage(self.display, window, px, py, 1, 1, ALL_PLANES, Z_PIXMAP)
                if not image:
                    continue
                pixel = x.XGetPixel(image, 0, 0)
                x.XDestroyImage(image)
                if pixel & 0xFFFFFF:
                    return True
        return False

    def close(self):
        self.server.terminate()
        self.server.wait()


def measure(screen, command, settle):
    """Seconds from start to first painted frame, peak RSS in bytes, CPU seconds; command is a list."""
    env = dict(os.environ, DISPLAY=screen.name, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_frame = None
    while time.monotonic() - start < 20:
        if screen.painted_window():
            first_frame = time.monotonic() - start
            break
        if process.poll() is not None:
            break
        time.sleep(0.001)
    time.sleep(settle)  # whatever it does just after the first frame counts towards its memory
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = status
    if first_frame is None:
        raise SystemExit(f"measure.py: {' '.join(command)} showed no window (exit status {status})")
    return first_frame, usage.ru_maxrss * 1024, usage.ru_utime + usage.ru_stime


# The editor's budget against the empty window.
FRAME_RATIO_GOAL = 1.3
RSS_EXTRA_GOAL_MIB = 8


def startup_medians(editor, empty, runs=15, settle=0.3, log=print):
    """Runs taking turns under one Xvfb: the editor, the empty window and the empty window with one label
    ("label"); the medians of first frame, peak RSS and CPU time, keyed frame_editor, rss_label and so on."""
    for program in (editor, empty):
        if not os.access(program, os.X_OK):
            sys.exit(f"measure.py: {program} is missing; build the korvel and korvel_empty_window targets")
    commands = {"editor": [editor], "empty": [empty], "label": [empty, "--label"]}
    names = list(commands)
    screen = Screen()
    results = {name: [] for name in names}
    try:
        for name in names:  # a first start of each warms the file cache; not counted
            measure(screen, commands[name], settle)
        for run in range(runs):
            for name in names[run % len(names):] + names[:run % len(names)]:
                frame, rss, cpu = measure(screen, commands[name], settle)
                results[name].append((frame, rss, cpu))
                log(f"run {run + 1:2d}  {' '.join(os.path.basename(c) for c in commands[name]):28s}"
                    f" first frame {frame * 1e3:7.1f} ms   peak RSS {rss / MIB:6.1f} MiB   CPU {cpu * 1e3:6.1f} ms")
    finally:
        screen.close()

    return {f"{figure}_{name}": statistics.median(result[field] for result in results[name])
            for name in names for field, figure in enumerate(("frame", "rss", "cpu"))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="CMake build directory (default: build)")
    parser.add_argument("--editor", help="editor binary (default: BUILD/ui/korvel)")
    parser.add_argument("--empty", help="empty window binary (default: BUILD/bench/korvel_empty_window)")
    parser.add_argument("--runs", type=int, default=15, help="runs of each program (default: 15)")
    parser.add_argument("--settle", type=float, default=0.3, help="seconds to keep running after the frame")
    args = parser.parse_args()
    editor = args.editor or os.path.join(args.build, "ui", "korvel")
    empty = args.empty or os.path.join(args.build, "bench", "korvel_empty_window")
    m = startup_medians(editor, empty, args.runs, args.settle, log=lambda line: print(line, flush=True))
    frame_ratio = m["frame_editor"] / m["frame_empty"]
    rss_extra = (m["rss_editor"] - m["rss_empty"]) / MIB
    print(f"\nMedians over {args.runs} runs each, under Xvfb:")
    print(f"  first frame: editor {m['frame_editor'] * 1e3:.1f} ms, empty window {m['frame_empty'] * 1e3:.1f} ms,"
          f" ratio {frame_ratio:.2f}x   goal <= {FRAME_RATIO_GOAL}x:"
          f" {'met' if frame_ratio <= FRAME_RATIO_GOAL else 'MISSED'}")
    print(f"  floor:       empty window with one label {m['frame_label'] * 1e3:.1f} ms,"
          f" ratio {m['frame_label'] / m['frame_empty']:.2f}x, {(m['rss_label'] - m['rss_empty']) / MIB:+.1f} MiB"
          f" (what any text costs a Qt window)")
    print(f"  peak RSS:    editor {m['rss_editor'] / MIB:.1f} MiB, empty window {m['rss_empty'] / MIB:.1f} MiB,"
          f" editor uses {rss_extra:+.1f} MiB   goal <= +{RSS_EXTRA_GOAL_MIB} MiB:"
          f" {'met' if rss_extra <= RSS_EXTRA_GOAL_MIB else 'MISSED'}")
    print(f"  CPU time:    editor {m['cpu_editor'] * 1e3:.1f} ms, empty window {m['cpu_empty'] * 1e3:.1f} ms,"
          f" ratio {m['cpu_editor'] / m['cpu_empty']:.2f}x (start to exit, for reference)")


if __name__ == "__main__":
    main()
