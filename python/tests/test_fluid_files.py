"""Fluid files in the module: load_fluid() against spray-eval --fluid-file on
the same files, a loaded fluid in every function, the refusals and warnings,
the user's folder read at import, and loaded fluids in pickled results.

A fluid once loaded stays known to the process, so these tests run in a
process of their own (CTest's python_fluid_files): the other test files see
only the nine built-in fluids and the five shipped ones, as spray-eval does.
"""
import concurrent.futures
import functools
import json
import math
import multiprocessing
import operator
import os
import pickle
import re
import shutil
import subprocess
import sys
import warnings
from pathlib import Path

import numpy as np
import pytest

import spraycool

SOURCE = Path(os.environ["SPRAY_SOURCE_DIR"])
SPRAY_EVAL = os.environ["SPRAY_EVAL"]
FIXTURES = SOURCE / "data" / "tests" / "fixtures"
H2O, COOLX = FIXTURES / "H2O.csv", FIXTURES / "CoolX.csv"

BUILT_IN = ["FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113", "NH3"]
SHIPPED = ["R1234yf", "R1234ze", "R245fa", "R1233zd", "Methanol"]
STATUSES = ["Okay", "Plimit", "Freeze", "Range", "Fault"]
NO_DATA_TEXT = "No data at this temperature in the fluid file"
TIME = re.compile(r"Created on .*?;  Version")


def spray_eval(*args, env=None):
    """spray-eval's run, its output as text with its line ends as written."""
    run = subprocess.run([SPRAY_EVAL, *args], capture_output=True, env=env)
    return subprocess.CompletedProcess(run.args, run.returncode, run.stdout.decode(), run.stderr.decode())


def without_time(text):
    return TIME.sub("Created on TIME;  Version", text, count=1)


@pytest.fixture(scope="module", autouse=True)
def loaded():
    """H2O and CoolX loaded first, before any test loads another file: the
    14 known fluids, then these two as 15 and 16."""
    assert len(spraycool.fluids()) == 14
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # neither file warns
        return spraycool.load_fluid(str(H2O)), spraycool.load_fluid(COOLX)


# --- where the data come from -----------------------------------------------------

def reference_at_30(fluid):
    """The pure fluid's saturated states at 30 C, by property, from the
    project's copy of its reference equation of state."""
    path = SOURCE / "data" / "reference" / "reference-properties-dielectric.tsv"
    rows = [line.rstrip("\n").split("\t") for line in path.read_text(encoding="utf-8").splitlines()
            if not line.startswith("#")]
    named = [dict(zip(rows[0], row)) for row in rows[1:]]
    return {r["property"]: float(r["value"]) for r in named
            if r["fluid"] == fluid and r["T_C"] == "30" and r["status"] == "ok"}


@pytest.mark.parametrize("fluid, pure, phrase, key, reference", [
    ("FC-72", "n-Perfluorohexane", "liquid density is", "liquid_density_kg_per_m3", "rho_l"),
    ("FC-72", "n-Perfluorohexane", "saturation pressure is", "saturation_pressure_bar", "p"),
    ("FC-72", "n-Perfluorohexane", "vapour density is", "vapor_density_kg_per_m3", "rho_v"),
    ("FC-72", "n-Perfluorohexane", "latent heat", "latent_heat_kJ_per_kg", "h_fg"),
    ("FC-87", "n-Perfluoropentane", "liquid density is", "liquid_density_kg_per_m3", "rho_l"),
])
def test_a_built_in_fluids_sources_give_its_ratios_to_the_pure_fluid(fluid, pure, phrase, key, reference):
    sources = next(f for f in spraycool.fluids() if f.name == fluid).sources
    ratio = spraycool.properties(fluid, 30)[key] / reference_at_30(pure)[reference]
    assert any(f"{phrase} {ratio:.2f}\u00d7" in line for line in sources), sources
    assert sources[0].startswith("Built-in table (docs/property-data.md): ")


