"""The module as a notebook user meets it: how results show, that they pickle
and cross process boundaries, the text and integer columns, evaluate_many(),
the refusal of sweeps too large for memory, the progress bar and the
package's version."""
import concurrent.futures
import html.parser
import importlib.metadata
import json
import multiprocessing
import operator
import os
import pickle
import re
import sys
from pathlib import Path

import numpy as np
import pytest

import spraycool
from spraycool import _columns, _progress

SOURCE = Path(os.environ["SPRAY_SOURCE_DIR"])

# The program's fluid list, in its order (its fluid box and spray-eval --fluid 1..9).
PROGRAM_FLUIDS = ["FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113", "NH3"]
# The fluids shipped as fluid files, numbered 10..14 after them.
SHIPPED_FLUIDS = ["R1234yf", "R1234ze", "R245fa", "R1233zd", "Methanol"]
STATUSES = ["Okay", "Plimit", "Freeze", "Range", "Fault"]
INPUTS = ["temperature_C", "diameter_um", "pressure_drop_bar", "distance_mm"]

# Designs with each kind of outcome: the start values (published CHF
# 47.46 W/cm^2), a strong spray, the two refusals.
DESIGNS = [
    dict(fluid="Water", temperature_C=30, diameter_um=400, pressure_drop_bar=3, distance_mm=30),
    dict(fluid="Water", temperature_C=90, diameter_um=2000, pressure_drop_bar=15, distance_mm=20),
    dict(fluid="NH3", temperature_C=-40, diameter_um=200, pressure_drop_bar=1, distance_mm=50),
    dict(fluid="Water", temperature_C=0, diameter_um=400, pressure_drop_bar=3, distance_mm=30),  # Freeze
    dict(fluid="R134a", temperature_C=130, diameter_um=400, pressure_drop_bar=3, distance_mm=30),  # Plimit
]


class Cells(html.parser.HTMLParser):
    """The text of every table cell of an HTML fragment, row by row."""

    def __init__(self, text):
        super().__init__()
        self.rows, self.paragraphs, self._in = [], [], None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.rows[-1].append("")
            self._in = "cell"
        elif tag == "p":
            self.paragraphs.append("")
            self._in = "p"

    def handle_endtag(self, tag):
        if tag in ("td", "th", "p"):
            self._in = None

    def handle_data(self, data):
        if self._in == "cell":
            self.rows[-1][-1] += data
        elif self._in == "p":
            self.paragraphs[-1] += data


# --- display --------------------------------------------------------------


def test_a_results_repr_is_one_short_line_and_its_html_a_table():
    r = spraycool.evaluate()
    assert re.fullmatch(r"<spraycool\.Result Water 30 C, 400 um, 3 bar, 30 mm: Okay, chf_W_per_cm2=47\.4[56]\d*>",
                        repr(r))
    cells = dict(Cells(r._repr_html_()).rows[1:])
    assert cells["status"] == "Okay" and cells["fluid"] == "Water" and cells["diameter_um"] == "400"
    assert round(float(cells["chf_W_per_cm2"]), 2) == 47.46
    assert round(float(cells["sauter_diameter_um"]), 2) == 172.11  # as the report prints them
    assert cells["curve_points"] == "2"


def test_a_refused_results_display_says_why_and_shows_no_nan():
    r = spraycool.evaluate(**DESIGNS[3])
    assert repr(r) == "<spraycool.Result Water 0 C, 400 um, 3 bar, 30 mm: Freeze>"
    cells = dict(Cells(r._repr_html_()).rows[1:])
    assert cells["status"] == "Freeze" and cells["status_text"] == "Freeze Limit Reached"
    assert "NaN" not in cells.values() and "chf_W_per_cm2" not in cells


