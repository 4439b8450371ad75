#!/usr/bin/python3
"""How soon Ctrl+C stops the Python module's long calls: the time from the
SIGINT to the KeyboardInterrupt in the calling script, for design() of a
search that would run for minutes and for sweep() of 3.4 and of 15.1 million
rows, each interrupted at a random moment of the call in a fresh interpreter
(a sweep's signal may come while its rows are computed or while its columns
are made from them); and the same for the design
search in a Jupyter kernel, from the front end's interrupt request to the
kernel's error reply. Prints the median and the worst of each (goal: at most
0.5 s).

Usage: /usr/bin/python3 bench/interrupt_benchmark.py BUILD-DIR [RUNS]
"""
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
# The kernel's debugger would warn of frozen modules on every start.
os.environ["PYDEVD_DISABLE_FILE_VALIDATION"] = "1"
ENV = dict(os.environ, PYTHONPATH=os.path.join(BUILD, "python"))

CALLS = {
    # 9 x 171 x 1801 x 150 x 31 = 1.29e10 combinations: minutes.
    "design()": ('spraycool.design(200, temperature_C="-40:130:1", diameter_um="200:2000:1", '
                 'pressure_drop_bar=",".join(["1:15:1"] * 10), distance_mm="20:50:1")'),
    # 9 x 171 x 37 x 15 x 4 = 3.4 million rows: a second or more.
    "sweep()": ('spraycool.sweep(fluid="all", temperature_C="-40:130:1", diameter_um="200:2000:50", '
                'pressure_drop_bar="1:15:1", distance_mm="20:50:10")'),
    # 9 x 171 x 41 x 15 x 16 = 15.1 million rows: seconds, most of a second of
    # it making the text columns.
    "sweep() of 15.1M rows": ('spraycool.sweep(fluid="all", temperature_C="-40:130:1", '
                                     'diameter_um="200:2000:45", pressure_drop_bar="1:15:1", '
                                     'distance_mm="20:50:2")'),
}

CHILD = """
import time, spraycool
spraycool.evaluate()
print("start", flush=True)
done = False
try:
    started = time.monotonic()
    {call}
    done = True
    print("took", time.monotonic() - started, flush=True)
    time.sleep(10)  # for the signal, which comes too late
except KeyboardInterrupt:
    print("finished" if done else f"caught {{time.monotonic()}}", flush=True)
"""


def duration_of(call):
    """Seconds one uninterrupted call takes (at most 2 s counted: a call that
    runs for minutes is interrupted within its first 2 s)."""
    child = subprocess.Popen([sys.executable, "-c", CHILD.format(call=call)], stdout=subprocess.PIPE, text=True,
                             env=ENV)
    assert child.stdout.readline() == "start\n"
    try:
        words = child.stdout.readline().split() if select_line(child, 2.5) else []
    finally:
        child.kill()
        child.communicate()
    return min(float(words[1]), 2.0) if words[:1] == ["took"] else 2.0


def select_line(child, timeout):
    import select
    return bool(select.select([child.stdout], [], [], timeout)[0])


def delays_in_a_script(call):
    """Seconds from SIGINT to KeyboardInterrupt, one per run that was still
    running when the signal came (CLOCK_MONOTONIC is the same clock in every
    process)."""
    delays = []
    last = duration_of(call)
    for _ in range(RUNS):
        child = subprocess.Popen([sys.executable, "-c", CHILD.format(call=call)], stdout=subprocess.PIPE, text=True,
                                 env=ENV)
        assert child.stdout.readline() == "start\n"
        time.sleep(random.uniform(0.05, max(0.1, last * 0.98)))
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=600)
        words = out.split()
        if words[:1] == ["caught"]:
            delays.append(float(words[1]) - sent)
        elif words[:1] == ["took"]:
            last = min(float(words[1]), 2.0)  # the call's time in this run: the signal came too late
    return delays


KERNEL_CELL = """
import time
try:
    {call}
except KeyboardInterrupt:
    print("caught", time.monotonic(), flush=True)
    raise
"""


def delays_in_a_kernel(call):
    """Seconds from the front end's interrupt request to the KeyboardInterrupt
    in the kernel, and to the kernel's error reply at the front end
    (messaging included)."""
    from jupyter_client.manager import start_new_kernel

    delays, replies = [], []
    with tempfile.TemporaryDirectory() as folder:
        manager, client = start_new_kernel(kernel_name="python3", cwd=folder, env=ENV)
        try:
            client.execute_interactive("import spraycool; spraycool.evaluate();", timeout=60,
                                       output_hook=lambda message: None)
            for _ in range(RUNS):
                request = client.execute(KERNEL_CELL.format(call=call), stop_on_error=False)  # the next is not dropped
                while True:
                    message = client.get_iopub_msg(timeout=60)
                    if message["parent_header"].get("msg_id") == request and message["msg_type"] == "execute_input":
                        break
                time.sleep(random.uniform(0.3, 0.8))
                sent = time.monotonic()
                manager.interrupt_kernel()
                reply = client.get_shell_msg(timeout=600)
                if reply["content"].get("ename") != "KeyboardInterrupt":
                    continue
                replies.append(time.monotonic() - sent)
                while True:
                    message = client.get_iopub_msg(timeout=60)
                    words = message["content"].get("text", "").split()
                    if message["parent_header"].get("msg_id") == request and words[:1] == ["caught"]:
                        delays.append(float(words[1]) - sent)
                        break
        finally:
            client.stop_channels()
            manager.shutdown_kernel(now=True)
    return delays, replies


def show(name, delays):
    if not delays:
        print(f"{name:44s} no run was interrupted (each ended first)")
        return
    print(f"{name:44s} median {statistics.median(delays) * 1e3:7.1f} ms   worst {max(delays) * 1e3:7.1f} ms"
          f"   ({len(delays)} of {RUNS} runs interrupted)")


def main():
    print(f"Ctrl+C to KeyboardInterrupt, spraycool from {BUILD}/python, {os.cpu_count()} cores, {RUNS} runs each")
    for name, call in CALLS.items():
        show(f"{name} in a script (SIGINT)", delays_in_a_script(call))
    in_kernel, replies = delays_in_a_kernel(CALLS["design()"])
    show("design() in a Jupyter kernel", in_kernel)
    show("  its error reply at the front end", replies)


if __name__ == "__main__":
    main()