def test_every_fluid_says_its_sources_as_spray_eval_does(loaded):
    """The lines are the core's: spray-eval's help prints a built-in fluid's
    the same, and a file's are its source lines."""
    help_text = spray_eval("--help").stdout
    section = help_text.split("\nWhere each fluid's data come from:\n")[1]
    for fluid in spraycool.fluids()[:9]:
        said = " ".join(section.split(f"  {fluid.number} {fluid.name} ", 1)[1].split(f"\n  {fluid.number + 1} ")[0].split())
        assert said == " ".join(" ".join(fluid.sources).split()), fluid.name
    assert loaded[1].sources == ("Maker's data sheet, edition 3 (2024), table 2",
                                 "Vapour conductivity not given by the maker")
    assert "sources" in (spraycool.Fluid.sources.__doc__ or "") and "30 C" in spraycool.Fluid.sources.__doc__


# --- loading ------------------------------------------------------------------


def test_a_loaded_file_is_a_known_fluid_numbered_after_the_shipped_ones(loaded):
    h2o, coolx = loaded
    assert h2o == spraycool.Fluid(15, "H2O", "Water file (MW=18)")
    assert (h2o.origin, h2o.path, h2o.sources) == ("file", str(H2O), ("the built-in Water table",))
    # A path object is named in its text form.
    assert coolx == spraycool.Fluid(16, "CoolX", "Coolant X (MW=250)")
    assert (coolx.origin, coolx.path, coolx.sources) == (
        "file", str(COOLX), ("Maker's data sheet, edition 3 (2024), table 2", "Vapour conductivity not given by the maker"))
    known = spraycool.fluids()
    assert [f.name for f in known] == BUILT_IN + SHIPPED + ["H2O", "CoolX"]
    assert known[14:] == [h2o, coolx]


def test_loading_the_same_data_again_gives_the_same_fluid_and_no_warnings(tmp_path, loaded):
    h2o, coolx = loaded
    copy = tmp_path / "copy of H2O.csv"
    shutil.copy(H2O, copy)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        # A notebook cell run again, the same file by another name, another copy.
        again = [spraycool.load_fluid(H2O), spraycool.load_fluid(os.path.relpath(H2O)), spraycool.load_fluid(copy),
                 spraycool.load_fluid(str(COOLX))]
    assert again == [h2o, h2o, h2o, coolx]
    assert caught == []
    assert len(spraycool.fluids()) == 16


def test_a_files_warnings_are_issued_once_as_spray_eval_prints_them(tmp_path):
    # Liquid density rising from 30 C (995.72) to 40 C: loaded, with a warning.
    text = H2O.read_text().replace("short name,H2O", "short name,H2Owarm").replace("40,992.26,", "40,996.5,")
    path = tmp_path / "warm.csv"
    path.write_text(text)
    theirs = spray_eval("--fluid-file", str(path), "--fluid", "h2owarm")
    assert theirs.returncode == 0
    (line,) = [l for l in theirs.stderr.splitlines() if "warning" in l]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        fluid = spraycool.load_fluid(path)
        assert spraycool.load_fluid(path) == fluid  # again: the same fluid, nothing said
    assert [w.category for w in caught] == [spraycool.FluidFileWarning]
    message = str(caught[0].message)
    assert f"spray-eval: {message}" == line
    assert message.startswith(f"{path}:16: warning: LiquidDensity rises from 995.72 kg/m3 at 30 C to 996.5 kg/m3")
    assert caught[0].filename == __file__  # the line that loaded it
    assert issubclass(spraycool.FluidFileWarning, UserWarning)
    assert (fluid.name, fluid.origin) == ("H2Owarm", "file")
    assert spraycool.evaluate(fluid, temperature_C=40).status == "Okay"


def edited(line, old, new):
    """H2O.csv under another short name, line `line` with old changed to new."""
    lines = H2O.read_text().replace("short name,H2O", "short name,Broken").split("\n")
    assert old in lines[line - 1]
    lines[line - 1] = lines[line - 1].replace(old, new, 1)
    return "\n".join(lines)


