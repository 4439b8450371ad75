"""What the spray-eval test scripts beside this file share: the program under
test (their first argument), running it under a locale, checks that note a
failure and go on, and running a script's tests to a summary and an exit
status. A script imports it by name, its own folder being the first on
Python's path."""
import locale as libc_locale
import os
import subprocess
import sys
import tempfile

EVAL = os.path.abspath(sys.argv[1])
failures = []


def check(condition, message):
    """Notes a failure when `condition` is false; the test goes on."""
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, locale="C"):
    """spray-eval with `args` under `locale`: its exit status and texts."""
    env = dict(os.environ, LC_ALL=locale)
    return subprocess.run([EVAL] + args, capture_output=True, text=True, env=env, check=False)


def require_locale(name):
    """Fails the test when `name` is not installed: the C library would quietly
    fall back to the C locale, and a comparison against C would prove nothing."""
    saved = libc_locale.setlocale(libc_locale.LC_ALL)
    try:
        libc_locale.setlocale(libc_locale.LC_ALL, name)
    except libc_locale.Error:
        check(False, f"locale {name} is not installed (the README's test command installs it)")
    finally:
        libc_locale.setlocale(libc_locale.LC_ALL, saved)


def run_tests(tests):
    """Runs each test in a fresh working folder (where a results file may be
    written), prints how many passed and failed, and gives the exit status."""
    failed = []
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        for test in tests:
            before = len(failures)
            test()
            if len(failures) > before:
                failed.append(test.__name__)
    print(f"{len(tests) - len(failed)} passed, {len(failed)} failed" + (f": {', '.join(failed)}" if failed else ""))
    return 1 if failures else 0