def test_designs_show_the_requirement_and_counts_not_their_arrays():
    # The whole field: 14 known fluids (9 built-in, 5 shipped) x 18 temperatures
    # (-40..130 by 10) x 37 diameters (200..2000 by 50) x 15 pressure drops x 7
    # distances (20..50 by 5) = 979,020.
    found = spraycool.design(200, max_superheat_C=20, top=0)
    text = repr(found)
    assert "\n" not in text and len(text) < 250 and "array" not in text
    assert text.startswith("<spraycool.Designs 200 W/cm^2 at a wall superheat of at most 20 C")
    assert "979,020 combinations" in text
    assert f"{found.counts['meeting']:,} rows" in text

    page = Cells(found._repr_html_())
    assert page.paragraphs[0].startswith("spraycool.Designs: 200 W/cm^2")
    assert found.summary in page.paragraphs
    header, *rows = page.rows
    assert header == list(spraycool.DESIGN_COLUMNS)
    assert [row[0] for row in rows] == [str(rank) for rank in range(1, 11)]
    assert page.paragraphs[-1] == f"first 10 of {found.counts['meeting']:,} rows"


def test_designs_without_a_meeting_one_show_the_nearest_miss():
    found = spraycool.design(5000, fluid="Water", temperature_C=30, as_frame=True)
    assert "0 rows" in repr(found) and "0 meeting" in repr(found)
    page = Cells(found._repr_html_())
    assert "nearest miss:" in page.paragraphs
    header, row = page.rows
    assert dict(zip(header, row))["fluid"] == "Water"


# --- pickling and plain data ------------------------------------------------


def test_a_result_as_plain_data_survives_json():
    r = spraycool.evaluate(**DESIGNS[1])
    data = json.loads(json.dumps(r.to_dict()))
    assert data["fluid"] == "Water" and data["status"] == "Okay" and data["status_text"] == r.status_text
    assert round(data["chf_W_per_cm2"], 1) == 1159.7  # the report's 1159.66
    assert r.curve_points > 2 and data["curve_superheat_C"] == [2.0 ** k for k in range(r.curve_points)]
    assert data["curve_flux_W_per_cm2"] == r.curve_flux_W_per_cm2.tolist()
    assert set(data) >= set(spraycool.COLUMNS) - {"fault"}


@pytest.mark.parametrize("inputs", DESIGNS)
def test_a_result_pickles_to_an_equal_result(inputs):
    r = spraycool.evaluate(**inputs)
    back = pickle.loads(pickle.dumps(r))
    assert type(back) is spraycool.Result
    assert json.dumps(back.to_dict()) == json.dumps(r.to_dict())  # NaN included
    if r.status == "Okay":
        assert back.report().splitlines()[2:] == r.report().splitlines()[2:]  # apart from the date line


def first_chf(designs):
    return float(designs.rows["chf_W_per_cm2"][0])


@pytest.mark.parametrize("start", ["fork", "spawn"])
def test_results_cross_a_process_pool_both_ways(start):
    here = [spraycool.evaluate(**inputs) for inputs in DESIGNS]
    found = spraycool.design(200, max_superheat_C=20, top=5, fluid="Water")
    with concurrent.futures.ProcessPoolExecutor(2, mp_context=multiprocessing.get_context(start)) as pool:
        # Made there, returned here.
        there = list(pool.map(spraycool.evaluate, *zip(*[list(d.values()) for d in DESIGNS])))
        designs = pool.submit(spraycool.design, 200, max_superheat_C=20, top=5, fluid="Water").result()
        # Made here, read there.
        chf = list(pool.map(operator.attrgetter("chf_W_per_cm2"), here))
        chf_of_found = pool.submit(first_chf, found).result()
    assert [json.dumps(r.to_dict()) for r in there] == [json.dumps(r.to_dict()) for r in here]
    np.testing.assert_array_equal(chf, [r.chf_W_per_cm2 for r in here])
    assert repr(designs) == repr(found) and chf_of_found == first_chf(found)
    for name in spraycool.DESIGN_COLUMNS:
        np.testing.assert_array_equal(designs.rows[name], found.rows[name])