def column_of(text, line, field):
    """The column (from 1) where `field` starts on the line."""
    return text.split("\n")[line - 1].index(field) + 1


# (case, the file's text, its line, its column, words of the problem)
BROKEN = [
    ("a letter in a number", edited(15, "0.0712", "0.07l2"), 15,
     column_of(edited(15, "0.0712", "0.07l2"), 15, "0.07l2"),
     "'0.07l2' is not a number (SurfaceTension, N/m)"),
    ("a model property unknown", edited(15, "7.9768e-4", "unknown"), 15,
     column_of(edited(15, "7.9768e-4", "unknown"), 15, "unknown"), "LiquidViscosity cannot be unknown"),
    # One past the end of the line: where the missing column would be.
    ("a missing column", edited(15, ",2430.24", ""), 15, len(edited(15, ",2430.24", "").split("\n")[14]) + 1,
     "missing column LatentHeat"),
    ("rows between the table's out of order", edited(15, "30,", "45,"), 16, 1, "40 C comes after 45 C"),
    ("a built-in fluid's short name", edited(4, "Broken", "water"), 4, len("short name,") + 1,
     "the short name 'water' is the built-in fluid Water's"),
    ("a loaded fluid's short name with other data", edited(4, "Broken", "h2o").replace("30,995.72", "30,995.73"), 4,
     len("short name,") + 1, "H2O"),
    ("a Latin-1 byte", edited(3, "Water file", "Caf\xe9"), 3, len("name,Caf") + 1, "not UTF-8"),
]


@pytest.mark.parametrize("case, text, line, column, words", BROKEN, ids=[c[0] for c in BROKEN])
def test_a_refused_file_raises_fluid_file_error_with_its_line_and_column(tmp_path, case, text, line, column, words):
    path = tmp_path / "broken.csv"
    path.write_bytes(text.encode("latin-1" if case == "a Latin-1 byte" else "utf-8"))
    before = spraycool.fluids()
    with pytest.raises(spraycool.FluidFileError) as caught:
        spraycool.load_fluid(path)
    error = caught.value
    assert isinstance(error, ValueError)
    assert (error.path, error.line, error.column) == (str(path), line, column)
    assert words in error.problem
    assert str(error) == f"{path}:{line}:{column}: {error.problem}"
    # spray-eval refuses the same file with the same words (H2O loaded
    # before it, for the case of a loaded fluid's name).
    theirs = spray_eval("--fluid-file", str(H2O), "--fluid-file", str(path))
    assert theirs.returncode == 2
    assert theirs.stderr.splitlines()[0] == f"spray-eval: --fluid-file {error}"
    assert spraycool.fluids() == before  # nothing of it loaded
    # The error pickles with its parts (a pool's worker raises it here).
    back = pickle.loads(pickle.dumps(error))
    assert (type(back), str(back), back.path, back.line, back.column, back.problem) == (
        spraycool.FluidFileError, str(error), error.path, error.line, error.column, error.problem)


def test_a_file_that_cannot_be_read_is_refused_as_a_whole(tmp_path):
    for path, problem in ((tmp_path / "missing.csv", "no such file"), (tmp_path, None)):
        with pytest.raises(spraycool.FluidFileError) as caught:
            spraycool.load_fluid(path)
        assert (caught.value.path, caught.value.line, caught.value.column) == (str(path), 0, 0)
        assert str(caught.value) == f"{path}: {caught.value.problem}"
        if problem:
            assert caught.value.problem == problem
        theirs = spray_eval("--fluid-file", str(path))
        assert theirs.stderr.splitlines()[0] == f"spray-eval: --fluid-file {caught.value}"


