"""The spraycool module against spray-eval, the program on the same core.

Run by CTest with PYTHONPATH pointing at the built package and SPRAY_EVAL at
the built spray-eval.
"""
import ast
import collections
import csv
import io
import math
import os
import re
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

import numpy as np
import pytest

import spraycool

SPRAY_EVAL = os.environ["SPRAY_EVAL"]

# The keyword of each input and spray-eval's option for it.
OPTIONS = {
    "fluid": "--fluid",
    "temperature_C": "--temperature",
    "diameter_um": "--diameter",
    "pressure_drop_bar": "--pressure-drop",
    "distance_mm": "--distance",
}


def spray_eval(*args, env=None):
    return subprocess.run([SPRAY_EVAL, *args], capture_output=True, env=env)


def spray_eval_csv(**inputs):
    args = [a for key, text in inputs.items() for a in (OPTIONS[key], text)]
    out = spray_eval(*args, "--format", "csv")
    assert out.returncode == 0, out.stderr
    return list(csv.DictReader(io.StringIO(out.stdout.decode())))


# --- evaluate(): one combination -------------------------------------------


def test_defaults_are_spray_evals_start_values():
    """Every keyword's default is the value spray-eval's help names as its default."""
    import inspect

    help_text = spray_eval("--help").stdout.decode()
    default_in_help = {}
    for keyword, option in {**OPTIONS, "max_superheat_C": "--max-superheat",
                            "safety_factor": "--safety-factor", "top": "--top"}.items():
        if keyword == "fluid":
            continue
        found = re.search(re.escape(option) + r" \S+ .*?\(default ([-\w.]+)", help_text, re.S)
        assert found, option
        default_in_help[keyword] = float(found.group(1))
    assert re.search(r"--fluid F .*?\(default Water\)", help_text, re.S)
    assert "power (pump power, least first; the default)" in help_text
    for function in (spraycool.evaluate, spraycool.sweep, spraycool.evaluate_many, spraycool.properties,
                     spraycool.design):
        for name, parameter in inspect.signature(function).parameters.items():
            if name == "fluid" and function is not spraycool.design:
                assert parameter.default == "Water", function.__name__
            elif name in default_in_help and parameter.default is not None:
                assert parameter.default == default_in_help[name], (function.__name__, name)
    design = inspect.signature(spraycool.design).parameters
    assert design["rank_by"].default == "power"
    # The window's start values: Water at 30 C, 400 micrometres, 3 bar, 30 mm.
    assert [default_in_help[k] for k in ("temperature_C", "diameter_um", "pressure_drop_bar", "distance_mm")] == [
        30, 400, 3, 30]


def test_start_values_give_the_reports_printed_numbers():
    # The report of the start values (Water, 30 C, 400 um, 3 bar, 30 mm)
    # prints these, and the chart's first two curve points are at 1 and 2 C.
    r = spraycool.evaluate()
    assert (r.fluid, r.temperature_C, r.diameter_um, r.pressure_drop_bar, r.distance_mm) == ("Water", 30, 400, 3, 30)
    assert r.status == "Okay"
    assert round(r.exit_velocity_m_per_s, 2) == 24.55
    assert round(r.sauter_diameter_um, 2) == 172.11
    assert round(r.chf_W_per_cm2, 2) == 47.46
    assert round(r.mass_flow_g_per_s, 2) == 1.84
    assert round(r.exit_reynolds) == 12257
    assert r.curve_points == 2
    assert isinstance(r.curve_flux_W_per_cm2, np.ndarray)
    assert list(r.curve_superheat_C) == [1.0, 2.0]
    assert [round(f, 1) for f in r.curve_flux_W_per_cm2] == [27.0, 53.3]


def test_every_result_equals_spray_evals_csv_row():
    # evaluate() is the report's 80-bit run; spray-eval's CSV rows are its
    # double evaluation, within a relative 1e-12 of it.
    for inputs in [{}, {"fluid": "nh3", "diameter_um": "2000", "pressure_drop_bar": "1", "distance_mm": "50"}]:
        (row,) = spray_eval_csv(**{k: v for k, v in inputs.items()})
        r = spraycool.evaluate(**inputs)
        for name in spraycool.COLUMNS:
            if name in ("fault",):
                continue
            got = getattr(r, name)
            if isinstance(got, (str, int)):
                assert str(got) == row[name], name
            else:
                assert got == pytest.approx(float(row[name]), rel=1e-12, abs=0), name


@pytest.mark.parametrize(
    "inputs, status, text",
    [
        ({"fluid": "Water", "temperature_C": 0}, "Freeze", "Freeze Limit Reached"),
        ({"fluid": "R134a", "temperature_C": 130}, "Plimit", "Pressure Limit (20 bar) Reached"),
    ],
)
def test_a_refused_condition_is_a_status(inputs, status, text):
    r = spraycool.evaluate(**inputs)
    assert (r.status, r.status_text) == (status, text)
    # spray-eval says the same on standard error and exits 1.
    out = spray_eval("--fluid", str(inputs["fluid"]), "--temperature", str(inputs["temperature_C"]))
    assert (out.returncode, out.stderr.decode()) == (1, text + "\n")
    assert all(math.isnan(getattr(r, name)) for name in spraycool._core.RESULT_COLUMNS)
    assert r.curve_points == 0 and r.curve_flux_W_per_cm2.size == 0
    with pytest.raises(ValueError, match=re.escape(text)):
        r.report()


def test_a_model_fault_raises_the_modules_own_exception():
    # No input within the fields' ranges makes the model fault (a run over the
    # whole field has none), so the run is entered below the input checks with
    # a nozzle of no diameter: the model divides by its zero area.
    with pytest.raises(spraycool.ModelFaultError) as caught:
        spraycool._core._evaluate_combination(7, 30, 0, 3, 30)
    assert str(caught.value) == "Floating point division by zero"
    assert isinstance(caught.value, ArithmeticError)


