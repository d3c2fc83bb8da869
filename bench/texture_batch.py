#!/usr/bin/env python3
"""`korvel texture` on 1,000 profiles: one call with -O DIR against 1,000 single calls with -o.
Prints both wall-clock times, the time per profile and the ratio, and checks that both ways wrote the
same bytes."""

import argparse
import filecmp
import random
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

COUNTS = (2, 4, 8, 16, 32, 64)


def write_profiles(folder, number, seed):
    rng = random.Random(seed)
    names = []
    for k in range(number):
        count = rng.choice(COUNTS)
        points = "".join(f"{rng.randint(0, 127)} {rng.randint(0, 255)}\n" for _ in range(count))
        name = f"p{k:04d}.txt"
        (folder / name).write_text(f"# benchmark profile {k}\n{points}")
        names.append(name)
    return names


def timed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build", help="the CMake build directory")
    parser.add_argument("--profiles", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=3, help="rounds of the one call (the single calls run once)")
    args = parser.parse_args()
    korvel = Path(args.build).resolve() / "ui" / "korvel"
    if not korvel.exists():
        sys.exit(f"{korvel} is missing: build the korvel target first")

    work = Path(args.build).resolve() / "bench" / "texture_batch"
    shutil.rmtree(work, ignore_errors=True)
    inputs = work / "profiles"
    inputs.mkdir(parents=True)
    names = write_profiles(inputs, args.profiles, seed=8)

    batch_times = []
    for round_number in range(args.rounds):
        out = work / f"batch{round_number}"
        out.mkdir()
        batch_times.append(timed([str(korvel), "texture", *names, "-O", str(out)], inputs))
    singles = work / "singles"
    singles.mkdir()
    start = time.perf_counter()
    for name in names:
        subprocess.run([str(korvel), "texture", name, "-o", str(singles / name.replace(".txt", ".bmp"))], cwd=inputs,
                       check=True)
    single_time = time.perf_counter() - start

    same, different, missing = filecmp.cmpfiles(work / "batch0", singles,
                                                [name.replace(".txt", ".bmp") for name in names], shallow=False)
    if different or missing:
        sys.exit(f"the two ways wrote different files: {different[:5]} {missing[:5]}")

    batch = statistics.median(batch_times)
    n = args.profiles
    print(f"korvel texture on {n} profiles (counts 2 to 64), identical output both ways ({len(same)} files):")
    print(f"  one call with -O DIR      {batch:8.2f} s  ({1e3 * batch / n:6.2f} ms per profile; "
          f"rounds: {', '.join(f'{t:.2f}' for t in batch_times)} s)")
    print(f"  {n} single calls with -o  {single_time:8.2f} s  ({1e3 * single_time / n:6.2f} ms per profile)")
    print(f"  one call is {single_time / batch:.1f}x faster")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