def test_what_is_not_a_file_is_refused_at_once_with_what_it_is(tmp_path):
    # In a child interpreter with a timeout as a hang guard only: an open that
    # waits on the FIFO would block for ever. The user's folder holds a FIFO
    # too, which the import says once and leaves out.
    folder = tmp_path / "data" / "spraycool" / "fluids"
    folder.mkdir(parents=True)
    os.mkfifo(folder / "pipe.csv")
    fifo = tmp_path / "fifo.csv"
    os.mkfifo(fifo)
    (tmp_path / "a.csv").symlink_to(tmp_path / "b.csv")
    (tmp_path / "b.csv").symlink_to(tmp_path / "a.csv")
    script = (
        "import sys, warnings\n"
        "with warnings.catch_warnings(record=True) as said:\n"
        "    warnings.simplefilter('always')\n"
        "    import spraycool\n"
        "print(sum('is a FIFO, not a file' in str(w.message) for w in said))\n"
        "for path in sys.argv[1:]:\n"
        "    try:\n"
        "        spraycool.load_fluid(path)\n"
        "    except spraycool.FluidFileError as refused:\n"
        "        print(refused.problem)\n")
    run = subprocess.run([sys.executable, "-c", script, str(fifo), "/dev/null", str(tmp_path / "a.csv")],
                         capture_output=True, text=True, timeout=60,
                         env=dict(os.environ, XDG_DATA_HOME=str(tmp_path / "data")))
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == ["1", "is a FIFO, not a file", "is a device, not a file",
                                       "a loop of symbolic links"]


def test_a_file_name_in_another_encoding_is_named_as_python_names_it(tmp_path):
    # A Latin-1 file name: its byte that is not UTF-8 comes back as os.fsdecode
    # gives it, in the fluid's path and in a refusal's message.
    good = tmp_path / os.fsdecode(b"caf\xe9.csv")
    good.write_text(H2O.read_text().replace("short name,H2O", "short name,Cafe"))
    assert spraycool.load_fluid(good).path == str(good)
    bad = str(tmp_path / os.fsdecode(b"broken \xe9.csv"))
    with open(bad, "w") as file:
        file.write(edited(15, "0.0712", "0.07l2"))
    with pytest.raises(spraycool.FluidFileError) as caught:
        spraycool.load_fluid(bad)
    assert caught.value.path == bad and str(caught.value).startswith(f"{bad}:15:")


@pytest.mark.parametrize("value, kind", [(15, "int"), (None, "NoneType"), (b"/tmp/x.csv", "bytes"),
                                         ([str(H2O)], "list"), (np.array(str(H2O)), "ndarray")])
def test_load_fluid_takes_only_a_path(value, kind):
    with pytest.raises(TypeError) as caught:
        spraycool.load_fluid(value)
    assert str(caught.value) == f"load_fluid takes a path (str or os.PathLike), not {kind}"


# --- a loaded fluid in every function -------------------------------------------


@pytest.mark.parametrize("inputs", [{}, dict(temperature_C=90, diameter_um=2000, pressure_drop_bar=15, distance_mm=20)])
@pytest.mark.parametrize("form", ["memo", "file"])
def test_h2os_report_is_waters_but_for_the_fluid_line_and_the_time(inputs, form):
    # The fixture holds the built-in Water table's values: the same report,
    # but line 20, which names the fluid.
    water = spraycool.evaluate("Water", **inputs).report(form).splitlines(keepends=True)
    for fluid in ("H2O", "h2o", 15, spraycool.fluids()[14]):
        h2o = spraycool.evaluate(fluid, **inputs).report(form).splitlines(keepends=True)
        assert len(h2o) == len(water)
        differ = [i + 1 for i, (a, b) in enumerate(zip(water, h2o)) if without_time(a) != without_time(b)]
        assert differ == [20]
        assert h2o[19].rstrip().endswith("H2O") and water[19].rstrip().endswith("Water")
        assert h2o[19].replace("H2O", "Water") == water[19]
    # spray-eval's report of the same file.
    options = {"temperature_C": "--temperature", "diameter_um": "--diameter", "pressure_drop_bar": "--pressure-drop",
               "distance_mm": "--distance"}
    args = [a for k, v in inputs.items() for a in (options[k], str(v))]
    theirs = spray_eval("--fluid-file", str(H2O), "--fluid", "h2o", "--form", form, *args,
                        env={**os.environ, "LC_ALL": "C"})
    assert theirs.returncode == 0, theirs.stderr
    ours = spraycool.evaluate("H2O", **inputs).report(form)
    assert without_time(ours) == without_time(theirs.stdout)