def test_properties_are_the_reports_in_its_units():
    report = spraycool.evaluate(fluid="R113", temperature_C=50).report()
    p = spraycool.properties("R113", 50)
    assert (p["fluid"], p["temperature_C"], p["status"]) == ("R113", 50, "Okay")
    printed = {
        "liquid_density_kg_per_m3": ("Liquid density", 2),
        "liquid_viscosity_uPa_s": ("Liquid viscosity", 2),
        "liquid_specific_heat_kJ_per_kg_K": ("Liquid specific heat", 3),
        "liquid_conductivity_W_per_m_K": ("Liquid thermal conductivity", 3),
        "vapor_density_kg_per_m3": ("Vapor density", 4),
        "vapor_viscosity_uPa_s": ("Vapor viscosity", 2),
        "vapor_specific_heat_kJ_per_kg_K": ("Vapor specific heat", 4),
        "vapor_conductivity_W_per_m_K": ("Vapor thermal conductivity", 3),
        "saturation_pressure_bar": ("Pressure", 4),
        "latent_heat_kJ_per_kg": ("Latent heat of vaporization", 1),
        "surface_tension_N_per_m": ("Surface tension", 4),
    }
    assert list(p)[3:] == list(printed)
    for name, (label, decimals) in printed.items():
        line = next(l for l in report.splitlines() if re.match(rf"   {label}(\(\*1E6\))? +\(", l))
        assert f"{p[name]:.{decimals}f}" == line.split()[-1], name
    # 35 C lies halfway between the 30 C and 40 C rows: the mean of their
    # liquid densities, the geometric mean of their pressures, as the model
    # takes them; IAPWS-95 gives 993.99 kg/m^3 there. 0 C water is refused,
    # and so is every temperature up to the next accepted row.
    at30, at35, at40 = (spraycool.properties("water", t) for t in (30, 35, 40))
    assert at35["liquid_density_kg_per_m3"] == pytest.approx((995.72 + 992.26) / 2, rel=1e-12)
    assert at35["liquid_density_kg_per_m3"] == pytest.approx(993.99, abs=0.01)
    assert at35["saturation_pressure_bar"] == pytest.approx(math.sqrt(0.04241 * 0.07375), rel=1e-12)
    assert (at30["liquid_density_kg_per_m3"], at40["liquid_density_kg_per_m3"]) == (995.72, 992.26)
    assert [spraycool.properties("water", t)["status"] for t in (0, 5, 9, 10)] == ["Freeze"] * 3 + ["Okay"]


# The fluids spray-eval lists in its help with an empty user folder: the nine
# built-in ones, then the five shipped files (docs/fluid-files.md's table).
BUILT_IN = ["FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113", "NH3"]
SHIPPED = [("R1234yf", "R1234yf (MW=114)", "R1234yf.csv"), ("R1234ze", "R1234ze(E) (MW=114)", "R1234ze.csv"),
           ("R245fa", "R245fa (MW=134)", "R245fa.csv"), ("R1233zd", "R1233zd(E) (MW=130)", "R1233zd.csv"),
           ("Methanol", "Methanol (MW=32)", "Methanol.csv")]


def test_fluids_are_the_nine_built_in_then_the_five_shipped_as_the_command_line_knows_them():
    known = spraycool.fluids()
    assert [f.number for f in known] == list(range(1, 15))
    assert [f.name for f in known] == BUILT_IN + [name for name, _, _ in SHIPPED]
    # The fields callers have always had, and only those: a fluid unpacks
    # as before; where its data come from are properties.
    number, name, display = known[6]
    assert (number, name, display) == (7, "Water", "Water (MW=18)") and known[6].display_name == "Water (MW=18)"
    assert spraycool.Fluid._fields == ("number", "name", "display_name")
    with pytest.raises(LookupError):
        spraycool.Fluid(7, "NotWater", "Not water").origin
    assert {(f.origin, f.path) for f in known[:9]} == {("built-in", None)}
    assert [(f.name, f.display_name, f.origin, f.path) for f in known[9:]] == [
        (name, display, "shipped", path) for name, display, path in SHIPPED]
    # Each shipped file cites CoolProp and its equation of state.
    assert all(f.sources[0].startswith("CoolProp 6.8.0") and len(f.sources) > 1 for f in known[9:])
    assert all(isinstance(f.sources, tuple) and f.sources for f in known)
    # spray-eval's help numbers the same fluids the same way.
    help_text = " ".join(spray_eval("--help").stdout.decode().split())
    assert ", ".join(f"{f.number} {f.name}" for f in known) in help_text


# --- report() ---------------------------------------------------------------

TIME = re.compile(rb"Created on .*?;  Version")


def without_time(text):
    return TIME.sub(b"Created on TIME;  Version", text, count=1)


@pytest.mark.parametrize("form", ["memo", "file"])
@pytest.mark.parametrize(
    "inputs",
    [{}, {"fluid": "NH3", "temperature_C": "-40", "diameter_um": "2000", "pressure_drop_bar": "15", "distance_mm": "20"}],
)
def test_report_is_spray_evals_apart_from_the_time(form, inputs):
    args = [a for key, text in inputs.items() for a in (OPTIONS[key], text)]
    expected = spray_eval(*args, "--form", form, env={**os.environ, "LC_ALL": "C"})
    assert expected.returncode == 0
    text = spraycool.evaluate(**inputs).report(form=form).encode()
    assert without_time(text) == without_time(expected.stdout)
    line_end = b"\r\n" if form == "file" else b"\n"
    assert text.count(line_end) == (42 if form == "file" else 41)
    if form == "file":
        assert text.endswith(b"*\r\n\f\r\n") and b"\n" not in text.replace(b"\r\n", b"")


