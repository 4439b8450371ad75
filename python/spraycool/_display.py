"""How results show in a console and in Jupyter, as plain data, and how they
pickle."""

from __future__ import annotations

import copyreg
import html
import math
from typing import Any

import numpy as np

from . import _core, _fluids
from ._core import Result

# Rows of a design table shown in Jupyter; the rest are counted.
SHOWN_ROWS = 10


def _number(value: Any) -> str:
    """A value as a table shows it: numbers to six significant digits."""
    if isinstance(value, (bool, np.bool_)):
        return str(bool(value))
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    if isinstance(value, (float, np.floating)):
        return "NaN" if math.isnan(value) else f"{float(value):.6g}"
    return str(value)


def _table(header: list[str], rows: list[list[Any]]) -> str:
    head = "".join(f"<th>{html.escape(name)}</th>" for name in header)
    body = "".join(
        "<tr>" + "".join(f"<td>{html.escape(_number(v))}</td>" for v in row) + "</tr>" for row in rows
    )
    return f"<table><thead><tr>{head}</tr></thead><tbody>{body}</tbody></table>"


# --- Result ----------------------------------------------------------------


def result_names() -> list[str]:
    """A Result's values in order: the sweep's columns but the fault, the
    status text after the status, then the boiling curve."""
    names: list[str] = []
    for name in _core.COLUMNS:
        if name == _core.FAULT_COLUMN:
            continue
        names.append(name)
        if name == _core.STATUS_COLUMN:
            names.append("status_text")
    return names + ["curve_superheat_C", "curve_flux_W_per_cm2"]


def result_to_dict(self: Result) -> dict[str, Any]:
    """The result as plain Python data (str, int, float, lists of float),
    named as its attributes: for JSON, a cache or another process."""
    out: dict[str, Any] = {}
    for name in result_names():
        value = getattr(self, name)
        out[name] = value.tolist() if isinstance(value, np.ndarray) else value
    return out


def result_repr_html(self: Result) -> str:
    """A small table for Jupyter: the inputs and the status, then each result
    (the results only when the status is Okay)."""
    values = result_to_dict(self)
    shown = [(n, v) for n, v in values.items() if not isinstance(v, list)]
    if self.status != "Okay":
        shown = [(n, v) for n, v in shown if not (isinstance(v, float) and math.isnan(v))]
    return _table(["", "spraycool.Result"], [[n, v] for n, v in shown])


def _rebuild_result(fluid_number: int, temperature: int, diameter: int, pressure_drop: int, distance: int) -> Result:
    return _core._evaluate_combination(fluid_number, temperature, diameter, pressure_drop, distance)


def _rebuild_loaded_result(name: str, display_name: str, text: bytes | None, path: str | None, temperature: int,
                           diameter: int, pressure_drop: int, distance: int) -> Result:
    number = _fluids.fluid_number(name, display_name, text, path)
    return _core._evaluate_combination(number, temperature, diameter, pressure_drop, distance)


def _reduce_result(result: Result) -> tuple[Any, tuple[Any, ...]]:
    # A result is its five inputs: unpickling runs the model on them again,
    # which gives the same numbers, curve and report. A built-in fluid is its
    # number, the same in every process; a loaded fluid's number depends on
    # what a process loaded, so it goes by its names, with its file's data
    # where load_fluid() read them (a process of a pool may not know it yet).
    fluid = next(f for f in _fluids.fluids() if f.name == result.fluid)
    inputs = (result.temperature_C, result.diameter_um, result.pressure_drop_bar, result.distance_mm)
    if fluid.number <= _core.BUILT_IN_FLUID_COUNT:
        return _rebuild_result, (fluid.number, *inputs)
    text, path = _fluids.file_text(fluid.number) or (None, None)
    return _rebuild_loaded_result, (fluid.name, fluid.display_name, text, path, *inputs)


def install_result_methods() -> None:
    setattr(Result, "to_dict", result_to_dict)
    setattr(Result, "_repr_html_", result_repr_html)
    copyreg.pickle(Result, _reduce_result)


# --- design()'s outcome ----------------------------------------------------


def _row_count(rows: Any) -> int:
    return len(rows) if hasattr(rows, "columns") else len(next(iter(rows.values())))


def _first_rows(rows: Any, count: int) -> tuple[list[str], list[list[Any]]]:
    header = list(rows.columns) if hasattr(rows, "columns") else list(rows)
    shown = min(count, _row_count(rows))
    if hasattr(rows, "columns"):
        data = [list(r) for r in rows.head(shown).itertuples(index=False)]
    else:
        data = [[rows[name][i] for name in header] for i in range(shown)]
    return header, data


def _counts_text(counts: dict[str, int]) -> str:
    return (f"{counts['combinations']:,} combinations, {counts['accepted']:,} accepted, "
            f"{counts['meeting']:,} meeting")


def designs_repr(self: Any) -> str:
    """One line: the requirement, the rows kept and the counts."""
    rows = _row_count(self.rows)
    return f"<spraycool.Designs {self.requirement}: {rows:,} rows; {_counts_text(self.counts)}>"


def designs_repr_html(self: Any) -> str:
    """The summary, the counts and the first rows for Jupyter."""
    total = _row_count(self.rows)
    header, data = _first_rows(self.rows, SHOWN_ROWS)
    parts = [
        f"<p><b>spraycool.Designs</b>: {html.escape(self.requirement)}</p>",
        f"<p>{html.escape(self.summary)}</p>",
        f"<p>{html.escape(_counts_text(self.counts))}</p>",
    ]
    if data:
        parts.append(_table(header, data))
        if total > len(data):
            parts.append(f"<p>first {len(data)} of {total:,} rows</p>")
    elif self.nearest_miss is not None:
        miss = self.nearest_miss
        parts.append("<p>nearest miss:</p>" + _table(list(miss), [list(miss.values())]))
    return "".join(parts)
