#!/usr/bin/python3
"""Memory of repeated design searches in one Python process: design() with
top=0 (every meeting design kept) called 1,000 times over the default
space at 5 temperatures and 4 distances (every known fluid x 5 x 37
diameters x 15 pressure drops x 4),
the process's resident memory read from /proc/self/statm after calls 1, 10,
100, 200, 500 and 1,000. Prints each and the growth from the 100th call to
the 1,000th (goal: at most 2 MB), and the calls' mean time.

Usage: /usr/bin/python3 bench/design_memory_benchmark.py BUILD-DIR [CALLS]
"""
import os
import subprocess
import sys

BUILD = os.path.abspath(sys.argv[1])
CALLS = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
ENV = dict(os.environ, PYTHONPATH=os.path.join(BUILD, "python"))

# In a fresh interpreter, so that nothing else of this script's lives in it.
CHILD = """
import os, sys, time
import spraycool

def resident():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")

calls = int(sys.argv[1])
marks = sorted({c for c in (1, 10, 100, 200, 500, calls) if c <= calls})
started = time.monotonic()
for call in range(1, calls + 1):
    spraycool.design(200, top=0, temperature_C="20:60:10", distance_mm="20:50:10")
    if call in marks:
        print(call, resident(), flush=True)
print("time", (time.monotonic() - started) / calls, flush=True)
"""


def main():
    run = subprocess.run([sys.executable, "-c", CHILD, str(CALLS)], capture_output=True, text=True, env=ENV,
                         check=True)
    resident, mean = {}, None
    for line in run.stdout.splitlines():
        words = line.split()
        if words[0] == "time":
            mean = float(words[1])
        else:
            resident[int(words[0])] = int(words[1])
    print(f"design(200, top=0) called {CALLS} times, spraycool from {BUILD}/python")
    for call, size in resident.items():
        print(f"  after call {call:5d}: resident {size / 2**20:7.2f} MiB")
    if 100 in resident and CALLS in resident and CALLS > 100:
        growth = (resident[CALLS] - resident[100]) / 2**20
        print(f"growth from call 100 to call {CALLS}: {growth:+.2f} MiB (goal: at most 2 MB)")
    print(f"mean time per call: {mean * 1e3:.1f} ms")


if __name__ == "__main__":
    main()
