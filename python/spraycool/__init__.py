"""Spray cooling of a heated target by a saturated liquid from a pressure nozzle.

The same model, report and sweeps as the spraycool program and spray-eval, on
the same C++ core: nozzle flows, Sauter mean drop diameter (Estes & Mudawar
1995), critical heat flux of the spray (Estes & Mudawar 1995) and a
nucleate-boiling curve (Cho & Ponzel 1997) for every known fluid: the nine
built-in working fluids, the five shipped with the program as fluid files,
those of the user's folder and any fluid file loaded with load_fluid().

Inputs are keyword arguments with their units in their names, the names of
spray-eval's CSV columns; results come back in the report's units, named as
those columns (``chf_W_per_cm2`` is the critical heat flux in W/cm^2):

- ``fluid``: a known fluid's number (fluids() lists them: 1..9 the built-in
  FC-87, FC-72, FC-84, FC-77, OS-10, R134a, Water, R113, NH3; 10..14 the
  shipped R1234yf, R1234ze, R245fa, R1233zd, Methanol; then the loaded
  ones) or its short name, any case; a built-in fluid also by the first word
  of its name; or the Fluid itself, as fluids() and load_fluid() give it
- ``temperature_C``: saturation temperature, whole degrees C in {temperature_C_range}
- ``diameter_um``: nozzle diameter, whole micrometres in {diameter_um_range}
- ``pressure_drop_bar``: nozzle pressure drop, whole bar in {pressure_drop_bar_range}
- ``distance_mm``: nozzle-to-target distance, whole mm in {distance_mm_range}

Functions: fluids(), load_fluid(), properties(), evaluate(), evaluate_many(),
sweep() and design(). A value outside its range raises ValueError with
spray-eval's message; a refused condition (freeze or pressure limit, a row a
fluid file does not give) is a status, not an exception; a floating-point
fault of the model raises ModelFaultError. A 0-d numpy array stands for the
value it holds; bytes raise TypeError. Ctrl+C stops sweep() and design() at once with
KeyboardInterrupt. A sweep or search too large for the memory available
raises TooLargeError (a MemoryError) before it starts.

At import the package loads the shipped fluids and every ``*.csv`` file of
the user's folder ($XDG_DATA_HOME/spraycool/fluids, by default
~/.local/share/spraycool/fluids), as the program and spray-eval do; a
refused file of that folder, or a file's warning, is a FluidFileWarning, and
the other files load.
"""

import os
from collections.abc import Iterable
from typing import Any, Literal, NamedTuple, overload

import numpy as np

from . import _columns, _core, _display, _export, _fluids, _many, _progress
from ._columns import TooLargeError
from ._core import ModelFaultError, Result
from ._fluids import Fluid, FluidFileError, FluidFileWarning, fluids, load_fluid
from ._many import Evaluations
from ._study import Study
from ._types import Columns, DataFrame, Fluids, FluidValue, Number, Paired, PairedFluids, Values
from ._version import __version__

__all__ = [
    "COLUMNS",
    "DESIGN_COLUMNS",
    "REQUIREMENT_RANGES",
    "Designs",
    "Evaluations",
    "Fluid",
    "FluidFileError",
    "FluidFileWarning",
    "ModelFaultError",
    "Result",
    "TooLargeError",
    "Study",
    "__version__",
    "design",
    "evaluate",
    "evaluate_many",
    "fluids",
    "load_fluid",
    "properties",
    "sweep",
]

_display.install_result_methods()
for _shown in (TooLargeError, Fluid, FluidFileError, FluidFileWarning, fluids, load_fluid):
    _shown.__module__ = __name__  # shown as spraycool.TooLargeError, ...
_fluids.load_standard_fluids()