def test_h2os_rows_are_waters_in_every_function():
    field = dict(temperature_C="-40:130:10", diameter_um=[200, 2000], pressure_drop_bar=[1, 15], distance_mm=[20, 50])
    h2o, water = spraycool.sweep("h2o", **field), spraycool.sweep("water", **field)
    assert set(h2o["fluid"]) == {"H2O"} and h2o["fluid"].dtype == np.dtype("<U5")
    for name in spraycool.COLUMNS:
        if name != "fluid":
            assert np.array_equal(h2o[name], water[name], equal_nan=h2o[name].dtype.kind == "f"), name
    assert spraycool.properties("H2O", 50) == {**spraycool.properties("Water", 50), "fluid": "H2O"}
    many = spraycool.evaluate_many(fluid=["H2O", "Water"], temperature_C=90).rows
    assert many["chf_W_per_cm2"][0] == many["chf_W_per_cm2"][1]
    found = {fluid: spraycool.design(200, fluid=fluid, top=5).rows for fluid in ("H2O", "Water")}
    assert list(found["H2O"]["fluid"]) == ["H2O"] * 5 and found["H2O"]["fluid"].dtype == np.dtype("<U5")
    for name in spraycool.DESIGN_COLUMNS:
        if name != "fluid":
            assert np.array_equal(found["H2O"][name], found["Water"][name]), name


def test_a_row_a_file_does_not_give_is_a_nodata_status():
    r = spraycool.evaluate("CoolX", temperature_C=30)
    assert (r.status, r.status_text) == ("NoData", NO_DATA_TEXT)
    assert all(math.isnan(getattr(r, name)) for name in spraycool._core.RESULT_COLUMNS)
    assert r.curve_points == 0
    with pytest.raises(ValueError, match=NO_DATA_TEXT):
        r.report()
    theirs = spray_eval("--fluid-file", str(COOLX), "--fluid", "coolx", "--temperature", "30")
    assert (theirs.returncode, theirs.stderr) == (1, NO_DATA_TEXT + "\n")
    # -40 C is the file's Freeze row; -30..-10 C and 30 C and above are not given.
    rows = spraycool.sweep("coolx", temperature_C="-40:130:10")
    assert list(rows["status"]) == ["Freeze"] + ["NoData"] * 3 + ["Okay"] * 3 + ["NoData"] * 11
    assert rows["status"].dtype == np.dtype("<U6") and rows["fluid"].dtype == np.dtype("<U5")


def test_an_unknown_report_only_property_is_none_and_not_available_in_the_report():
    p = spraycool.properties("coolx", 20)
    assert p["status"] == "Okay" and p["vapor_conductivity_W_per_m_K"] is None
    # The file's 20 C row in the report's units: viscosities in micropascal seconds.
    assert {k: v for k, v in p.items() if k != "vapor_conductivity_W_per_m_K"} == {
        "fluid": "CoolX", "temperature_C": 20, "status": "Okay",
        "liquid_density_kg_per_m3": 1660.0, "liquid_viscosity_uPa_s": pytest.approx(860.0, rel=1e-15),
        "liquid_specific_heat_kJ_per_kg_K": 1.12, "liquid_conductivity_W_per_m_K": 0.068,
        "vapor_density_kg_per_m3": 1.32, "vapor_viscosity_uPa_s": pytest.approx(10.8, rel=1e-15),
        "vapor_specific_heat_kJ_per_kg_K": 0.87, "saturation_pressure_bar": 0.16, "latent_heat_kJ_per_kg": 114.0,
        "surface_tension_N_per_m": 0.0144}
    report = spraycool.evaluate("coolx", temperature_C=20).report()
    assert re.search(r"^   Vapor thermal conductivity  \(W/m\.K\)     not available$", report, re.M)
    theirs = spray_eval("--fluid-file", str(COOLX), "--fluid", "coolx", "--temperature", "20", "--form", "memo",
                        env={**os.environ, "LC_ALL": "C"})
    assert without_time(report) == without_time(theirs.stdout)
    # A row the file refuses or does not give has no properties at all.
    for celsius, status in ((-40, "Freeze"), (30, "NoData")):
        p = spraycool.properties("COOLX", celsius)
        assert p["status"] == status and set(list(p.values())[3:]) == {None}
    assert "None" in spraycool.properties.__doc__


