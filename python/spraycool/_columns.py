"""The text columns of rows as numpy text or pandas categories, and the check
that a sweep or a search fits in memory before it starts."""

from __future__ import annotations

from typing import Any

import numpy as np

from . import _core

# Share of the memory available that one sweep's or search's arrays may take.
MEMORY_SHARE = 0.5


class TooLargeError(MemoryError):
    """A sweep or design search whose rows would not fit in memory; raised
    before any row is made. ``rows`` and ``bytes`` say how large it would be,
    ``available`` the memory available when asked."""

    def __init__(self, message: str, rows: int, bytes: int, available: int) -> None:
        super().__init__(message)
        self.rows = rows
        self.bytes = bytes
        self.available = available


def fluid_names() -> list[str]:
    """Every known fluid's short name, by number - 1."""
    return [fluid[1] for fluid in _core.fluids()]


def shown_fluids(numbers: np.ndarray) -> list[int]:
    """The fluids' numbers that rows show, in number order."""
    if len(numbers) == 0:
        return []
    return np.flatnonzero(np.bincount(numbers)).tolist()


def _shows_loaded(shown: list[int]) -> bool:
    return any(number > _core.BUILT_IN_FLUID_COUNT for number in shown)


def _category_numbers(shown: list[int]) -> list[int]:
    built_in = _core.BUILT_IN_FLUID_COUNT
    return list(range(1, built_in + 1)) + [number for number in shown if number > built_in]


def fluid_categories(shown: list[int]) -> list[str]:
    """The fluid column's categories: the nine built-in fluids in the
    program's order (its list's), then each other fluid the rows show, in
    number order."""
    names = fluid_names()
    return [names[number - 1] for number in _category_numbers(shown)]


def status_names(shown: list[int] | None = None) -> list[str]:
    """The statuses in the program's order. Only a loaded fluid has rows
    without data ('NoData'): the status is among the categories of rows
    that show one, and only then."""
    names = list(_core.STATUSES)
    if shown is not None and not _shows_loaded(shown):
        names.remove("NoData")
    return names


def text_array(names: list[str], codes: np.ndarray) -> np.ndarray:
    """names[codes] as fixed-width text, as wide as the longest name."""
    return np.array(names, dtype=f"<U{max(map(len, names))}")[codes]


def fluid_width(shown: list[int]) -> int:
    """The fluid column's text width: the built-in fluids' (five characters),
    or the longest name the rows show where that is longer."""
    names = fluid_names()
    built_in = _core.BUILT_IN_FLUID_COUNT
    return max(len(name) for number, name in enumerate(names, 1) if number <= built_in or number in shown)


def categorical(names: list[str], codes: np.ndarray) -> Any:
    import pandas

    return pandas.Categorical.from_codes(codes, categories=names)


def fluid_column(numbers: np.ndarray, as_frame: bool) -> Any:
    """Fluids by number as text (``<U5``, or as wide as a longer name shown)
    or as pandas categories (fluid_categories())."""
    shown = shown_fluids(numbers)
    names = fluid_names()
    if as_frame:
        categories = _category_numbers(shown)
        places = np.full(len(names) + 1, -1, dtype=np.int16)
        places[categories] = np.arange(len(categories))
        return categorical([names[number - 1] for number in categories], places[numbers])
    wanted = set(shown)
    built_in = _core.BUILT_IN_FLUID_COUNT
    table = [name if number <= built_in or number in wanted else "" for number, name in enumerate(names, 1)]
    return text_array(table, numbers.astype(np.intp) - 1)


def status_column(codes: np.ndarray, shown: list[int], as_frame: bool) -> Any:
    """Statuses by their places in the core's statuses as text or categories."""
    if as_frame:
        return categorical(status_names(shown), codes)
    return text_array(status_names(), codes)


