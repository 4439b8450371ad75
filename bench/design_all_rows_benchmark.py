#!/usr/bin/python3
"""Times `spray-eval --design --top 0` (every meeting design written) as a
whole process writing to a file, and prints the median time and the median
peak resident memory (the child's getrusage). With a second program given
(an earlier build, say) the two run in pairs one after the other, the order
turning at every pair, their outputs must be the same byte for byte, and the
median of the pairs' ratios is printed too.

Field (the fluids spray-eval knows, 200 W/cm^2 at 20 C superheat, csv):
  -40:130:10 C x 200:2000:1 um x 1:15:1 bar x 20:50:1 mm: 14.2 million rows
  (goal: at most 15 s and 100 MB peak)

Usage: bench/design_all_rows_benchmark.py [BUILD-FOLDER] [SAMPLES] [OTHER-SPRAY-EVAL]
(default: build 3). The output goes to a temporary file beside the system's
other temporary files (about 4.5 GB) and is removed after each sample.
"""
import filecmp
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
SAMPLES = int(sys.argv[2]) if len(sys.argv) > 2 else 3
OTHER = sys.argv[3] if len(sys.argv) > 3 else None
PROGRAM = os.path.join(BUILD, "app", "spray-eval")
FIELD = ["--design", "--heat-flux", "200", "--fluid", "known", "--temperature", "-40:130:10",
         "--diameter", "200:2000:1", "--pressure-drop", "1:15:1", "--distance", "20:50:1",
         "--top", "0", "--format", "csv"]
GOAL_SECONDS = 15
GOAL_MB = 100


def run(program, path, env):
    """Wall time (s) and peak resident memory (MB) of one process writing to `path`."""
    with open(path, "wb") as out:
        start = time.perf_counter()
        child = subprocess.Popen([program] + FIELD, stdout=out, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} ended with {os.waitstatus_to_exitcode(status)}")
    return elapsed, usage.ru_maxrss / 1024


def main():
    env = dict(os.environ, LC_ALL="C.UTF-8", XDG_DATA_HOME=tempfile.mkdtemp())
    folder = tempfile.mkdtemp()
    print(f"{os.cpu_count()} processors, {len(os.sched_getaffinity(0))} in the affinity mask; "
          f"load average {os.getloadavg()[0]:.2f}; {SAMPLES} samples")
    programs = {"this": PROGRAM} if OTHER is None else {"this": PROGRAM, "other": OTHER}
    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    ratios = []
    try:
        for sample in range(SAMPLES):
            order = list(programs) if sample % 2 == 0 else list(reversed(programs))
            paths = {}
            for name in order:
                paths[name] = os.path.join(folder, name + ".csv")
                elapsed, peak = run(programs[name], paths[name], env)
                times[name].append(elapsed)
                peaks[name].append(peak)
            size = os.path.getsize(paths["this"])
            if OTHER is not None:
                if not filecmp.cmp(paths["this"], paths["other"], shallow=False):
                    sys.exit("the two programs' outputs differ")
                ratios.append(times["this"][-1] / times["other"][-1])
            for path in paths.values():
                os.remove(path)
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    for name in programs:
        t, m = statistics.median(times[name]), statistics.median(peaks[name])
        print(f"{name} ({programs[name]}): median {t:.1f} s, peak {m:.0f} MB, {size / 1e9:.2f} GB written; "
              f"goal at most {GOAL_SECONDS} s: {'met' if t <= GOAL_SECONDS else 'NOT met'}, "
              f"at most {GOAL_MB} MB: {'met' if m <= GOAL_MB else 'NOT met'}")
    if ratios:
        print(f"median ratio of the pairs' times (this / other): {statistics.median(ratios):.3f}; "
              "outputs the same byte for byte")


main()