def test_results_go_through_joblib_workers_and_its_cache(tmp_path):
    import joblib

    calls = joblib.Parallel(n_jobs=2)(joblib.delayed(spraycool.evaluate)(**inputs) for inputs in DESIGNS)
    assert [r.to_dict()["status"] for r in calls] == ["Okay", "Okay", "Okay", "Freeze", "Plimit"]
    frames = joblib.Parallel(n_jobs=2)(
        joblib.delayed(spraycool.design)(200, max_superheat_C=20, top=3, fluid=f, as_frame=True)
        for f in ("Water", "NH3"))
    assert [list(d.rows["fluid"].astype(str)) for d in frames] == [["Water"] * 3, ["NH3"] * 3]

    cached = joblib.Memory(tmp_path, verbose=0).cache(spraycool.evaluate)
    first, again = cached(**DESIGNS[1]), cached(**DESIGNS[1])
    assert again.to_dict() == first.to_dict() == spraycool.evaluate(**DESIGNS[1]).to_dict()


# --- columns ----------------------------------------------------------------


def test_text_columns_are_fixed_width_text_and_integers_int32():
    rows = spraycool.sweep(fluid="all", temperature_C="0,30")
    # Water freezes at 0 C: one refused row among 18.
    assert rows["fluid"].dtype == np.dtype("<U5") and rows["status"].dtype == np.dtype("<U6")
    assert list(rows["fluid"][::2]) == PROGRAM_FLUIDS
    assert (rows["fluid"] == "Water").sum() == 2
    assert list(rows["status"][rows["fluid"] == "Water"]) == ["Freeze", "Okay"]
    found = spraycool.design(200, max_superheat_C=20, top=5, fluid="Water,NH3")
    many = spraycool.evaluate_many(fluid=["Water", "NH3"], temperature_C=[30, 0]).rows
    for columns in (rows, found.rows, many):
        integers = [name for name, column in columns.items() if column.dtype.kind in "iu"]
        assert integers and {columns[name].dtype for name in integers} == {np.dtype(np.int32)}
        assert columns["fluid"].dtype.kind == columns["status"].dtype.kind == "U"
    assert found.rows["rank"].dtype == np.int32 and list(found.rows["rank"]) == [1, 2, 3, 4, 5]


def test_frames_keep_the_programs_fluid_and_status_order():
    frame = spraycool.sweep(fluid="nh3,water,fc-87", diameter_um=[200, 2000], temperature_C=[0, 30], as_frame=True)
    assert list(frame["fluid"].cat.categories) == PROGRAM_FLUIDS
    assert list(frame["status"].cat.categories) == STATUSES
    # Not alphabetical ("FC-87" < "NH3" < "Water"): the program's list order.
    table = frame.pivot_table(index="fluid", columns="diameter_um", values="chf_W_per_cm2")
    assert list(table.index) == ["FC-87", "Water", "NH3"]
    counts = frame.groupby("status").size()
    # Water freezes at 0 C, at both diameters; every status counted, in order.
    assert counts.to_dict() == {"Okay": 10, "Plimit": 0, "Freeze": 2, "Range": 0, "Fault": 0}
    assert list(counts.index) == ["Okay", "Plimit", "Freeze", "Range", "Fault"]
    assert list(frame.sort_values("fluid", kind="stable")["fluid"].unique()) == ["FC-87", "Water", "NH3"]
    # The same values as the arrays.
    rows = spraycool.sweep(fluid="nh3,water,fc-87", diameter_um=[200, 2000], temperature_C=[0, 30])
    assert list(frame["fluid"].astype(str)) == list(rows["fluid"])
    assert (frame["fluid"] == "Water").sum() == (rows["fluid"] == "Water").sum() == 4


