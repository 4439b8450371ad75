"""Many designs evaluated at once from paired inputs, each with its boiling
curve."""

from __future__ import annotations

from collections.abc import Iterable
from typing import Any, NamedTuple

import numpy as np

from . import _columns, _core
from ._core import ModelFaultError
from ._fluids import Fluid


class Evaluations(NamedTuple):
    """The outcome of evaluate_many(): one row per design and its boiling curve."""

    #: One row per design in the order given, named as ``COLUMNS``: a dict of
    #: numpy arrays, or a pandas.DataFrame with ``as_frame=True``.
    rows: Any
    #: The boiling curves. Without ``as_frame``: a dict of two lists with one
    #: numpy array per row, ``curve_superheat_C`` (C) and
    #: ``curve_flux_W_per_cm2`` (W/cm^2), empty for a row that is not 'Okay'.
    #: With ``as_frame=True``: a long-form pandas.DataFrame of ``row`` (the
    #: row's place in ``rows``) and the two, one line per curve point.
    curves: Any

    def __repr__(self) -> str:
        count = len(self.curves["curve_superheat_C"]) if isinstance(self.curves, dict) else self.rows.shape[0]
        return f"<spraycool.Evaluations of {count:,} designs>"


def _items(keyword: str, value: Any) -> list[Any]:
    """An input as a list of single values; a single value (text included)
    as a list of one, to be repeated for every row."""
    if isinstance(value, np.ndarray):
        if value.ndim > 1:
            raise ValueError(f"{keyword}: an array of inputs has one dimension, not {value.ndim}")
        return [value] if value.ndim == 0 else list(value)
    if isinstance(value, (str, bytes, bytearray, memoryview, Fluid)) or not isinstance(value, Iterable):
        return [value]
    items = list(value)
    if not items:
        raise ValueError(f"{keyword} is empty; give at least one value")
    return items


def _texts(keyword: str, values: list[Any], item_text: Any) -> list[str]:
    """Each value as its text, each distinct value made once (by type too:
    True is not 1)."""
    made: dict[tuple[type, Any], str] = {}
    out = []
    for v in values:
        key = (type(v), v)
        try:
            text = made.get(key)
        except TypeError:  # unhashable (a 0-d array, say)
            text = item_text(keyword, v)
        if text is None:
            text = made[key] = item_text(keyword, v)
        out.append(text)
    return out


def paired_combinations(inputs: dict[str, Any], item_text: Any) -> list[tuple[int, int, int, int, int]]:
    """The rows of paired inputs, each as (fluid number, temperature,
    diameter, pressure drop, distance), every value checked by the core as
    evaluate() checks it. Inputs of one value stand for every row."""
    items = {keyword: _items(keyword, value) for keyword, value in inputs.items()}
    lengths = {len(v) for v in items.values() if len(v) != 1}
    if len(lengths) > 1:
        given = ", ".join(f"{k} {len(v)}" for k, v in items.items())
        raise ValueError(f"paired inputs need equal lengths (or one value); given {given}")
    count = lengths.pop() if lengths else 1
    texts = {keyword: _texts(keyword, values, item_text) for keyword, values in items.items()}

    # Each distinct value once through the core's parsers: the same checks
    # and messages as evaluate() gives (an input given as None is not checked).
    fluid_keyword, *numeric = inputs
    numbers = {name: number for number, name, *_ in _core.fluids()}
    fluid_of = {text: numbers[_core.properties(text, "30")["fluid"]] for text in dict.fromkeys(texts[fluid_keyword])}
    for place, keyword in enumerate(numeric, 1):
        for text in dict.fromkeys(texts[keyword]):
            one: list[str | None] = [None] * len(inputs)
            one[place] = text
            _core.combination_count(*one)
            if not text.lstrip("-").isdigit():
                raise ValueError(f"{keyword} takes one value per design here, not {text!r}; sweep() takes several")

    columns = [[fluid_of[t] for t in texts[fluid_keyword]]] + [[int(t) for t in texts[k]] for k in numeric]
    return [tuple(c[0 if len(c) == 1 else i] for c in columns) for i in range(count)]  # type: ignore[misc]


def evaluate_rows(combinations: list[tuple[int, int, int, int, int]], as_frame: bool) -> Evaluations:
    """Each combination as evaluate() runs it; a model fault becomes a row
    with status 'Fault' and its text, as in a sweep."""
    n = len(combinations)
    names = list(_core.COLUMNS)
    results = list(_core.RESULT_COLUMNS)
    fluid_column, status_column = _core.FLUID_COLUMN, _core.STATUS_COLUMN
    fault_column, points_column = _core.FAULT_COLUMN, _core.CURVE_POINTS_COLUMN
    inputs = [name for name in names
              if name not in results and name not in (fluid_column, status_column, fault_column, points_column)]
    statuses = _columns.status_names()
    columns: dict[str, np.ndarray] = {}
    fluid = np.empty(n, dtype=np.int16)  # numbers
    status = np.empty(n, dtype=np.int16)
    fault = np.full(n, "", dtype=object)
    numbers = {name: np.empty(n, dtype=np.int32) for name in inputs + [points_column]}
    values = {name: np.full(n, np.nan) for name in results}
    superheats: list[np.ndarray] = []
    fluxes: list[np.ndarray] = []
    for i, combination in enumerate(combinations):
        fluid[i] = combination[0]
        for name, value in zip(inputs, combination[1:]):
            numbers[name][i] = value
        try:
            r = _core._evaluate_combination(*combination)
        except ModelFaultError as error:
            status[i] = statuses.index("Fault")
            fault[i] = str(error)
            numbers[points_column][i] = 0
            superheats.append(np.empty(0))
            fluxes.append(np.empty(0))
            continue
        status[i] = statuses.index(r.status)
        numbers[points_column][i] = r.curve_points
        for name in results:
            values[name][i] = getattr(r, name)
        superheats.append(r.curve_superheat_C)
        fluxes.append(r.curve_flux_W_per_cm2)

    for name in names:
        if name == fluid_column:
            columns[name] = _columns.fluid_column(fluid, as_frame)
        elif name == status_column:
            columns[name] = _columns.status_column(status, _columns.shown_fluids(fluid), as_frame)
        elif name == fault_column:
            columns[name] = fault
        elif name in values:
            columns[name] = values[name]
        else:
            columns[name] = numbers[name]
    curves: Any = {"curve_superheat_C": superheats, "curve_flux_W_per_cm2": fluxes}
    if not as_frame:
        return Evaluations(columns, curves)
    import pandas

    lengths = [len(c) for c in superheats]
    long_form = pandas.DataFrame({
        "row": np.repeat(np.arange(n, dtype=np.int32), lengths),
        "curve_superheat_C": np.concatenate(superheats) if n else np.empty(0),
        "curve_flux_W_per_cm2": np.concatenate(fluxes) if n else np.empty(0),
    })
    return Evaluations(pandas.DataFrame(columns, copy=False), long_form)