def test_report_follows_the_locale_as_spray_eval_does():
    # A fresh interpreter: the locale is read from the environment.
    env = {**os.environ, "LC_ALL": "de_DE.UTF-8"}
    program = "import sys, spraycool; sys.stdout.buffer.write(spraycool.evaluate().report('file').encode())"
    ours = subprocess.run([sys.executable, "-c", program], capture_output=True, env=env, check=True).stdout
    theirs = spray_eval(env=env).stdout
    assert b"24,55" in ours
    assert without_time(ours) == without_time(theirs)
    # The date and time have the same shape, e.g. "16.12.26 04:00:45".
    shape = lambda t: re.sub(rb"\d", b"9", TIME.search(t).group())  # noqa: E731
    assert shape(ours) == shape(theirs)


def test_report_refuses_an_unknown_form():
    with pytest.raises(ValueError, match="form 'pdf' is neither file nor memo"):
        spraycool.evaluate().report(form="pdf")


# --- sweep(): many combinations --------------------------------------------


def assert_columns_equal_csv(columns, rows):
    assert list(columns) == list(rows[0].keys())
    for name, values in columns.items():
        assert len(values) == len(rows)
        expected = [row[name] for row in rows]
        if values.dtype == object or values.dtype.kind == "U":
            assert list(values) == expected, name
        elif name == "curve_points":
            assert values.tolist() == [int(e) if e else 0 for e in expected], name
        elif values.dtype == np.int32:
            assert values.tolist() == [int(e) for e in expected], name
        else:
            # The CSV prints the shortest text that reads back as the same double.
            want = np.array([float(e) if e else np.nan for e in expected])
            assert np.array_equal(values, want, equal_nan=True), name


def test_sweep_equals_spray_evals_csv_column_by_column():
    inputs = {
        "fluid": "water,r134a,fc-72",
        "temperature_C": "-40,30,130",
        "diameter_um": "200,1150,2000",
        "pressure_drop_bar": "1,15",
        "distance_mm": "20,50",
    }
    columns = spraycool.sweep(**inputs)
    rows = spray_eval_csv(**inputs)
    assert {row["status"] for row in rows} == {"Okay", "Freeze", "Plimit"}
    assert_columns_equal_csv(columns, rows)


def test_a_sweep_of_several_blocks_on_both_threads_keeps_the_rows_order():
    # 9 x 18 x 37 x 3 x 3 = 53,946 rows: several blocks, each shared by the threads.
    inputs = {"fluid": "all", "temperature_C": "-40:130:10", "diameter_um": "200:2000:50",
              "pressure_drop_bar": "1:15:7", "distance_mm": "20:50:15"}
    assert_columns_equal_csv(spraycool.sweep(**inputs), spray_eval_csv(**inputs))


def test_the_fault_column_holds_one_reference_a_row_and_gives_the_empty_slots_back():
    # 9 x 18 x 37 x 3 x 3 = 53,946 rows, none faulted. Fluid and status are
    # fixed-width text; "fault" is the one column of Python objects, every
    # slot referring to the one empty str: its count of references grows by
    # the count of rows while the column lives, and falls back after. The
    # slots' first contents (None) are given back: None's count is as before
    # once the arrays are gone. (Other code may hold a few references more.)
    inputs = {"fluid": "all", "temperature_C": "-40:130:10", "diameter_um": "200:2000:50",
              "pressure_drop_bar": "1:15:7", "distance_mm": "20:50:15"}
    nones, empties = sys.getrefcount(None), sys.getrefcount("")
    columns = spraycool.sweep(**inputs)
    assert columns["fluid"].dtype.kind == "U" and columns["status"].dtype.kind == "U"
    column = columns["fault"]
    assert column.dtype == object and len(column) == 53_946
    assert {id(x) for x in column} == {id("")}
    assert abs(sys.getrefcount("") - empties - 53_946) < 100
    del columns, column
    assert abs(sys.getrefcount("") - empties) < 100
    assert abs(sys.getrefcount(None) - nones) < 100


def test_large_columns_are_ordinary_arrays_with_the_rows_of_small_sweeps():
    # The whole field's columns (5 MB each) take their memory from mappings in
    # huge pages, the columns per fluid (70,000 rows) from malloc: same rows.
    field = {"temperature_C": "-40:130:10", "diameter_um": "200:2000:50",
             "pressure_drop_bar": "1:15:1", "distance_mm": "20:50:5"}
    whole = spraycool.sweep(fluid="all", **field)
    pieces = [spraycool.sweep(fluid=str(f), **field) for f in range(1, 10)]
    get_handler_name = np.core.multiarray.get_handler_name
    assert get_handler_name(whole["chf_W_per_cm2"]) == "spraycool_large_arrays"
    assert get_handler_name(whole["fluid"]) == "spraycool_large_arrays"
    # Without huge pages (the benchmark's comparison): numpy's own memory, same rows.
    plain = spraycool._core.sweep("all", *field.values(), huge_pages=False)
    assert get_handler_name(plain["chf_W_per_cm2"]) == get_handler_name(np.zeros(1))
    for name, values in whole.items():
        if values.dtype == object:
            assert values.tolist() == plain[name].tolist(), name
        else:
            assert np.array_equal(values, plain[name], equal_nan=values.dtype.kind == "f"), name
    del plain
    for name, values in whole.items():
        assert values.flags.owndata and values.flags.writeable and values.flags.c_contiguous, name
        joined = np.concatenate([piece[name] for piece in pieces])
        if values.dtype == object or values.dtype.kind == "U":
            assert values.tolist() == joined.tolist(), name
        else:
            assert np.array_equal(values, joined, equal_nan=values.dtype.kind == "f"), name
    # Resizing in place goes through the same allocator; the kept values stay.
    velocity = whole.pop("exit_velocity_m_per_s")
    head = velocity[:1000].copy()
    velocity.resize(1000, refcheck=False)
    assert np.array_equal(velocity, head)
    velocity.resize(3_000_000, refcheck=False)
    assert np.array_equal(velocity[:1000], head) and not velocity[1000:].any()
    fluid = whole.pop("fluid")
    second = fluid[1]
    fluid[0] = "NH3"
    fluid.resize(2, refcheck=False)
    assert fluid.tolist() == ["NH3", second] and second == spraycool.fluids()[0][1]


