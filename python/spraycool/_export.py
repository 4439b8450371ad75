"""Designs written to a CSV file, as spray-eval --design --format csv --with-context writes them."""

from __future__ import annotations

import datetime
import decimal
import math
import os
from typing import Any

import numpy as np


def _number_text(value: float) -> str:
    """The shortest text that reads back as the same double, as C++'s
    std::to_chars writes it: the fixed form unless the scientific one is
    shorter ("1e-05", "628.3185399999999", "100000")."""
    if math.isnan(value):
        return ""
    sign, digits, exponent = decimal.Decimal(repr(float(value))).normalize().as_tuple()
    assert isinstance(exponent, int)
    text = "".join(map(str, digits))
    point = len(text) + exponent  # digits before the decimal point
    if point <= 0:
        fixed = "0." + "0" * -point + text
    elif point >= len(text):
        fixed = text + "0" * (point - len(text))
    else:
        fixed = text[:point] + "." + text[point:]
    power = point - 1
    mantissa = text[0] + ("." + text[1:] if len(text) > 1 else "")
    scientific = f"{mantissa}e{'-' if power < 0 else '+'}{abs(power):02d}"
    best = scientific if len(scientific) < len(fixed) else fixed
    return ("-" if sign else "") + best


def _text_field(text: str) -> str:
    """A CSV field, quoted when it holds a separator, a quote, a line break or
    a "#" (which a reader skipping comments would take for one)."""
    if not any(c in text for c in ',"\r\n#'):
        return text
    return '"' + text.replace('"', '""') + '"'


def _field(value: Any) -> str:
    if isinstance(value, (bool, np.bool_)):
        return "true" if value else "false"
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    if isinstance(value, (float, np.floating)):
        return _number_text(float(value))
    return _text_field("" if value is None else str(value))


def write_designs_csv(designs: Any, path: str | os.PathLike[str]) -> None:
    rows = designs.rows
    names = list(rows.columns) if hasattr(rows, "columns") else list(rows.keys())
    columns = [list(rows[name]) for name in names]
    saved = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    lines = [designs.context + f"# saved {saved}\n", ",".join(names) + "\n"]
    for i in range(len(columns[0]) if columns else 0):
        lines.append(",".join(_field(column[i]) for column in columns) + "\n")
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.writelines(lines)
