#!/usr/bin/env python3
"""The mesh of a 64-point profile built and written as OBJ in memory: korvel_mesh_bench against three.js
(LatheGeometry with 64 segments and OBJExporter) in node, on the same profile, alternating in one run.
Goal: at least 30 times faster. Installs the `three` npm package into the build tree on first use;
skips with a message when node or npm is missing or the package cannot be installed."""

import argparse
import json
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

GOAL = 30.0


def skip(reason):
    print(f"mesh against three.js: skipped, {reason}")
    sys.exit(0)


def install_three(node_dir):
    if (node_dir / "node_modules" / "three" / "package.json").exists():
        return
    if shutil.which("npm") is None:
        skip("npm is not installed (Debian: nodejs and npm)")
    node_dir.mkdir(parents=True, exist_ok=True)
    print(f"installing the three npm package into {node_dir} ...", flush=True)
    result = subprocess.run(["npm", "install", "--prefix", str(node_dir), "--no-audit", "--no-fund", "three"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        skip("npm could not install three:\n" + result.stderr.strip())


def korvel_round(bench):
    """Median wall-clock and CPU microseconds of BM_MeshAsObj over 5 repetitions, and the profile."""
    out = subprocess.run([str(bench), "--benchmark_filter=^BM_MeshAsObj$", "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    report = json.loads(out)
    median = next(b for b in report["benchmarks"] if b.get("aggregate_name") == "median")
    assert median["time_unit"] == "us", median["time_unit"]
    return median["real_time"], median["cpu_time"], report["context"]["profile"]


def three_round(node_dir, profile):
    out = subprocess.run(["node", "lathe_obj.mjs", profile, "5"], cwd=node_dir, check=True, capture_output=True,
                         text=True).stdout
    report = json.loads(out)
    return statistics.median(report["wallMicros"]), statistics.median(report["cpuMicros"]), report


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default="build", help="the CMake build directory")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    build = Path(args.build).resolve()
    bench = build / "bench" / "korvel_mesh_bench"
    if not bench.exists():
        sys.exit(f"{bench} is missing: build the korvel_mesh_bench target first")
    if shutil.which("node") is None:
        skip("node is not installed (Debian: nodejs)")
    node_dir = build / "bench" / "node"
    install_three(node_dir)
    shutil.copy(Path(__file__).with_name("three") / "lathe_obj.mjs", node_dir / "lathe_obj.mjs")

    korvel_wall, korvel_cpu, three_wall, three_cpu = [], [], [], []
    for _ in range(args.rounds):
        wall, cpu, profile = korvel_round(bench)
        korvel_wall.append(wall)
        korvel_cpu.append(cpu)
        wall, cpu, report = three_round(node_dir, profile)
        three_wall.append(wall)
        three_cpu.append(cpu)

    def show(name, walls, cpus):
        print(f"  {name:<34} {statistics.median(walls):9.0f} us wall  {statistics.median(cpus):9.0f} us CPU"
              f"   (rounds: {', '.join(f'{w:.0f}' for w in walls)} us wall)")

    print(f"mesh of a 64-point profile written as OBJ in memory, medians of {args.rounds} alternating rounds:")
    show("korvel (SurfaceMesh + ObjBytes)", korvel_wall, korvel_cpu)
    show(f"three.js r{report['threeRevision']} (Lathe + OBJExporter)", three_wall, three_cpu)
    ratio = statistics.median(three_wall) / statistics.median(korvel_wall)
    cpu_ratio = statistics.median(three_cpu) / statistics.median(korvel_cpu)
    verdict = "goal met" if ratio >= GOAL else "BELOW GOAL"
    print(f"  korvel is {ratio:.1f}x faster by wall clock ({cpu_ratio:.1f}x by CPU time); goal >= {GOAL:.0f}x: {verdict}")


if __name__ == "__main__":
    main()