# Rows of built-in fluids only, in each function: text columns "<U5" and
# "<U6" whichever built-in names they show (NH3's three letters too), as they
# always were; frames with the nine fluids and the five statuses.
BUILT_IN_ONLY = [
    lambda as_frame: spraycool.sweep(fluid="nh3", as_frame=as_frame),
    lambda as_frame: spraycool.sweep(fluid="all", temperature_C=[0, 30], as_frame=as_frame),
    lambda as_frame: spraycool.evaluate_many(fluid=["NH3", "R113"], as_frame=as_frame).rows,
    lambda as_frame: spraycool.design(200, fluid="nh3", top=3, as_frame=as_frame).rows,
    lambda as_frame: spraycool.design(200, top=20, fluid="all", as_frame=as_frame).rows,
    lambda as_frame: spraycool.design(5000, fluid="water", as_frame=as_frame).rows,  # no rows
]


@pytest.mark.parametrize("rows", BUILT_IN_ONLY)
def test_rows_of_built_in_fluids_keep_their_text_widths_and_categories(rows):
    columns = rows(False)
    assert (columns["fluid"].dtype, columns["status"].dtype) == (np.dtype("<U5"), np.dtype("<U6"))
    frame = rows(True)
    assert list(frame["fluid"].cat.categories) == PROGRAM_FLUIDS
    assert list(frame["status"].cat.categories) == STATUSES


# (rows, the fluids they show past the nine, the fluid column's width)
WITH_SHIPPED = [
    (lambda as_frame: spraycool.sweep(fluid="known", as_frame=as_frame), SHIPPED_FLUIDS, 8),
    (lambda as_frame: spraycool.sweep(fluid="water,r245fa,nh3", as_frame=as_frame), ["R245fa"], 6),
    (lambda as_frame: spraycool.evaluate_many(fluid=["R1234yf", 7], as_frame=as_frame).rows, ["R1234yf"], 7),
    (lambda as_frame: spraycool.design(100, fluid="known", temperature_C=30, top=0, as_frame=as_frame).rows,
     SHIPPED_FLUIDS, 8),
    (lambda as_frame: spraycool.design(200, fluid="R1233zd,water", temperature_C=30, as_frame=as_frame).rows,
     ["R1233zd"], 7),
]


@pytest.mark.parametrize("rows, shown, width", WITH_SHIPPED)
def test_rows_of_shipped_fluids_widen_the_text_and_add_their_categories(rows, shown, width):
    columns = rows(False)
    assert set(shown) <= set(columns["fluid"])
    assert (columns["fluid"].dtype, columns["status"].dtype) == (np.dtype(f"<U{width}"), np.dtype("<U6"))
    frame = rows(True)
    # The nine first, then the others shown, in the program's numbering.
    assert list(frame["fluid"].cat.categories) == PROGRAM_FLUIDS + shown
    assert list(frame["status"].cat.categories) == STATUSES + ["NoData"]
    assert list(frame["fluid"].astype(str)) == list(columns["fluid"])
    assert list(frame["status"].astype(str)) == list(columns["status"])


def test_the_notebooks_pivot_lists_the_fluids_in_the_programs_order():
    frame = spraycool.sweep(fluid="all", diameter_um=[200, 400, 1000, 2000], as_frame=True)
    table = frame.pivot(index="fluid", columns="diameter_um", values="chf_W_per_cm2")
    assert list(table.index) == PROGRAM_FLUIDS


# --- evaluate_many ----------------------------------------------------------


def test_evaluate_many_equals_evaluate_row_by_row_curves_included():
    paired = {key: [d[key] for d in DESIGNS] for key in DESIGNS[0]}
    many = spraycool.evaluate_many(**paired)
    assert tuple(many.rows) == spraycool.COLUMNS
    for i, inputs in enumerate(DESIGNS):
        one = spraycool.evaluate(**inputs).to_dict()
        for name in spraycool.COLUMNS:
            if name == "fault":
                assert many.rows[name][i] == ""
                continue
            got = many.rows[name][i]
            if isinstance(one[name], float) and np.isnan(one[name]):
                assert np.isnan(got), (i, name)
            else:
                assert got == one[name], (i, name)
        assert many.curves["curve_superheat_C"][i].tolist() == one["curve_superheat_C"]
        assert many.curves["curve_flux_W_per_cm2"][i].tolist() == one["curve_flux_W_per_cm2"]
    assert [len(c) for c in many.curves["curve_flux_W_per_cm2"]][3:] == [0, 0]  # the refused ones