def test_columns_made_in_the_memory_of_freed_columns_hold_their_own_rows():
    # The memory of freed large columns is kept for the next ones of its size,
    # still holding the old values: every row must be written again. A field
    # one temperature shorter takes mappings of the same sizes, with other
    # rows at each place.
    field = {"diameter_um": "200:2000:50", "pressure_drop_bar": "1:15:1", "distance_mm": "20:50:5"}
    reference = spraycool._core.sweep("all", "-40:130:10", *field.values(), huge_pages=False)
    other = spraycool.sweep(fluid="all", temperature_C="-30:130:10", **field)
    freed = {values.__array_interface__["data"][0] for values in other.values() if values.dtype.kind != "O"}
    del other
    again = spraycool.sweep(fluid="all", temperature_C="-40:130:10", **field)
    assert freed & {values.__array_interface__["data"][0] for values in again.values() if values.dtype.kind != "O"}
    for name, values in again.items():
        if values.dtype == object or values.dtype.kind == "U":
            assert values.tolist() == reference[name].tolist(), name
        else:
            assert np.array_equal(values, reference[name], equal_nan=values.dtype.kind == "f"), name


def test_sweep_as_a_data_frame():
    frame = spraycool.sweep(fluid="all", diameter_um=[400, 800], as_frame=True)
    columns = spraycool.sweep(fluid="all", diameter_um=[400, 800])
    assert list(frame.columns) == list(spraycool.COLUMNS) == list(columns)
    assert len(frame) == 18
    for name in columns:
        assert frame[name].tolist() == columns[name].tolist()


INPUT_FORMS = [
    # (keyword, value, the values it stands for)
    ("diameter_um", 400, [400]),
    ("diameter_um", np.int64(400), [400]),
    ("diameter_um", 400.0, [400]),
    ("diameter_um", "400", [400]),
    ("diameter_um", [200, 2000, 200], [200, 2000, 200]),
    ("diameter_um", (200, 300), [200, 300]),
    ("diameter_um", range(200, 401, 100), [200, 300, 400]),
    ("diameter_um", np.arange(200, 2001, 600), [200, 800, 1400, 2000]),
    ("diameter_um", np.linspace(200, 2000, 3), [200, 1100, 2000]),
    ("diameter_um", "200:2000:600", [200, 800, 1400, 2000]),
    ("temperature_C", "130:-40:-85", [130, 45, -40]),
    ("pressure_drop_bar", "1,5:7:1,15", [1, 5, 6, 7, 15]),
    ("distance_mm", "+20", [20]),
    ("fluid", 7, ["Water"]),
    ("fluid", "WATER", ["Water"]),
    ("fluid", "nh3", ["NH3"]),
    ("fluid", "R113", ["R113"]),
    ("fluid", ["fc-87", 9, np.int32(6)], ["FC-87", "NH3", "R134a"]),
    ("fluid", "os-10,2", ["OS-10", "FC-72"]),
    ("fluid", "all", BUILT_IN),
    ("fluid", "known", BUILT_IN + [name for name, _, _ in SHIPPED]),
    ("fluid", "KNOWN,water", BUILT_IN + [name for name, _, _ in SHIPPED] + ["Water"]),
    ("fluid", ["methanol", 12, "r1234YF"], ["Methanol", "R245fa", "R1234yf"]),
    ("fluid", spraycool.fluids()[10], ["R1234ze"]),  # a Fluid itself
    ("fluid", [spraycool.fluids()[6], "nh3"], ["Water", "NH3"]),
]


@pytest.mark.parametrize("keyword, value, expected", INPUT_FORMS)
def test_inputs_in_every_accepted_form(keyword, value, expected):
    columns = spraycool.sweep(**{keyword: value})
    assert columns[keyword].tolist() == expected
    if len(expected) == 1:
        assert getattr(spraycool.evaluate(**{keyword: value}), keyword) == expected[0]


# (keyword, value, the text spray-eval is given for the same value)
BAD_INPUTS = [
    ("diameter_um", 5000, "5000"),
    ("diameter_um", [400, 5000], "400,5000"),
    ("temperature_C", 2.5, "2.5"),
    ("temperature_C", "", ""),
    ("pressure_drop_bar", np.array([1, 16]), "1,16"),
    ("pressure_drop_bar", True, "True"),
    ("distance_mm", "20:50:-5", "20:50:-5"),
    ("diameter_um", "200:2000:0", "200:2000:0"),
    ("fluid", "xenon", "xenon"),
    ("fluid", "ammonia", "ammonia"),
    ("fluid", ["water", ""], "water,"),
    ("fluid", 15, "15"),  # past the 14 known
    ("fluid", 0, "0"),
    # A long list with one value out of range: both quote the list shortened.
    ("distance_mm", [20] * 20000 + [99], ",".join(["20"] * 20000 + ["99"])),
    ("diameter_um", "4" * 100_000, "4" * 100_000),
    ("fluid", "w\u00e4ter\t'x'", "w\u00e4ter\t'x'"),
]


def short_id(value):
    """A test's name for a value: long ones cut (pytest puts the name into
    the environment, where a long one stops any program from starting)."""
    text = repr(value) if not isinstance(value, str) else value
    return text if len(text) <= 24 else text[:20] + "..."