#: Names of sweep()'s columns in order: spray-eval's CSV header.
COLUMNS: tuple[str, ...] = tuple(_core.COLUMNS)
#: Names of design()'s columns in order: spray-eval --design's CSV header.
DESIGN_COLUMNS: tuple[str, ...] = tuple(_core.DESIGN_COLUMNS)
#: The numbers design()'s requirement takes, by keyword: (lowest, highest),
#: both included, as spray-eval --design and the window's Design tab take them.
REQUIREMENT_RANGES: dict[str, tuple[float, float]] = dict(_core.REQUIREMENT_RANGES)
# The start values of the inputs and of design()'s settings, the program's
# own: the signatures' defaults.
_START: dict[str, Any] = {
    keyword: int(value) if isinstance(value, float) and value.is_integer() else value
    for keyword, value in _core.START.items()
}
# The texts the help reads from the core: each input's range and the whole
# field a design search spans.
_HELP: dict[str, str] = {
    **{f"{keyword}_range": f"{lowest}..{highest}" for keyword, (lowest, highest) in _core.INPUT_RANGES.items()},
    **{keyword: f"{lowest:g}..{highest:g}" for keyword, (lowest, highest) in REQUIREMENT_RANGES.items()},
    "whole_field": _core.WHOLE_FIELD,
    "max_superheat_start": f"{_START['max_superheat_C']:g}",
}


def _scalar(value: Any) -> Any:
    """A 0-d numpy array as the scalar it holds; anything else as it is."""
    if isinstance(value, np.ndarray) and value.ndim == 0:
        return value.item()
    return value


def _refuse_bytes(keyword: str, value: Any) -> None:
    # bytes iterate as small numbers (b"3" as 51): never taken as text or values.
    if isinstance(value, (bytes, bytearray, memoryview)) or (
        isinstance(value, (np.ndarray, np.generic)) and value.dtype.kind in "SV"
    ):
        raise TypeError(f"{keyword} takes numbers or text (str), not {type(value).__name__}")


def _item_text(keyword: str, value: Any) -> str:
    """One value as spray-eval's text: whole numbers (also whole floats) as
    digits, a Fluid as its short name, anything else as it prints, for the
    core to accept or refuse."""
    value = _scalar(value)
    _refuse_bytes(keyword, value)
    if isinstance(value, Fluid):
        return value.name
    if isinstance(value, (bool, np.bool_)):
        return str(value)
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    if isinstance(value, (float, np.floating)) and float(value).is_integer():
        return str(int(value))
    return str(value)


def _values_text(keyword: str, value: Any) -> str:
    """An input in any accepted form as one spray-eval option value."""
    value = _scalar(value)
    _refuse_bytes(keyword, value)
    if isinstance(value, (str, Fluid)):
        return _item_text(keyword, value)
    if isinstance(value, np.ndarray):
        if value.ndim > 1:
            raise ValueError(f"an array of inputs has one dimension, not {value.ndim}")
        items = value.tolist()
    elif isinstance(value, Iterable):
        items = list(value)
    else:
        return _item_text(keyword, value)
    if not items:
        raise ValueError(f"{keyword} is empty; give at least one value")
    return ",".join(_item_text(keyword, v) for v in items)


def _flag(keyword: str, value: Any) -> bool:
    """A yes-or-no keyword: True or False (numpy's too), nothing else."""
    value = _scalar(value)
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{keyword} takes True or False, not {type(value).__name__}")
    return bool(value)


def properties(fluid: FluidValue = _START["fluid"], temperature_C: Number = _START["temperature_C"]) -> dict[str, Any]:
    """The saturated properties that the model selects for a fluid and temperature.

    ``fluid`` is any known fluid, by short name (any case) or number, as in
    evaluate(). The tables hold the properties every 10 C from -40 C to
    130 C; a temperature between two rows takes the blend of both, as the
    model does (docs/property-data.md, "Between the table rows"): 35 C lies
    halfway between the 30 C and 40 C rows.

    Returns a dict: ``fluid`` (short name), ``temperature_C``, ``status``
    ('Okay', 'Plimit', 'Freeze', or 'NoData' for a row a fluid file does not
    give: whether the model accepts the condition), then the eleven
    properties in the report's units, each a float, or None where the
    fluid's data do not give it: a report-only property (vapour heat
    capacity, vapour viscosity, either conductivity, saturation pressure)
    that a fluid file marks unknown, and every property of a row that a
    fluid file refuses (its status word, or NoData). A built-in fluid gives
    every property, also on its refused rows:

    - ``liquid_density_kg_per_m3``, ``vapor_density_kg_per_m3``: kg/m^3
    - ``liquid_viscosity_uPa_s``, ``vapor_viscosity_uPa_s``: micropascal
      seconds, i.e. kg/(m s) times 1E6 as the report prints them
    - ``liquid_specific_heat_kJ_per_kg_K``, ``vapor_specific_heat_kJ_per_kg_K``:
      kJ/(kg K)
    - ``liquid_conductivity_W_per_m_K``, ``vapor_conductivity_W_per_m_K``: W/(m K)
    - ``saturation_pressure_bar``: bar
    - ``latent_heat_kJ_per_kg``: kJ/kg
    - ``surface_tension_N_per_m``: N/m

    Raises ValueError for an unknown fluid or a temperature outside {temperature_C_range} C.
    """
    return _core.properties(_values_text("fluid", fluid), _values_text("temperature_C", temperature_C))