# --- columns and frames ----------------------------------------------------------


def test_frames_add_the_loaded_fluids_shown_and_nodata():
    frame = spraycool.sweep(fluid="coolx,water,h2o", temperature_C="-40:30:10", as_frame=True)
    assert list(frame["fluid"].cat.categories) == BUILT_IN + ["H2O", "CoolX"]
    assert list(frame["status"].cat.categories) == STATUSES + ["NoData"]
    counts = frame.groupby(["fluid", "status"]).size().unstack()
    # CoolX: -40 Freeze, -30..-10 and 30 not given, 0..20 accepted; Water and
    # H2O freeze up to 0 C.
    assert counts.loc["CoolX"].to_dict() == {"Okay": 3, "Plimit": 0, "Freeze": 1, "Range": 0, "Fault": 0, "NoData": 4}
    assert counts.loc["H2O"].to_dict() == counts.loc["Water"].to_dict() == {
        "Okay": 3, "Plimit": 0, "Freeze": 5, "Range": 0, "Fault": 0, "NoData": 0}
    rows = spraycool.sweep(fluid="coolx,water,h2o", temperature_C="-40:30:10")
    assert list(frame["fluid"].astype(str)) == list(rows["fluid"])
    assert list(frame["status"].astype(str)) == list(rows["status"])
    many = spraycool.evaluate_many(fluid=["CoolX", "NH3"], temperature_C=[30, 30], as_frame=True).rows
    assert list(many["fluid"].cat.categories) == BUILT_IN + ["CoolX"]
    assert list(many["status"].astype(str)) == ["NoData", "Okay"]


def test_known_is_every_fluid_known_now_and_the_design_searchs_default_space(tmp_path):
    # One more fluid loaded now, after those of the other tests.
    path = tmp_path / "later.csv"
    path.write_text(H2O.read_text().replace("short name,H2O", "short name,Later"))
    spraycool.load_fluid(path)
    names = [f.name for f in spraycool.fluids()]
    assert names[:16] == BUILT_IN + SHIPPED + ["H2O", "CoolX"] and names[-1] == "Later"
    rows = spraycool.sweep(fluid="known")
    assert list(rows["fluid"]) == names
    assert rows["fluid"].dtype == np.dtype("<U8")  # Methanol
    assert len(spraycool.sweep(fluid="all")["fluid"]) == 9
    # Every known fluid x 18 temperatures x 37 diameters x 15 pressure drops x 7 distances.
    found = spraycool.design(200, top=1)
    assert found.counts["combinations"] == len(names) * 18 * 37 * 15 * 7
    assert found.counts == spraycool.design(200, top=1, fluid="known").counts


# --- the user's folder -----------------------------------------------------------

IMPORT_PROGRAM = """
import json, warnings
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter("always")
    import spraycool
print(json.dumps({
    "fluids": [[f.number, f.name, f.origin, f.path] for f in spraycool.fluids()[14:]],
    "warnings": [[w.category.__name__, str(w.message), w.filename] for w in caught],
    "status": spraycool.evaluate("coolx", temperature_C=20).status,
}))
"""