def test_evaluate_many_takes_a_design_searchs_rows_and_gives_long_form_curves():
    found = spraycool.design(200, max_superheat_C=20, top=50, as_frame=True)
    many = spraycool.evaluate_many(**{k: found.rows[k] for k in ["fluid", *INPUTS]}, as_frame=True)
    assert len(many.rows) == 50
    # The search's rows are the double evaluation; evaluate's the report's 80-bit one.
    np.testing.assert_allclose(many.rows["chf_W_per_cm2"], found.rows["chf_W_per_cm2"], rtol=1e-12)
    # The search spans the shipped fluids too: the categories are the nine,
    # then those of them the ranked rows show, in their order.
    shown = [name for name in SHIPPED_FLUIDS if name in set(found.rows["fluid"].astype(str))]
    assert list(many.rows["fluid"].cat.categories) == list(found.rows["fluid"].cat.categories) == PROGRAM_FLUIDS + shown
    curves = many.curves
    assert list(curves.columns) == ["row", "curve_superheat_C", "curve_flux_W_per_cm2"]
    assert len(curves) == many.rows["curve_points"].sum()
    # Each row's curve doubles its superheat from 1 C, as the report's chart does.
    for row, curve in curves.groupby("row"):
        assert list(curve["curve_superheat_C"]) == [2.0 ** k for k in range(len(curve))]
    last = spraycool.evaluate(**{k: found.rows[k].iloc[-1] for k in ["fluid", *INPUTS]})
    np.testing.assert_array_equal(curves[curves["row"] == 49]["curve_flux_W_per_cm2"], last.curve_flux_W_per_cm2)


@pytest.mark.parametrize("call, error, message", [
    (dict(diameter_um=[400, 500], distance_mm=[20, 30, 40]), ValueError,
     "paired inputs need equal lengths (or one value); given fluid 1, temperature_C 1, diameter_um 2, "
     "pressure_drop_bar 1, distance_mm 3"),
    (dict(diameter_um=[400, 150]), ValueError, "diameter_um"),
    (dict(fluid=["Water", "Mercury"]), ValueError, "fluid"),
    (dict(temperature_C=[]), ValueError, "temperature_C is empty"),
    (dict(diameter_um=["400", "200:400:100"]), ValueError, "diameter_um takes one value per design here"),
    (dict(fluid=[b"Water"]), TypeError, "fluid takes numbers or text"),
])
def test_evaluate_many_refuses_what_evaluate_refuses_and_unequal_lengths(call, error, message):
    with pytest.raises(error, match=re.escape(message)):
        spraycool.evaluate_many(**call)
    if message == "diameter_um":
        # The same message as evaluate() gives for that value.
        with pytest.raises(ValueError) as one:
            spraycool.evaluate(diameter_um=150)
        with pytest.raises(ValueError) as many:
            spraycool.evaluate_many(**call)
        assert str(many.value) == str(one.value)


def test_evaluate_many_repeats_an_input_of_one_value():
    # One value in any form evaluate() takes: a 0-d array, a numpy integer, a whole float.
    many = spraycool.evaluate_many(diameter_um=np.arange(200, 2001, 450), temperature_C=np.array(30),
                                   pressure_drop_bar=[np.int64(3)] * 5, distance_mm=30.0)
    assert list(many.rows["diameter_um"]) == [200, 650, 1100, 1550, 2000]
    assert set(many.rows["fluid"]) == {"Water"} and set(many.rows["temperature_C"]) == {30}
    assert set(many.rows["pressure_drop_bar"]) == {3} and set(many.rows["distance_mm"]) == {30}
    # True is refused as evaluate() refuses it, though True == 1 as a key.
    with pytest.raises(ValueError) as one:
        spraycool.evaluate(pressure_drop_bar=True)
    with pytest.raises(ValueError) as many_error:
        spraycool.evaluate_many(pressure_drop_bar=[1, True])
    assert str(many_error.value) == str(one.value)
    assert many.rows["chf_W_per_cm2"][np.searchsorted(many.rows["diameter_um"], 200)] > 0


