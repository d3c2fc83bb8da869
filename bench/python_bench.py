#!/usr/bin/python3
"""The Python module's cost: a 64-point position map through korvel.position_map against the same C++
calls (korvel_python_call_bench), and 1,000 profile files made into textures from one Python loop
against 1,000 `korvel texture` processes: once as arrays (korvel.texture, checked against the
processes' BMP pixels) and once written as BMP files (checked byte for byte). Runs with Debian's Python,
the one the module is built for; skips with a message when numpy is missing."""

import argparse
import filecmp
import json
import shutil
import statistics
import subprocess
import sys
import time
import timeit
from pathlib import Path

from texture_batch import write_profiles

np = None  # numpy, once main has found it


def cpp_position_map(bench):
    """Median wall-clock microseconds of the C++ calls over 5 repetitions, and the profile they map."""
    out = subprocess.run([str(bench), "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"], check=True, capture_output=True, text=True).stdout
    report = json.loads(out)
    median = next(b for b in report["benchmarks"] if b.get("aggregate_name") == "median")
    assert median["time_unit"] == "us", median["time_unit"]
    points = [[int(v) for v in p.split()] for p in report["context"]["profile"].split(";") if p]
    return median["real_time"], points


def python_position_map(korvel, points):
    """Median microseconds of one korvel.position_map call, from 5 rounds of a timed loop."""
    array = np.array(points)
    assert korvel.position_map(array).shape == (64, 64, 3)
    timer = timeit.Timer(lambda: korvel.position_map(array))
    number, _ = timer.autorange()
    return statistics.median(t / number * 1e6 for t in timer.repeat(5, number))


def bmp_pixels(path, rows):
    """The pixels of a 64-column BMP as korvel.texture gives them: rows stored bottom up, B, G, R."""
    return np.frombuffer(path.read_bytes()[-rows * 64 * 3:], np.uint8).reshape(rows, 64, 3)[::-1, :, ::-1]


def textures(korvel, binary, work, count):
    """Seconds for count textures as arrays and as files from one Python loop, and from count processes."""
    inputs = work / "profiles"
    inputs.mkdir(parents=True)
    names = write_profiles(inputs, count, seed=8)
    outputs = [name.replace(".txt", ".bmp") for name in names]
    by_python, by_process = work / "python", work / "process"
    by_python.mkdir()
    by_process.mkdir()
    start = time.perf_counter()
    arrays = [korvel.texture(korvel.read(inputs / name)) for name in names]
    array_time = time.perf_counter() - start
    start = time.perf_counter()
    for name, output in zip(names, outputs):
        korvel.write(by_python / output, korvel.read(inputs / name))
    file_time = time.perf_counter() - start
    start = time.perf_counter()
    for name, output in zip(names, outputs):
        subprocess.run([str(binary), "texture", name, "-o", str(by_process / output)], cwd=inputs, check=True)
    process_time = time.perf_counter() - start
    _, different, missing = filecmp.cmpfiles(by_python, by_process, outputs, shallow=False)
    if different or missing:
        sys.exit(f"the module and the command wrote different files: {different[:5]} {missing[:5]}")
    for array, output in zip(arrays, outputs):
        if not np.array_equal(array, bmp_pixels(by_process / output, len(array))):
            sys.exit(f"korvel.texture differs from the pixels of {output}")
    return array_time, file_time, process_time


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build", help="the CMake build directory")
    parser.add_argument("--profiles", type=int, default=1000)
    args = parser.parse_args()
    build = Path(args.build).resolve()
    sys.path.insert(0, str(build / "python"))
    global np
    try:
        import korvel
        import numpy as np
    except ImportError as error:
        print(f"python_bench: skipped: {error}")
        return

    cpp, points = cpp_position_map(build / "bench" / "korvel_python_call_bench")
    python = python_position_map(korvel, points)
    goal = 1.5 * cpp + 5
    print("64-point position map (64 x 64 x 3 float64):")
    print(f"  C++ calls             {cpp:8.2f} us")
    print(f"  korvel.position_map   {python:8.2f} us  (goal: within 1.5x + 5 us = {goal:.2f} us: "
          f"{'met' if python <= goal else 'MISSED'})")

    work = build / "bench" / "python_textures"
    shutil.rmtree(work, ignore_errors=True)
    array_time, file_time, process_time = textures(korvel, build / "ui" / "korvel", work, args.profiles)
    n = args.profiles
    ratio = process_time / array_time
    print(f"{n} profile files made into textures, the same pixels and bytes every way:")
    print(f"  one Python loop, arrays  {array_time:8.3f} s  ({1e3 * array_time / n:7.3f} ms each; {ratio:.0f}x faster, "
          f"goal: at least 50x: {'met' if ratio >= 50 else 'MISSED'})")
    print(f"  one Python loop, files   {file_time:8.3f} s  ({1e3 * file_time / n:7.3f} ms each; "
          f"{process_time / file_time:.1f}x faster: each file is synced to disk before it takes its name)")
    print(f"  {n} korvel processes    {process_time:8.3f} s  ({1e3 * process_time / n:7.3f} ms each)")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
