#!/usr/bin/python3
"""Times the design search over the whole field of inputs (the 9 built-in
fluids x 18 temperatures x 37 diameters x 15 pressure drops x 7 distances =
629,370 combinations) as a whole spray-eval process, against the peer a
notebook user would write: a vectorised numpy script computing the same derived quantities
and meeting test over the same grid (timed for its computation only, without
interpreter start-up or reading the property tables). Prints both times and
their ratio (goal: spray-eval at most 0.5 x numpy), the meeting counts of
both (they must agree), and the peak resident memory of spray-eval with
--top 20 and --top 1000 (goal: at most 30 MB).

Needs Debian's python3-numpy (run with /usr/bin/python3) and GNU time.

Usage: bench/design_benchmark.py [BUILD-FOLDER] (default: build)
"""
import os
import re
import statistics
import subprocess
import sys
import time

import numpy as np

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
EVAL = os.path.join(BUILD, "app", "spray-eval")
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
HEAT_FLUX, MAX_SUPERHEAT, SAFETY = 200.0, 20.0, 1.0
# The nine built-in fluids, whose tables the numpy script reads (the search's
# own default space is every known fluid).
SEARCH = [EVAL, "--design", "--fluid", "all", "--heat-flux", "200", "--top", "20"]
RUNS = 30


def property_tables():
    """The eleven property tables (9 x 18) and the status table, read from the
    program's own table sources, as a notebook would read them from a file."""
    values = open(os.path.join(SOURCE, "FluidPropertyValues.cpp"), encoding="utf-8").read()
    tables = {}
    for name, body in re.findall(r"const PropertyTable (\w+) = \{(.*?)\n\};", values, re.S):
        numbers = [float(x) for x in re.findall(r"(-?[\d.]+(?:e[-+]?\d+)?)L", body)]
        tables[name] = np.array(numbers).reshape(9, 18)
    statuses = open(os.path.join(SOURCE, "FluidPropertyTables.cpp"), encoding="utf-8").read()
    rows = re.findall(r"/\* [^*]+ \*/ \{([^}]*)\}", statuses)
    okay = np.array([[cell.strip() == "O" for cell in row.split(",")] for row in rows])
    return tables, okay


def numpy_search(p, okay):
    """The whole field at once: the correlations as the program has them
    (pi 3.1415927, Cd 0.6), the design quantities, the meeting test, the
    count and the 20 designs of least pump power."""
    pi, cd = 3.1415927, 0.6
    rl, rv = p["LiquidDensity"][:, :, None, None, None], p["VaporDensity"][:, :, None, None, None]
    mu, sigma = p["LiquidViscosity"][:, :, None, None, None], p["SurfaceTension"][:, :, None, None, None]
    hfg, cpl = p["LatentHeat"][:, :, None, None, None], p["LiquidSpecificHeat"][:, :, None, None, None]
    d0 = (np.arange(200, 2001, 50) / 1e6)[None, None, :, None, None]
    dp = (np.arange(1, 16) * 1e5)[None, None, None, :, None]
    h = (np.arange(20, 51, 5) / 1e3)[None, None, None, None, :]
    with np.errstate(all="ignore"):  # refused rows hold zeros
        u = np.sqrt(2 * dp / rl)
        q = cd * pi * d0 * d0 / 4 * u
        we_v = rv * u * u * d0 / sigma
        re_ = rl * u * d0 / mu
        ratio = 3.67 * (np.sqrt(we_v) * re_) ** -0.259
        we_d32 = ratio * rl * u * u * d0 / sigma
        at = pi * h * h / 4
        qf = q / at
        chf = rv * hfg * 1000 * qf * 2.3 * (rl / rv) ** 0.3 * (rl * qf * qf * ratio * d0 / sigma) ** -0.35
        q1 = mu * hfg * 1000 / h * 93.8 * we_d32 ** 0.43 * (cpl / hfg) ** 0.98 / 1e4
        superheat = (HEAT_FLUX / q1) ** (1 / 0.98)
        margin = chf / 1e4 / HEAT_FLUX
        power = np.broadcast_to(dp * q, margin.shape)
        heat = HEAT_FLUX * 1e4 * at
        meets = okay[:, :, None, None, None] & (margin >= SAFETY) & (superheat <= MAX_SUPERHEAT)
    candidates = np.flatnonzero(meets)
    key = power.reshape(-1)[candidates]
    best = candidates[np.argsort(key[np.argpartition(key, 20)[:20]])] if len(candidates) > 20 else candidates
    return int(meets.sum()), best, heat


def time_numpy():
    """Wall and CPU times (s) of the computation, and the meeting count."""
    tables, okay = property_tables()
    numpy_search(tables, okay)  # warm-up
    times, cpus = [], []
    for _ in range(RUNS):
        start, cpu = time.perf_counter(), time.process_time()
        count, _, _ = numpy_search(tables, okay)
        times.append(time.perf_counter() - start)
        cpus.append(time.process_time() - cpu)
    return times, cpus, count


def time_process():
    """Wall and CPU times (s) of whole spray-eval processes, and the meeting count."""
    times, cpus = [], []
    for _ in range(RUNS):
        start = time.perf_counter()
        child = subprocess.Popen(SEARCH, stdout=subprocess.PIPE, text=True)
        out = child.stdout.read()
        _, status, usage = os.wait4(child.pid, 0)
        times.append(time.perf_counter() - start)
        cpus.append(usage.ru_utime + usage.ru_stime)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{' '.join(SEARCH)} failed: status {status}")
    count = int(re.search(r": (\d+) of \d+ accepted", out).group(1))
    return times, cpus, count


def peak_rss_mb(top):
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + SEARCH[:-1] + [str(top)], capture_output=True,
                            text=True, check=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    if not os.access(EVAL, os.X_OK):
        sys.exit(f"{EVAL} is missing: build it first")
    print(f"design search, 200 W/cm^2 at <= 20 C superheat, whole field (629,370 combinations); "
          f"{RUNS} runs each; {os.cpu_count()} cores; load average {os.getloadavg()[0]:.2f}")
    numpy_times, numpy_cpus, numpy_count = time_numpy()
    process_times, process_cpus, process_count = time_process()
    for label, times, cpus in (("numpy, computation only", numpy_times, numpy_cpus),
                               ("spray-eval, whole process", process_times, process_cpus)):
        print(f"{label:>26}: best {min(times) * 1e3:6.1f} ms, median {statistics.median(times) * 1e3:6.1f} ms "
              f"(CPU: best {min(cpus) * 1e3:5.1f} ms, median {statistics.median(cpus) * 1e3:5.1f} ms)")
    print(f"meeting designs: spray-eval {process_count}, numpy {numpy_count}"
          f"{'' if process_count == numpy_count else '  DIFFER'}")
    best_ratio = min(process_times) / min(numpy_times)
    median_ratio = statistics.median(process_times) / statistics.median(numpy_times)
    print(f"goal, spray-eval <= 0.5 x numpy: {'met' if best_ratio <= 0.5 else 'MISSED'} "
          f"(best {best_ratio:.2f} x, median {median_ratio:.2f} x)")
    for top in (20, 1000):
        peak = peak_rss_mb(top)
        print(f"peak RSS with --top {top}: {peak:.1f} MB ({'met' if peak <= 30 else 'MISSED'}: goal <= 30 MB)")


if __name__ == "__main__":
    main()