# --- memory -----------------------------------------------------------------


def refuse_to_run(*args, **kwargs):
    raise AssertionError("the search ran")


def test_a_sweep_too_large_for_memory_is_refused_before_it_starts(monkeypatch):
    monkeypatch.setattr(_columns, "available_memory", lambda: 2**30)
    monkeypatch.setattr(spraycool._core, "sweep", refuse_to_run)
    # 9 fluids x 171 temperatures x 181 diameters x 15 pressure drops = 4,178,385 rows,
    # each of more than 128 bytes (ten float64 results alone are 80): over half of 1 GiB.
    with pytest.raises(MemoryError) as refused:
        spraycool.sweep(fluid="all", temperature_C="-40:130:1", diameter_um="200:2000:10", pressure_drop_bar="1:15:1")
    assert isinstance(refused.value, spraycool.TooLargeError)
    assert refused.value.rows == 4_178_385 and refused.value.available == 2**30
    assert refused.value.bytes > 4_178_385 * 128
    message = str(refused.value)
    assert message.startswith("a sweep of 4,178,385 rows would take about ")
    assert "GiB, more than half of the 1.0 GiB of memory available; narrow the inputs" in message


def test_a_design_search_keeping_every_design_is_refused_when_too_large(monkeypatch):
    monkeypatch.setattr(_columns, "available_memory", lambda: 2**20)
    monkeypatch.setattr(spraycool._core, "design", refuse_to_run)
    with pytest.raises(spraycool.TooLargeError, match=r"^a design search keeping of 979,020 rows .* give top a number"):
        spraycool.design(200, top=0)
    # Keeping 20 is small whatever the space.
    monkeypatch.undo()
    monkeypatch.setattr(_columns, "available_memory", lambda: 2**20)
    assert len(spraycool.design(200, top=20, fluid="Water")[0]["rank"]) == 20


MEMINFO = "MemTotal:       16777216 kB\nMemFree:         1048576 kB\nMemAvailable:    8388608 kB\n"  # 8 GiB available


@pytest.mark.parametrize("files, available", [
    ({"/proc/meminfo": MEMINFO}, 8 * 2**30),
    # cgroup v1: a 1 GiB limit with 256 MiB used leaves 768 MiB.
    ({"/proc/meminfo": MEMINFO, "/proc/self/cgroup": "5:cpu:/\n4:memory:/job\n",
      "/sys/fs/cgroup/memory/job/memory.limit_in_bytes": "1073741824\n",
      "/sys/fs/cgroup/memory/job/memory.usage_in_bytes": "268435456\n"}, 768 * 2**20),
    # cgroup v2, seen from inside the group's namespace (its folder is the root).
    ({"/proc/meminfo": MEMINFO, "/proc/self/cgroup": "0::/job\n",
      "/sys/fs/cgroup/memory.max": "2147483648\n", "/sys/fs/cgroup/memory.current": "1073741824\n"}, 2**30),
    # No limit, or a limit above what the machine has: MemAvailable.
    ({"/proc/meminfo": MEMINFO, "/proc/self/cgroup": "0::/job\n", "/sys/fs/cgroup/job/memory.max": "max\n",
      "/sys/fs/cgroup/job/memory.current": "1073741824\n"}, 8 * 2**30),
    ({"/proc/meminfo": MEMINFO, "/proc/self/cgroup": "4:memory:/\n",
      "/sys/fs/cgroup/memory/memory.limit_in_bytes": "9223372036854771712\n",
      "/sys/fs/cgroup/memory/memory.usage_in_bytes": "1073741824\n"}, 8 * 2**30),
    ({}, None),  # not Linux: nothing known, nothing refused
])
def test_the_memory_available_is_the_least_of_the_machines_and_the_control_groups(monkeypatch, files, available):
    import io

    def fake_open(path, *args, **kwargs):
        if path not in files:
            raise FileNotFoundError(path)
        return io.StringIO(files[path])

    monkeypatch.setattr(_columns, "open", fake_open, raising=False)
    assert _columns.available_memory() == available