@pytest.mark.parametrize("keyword, value, text", BAD_INPUTS, ids=short_id)
def test_bad_inputs_raise_value_error_with_spray_evals_message(keyword, value, text):
    out = spray_eval(OPTIONS[keyword], text, "--format", "csv")
    assert out.returncode == 2
    first_line = out.stderr.decode().splitlines()[0]
    message = first_line.removeprefix(f"spray-eval: {OPTIONS[keyword]} ")
    assert message != first_line
    for function in (spraycool.sweep, spraycool.evaluate):
        with pytest.raises(ValueError) as caught:
            function(**{keyword: value})
        assert str(caught.value) == f"{keyword} {message}"


# (value, how the message quotes it): short ones as repr() does, with their
# quotes, escapes and non-ASCII letters; long ones cut in the middle to 60
# characters, "..." between their start and their end.
QUOTED = [
    ("4\x00", repr("4\x00")),  # refused whole, not cut at the NUL
    ("4\x00" + "0" * 10, repr("4\x00" + "0" * 10)),
    ("it's", repr("it's")),
    ("it's \"4\"", repr("it's \"4\"")),
    ("back\\slash", repr("back\\slash")),
    ("line\nend\r\x7f\x1b", repr("line\nend\r\x7f\x1b")),
    ("\u00e9t\u00e9 \u00b5m \U0001f600", repr("\u00e9t\u00e9 \u00b5m \U0001f600")),
    ("nbsp\xa0zw\u200bls\u2028c1\x85", repr("nbsp\xa0zw\u200bls\u2028c1\x85")),
    ("1" * 58, repr("1" * 58)),
    ("1" * 59, "'" + "1" * 28 + "..." + "1" * 27 + "'"),
    ("a" * 1_000_000 + "z", "'" + "a" * 28 + "..." + "a" * 26 + "z'"),
    ("\t" * 100, "'" + "\\t" * 14 + "..." + "\\t" * 13 + "'"),
    ("\u00e9" * 100, "'" + "\u00e9" * 28 + "..." + "\u00e9" * 27 + "'"),
]


@pytest.mark.parametrize("value, quoted", QUOTED, ids=short_id)
def test_values_in_messages_are_quoted_and_shortened(value, quoted):
    assert len(quoted) <= 60
    with pytest.raises(ValueError) as caught:
        spraycool.sweep(diameter_um=value)
    assert str(caught.value) == f"diameter_um {quoted} is not a whole number in 200..2000 (micrometres)"
    with pytest.raises(ValueError) as caught:
        spraycool.design(200, rank_by=value)
    assert str(caught.value) == f"rank_by {quoted} is none of power, flow, superheat, margin"
    # The command line quotes a value as the module does (an argument holds
    # no NUL, and at most 128 KiB).
    if "\x00" not in value and len(value) < 100_000:
        out = spray_eval("--diameter", value)
        assert out.stderr.decode().splitlines()[0] == (
            f"spray-eval: --diameter {quoted} is not a whole number in 200..2000 (micrometres)")


# (call, the same call with plain values): 0-d arrays are scalars everywhere.
ZERO_D = [
    (lambda: spraycool.evaluate(np.array("nh3"), np.array(-10), np.array(800), np.array(7.0), np.array(40)),
     lambda: spraycool.evaluate("nh3", -10, 800, 7, 40)),
    (lambda: spraycool.sweep(fluid=np.array(9), diameter_um=np.array(400), temperature_C=np.int64(-10)),
     lambda: spraycool.sweep(fluid=9, diameter_um=400, temperature_C=-10)),
    (lambda: spraycool.properties(np.array("R113"), np.array(50)), lambda: spraycool.properties("R113", 50)),
    (lambda: spraycool.design(np.array(150.0), max_superheat_C=np.array(15), safety_factor=np.array(1.5),
                              rank_by=np.array("flow"), top=np.array(7), pareto_only=np.array(True),
                              as_frame=np.array(False), fluid=np.array("water"), temperature_C=np.array(90),
                              diameter_um=np.array([400, 800]), distance_mm=np.array(20)),
     lambda: spraycool.design(150, max_superheat_C=15, safety_factor=1.5, rank_by="flow", top=7, pareto_only=True,
                              fluid="water", temperature_C=90, diameter_um=[400, 800], distance_mm=20)),
]


def same(a, b):
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, tuple):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, np.ndarray):
        return a.dtype == b.dtype and np.array_equal(a, b, equal_nan=a.dtype.kind == "f")
    if isinstance(a, spraycool.Result):
        names = [name for name in spraycool.COLUMNS if name != "fault"]
        return all(same(getattr(a, name), getattr(b, name)) for name in names)
    return a == b


@pytest.mark.parametrize("call, plain", ZERO_D)
def test_zero_dimensional_arrays_are_scalars(call, plain):
    got, expected = call(), plain()
    assert same(got, expected)
    if isinstance(got, spraycool.Designs):
        assert len(got.rows["rank"]) > 0


# (call, the TypeError's message): bytes are never read as text or numbers.
BYTES = [
    (lambda: spraycool.evaluate(diameter_um=b"400"), "diameter_um takes numbers or text (str), not bytes"),
    (lambda: spraycool.sweep(fluid=b"water"), "fluid takes numbers or text (str), not bytes"),
    (lambda: spraycool.sweep(fluid=[b"water", "nh3"]), "fluid takes numbers or text (str), not bytes"),
    (lambda: spraycool.sweep(pressure_drop_bar=bytearray(b"3")), "pressure_drop_bar takes numbers or text (str), not bytearray"),
    (lambda: spraycool.sweep(distance_mm=memoryview(b"30")), "distance_mm takes numbers or text (str), not memoryview"),
    (lambda: spraycool.sweep(diameter_um=np.array([b"400"])), "diameter_um takes numbers or text (str), not ndarray"),
    (lambda: spraycool.properties("water", np.array(b"30")), "temperature_C takes numbers or text (str), not bytes"),
    (lambda: spraycool.design(b"200"), "heat_flux_W_per_cm2 takes numbers or text (str), not bytes"),
    (lambda: spraycool.design(200, rank_by=b"power"), "rank_by takes numbers or text (str), not bytes"),
    (lambda: spraycool.evaluate().report(form=b"memo"), None),
]


