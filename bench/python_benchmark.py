#!/usr/bin/python3
"""Times the Python module spraycool and prints its figures.

- sweep() of the whole field of inputs (the 9 built-in fluids x 18
  temperatures x 37 diameters x 15 pressure drops x 7 distances = 629,370
  combinations) into numpy arrays: the median and best wall time of several runs on every core,
  on one, and on every core with the arrays in ordinary pages rather than
  huge pages (the three alternating, so that the machine's load weighs on
  each alike), with what the second core and the huge pages gain; beside spray-eval writing the same rows as CSV to /dev/null and, in the
  same run, the vectorised numpy script of the design benchmark
  (bench/design_benchmark.py, imported from there), with the median of
  paired runs' ratios (goal: sweep() at most 0.5 x numpy; the best against
  the best beside it); design() of the whole field (the nine
  built-in fluids, as the numpy script has them) is timed beside them, the
  numpy script being a design search;
- the peak memory of that call, in a fresh interpreter: the growth of the
  resident set from before the call to its peak during it, against the
  arrays' own size (goal: at most the arrays' size plus 40 MB);
- evaluate() of the start values called in a Python loop: the time per call,
  beside a plain Python function call with the same keyword arguments;
- evaluate_many() of the whole field's 200 best designs (for 200 W/cm^2),
  rows and curves: the time per design, beside evaluate() in a loop; and the
  whole-field sweep as a DataFrame with categorical fluid and status.

Usage: /usr/bin/python3 bench/python_benchmark.py [BUILD-FOLDER] (default: build)
"""
import os
import statistics
import subprocess
import sys
import time
import timeit

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
sys.path.insert(0, os.path.join(BUILD, "python"))
import spraycool  # noqa: E402

# The numpy peer of the design benchmark, beside this script.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import design_benchmark  # noqa: E402

FIELD = dict(fluid="all", temperature_C="-40:130:10", diameter_um="200:2000:50",
             pressure_drop_bar="1:15:1", distance_mm="20:50:5")
OPTIONS = {"fluid": "--fluid", "temperature_C": "--temperature", "diameter_um": "--diameter",
           "pressure_drop_bar": "--pressure-drop", "distance_mm": "--distance"}
ROWS = 9 * 18 * 37 * 15 * 7
REPEATS = 3
SWEEP_RUNS = 9

# Run in a fresh interpreter: the resident set before one whole-field sweep
# and its peak during it (the kernel's high-water mark, reset just before the
# call), and the arrays' size.
MEMORY_PROBE = f"""
import sys
sys.path.insert(0, {os.path.join(BUILD, "python")!r})
import spraycool
spraycool.sweep()  # everything loaded and touched once

def status(field):
    with open("/proc/self/status") as f:
        return next(int(line.split()[1]) * 1024 for line in f if line.startswith(field + ":"))

with open("/proc/self/clear_refs", "w") as f:
    f.write("5")  # resets the peak resident set to the current one
before = status("VmRSS")
columns = spraycool.sweep(**{FIELD!r})
peak = status("VmHWM")
print(before, peak, sum(a.nbytes for a in columns.values()), len(columns["status"]))
"""


def best_time(function, repeats=REPEATS):
    """The best wall time of a few runs, and the process's CPU time in that run
    (every thread's; other work on the machine only ever makes a run slower)."""
    best, cpu = float("inf"), 0.0
    for _ in range(repeats):
        start, start_cpu = time.perf_counter(), time.process_time()
        function()
        wall = time.perf_counter() - start
        if wall < best:
            best, cpu = wall, time.process_time() - start_cpu
    return best, cpu