def categorical_columns(columns: dict[str, np.ndarray]) -> dict[str, Any]:
    """Fluid and status given as codes (fluid numbers from 1, places in the
    statuses) made categories in the program's order."""
    out = dict(columns)
    fluid, status = _core.FLUID_COLUMN, _core.STATUS_COLUMN
    out[fluid] = fluid_column(columns[fluid], True)
    out[status] = status_column(columns[status], shown_fluids(columns[fluid]), True)
    return out


def named_text_columns(columns: dict[str, np.ndarray], as_frame: bool) -> dict[str, Any]:
    """The same for fluid and status given as str objects (the few rows of
    a design search)."""
    out = dict(columns)
    fluid, status = _core.FLUID_COLUMN, _core.STATUS_COLUMN
    number_of = {name: number for number, name in enumerate(fluid_names(), 1)}
    place_of = {name: place for place, name in enumerate(status_names())}
    numbers = np.fromiter((number_of[name] for name in columns[fluid]), dtype=np.int16, count=len(columns[fluid]))
    codes = np.fromiter((place_of[name] for name in columns[status]), dtype=np.int16, count=len(columns[status]))
    out[fluid] = fluid_column(numbers, as_frame)
    out[status] = status_column(codes, shown_fluids(numbers), as_frame)
    return out


def _read_number(path: str) -> int | None:
    try:
        with open(path, encoding="ascii") as file:
            text = file.read().strip()
    except OSError:
        return None
    return int(text) if text.isdigit() else None


def _cgroup_room() -> int | None:
    """Memory the process's control group may still take, in bytes (its
    limit less its use; cgroup v2 or v1); None without a limit."""
    try:
        with open("/proc/self/cgroup", encoding="ascii") as groups:
            lines = [line.rstrip("\n").split(":", 2) for line in groups]
    except OSError:
        return None
    for _, controllers, path in (line for line in lines if len(line) == 3):
        if controllers == "":
            root, files = "/sys/fs/cgroup", ("memory.max", "memory.current")
        elif "memory" in controllers.split(","):
            root, files = "/sys/fs/cgroup/memory", ("memory.limit_in_bytes", "memory.usage_in_bytes")
        else:
            continue
        # The group's folder, or the root where the group is the namespace's own.
        for folder in (root + path.rstrip("/"), root):
            limit, used = (_read_number(f"{folder}/{name}") for name in files)
            if limit is not None and used is not None:
                return max(0, limit - used)
    return None


def available_memory() -> int | None:
    """The memory this process can have now, in bytes: MemAvailable of
    /proc/meminfo, or less where its control group is limited to less;
    None where neither is known."""
    found: int | None = None
    try:
        with open("/proc/meminfo", encoding="ascii") as meminfo:
            for line in meminfo:
                if line.startswith("MemAvailable:"):
                    found = int(line.split()[1]) * 1024
                    break
    except OSError:
        pass
    room = _cgroup_room()
    if room is not None:
        found = room if found is None else min(found, room)
    return found


def sweep_row_bytes(shown: list[int]) -> int:
    """Memory a sweep of the fluids `shown` takes per row while it makes its
    columns: the rows' numbers (float64 results, int32 inputs and curve
    points), the fault column's object, and fluid and status as codes and
    then as text."""
    results = len(_core.RESULT_COLUMNS)
    integers = len(_core.COLUMNS) - results - 3  # all but fluid, status and fault
    text = 4 * (fluid_width(shown) + max(map(len, status_names())))
    return 8 * results + 4 * integers + 8 + 2 + text


def check_fits(rows: int, row_bytes: int, what: str, narrow: str) -> None:
    """Raises TooLargeError when `rows` rows of `row_bytes` each would take
    more than MEMORY_SHARE of the memory available now."""
    available = available_memory()
    if available is None:
        return
    need = rows * row_bytes
    if need > MEMORY_SHARE * available:
        raise TooLargeError(
            f"{what} of {rows:,} rows would take about {need / 2**30:,.1f} GiB, more than half of the "
            f"{available / 2**30:,.1f} GiB of memory available; {narrow}",
            rows,
            need,
            available,
        )