def evaluate(
    fluid: FluidValue = _START["fluid"],
    temperature_C: Number = _START["temperature_C"],
    diameter_um: Number = _START["diameter_um"],
    pressure_drop_bar: Number = _START["pressure_drop_bar"],
    distance_mm: Number = _START["distance_mm"],
) -> Result:
    """Runs the model for one combination, as spray-eval does without options.

    Inputs (defaults are the program's start values):

    - fluid: a known fluid's number or short name, any case, a built-in
      fluid also by the first word of its name, or a Fluid (default Water);
      fluids() lists them: 1..9 built-in, 10..14 shipped, then those loaded
    - temperature_C: saturation temperature, C, whole number in {temperature_C_range}
    - diameter_um: nozzle diameter, micrometres, whole number in {diameter_um_range}
    - pressure_drop_bar: nozzle pressure drop, bar, whole number in {pressure_drop_bar_range}
    - distance_mm: nozzle-to-target distance, mm, whole number in {distance_mm_range}

    The Result has ``status`` ('Okay', or 'Plimit', 'Freeze' for a refused
    condition, 'NoData' for a row a fluid file does not give, with
    ``status_text`` the program's words), the inputs, every
    result of a sweep row in its CSV column's unit (``exit_velocity_m_per_s``,
    ``exit_weber``, ``exit_reynolds``, ``mass_flow_g_per_s``,
    ``volume_flow_mL_per_s``, ``sauter_diameter_um``,
    ``target_mass_flux_kg_per_m2_s``, ``target_volume_flux_mm_per_s``,
    ``chf_W_per_cm2``, ``reference_flux_W_per_cm2`` at 10 C superheat; NaN
    when refused), ``curve_points``, the boiling curve as numpy arrays
    ``curve_superheat_C`` (C) and ``curve_flux_W_per_cm2`` (W/cm^2), and
    ``report(form="memo"|"file")``, the report text as spray-eval writes it.
    ``to_dict()`` gives all but the report as plain Python data; a Result
    pickles (as its inputs: unpickling runs the model again) and shows as a
    table in Jupyter.

    Raises ValueError for a value outside its range (spray-eval's message) or
    more than one value per input, TypeError for bytes, and ModelFaultError
    when the model faults.
    The computation runs without holding the GIL.
    """
    return _core.evaluate(
        _values_text("fluid", fluid),
        _values_text("temperature_C", temperature_C),
        _values_text("diameter_um", diameter_um),
        _values_text("pressure_drop_bar", pressure_drop_bar),
        _values_text("distance_mm", distance_mm),
    )