@pytest.mark.parametrize("call, message", BYTES)
def test_bytes_are_refused(call, message):
    with pytest.raises(TypeError) as caught:
        call()
    if message:
        assert str(caught.value) == message


@pytest.mark.parametrize("keyword", ["pareto_only", "as_frame"])
@pytest.mark.parametrize("value, kind", [("no", "str"), ("False", "str"), (0, "int"), (1, "int"), (None, "NoneType"),
                                         (np.array([True]), "ndarray"), (b"", "bytes")])
def test_yes_or_no_keywords_take_only_booleans(keyword, value, kind):
    with pytest.raises(TypeError) as caught:
        spraycool.design(200, fluid="water", temperature_C=90, **{keyword: value})
    assert str(caught.value) == f"{keyword} takes True or False, not {kind}"
    if keyword == "as_frame":
        with pytest.raises(TypeError):
            spraycool.sweep(as_frame=value)


def test_yes_or_no_keywords_take_numpys_booleans():
    plain = spraycool.design(200, fluid="water", temperature_C=90, pareto_only=True)
    numpys = spraycool.design(200, fluid="water", temperature_C=90, pareto_only=np.True_, as_frame=np.False_)
    assert same(numpys.rows, plain.rows) and numpys.rows["pareto"].all()


@pytest.mark.parametrize("keyword", ["fluid", "temperature_C", "diameter_um", "pressure_drop_bar", "distance_mm"])
@pytest.mark.parametrize("empty", [[], (), range(0), np.array([], dtype=np.int64), np.array([], dtype=object)])
def test_empty_lists_say_they_are_empty(keyword, empty):
    for call in (lambda: spraycool.sweep(**{keyword: empty}), lambda: spraycool.evaluate(**{keyword: empty}),
                 lambda: spraycool.design(200, **{keyword: empty})):
        with pytest.raises(ValueError) as caught:
            call()
        assert str(caught.value) == f"{keyword} is empty; give at least one value"


def test_top_past_the_largest_count_is_too_large():
    # The largest count of combinations is 2^64 - 1; top may be as large,
    # and then keeps every meeting design, as 0 does.
    every = spraycool.design(200, fluid="water", temperature_C=90, top=0).rows
    for top in (2**63, 2**64 - 1):
        assert same(spraycool.design(200, fluid="water", temperature_C=90, top=top).rows, every)
    for top in (2**64, 10**30):
        with pytest.raises(ValueError) as caught:
            spraycool.design(200, top=top)
        assert str(caught.value) == f"top '{top}' is too large: at most 18446744073709551615, the largest count of combinations"
    out = spray_eval("--design", "--heat-flux", "200", "--top", str(2**64))
    assert out.returncode == 2
    assert out.stderr.decode().splitlines()[0] == (f"spray-eval: --top '{2**64}' is too large: at most "
                                                  "18446744073709551615, the largest count of combinations")


def test_evaluate_takes_one_value_of_each_input():
    with pytest.raises(ValueError, match="diameter_um takes one value here, not 2; sweep"):
        spraycool.evaluate(diameter_um=[400, 800])
    with pytest.raises(ValueError, match="fluid takes one value here, not 9"):
        spraycool.evaluate(fluid="all")


# A Python thread runs only while the thread that holds the GIL lets it go.
# With a switch interval of 1000 s the interpreter takes the GIL from no
# thread within the program's run, so the calling thread lets it go only where
# it waits (starting the other thread) and where the core releases it. The
# other thread, once it runs while `in_call` is set, notes so and stops the
# call with a signal whose handler raises Stopped while the call is under way;
# the verdict is ordered by the GIL, not by a clock. Were the GIL held through
# the call, the other thread could not run until it had returned.
GIL_PROGRAM = """
import os, signal, sys, threading, time
import spraycool

sys.setswitchinterval(1000)


class Stopped(Exception):
    pass


def stop(signum, frame):
    if in_call:
        raise Stopped


signal.signal(signal.SIGUSR1, stop)
in_call = finished = False
ran_in_call = threading.Event()


def other():
    while not finished:
        if in_call:
            ran_in_call.set()
            os.kill(os.getpid(), signal.SIGUSR1)
            return
        time.sleep(0)  # lets the GIL go


thread = threading.Thread(target=other)
thread.start()
ended = "returned"
try:
    in_call = True
    try:
        CALL
    finally:
        in_call = False
except Stopped:
    ended = "stopped"
finished = True
thread.join()
print(f"ran during the call: {ran_in_call.is_set()}, the call {ended}")
"""

GIL_CALLS = {
    # 9 x 35 x 37 x 15 x 7 = 1,223,775 rows, which the other thread stops early
    # (their columns, about 130 MB, are touched only as far as the rows go).
    "sweep": 'spraycool._core.sweep("all", "-40:130:5", "200:2000:50", "1:15:1", "20:50:5")',
    # LONG_SEARCH's 1.29e10 combinations, every meeting design kept: minutes
    # of searching, which only the other thread ends
    "design": 'spraycool._core.design("200", None, None, "1", "power", "0", False, None, "-40:130:1", '
              '"200:2000:1", ",".join(["1:15:1"] * 10), "20:50:1")',
}


@pytest.mark.parametrize("name", GIL_CALLS)
def test_the_computation_runs_without_the_gil(name):
    program = GIL_PROGRAM.replace("CALL", GIL_CALLS[name])
    out = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, timeout=HANG, check=False)
    assert out.returncode == 0, out.stderr
    if name == "design":
        assert out.stdout == "ran during the call: True, the call stopped\n"
    else:  # a sweep may reach its end before the other thread's signal is seen
        assert out.stdout.startswith("ran during the call: True, the call "), out.stdout


# --- the types for editors --------------------------------------------------