def test_the_user_folder_is_read_at_import_and_a_refused_file_is_a_warning(tmp_path):
    folder = tmp_path / "data" / "spraycool" / "fluids"
    folder.mkdir(parents=True)
    shutil.copy(COOLX, folder / "CoolX.csv")
    broken = edited(15, "0.0712", "0.07l2")
    (folder / "broken.csv").write_text(broken)
    (folder / "notes.txt").write_text("not a fluid file")
    env = {**os.environ, "XDG_DATA_HOME": str(tmp_path / "data")}
    run = subprocess.run([sys.executable, "-c", IMPORT_PROGRAM], capture_output=True, text=True, env=env)
    assert run.returncode == 0, run.stderr
    out = json.loads(run.stdout)
    assert out["fluids"] == [[15, "CoolX", "user folder", str(folder / "CoolX.csv")]]
    assert out["status"] == "Okay"
    refused = f"{folder / 'broken.csv'}:15:{column_of(broken, 15, '0.07l2')}: '0.07l2' is not a number"
    ((category, message, filename),) = out["warnings"]
    assert category == "FluidFileWarning" and filename == "<string>"  # the import's line, not the package's
    assert message.startswith(refused) and message.endswith(" (not loaded)")
    # spray-eval says the same at its start.
    theirs = spray_eval("--fluid", "coolx", "--temperature", "20", env=env)
    assert theirs.returncode == 0 and theirs.stderr == f"spray-eval: {message}\n"
    # Without a filter, the warning shows once, and the module works.
    program = "import spraycool; import spraycool; print(spraycool.fluids()[-1].name)"
    plain = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, env=env)
    assert plain.stdout == "CoolX\n"
    assert plain.stderr.count("FluidFileWarning") == 1 and refused in plain.stderr


# --- loaded fluids in other processes ---------------------------------------------


def test_a_loaded_fluids_fluid_object_is_known_in_a_spawned_worker(tmp_path):
    # The worker has unpickled nothing of this fluid before: the Fluid
    # itself carries its file's bytes.
    path = tmp_path / "PklA.csv"
    path.write_text(H2O.read_text().replace("short name,H2O", "short name,PklA")
                    .replace("name,Water file (MW=18)", "name,Pickled A (MW=18)"))
    fluid = spraycool.load_fluid(path)
    assert pickle.loads(pickle.dumps(fluid)) == fluid
    here = spraycool.evaluate(fluid, temperature_C=90)
    with concurrent.futures.ProcessPoolExecutor(1, mp_context=multiprocessing.get_context("spawn")) as pool:
        there = pool.submit(functools.partial(spraycool.evaluate, temperature_C=90), fluid).result()
        named = pool.submit(operator.attrgetter("name", "display_name", "path"), fluid).result()
    assert json.dumps(there.to_dict()) == json.dumps(here.to_dict())
    assert named == ("PklA", "Pickled A (MW=18)", str(path))


def test_a_loaded_fluids_results_cross_a_spawned_pool_both_ways():
    # A spawned worker knows the shipped fluids (its own import) but not the
    # files loaded here: a result carries its fluid's file.
    here = [spraycool.evaluate("H2O", temperature_C=90), spraycool.evaluate("CoolX", temperature_C=20),
            spraycool.evaluate("R1234yf"), spraycool.evaluate("CoolX", temperature_C=30)]
    with concurrent.futures.ProcessPoolExecutor(1, mp_context=multiprocessing.get_context("spawn")) as pool:
        there = list(pool.map(operator.methodcaller("to_dict"), here))
        back = list(pool.map(pickle.loads, [pickle.dumps(r) for r in here]))
        known = pool.submit(spraycool.fluids).result()
    assert [json.dumps(d) for d in there] == [json.dumps(r.to_dict()) for r in here]
    assert [json.dumps(r.to_dict()) for r in back] == [json.dumps(r.to_dict()) for r in here]
    assert [f.name for f in known] == BUILT_IN + SHIPPED + ["H2O", "CoolX"]
    assert back[0].report().splitlines()[2:] == here[0].report().splitlines()[2:]