@overload
def sweep(
    fluid: Fluids = ...,
    temperature_C: Values = ...,
    diameter_um: Values = ...,
    pressure_drop_bar: Values = ...,
    distance_mm: Values = ...,
    *,
    as_frame: Literal[False] = ...,
    progress: bool | None = ...,
) -> Columns: ...
@overload
def sweep(
    fluid: Fluids = ...,
    temperature_C: Values = ...,
    diameter_um: Values = ...,
    pressure_drop_bar: Values = ...,
    distance_mm: Values = ...,
    *,
    as_frame: Literal[True],
    progress: bool | None = ...,
) -> DataFrame: ...
@overload
def sweep(
    fluid: Fluids = ...,
    temperature_C: Values = ...,
    diameter_um: Values = ...,
    pressure_drop_bar: Values = ...,
    distance_mm: Values = ...,
    *,
    as_frame: bool,
    progress: bool | None = ...,
) -> Columns | DataFrame: ...
def sweep(
    fluid: Fluids = _START["fluid"],
    temperature_C: Values = _START["temperature_C"],
    diameter_um: Values = _START["diameter_um"],
    pressure_drop_bar: Values = _START["pressure_drop_bar"],
    distance_mm: Values = _START["distance_mm"],
    *,
    as_frame: bool = False,
    progress: bool | None = None,
) -> Columns | DataFrame:
    """Runs every combination of the inputs, as ``spray-eval --format csv``.

    Each input is a single value, a sequence or 1-D numpy array of values, or
    spray-eval's text: a comma list "1,3,5", a range "FROM:TO:STEP" (counts
    from FROM towards TO, stopping before passing it; a negative step counts
    down), or a list of both. ``fluid`` also takes "all", the nine built-in
    fluids, and "known", every known fluid (fluids()). Units as in
    evaluate(): temperature_C in C, diameter_um in micrometres,
    pressure_drop_bar in bar, distance_mm in mm. Defaults are the start values.

    Rows come in spray-eval's order: the fluid changing slowest, then the
    temperature, diameter and pressure drop, the distance fastest. The
    result is a dict of numpy arrays, one per CSV column, in the CSV's order
    (``COLUMNS``): ``fluid`` and ``status`` as fixed-width text (numpy
    ``<U5`` and ``<U6``; ``fluid`` wider where the rows show a longer short
    name, up to ``<U8``), so that ``rows["fluid"] == "Water"`` selects rows;
    ``fault`` as str objects; the
    four numeric inputs as int32; the ten results as float64 in their
    names' units (the doubles the CSV prints), NaN for rows that are not
    'Okay'; ``curve_points`` as int32, 0 for rows that are not 'Okay'. A
    refused condition is a row with its status; a model fault is a row with
    status 'Fault' and its text in ``fault``.

    With ``as_frame=True`` the columns come as a pandas.DataFrame (pandas
    must be installed), ``fluid`` and ``status`` as pandas.Categorical in
    the program's order (the nine built-in fluids as fluids() lists them,
    then any other fluid the rows show, in fluids()' order; the statuses
    'Okay', 'Plimit', 'Freeze', 'Range', 'Fault', and 'NoData' where the
    rows show a fluid of a fluid file), so that grouping and pivoting keep
    that order. The rows are computed without the GIL on one
    thread per core; Ctrl+C stops them within milliseconds
    (KeyboardInterrupt). ``progress=True`` shows a progress bar (with tqdm,
    where installed); by default one shows in Jupyter for a sweep of more
    than a few seconds.

    Raises ValueError for a value outside its range, with spray-eval's
    message, or an empty sequence; TypeError for bytes, or an ``as_frame``
    other than True or False; TooLargeError (a MemoryError) before it
    starts when the rows would take more than half the memory available.
    """
    as_frame = _flag("as_frame", as_frame)
    texts = (
        _values_text("fluid", fluid),
        _values_text("temperature_C", temperature_C),
        _values_text("diameter_um", diameter_um),
        _values_text("pressure_drop_bar", pressure_drop_bar),
        _values_text("distance_mm", distance_mm),
    )
    rows = _core.combination_count(*texts)
    if rows is not None:
        _columns.check_fits(rows, _columns.sweep_row_bytes(_core.chosen_fluids(texts[0])), "a sweep",
                            "narrow the inputs (fewer values or a larger step), or sweep in parts")
    with _progress.progress_bar(progress, rows or 0, "sweep") as update:
        columns = _core.sweep(*texts, codes=as_frame, progress=update)
    if not as_frame:
        return columns
    import pandas

    return pandas.DataFrame(_columns.categorical_columns(columns), copy=False)


