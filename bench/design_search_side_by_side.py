#!/usr/bin/python3
"""Times the design search over runs of distances beside the per-combination
search, each as a whole process (bench/DesignSearchProcess.cpp), in pairs
run one after the other (the order turning at every pair), and prints per
field the median time of each, the median of the pairs' ratios, and the goal.
Both searches must find the same counts, ranked rows and nearest miss.

Fields (the fluids spray-eval knows, 200 W/cm^2 at 20 C superheat, best 20):
  fine, one thread:   -40:130:10 C x 200:2000:1 um x 1:15:1 bar x 20:50:1 mm
                      (goal: at most 1/20 of the per-combination time)
  fine, all threads:  the same
  1 C, all threads:   -40:130:1 C, the rest as above (goal: at most 1/20)

Usage: bench/design_search_side_by_side.py [BUILD-FOLDER] [PAIRS] (default: build 7)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
PAIRS = int(sys.argv[2]) if len(sys.argv) > 2 else 7
PROGRAM = os.path.join(BUILD, "bench", "design_search_process")
FIELDS = [
    ("fine, one thread", "1", ["200", "known", "-40:130:10", "200:2000:1", "1:15:1", "20:50:1"], 1 / 20),
    ("fine, all threads", "0", ["200", "known", "-40:130:10", "200:2000:1", "1:15:1", "20:50:1"], None),
    ("1 C, all threads", "0", ["200", "known", "-40:130:1", "200:2000:1", "1:15:1", "20:50:1"], 1 / 20),
]


def run(which, threads, field, env):
    start = time.perf_counter()
    out = subprocess.run([PROGRAM, which, threads] + field, check=True, capture_output=True, text=True, env=env)
    return time.perf_counter() - start, out.stdout


def main():
    env = dict(os.environ, LC_ALL="C.UTF-8", XDG_DATA_HOME=tempfile.mkdtemp())
    print(f"{os.cpu_count()} processors, {len(os.sched_getaffinity(0))} in the affinity mask; "
          f"load average {os.getloadavg()[0]:.2f}; {PAIRS} pairs per field")
    for name, threads, field, goal in FIELDS:
        runs, each, ratios = [], [], []
        for pair in range(PAIRS):
            order = ("runs", "each") if pair % 2 == 0 else ("each", "runs")
            times, outs = {}, {}
            for which in order:
                times[which], outs[which] = run(which, threads, field, env)
            if outs["runs"] != outs["each"]:
                sys.exit(f"{name}: the searches differ:\n{outs['runs'][:300]}\n{outs['each'][:300]}")
            runs.append(times["runs"])
            each.append(times["each"])
            ratios.append(times["runs"] / times["each"])
        ratio = statistics.median(ratios)
        verdict = "" if goal is None else f"; goal at most {goal:.3f}: {'met' if ratio <= goal else 'NOT met'}"
        print(f"{name}: runs of distances {statistics.median(runs) * 1000:.0f} ms, per combination "
              f"{statistics.median(each) * 1000:.0f} ms, median ratio {ratio:.3f} (1/{1 / ratio:.1f}){verdict}")


main()
