"""A progress bar for long sweeps: tqdm's, where tqdm is installed."""

from __future__ import annotations

import sys
from collections.abc import Callable, Iterator
from contextlib import contextmanager

# Rows a sweep makes per second on a small machine (two cores, under load),
# to guess whether a sweep will take long enough to want a bar.
ROWS_PER_SECOND = 1_500_000
# A sweep expected to take longer shows a bar in Jupyter unasked.
AUTOMATIC_SECONDS = 3.0


def in_jupyter() -> bool:
    """True inside a Jupyter kernel."""
    shell = sys.modules.get("IPython")
    get = getattr(shell, "get_ipython", None)
    return get is not None and get() is not None and "IPKernelApp" in get().config


@contextmanager
def progress_bar(progress: bool | None, total: int, what: str) -> Iterator[Callable[[int], None] | None]:
    """An updater of a bar over `total` rows (called with the rows done), or
    None: no bar unless asked for (progress=True) or, with progress None, in
    Jupyter for work expected above AUTOMATIC_SECONDS; and none without tqdm."""
    wanted = progress if progress is not None else (in_jupyter() and total / ROWS_PER_SECOND > AUTOMATIC_SECONDS)
    if not wanted:
        yield None
        return
    try:
        from tqdm import tqdm
    except ImportError:
        yield None
        return
    bar = tqdm(total=total, desc=what, unit=" rows", unit_scale=True, mininterval=0.2)
    try:
        yield lambda done: bar.update(done - bar.n)
        bar.update(total - bar.n)
    finally:
        bar.close()