def evaluate_many(
    fluid: PairedFluids = _START["fluid"],
    temperature_C: Paired = _START["temperature_C"],
    diameter_um: Paired = _START["diameter_um"],
    pressure_drop_bar: Paired = _START["pressure_drop_bar"],
    distance_mm: Paired = _START["distance_mm"],
    *,
    as_frame: bool = False,
) -> Evaluations:
    """Runs the model for many designs at once, each as evaluate() runs it.

    The inputs are paired, not combined: sequences or 1-D arrays of equal
    length, the i-th values of all five making the i-th design (the columns
    of design()'s or sweep()'s rows, say); an input of one value stands for
    every design. Units and defaults as in evaluate().

    Returns ``Evaluations``: ``rows``, one per design in the order given,
    named as ``COLUMNS`` and typed as sweep()'s (a dict of numpy arrays, or
    a pandas.DataFrame with ``as_frame=True``), each value equal to
    evaluate()'s for that design; and ``curves``, each design's boiling
    curve: a dict of two lists of numpy arrays, ``curve_superheat_C`` and
    ``curve_flux_W_per_cm2``, one array per row; with ``as_frame=True`` a
    long-form DataFrame of ``row`` (the place in ``rows``) and the two. A
    refused condition is a row with its status and no curve; a model fault
    a row with status 'Fault' and its text in ``fault``.

    Raises ValueError for a value outside its range (spray-eval's message),
    inputs of different lengths or an empty sequence; TypeError for bytes.
    """
    as_frame = _flag("as_frame", as_frame)
    combinations = _many.paired_combinations(
        {"fluid": fluid, "temperature_C": temperature_C, "diameter_um": diameter_um,
         "pressure_drop_bar": pressure_drop_bar, "distance_mm": distance_mm},
        _item_text,
    )
    return _many.evaluate_rows(combinations, as_frame)


class Designs(NamedTuple):
    """The outcome of design(): the ranked designs and how the search went."""

    #: The ranked designs, best first: a dict of numpy arrays named as
    #: ``DESIGN_COLUMNS``, or a pandas.DataFrame with ``as_frame=True``.
    #: Empty (no rows) when nothing meets the requirement.
    rows: Any
    #: The requirement in words, e.g. "200 W/cm^2 at a wall superheat of at
    #: most 20 C, CHF safety factor 1".
    requirement: str
    #: Combinations counted by the search: ``combinations`` (in the search
    #: space), ``accepted`` (status Okay: the ones searched), ``meeting``,
    #: ``failed_margin``, ``failed_wall`` (a design may fail both),
    #: ``faulted``.
    counts: dict[str, int]
    #: spray-eval's words: its table's first line when designs meet the
    #: requirement, else its reason on standard error (nearest miss included).
    summary: str
    #: When nothing meets: the accepted combination with the highest CHF, as
    #: a dict of one value per column (rank 0); else None.
    nearest_miss: dict[str, Any] | None
    #: The search's context as "# " lines, each ending in a line feed: the
    #: version, the requirement, the ranking, the same search as spray-eval
    #: options and each fluid's sources (to_csv adds the time it saves).
    context: str = ""

    def to_csv(self, path: str | os.PathLike[str]) -> None:
        """Writes the rows as spray-eval --design --format csv --with-context does.

        The file begins with ``context`` and a "# saved" line (UTC), then
        the CSV header and one line per design, numbers as spray-eval writes
        them; ``pandas.read_csv(path, comment="#")`` reads it back.
        """
        _export.write_designs_csv(self, path)

    def __repr__(self) -> str:
        return _display.designs_repr(self)

    def _repr_html_(self) -> str:
        return _display.designs_repr_html(self)


def _optional_text(keyword: str, value: Any) -> str | None:
    return None if value is None else _values_text(keyword, value)