def test_the_stub_names_every_attribute_of_a_result():
    stub = ast.parse((Path(spraycool.__file__).parent / "_core.pyi").read_text())
    (result,) = [n for n in stub.body if isinstance(n, ast.ClassDef) and n.name == "Result"]
    declared = {n.name for n in result.body if isinstance(n, ast.FunctionDef) and not n.name.startswith("_")}
    actual = {name for name in dir(spraycool.Result) if not name.startswith("_")}
    assert declared == actual
    assert set(spraycool.COLUMNS) - {"fault"} <= declared
    assert (Path(spraycool.__file__).parent / "py.typed").exists()


# --- design(): the design search --------------------------------------------


def test_design_equals_spray_evals_design_csv_column_by_column():
    out = spray_eval("--design", "--heat-flux", "200", "--fluid", "r134a", "--safety-factor", "1.5",
                     "--top", "50", "--format", "csv")
    assert out.returncode == 0, out.stderr
    rows = list(csv.DictReader(io.StringIO(out.stdout.decode())))
    assert len(rows) == 50
    designs = spraycool.design(200, fluid="r134a", safety_factor=1.5, top=50)
    columns = designs.rows
    assert tuple(columns) == spraycool.DESIGN_COLUMNS
    assert columns["pareto"].dtype == bool
    assert columns["pareto"].tolist() == [row["pareto"] == "true" for row in rows]
    assert columns["rank"].tolist() == list(range(1, 51))
    assert_columns_equal_csv({k: v for k, v in columns.items() if k != "pareto"},
                             [{k: v for k, v in row.items() if k != "pareto"} for row in rows])
    # The table's first line of the same search is the summary.
    table = spray_eval("--design", "--heat-flux", "200", "--fluid", "r134a", "--safety-factor", "1.5",
                       "--top", "50")
    assert table.stdout.decode().splitlines()[0] + "\n" == designs.summary
    assert designs.requirement == "200 W/cm^2 at a wall superheat of at most 20 C, CHF safety factor 1.5"
    assert designs.counts["meeting"] >= 50
    frame = spraycool.design(200, fluid="r134a", safety_factor=1.5, top=50, as_frame=True).rows
    assert list(frame.columns) == list(spraycool.DESIGN_COLUMNS)
    assert frame["pump_power_W"].tolist() == columns["pump_power_W"].tolist()


def test_design_inputs_not_given_span_the_whole_field():
    # The whole field of the other inputs, the same as spray-eval's, counted by sweep().
    designs = spraycool.design(100, fluid="water", max_wall_temperature_C=60, top=0)
    space = spraycool.sweep(fluid="water", temperature_C="-40:130:10", diameter_um="200:2000:50",
                            pressure_drop_bar="1:15:1", distance_mm="20:50:5")
    out = spray_eval("--design", "--heat-flux", "100", "--fluid", "water", "--max-wall-temperature", "60",
                     "--top", "0", "--format", "csv")
    assert len(designs.rows["rank"]) == len(out.stdout.decode().splitlines()) - 1 == designs.counts["meeting"]
    assert designs.counts["combinations"] == 18 * 37 * 15 * 7 == len(space["status"])
    assert designs.counts["accepted"] == int((space["status"] == "Okay").sum())
    assert (designs.rows["wall_temperature_C"] <= 60).all()


def test_nothing_meets_gives_no_rows_the_counts_and_the_nearest_miss():
    # A spray's CHF stays in the hundreds of W/cm^2: 5000 W/cm^2 is out of reach.
    inputs = {"fluid": "water", "temperature_C": 30, "distance_mm": "20,50"}
    designs = spraycool.design(5000, **inputs)
    assert all(len(column) == 0 for column in designs.rows.values())
    assert tuple(designs.rows) == spraycool.DESIGN_COLUMNS
    space = spraycool.sweep(**inputs, diameter_um="200:2000:50", pressure_drop_bar="1:15:1")
    okay = space["status"] == "Okay"
    assert designs.counts == {"combinations": len(okay), "accepted": int(okay.sum()), "meeting": 0,
                              "failed_margin": int(okay.sum()), "failed_wall": int(okay.sum()), "faulted": 0}
    miss = designs.nearest_miss
    assert miss["rank"] == 0
    assert miss["chf_W_per_cm2"] == np.nanmax(space["chf_W_per_cm2"])
    assert miss["chf_margin"] == pytest.approx(miss["chf_W_per_cm2"] / 5000, rel=1e-12)
    out = spray_eval("--design", "--heat-flux", "5000", "--fluid", "water", "--temperature", "30",
                     "--distance", "20,50", "--format", "csv")
    assert out.returncode == 1
    assert out.stderr.decode() == "spray-eval: " + designs.summary
    assert spraycool.design(5000, **inputs, as_frame=True).rows.empty


# (keyword, value, spray-eval's option and the text it is given for the same value)
BAD_DESIGN_SETTINGS = [
    ("heat_flux_W_per_cm2", 0, "--heat-flux", "0"),
    ("heat_flux_W_per_cm2", "+-200", "--heat-flux", "+-200"),
    ("max_wall_temperature_C", "+-5", "--max-wall-temperature", "+-5"),
    ("safety_factor", "-+2", "--safety-factor", "-+2"),
    ("heat_flux_W_per_cm2", -5.5, "--heat-flux", "-5.5"),
    ("heat_flux_W_per_cm2", float("nan"), "--heat-flux", "nan"),
    ("heat_flux_W_per_cm2", "lots", "--heat-flux", "lots"),
    ("max_superheat_C", 0, "--max-superheat", "0"),
    ("max_wall_temperature_C", float("inf"), "--max-wall-temperature", "inf"),
    ("safety_factor", 0.99, "--safety-factor", "0.99"),
    ("rank_by", "cost", "--rank-by", "cost"),
    ("top", -1, "--top", "-1"),
    ("top", 2.5, "--top", "2.5"),
    # Just past the ends of the requirement's ranges.
    ("heat_flux_W_per_cm2", 0.0099, "--heat-flux", "0.0099"),
    ("heat_flux_W_per_cm2", 1e-320, "--heat-flux", "1e-320"),
    ("heat_flux_W_per_cm2", 100000.01, "--heat-flux", "100000.01"),
    ("max_superheat_C", 0.09, "--max-superheat", "0.09"),
    ("max_superheat_C", 1000.1, "--max-superheat", "1000.1"),
    ("max_wall_temperature_C", -100.1, "--max-wall-temperature", "-100.1"),
    ("max_wall_temperature_C", 1000.1, "--max-wall-temperature", "1000.1"),
    ("safety_factor", 100.001, "--safety-factor", "100.001"),
]