def test_a_sweep_larger_than_any_machines_memory_is_refused():
    # Every whole value of each input: 9 x 171 x 1801 x 15 x 31 = 1,288,858,635 rows, over 150 GiB.
    with pytest.raises(spraycool.TooLargeError, match="a sweep of 1,288,858,635 rows"):
        spraycool.sweep(fluid="all", temperature_C="-40:130:1", diameter_um="200:2000:1",
                        pressure_drop_bar="1:15:1", distance_mm="20:50:1")


# --- progress ----------------------------------------------------------------


def test_progress_true_shows_a_bar_that_ends_at_the_row_count(capsys):
    rows = spraycool.sweep(fluid="all", diameter_um="200:2000:50", progress=True)
    err = capsys.readouterr().err
    assert len(rows["fluid"]) == 333
    assert re.search(r"sweep: 100%\|.*\| 333/333 ", err), err
    # Water's whole field: 18 temperatures x 37 diameters x 15 pressure drops x 7 distances = 69,930.
    spraycool.design(200, fluid="Water", progress=True)
    err = capsys.readouterr().err
    assert re.search(r"design search: 100%\|.*\| 69\.9k/69\.9k ", err), err


def test_a_bar_counts_the_rows_as_they_are_made(capsys, monkeypatch):
    # The core reports the rows made at each of its checks (every 10 ms), and
    # once more when the rows are made: counts of whole rows, never going
    # back, ending at the total however quickly the sweep ended (on many
    # cores this one ends before the first check).
    seen = []
    real = spraycool._core.sweep

    def sweep(*args, progress=None, **kwargs):
        return real(*args, progress=lambda done: (seen.append(done), progress(done)), **kwargs)

    monkeypatch.setattr(spraycool._core, "sweep", sweep)
    rows = spraycool.sweep(fluid="all", temperature_C="-40:130:10", diameter_um="200:2000:50",
                           pressure_drop_bar="1:15:1", distance_mm="20:50:5", progress=True)
    assert len(rows["fluid"]) == 9 * 18 * 37 * 15 * 7 == 629_370
    assert seen and seen == sorted(seen) and seen[-1] == 629_370
    assert "629k/629k" in capsys.readouterr().err


@pytest.mark.parametrize("progress, jupyter, shown", [
    (None, False, False),
    (False, True, False),
    (None, True, True),  # expected to take long: shown unasked in Jupyter
])
def test_a_bar_shows_when_asked_or_in_jupyter_for_long_work(capsys, monkeypatch, progress, jupyter, shown):
    monkeypatch.setattr(_progress, "in_jupyter", lambda: jupyter)
    monkeypatch.setattr(_progress, "ROWS_PER_SECOND", 10)  # 333 rows: 33 s expected
    spraycool.sweep(fluid="all", diameter_um="200:2000:50", progress=progress)
    assert ("333/333" in capsys.readouterr().err) == shown


def test_without_tqdm_no_bar_and_no_error(capsys, monkeypatch):
    monkeypatch.setitem(sys.modules, "tqdm", None)  # import tqdm raises ImportError
    assert len(spraycool.sweep(fluid="all", progress=True)["fluid"]) == 9
    assert capsys.readouterr().err == ""


# --- identity ----------------------------------------------------------------


def test_the_version_is_the_projects_and_in_the_package_metadata():
    project = re.search(r"project\(\w+ VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text()).group(1)
    assert spraycool.__version__ == project
    assert importlib.metadata.version("spraycool") == project
    assert importlib.metadata.metadata("spraycool")["Name"] == "spraycool"