def design(
    heat_flux_W_per_cm2: float,
    *,
    max_superheat_C: float | None = None,
    max_wall_temperature_C: float | None = None,
    safety_factor: float = _START["safety_factor"],
    rank_by: str = _START["rank_by"],
    top: int = _START["top"],
    pareto_only: bool = False,
    as_frame: bool = False,
    progress: bool | None = None,
    fluid: Fluids | None = None,
    temperature_C: Values | None = None,
    diameter_um: Values | None = None,
    pressure_drop_bar: Values | None = None,
    distance_mm: Values | None = None,
) -> Designs:
    """Searches spray designs that remove a heat flux, as ``spray-eval --design``.

    Requirement:

    - heat_flux_W_per_cm2: heat flux to remove, W/cm^2, {heat_flux_W_per_cm2}
    - max_superheat_C: largest operating wall superheat, C, {max_superheat_C}
      (default {max_superheat_start}), or instead max_wall_temperature_C: largest wall
      temperature, C, {max_wall_temperature_C} (the saturation temperature
      plus the operating superheat); not both
    - safety_factor: the CHF over the heat flux must be at least this,
      {safety_factor}

    Each number must lie within its range, both ends included
    (``REQUIREMENT_RANGES``).

    Ranking: ``rank_by`` "power" (pump power, least first), "flow" (volume
    flow, least first), "superheat" (operating superheat, least first) or
    "margin" (CHF margin, largest first); ``top`` rows kept, best first (0
    keeps every meeting design; at most 2^64 - 1); ``pareto_only`` (True or
    False) keeps only the designs on the Pareto front of pump power,
    operating superheat and CHF margin.

    Search space: fluid, temperature_C (C), diameter_um (micrometres),
    pressure_drop_bar (bar), distance_mm (mm), each in every form sweep()
    takes; an input not given spans its whole field, as on the command line:
    every fluid known when it is called (fluids()),
    {whole_field}.

    Returns a ``Designs``: ``rows`` with spray-eval's design CSV columns
    (``DESIGN_COLUMNS``): ``rank``, the sweep's columns, ``chf_margin`` (CHF
    over the heat flux), ``operating_superheat_C`` (C), ``wall_temperature_C``
    (C), ``pump_power_W`` (pressure drop times volume flow, W),
    ``heat_removed_W`` (the heat flux over the target, W) and ``pareto``
    (bool); a dict of numpy arrays, or a pandas.DataFrame with
    ``as_frame=True``, text and integer columns as sweep() gives them
    (``rank`` int32; ``fluid`` as wide as, and with the categories of, the
    fluids the ranked rows show). Also ``requirement``, ``counts``, ``summary`` and
    ``nearest_miss``. When nothing meets the requirement, ``rows`` is empty
    and ``nearest_miss`` names the combination with the highest CHF: no
    exception.

    Raises ValueError for a bad value (a requirement's number outside its
    range among them), with spray-eval's message, or an empty sequence;
    TypeError for bytes, or a ``pareto_only`` or ``as_frame`` other than
    True or False; TooLargeError (a MemoryError) before it starts when the
    designs it would keep (every meeting one with ``top=0``) could take more
    than half the memory available. The search runs without the GIL on one
    thread per core; Ctrl+C stops it within milliseconds
    (KeyboardInterrupt). ``progress`` as in sweep(), over the combinations
    searched.
    """
    as_frame = _flag("as_frame", as_frame)
    space = [_optional_text(k, v) for k, v in (("fluid", fluid), ("temperature_C", temperature_C),
                                               ("diameter_um", diameter_um),
                                               ("pressure_drop_bar", pressure_drop_bar),
                                               ("distance_mm", distance_mm))]
    combinations = _core.combination_count(*space)
    try:
        kept = int(_item_text("top", top))
    except ValueError:
        kept = -1  # the search refuses it with its message
    if combinations is not None and kept >= 0:
        kept_rows = combinations if kept == 0 else min(kept, combinations)
        row_bytes = _core.DESIGN_ROW_BYTES + 8 * len(DESIGN_COLUMNS)
        _columns.check_fits(kept_rows, row_bytes, "a design search keeping",
                            "give top a number, or narrow the search space (fewer values or a larger step)")
    with _progress.progress_bar(progress, combinations or 0, "design search") as update:
        out = _core.design(
            _item_text("heat_flux_W_per_cm2", heat_flux_W_per_cm2),
            None if max_superheat_C is None else _item_text("max_superheat_C", max_superheat_C),
            None if max_wall_temperature_C is None else _item_text("max_wall_temperature_C", max_wall_temperature_C),
            _item_text("safety_factor", safety_factor),
            _item_text("rank_by", rank_by),
            _item_text("top", top),
            _flag("pareto_only", pareto_only),
            _optional_text("fluid", fluid),
            _optional_text("temperature_C", temperature_C),
            _optional_text("diameter_um", diameter_um),
            _optional_text("pressure_drop_bar", pressure_drop_bar),
            _optional_text("distance_mm", distance_mm),
            progress=update,
        )
    rows: Any = _columns.named_text_columns(out["columns"], as_frame)
    if as_frame:
        import pandas

        rows = pandas.DataFrame(rows, copy=False)
    miss = out["nearest_miss"]
    if miss is not None:
        miss = {name: column.tolist()[0] for name, column in miss.items()}
    return Designs(rows, out["requirement"], dict(out["counts"]), out["summary"], miss, out["context"])


# The ranges, start values and whole field in the help, from the core (no
# help under -OO).
for _documented in (properties, evaluate, design):
    if _documented.__doc__:
        _documented.__doc__ = _documented.__doc__.format(**_HELP)
if __doc__:
    __doc__ = __doc__.format(**_HELP)