@pytest.mark.parametrize("keyword, value, option, text", BAD_DESIGN_SETTINGS)
def test_bad_design_settings_raise_value_error_with_spray_evals_message(keyword, value, option, text):
    args = ["--heat-flux", "200"] if option != "--heat-flux" else []
    out = spray_eval("--design", *args, f"{option}={text}", "--format", "csv")
    assert out.returncode == 2
    first_line = out.stderr.decode().splitlines()[0]
    message = first_line.removeprefix(f"spray-eval: {option} ")
    assert message != first_line
    settings = {"heat_flux_W_per_cm2": 200, keyword: value}
    with pytest.raises(ValueError) as caught:
        spraycool.design(**settings, fluid="water", temperature_C=30)
    assert str(caught.value) == f"{keyword} {message}"


# The requirement's numbers lie within the Design tab's ranges, both ends
# included: each end is searched, the next double past it refused with the
# range in the message.
REQUIREMENT_ENDS = [("heat_flux_W_per_cm2", 0.01, 100000, "0.01..100000 (W/cm^2)"),
                    ("max_superheat_C", 0.1, 1000, "0.1..1000 (C)"),
                    ("max_wall_temperature_C", -100, 1000, "-100..1000 (C)"),
                    ("safety_factor", 1, 100, "1..100")]


@pytest.mark.parametrize("keyword, lowest, highest, bounds", REQUIREMENT_ENDS)
def test_requirement_ranges_at_and_past_each_end(keyword, lowest, highest, bounds):
    assert spraycool.REQUIREMENT_RANGES[keyword] == (lowest, highest)
    assert f"{keyword}: " in spraycool.design.__doc__ and bounds.split(" ")[0] in spraycool.design.__doc__
    settings = {"heat_flux_W_per_cm2": 200, "fluid": "water", "temperature_C": 30, "top": 1}
    for value in (lowest, highest):
        spraycool.design(**{**settings, keyword: value})
    for value in (math.nextafter(lowest, -math.inf), math.nextafter(highest, math.inf)):
        with pytest.raises(ValueError) as caught:
            spraycool.design(**{**settings, keyword: value})
        assert str(caught.value) == f"{keyword} {repr(float(value))!r} is not a number in {bounds}"


def test_design_refuses_two_wall_limits_and_a_bad_search_space():
    with pytest.raises(ValueError, match="exclude each other"):
        spraycool.design(200, max_superheat_C=20, max_wall_temperature_C=60)
    with pytest.raises(ValueError, match=r"^diameter_um '5000' is not a whole number"):
        spraycool.design(200, diameter_um=5000)


# --- Ctrl+C -------------------------------------------------------------------

# A design search of 9 x 171 x 1801 x 150,000 x 31 = 1.29e13 combinations in
# 4.2e11 runs of distances: minutes on any machine (the whole field's 629,370
# combinations take milliseconds).
LONG_SEARCH = ('spraycool.design(200, temperature_C="-40:130:1", diameter_um="200:2000:1", '
               'pressure_drop_bar=",".join(["1:15:1"] * 10000), distance_mm="20:50:1")')
# A generous bound: it guards against a search that does not stop (it would
# end after minutes), and is no speed target (bench/interrupt_benchmark.py
# measures the stop).
HANG = 120


def test_ctrl_c_stops_a_long_design_search():
    program = f"""
import sys, spraycool
print("searching", flush=True)
try:
    {LONG_SEARCH}
except KeyboardInterrupt:
    print("KeyboardInterrupt", flush=True)
    sys.exit(0)
print("the search ended by itself", flush=True)
"""
    child = subprocess.Popen([sys.executable, "-c", program], stdout=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "searching\n"
        time.sleep(1)  # well into the search
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=HANG)
    finally:
        child.kill()
        child.wait()
    assert (child.returncode, out) == (0, "KeyboardInterrupt\n")


def test_a_jupyter_kernels_interrupt_stops_a_long_design_search(tmp_path):
    # The kernel as a notebook's front end runs it: its interrupt is a SIGINT
    # to the kernel, which runs the code on its main thread.
    from jupyter_client.manager import start_new_kernel

    manager, client = start_new_kernel(kernel_name="python3", cwd=str(tmp_path))
    try:
        reply = client.execute_interactive("import spraycool", timeout=HANG)
        assert reply["content"]["status"] == "ok"
        request = client.execute(LONG_SEARCH, stop_on_error=False)  # the next request is not dropped
        while True:  # the kernel has taken the request
            message = client.get_iopub_msg(timeout=HANG)
            if message["parent_header"].get("msg_id") == request and message["msg_type"] == "execute_input":
                break
        time.sleep(1)
        manager.interrupt_kernel()
        reply = client.get_shell_msg(timeout=HANG)
        assert reply["parent_header"]["msg_id"] == request
        assert (reply["content"]["status"], reply["content"]["ename"]) == ("error", "KeyboardInterrupt")
        # The kernel lives on and runs the next request.
        assert client.execute_interactive("print(spraycool.evaluate().status)", timeout=HANG)["content"]["status"] == "ok"
    finally:
        client.stop_channels()
        manager.shutdown_kernel(now=True)
