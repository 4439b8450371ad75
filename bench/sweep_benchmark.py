#!/usr/bin/env python3
"""Times spray-eval over the whole field of inputs and compares the time per
row with one model run of the model benchmark, measured in the same run.

The whole field: 9 fluids x 18 temperatures x 37 diameters x 15 pressure
drops x 7 distances = 629,370 combinations, written as CSV to /dev/null.
Prints rows per second, the time per row against one model run (goal: at most
1.5 times), and the peak resident memory of spray-eval (goal: at most 30 MB).
The CSV figures are the best of a few runs, as other work on the machine only
ever makes a run slower; JSON Lines, the table and CSV on one core (taskset)
run once, for comparison.

The one model run is the model benchmark's run of the start values (Water,
30 C, 400 um, 3 bar, 30 mm; two curve points). The mean model run over the
field takes longer, as most combinations have longer curves; the sweep
benchmark's figures show it, and what formatting a row as CSV adds to it, on
one thread.

Usage: bench/sweep_benchmark.py [BUILD-FOLDER] (default: build)
"""
import json
import os
import shutil
import subprocess
import sys
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
EVAL = os.path.join(BUILD, "app", "spray-eval")
MODEL_BENCHMARK = os.path.join(BUILD, "bench", "model_benchmark")
SWEEP_BENCHMARK = os.path.join(BUILD, "bench", "sweep_benchmark")
FIELD = ["--fluid", "all", "--temperature", "-40:130:10", "--diameter", "200:2000:50",
         "--pressure-drop", "1:15:1", "--distance", "20:50:5"]
ROWS = 9 * 18 * 37 * 15 * 7
REPEATS = 3


def benchmark_times(program):
    """Best wall and CPU time of one iteration, in microseconds, per benchmark."""
    out = subprocess.run([program, f"--benchmark_repetitions={REPEATS}", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    best = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        wall, cpu = b["real_time"] * scale, b["cpu_time"] * scale
        name = b["run_name"]
        best[name] = (min(wall, best[name][0]), min(cpu, best[name][1])) if name in best else (wall, cpu)
    return best


def peak_rss_kb(pid):
    """The process's resident high-water mark so far (VmHWM), or 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def sweep(args, prefix=(), repeats=REPEATS):
    """Best wall time, CPU time (s) and the largest peak RSS (KB) of a few runs.
    The peak is read from /proc while the program runs (its own rusage would
    count the memory of this script, which it starts from)."""
    walls, cpus, peak = [], [], 0
    for _ in range(repeats):
        with open(os.devnull, "wb") as null:
            start = time.perf_counter()
            child = subprocess.Popen(list(prefix) + [EVAL] + FIELD + args, stdout=null)
            while True:
                pid, status, usage = os.wait4(child.pid, os.WNOHANG)
                if pid:
                    break
                peak = max(peak, peak_rss_kb(child.pid))
                time.sleep(0.02)
            walls.append(time.perf_counter() - start)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"spray-eval {' '.join(FIELD + args)} failed: status {status}")
        cpus.append(usage.ru_utime + usage.ru_stime)
    return min(walls), min(cpus), peak


def main():
    for path in (EVAL, MODEL_BENCHMARK, SWEEP_BENCHMARK):
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is missing: build with benchmarks first")
    print(f"spray-eval over the whole field: {ROWS:,} rows; best of {REPEATS} runs; "
          f"{os.cpu_count()} cores; load average {os.getloadavg()[0]:.2f}")
    runs = benchmark_times(MODEL_BENCHMARK)
    for name, (wall, cpu) in runs.items():
        print(f"  one model run, {name}: {wall:.3f} us (CPU {cpu:.3f} us)")
    # A row runs the whole model, clock read included, so it is compared with
    # the whole run of the start values.
    default_wall, default_cpu = next(times for name, times in runs.items()
                                     if "WithClockDefault" in name)
    for name, (wall, cpu) in benchmark_times(SWEEP_BENCHMARK).items():
        print(f"  one row on one thread, {name}: {wall:.3f} us (CPU {cpu:.3f} us, "
              f"{cpu / default_cpu:.2f} x one model run)")

    # The goal's figure first and best of several; the others for comparison, once.
    cases = [("csv", ["--format", "csv"], (), REPEATS), ("jsonl", ["--format", "jsonl"], (), 1),
             ("table", ["--format", "table"], (), 1)]
    if shutil.which("taskset"):
        cases.append(("csv on one core", ["--format", "csv"], ("taskset", "-c", "0"), 1))
    for label, args, prefix, repeats in cases:
        wall, cpu, peak = sweep(args, prefix, repeats)
        per_row, cpu_row = wall / ROWS * 1e6, cpu / ROWS * 1e6
        print(f"{label:>16}: {wall:6.2f} s, {ROWS / wall:10,.0f} rows/s, {per_row:.3f} us/row "
              f"(CPU {cpu_row:.3f} us/row), {per_row / default_wall:.2f} x one model run "
              f"(CPU {cpu_row / default_cpu:.2f} x), peak RSS {peak / 1024:.1f} MB")
        if label == "csv":
            csv_ratio, csv_peak = per_row / default_wall, peak / 1024
    print(f"goal, time per row <= 1.5 x one model run: {'met' if csv_ratio <= 1.5 else 'MISSED'} "
          f"({csv_ratio:.2f} x)")
    print(f"goal, peak RSS <= 30 MB: {'met' if csv_peak <= 30 else 'MISSED'} ({csv_peak:.1f} MB)")


if __name__ == "__main__":
    main()