def main():
    print(f"spraycool from {os.path.dirname(spraycool.__file__)}; {os.cpu_count()} cores")
    print(f"whole field: {ROWS:,} combinations")

    columns = spraycool.sweep(**FIELD)
    assert len(columns["status"]) == ROWS
    del columns
    ways = {"all cores": {}, "one core": {"threads": 1}, "all cores, ordinary pages": {"huge_pages": False}}
    walls = {way: [] for way in ways}
    cpus = {way: [] for way in ways}
    for _ in range(SWEEP_RUNS):
        for way, keywords in ways.items():
            start, start_cpu = time.perf_counter(), time.process_time()
            spraycool._core.sweep(*FIELD.values(), **keywords)
            walls[way].append(time.perf_counter() - start)
            cpus[way].append(time.process_time() - start_cpu)
    median = {way: statistics.median(walls[way]) for way in ways}
    for way in ways:
        cpu = statistics.median(cpus[way])
        print(f"sweep() into numpy arrays, {way + ':':27} median {median[way] * 1e3:6.1f} ms,"
              f" best {min(walls[way]) * 1e3:6.1f} ms ({ROWS / median[way] / 1e6:.2f} M rows/s;"
              f" CPU {cpu * 1e3:.0f} ms, {cpu / ROWS * 1e6:.2f} us a row)")
    print(f"  every core against one: {median['all cores'] / median['one core']:.2f} x the time;"
          f" huge pages gain {1 - median['all cores'] / median['all cores, ordinary pages']:.0%}"
          f" of the time in ordinary pages ({SWEEP_RUNS} runs each)")
    both = min(walls["all cores"])  # best against best, for the goal below
    spray_eval = os.path.join(BUILD, "app", "spray-eval")
    args = [a for key, value in FIELD.items() for a in (OPTIONS[key], value)]
    with open(os.devnull, "wb") as null:
        csv, _ = best_time(lambda: subprocess.run([spray_eval, *args], stdout=null, check=True))
    print(f"spray-eval --format csv to /dev/null: {csv * 1e3:8.1f} ms  (same rows, for reference)")

    numpy_times, numpy_cpus, numpy_count = design_benchmark.time_numpy()
    peer = statistics.median(numpy_times)
    print(f"numpy peer script (design benchmark):  {peer * 1e3:8.1f} ms  (median of {len(numpy_times)},"
          f" best {min(numpy_times) * 1e3:.1f} ms, CPU {statistics.median(numpy_cpus) * 1e3:.0f} ms)")
    # The goal on what a user gets: the median of paired runs' ratios, each
    # pair a sweep() and a numpy search one after the other, the order
    # turning at every pair.
    tables, okay = design_benchmark.property_tables()
    ratios = []
    for pair in range(SWEEP_RUNS):
        timed = {}
        for which in (("sweep", "numpy") if pair % 2 == 0 else ("numpy", "sweep")):
            start = time.perf_counter()
            if which == "sweep":
                spraycool._core.sweep(*FIELD.values())
            else:
                design_benchmark.numpy_search(tables, okay)
            timed[which] = time.perf_counter() - start
        ratios.append(timed["sweep"] / timed["numpy"])
    ratio = statistics.median(ratios)
    print(f"goal, sweep() <= 0.5 x numpy (median of {len(ratios)} paired ratios):"
          f" {'met' if ratio <= 0.5 else 'MISSED'} ({ratio:.2f} x; best against best {both / min(numpy_times):.2f} x)")
    # The nine built-in fluids that the numpy script reads (the search's own
    # default space is every known fluid).
    found = spraycool.design(design_benchmark.HEAT_FLUX, max_superheat_C=design_benchmark.MAX_SUPERHEAT,
                             safety_factor=design_benchmark.SAFETY, fluid="all")
    assert found.counts["meeting"] == numpy_count, (found.counts, numpy_count)
    search, search_cpu = best_time(lambda: spraycool.design(design_benchmark.HEAT_FLUX, fluid="all"))
    print(f"design() of the whole field, top 20:  {search * 1e3:8.1f} ms  (CPU {search_cpu * 1e3:.0f} ms;"
          f" {search / peer:.2f} x numpy; {numpy_count} meeting designs in both)")

    out = subprocess.run([sys.executable, "-c", MEMORY_PROBE], capture_output=True, text=True, check=True)
    before, peak, arrays, rows = (int(x) for x in out.stdout.split())
    growth = peak - before
    mb = 1024 * 1024
    print(f"peak memory of the call: {growth / mb:.1f} MB over the interpreter's {before / mb:.1f} MB;"
          f" arrays {arrays / mb:.1f} MB ({arrays / rows:.0f} bytes a row);"
          f" beyond the arrays {(growth - arrays) / mb:.1f} MB (goal: at most 40 MB)")

    def plain(fluid="Water", temperature_C=30, diameter_um=400, pressure_drop_bar=3, distance_mm=30):
        return fluid

    calls = 20000
    kwargs = dict(fluid="Water", temperature_C=30, diameter_um=400, pressure_drop_bar=3, distance_mm=30)
    per_evaluate = min(timeit.repeat(lambda: spraycool.evaluate(**kwargs), number=calls, repeat=REPEATS)) / calls
    per_plain = min(timeit.repeat(lambda: plain(**kwargs), number=calls, repeat=REPEATS)) / calls
    per_default = min(timeit.repeat(spraycool.evaluate, number=calls, repeat=REPEATS)) / calls
    print(f"evaluate() in a Python loop: {per_evaluate * 1e6:.2f} us a call with five keywords,"
          f" {per_default * 1e6:.2f} us with none; a plain Python function call with the same keywords:"
          f" {per_plain * 1e6:.3f} us")

    best = spraycool.design(design_benchmark.HEAT_FLUX, top=200, fluid="all").rows
    paired = {name: best[name] for name in ("fluid", "temperature_C", "diameter_um", "pressure_drop_bar",
                                            "distance_mm")}
    many, _ = best_time(lambda: spraycool.evaluate_many(**paired))
    loop, _ = best_time(lambda: [spraycool.evaluate(*values) for values in zip(*paired.values())])
    print(f"evaluate_many() of 200 designs with their curves: {many * 1e3:.2f} ms ({many / 200 * 1e6:.1f} us a design);"
          f" evaluate() in a loop over them: {loop * 1e3:.2f} ms")
    try:
        frame, _ = best_time(lambda: spraycool.sweep(**FIELD, as_frame=True))
        print(f"sweep() of the whole field as a DataFrame (categorical fluid, status): {frame * 1e3:8.1f} ms"
              f" ({frame / both:.2f} x the arrays)")
    except ImportError:
        print("sweep() as a DataFrame: pandas is not installed")


if __name__ == "__main__":
    main()
