"""Designs.to_csv: the rows as spray-eval --design --format csv writes them,
after the search's context as "# " lines that pandas skips; a field holding
"#" quoted so that no row reads as a comment."""

import os
import pickle
import subprocess

import pandas
import pytest

import spraycool
from spraycool import _export

SPRAY_EVAL = os.environ["SPRAY_EVAL"]


def spray_eval(*args):
    return subprocess.run([SPRAY_EVAL, *args], capture_output=True, text=True, check=True).stdout


def split(text):
    """The "# " lines at a file's head, and the rest."""
    lines = text.splitlines(keepends=True)
    head = 0
    while head < len(lines) and lines[head].startswith("# "):
        head += 1
    return lines[:head], "".join(lines[head:])


@pytest.mark.parametrize("as_frame", [False, True])
def test_to_csv_writes_spray_evals_rows_after_its_context(tmp_path, as_frame):
    options = ["--heat-flux", "150", "--max-superheat", "25", "--safety-factor", "1.2", "--fluid", "water,r245fa",
               "--rank-by", "flow", "--top", "0", "--pareto-only"]
    designs = spraycool.design(150, max_superheat_C=25, safety_factor=1.2, fluid=["water", "r245fa"],
                               rank_by="flow", top=0, pareto_only=True, as_frame=as_frame)
    path = tmp_path / "designs.csv"
    designs.to_csv(path)
    context, rows = split(path.read_text(encoding="utf-8"))
    assert rows == spray_eval("--design", "--format", "csv", *options)
    framed, _ = split(spray_eval("--design", "--format", "csv", "--with-context", *options))
    # The same lines as spray-eval's but for the time each was saved.
    assert context[:-1] == framed[:-1]
    assert context[-1].startswith("# saved ") and framed[-1].startswith("# saved ")
    assert "# requirement: 150 W/cm^2 at a wall superheat of at most 25 C, CHF safety factor 1.2\n" in context
    read = pandas.read_csv(path, comment="#")
    assert list(read.columns) == list(spraycool.DESIGN_COLUMNS)
    assert len(read) == designs.counts["meeting"] or len(read) == len(designs.rows["rank"])


def test_a_field_holding_a_hash_is_quoted_and_read_back(tmp_path):
    fixture = os.path.join(os.environ["SPRAY_SOURCE_DIR"], "data", "tests", "fixtures", "H2O.csv")
    with open(fixture, encoding="utf-8") as f:
        text = f.read().replace("short name,H2O", "short name,W#2").replace("name,Water file", "name,Water hash")
    path = tmp_path / "hash.csv"
    path.write_text(text, encoding="utf-8")
    spraycool.load_fluid(path)
    designs = spraycool.design(200, fluid="W#2", top=5)
    out = tmp_path / "designs.csv"
    designs.to_csv(out)
    _, rows = split(out.read_text(encoding="utf-8"))
    assert rows.splitlines()[1].startswith('1,"W#2",')
    assert rows == spray_eval("--fluid-file", str(path), "--design", "--heat-flux", "200", "--fluid", "W#2",
                              "--top", "5", "--format", "csv")
    assert list(pandas.read_csv(out, comment="#")["fluid"]) == ["W#2"] * 5


# Numbers as C++'s std::to_chars writes the shortest round trip: the fixed
# form unless the scientific one is shorter.
@pytest.mark.parametrize("value, text", [
    (628.3185399999999, "628.3185399999999"), (100000.0, "1e+05"), (120000.0, "120000"), (1e-05, "1e-05"), (0.0001234, "0.0001234"),
    (1.234e-05, "1.234e-05"), (1.5e16, "1.5e+16"), (-2.5, "-2.5"), (0.5, "0.5"), (123.0, "123"),
    (1e22, "1e+22"), (float("nan"), ""),
])
def test_numbers_are_written_as_spray_eval_writes_them(value, text):
    assert _export._number_text(value) == text


def test_designs_keep_their_context_through_a_pickle():
    designs = spraycool.design(200, fluid="water", top=3)
    assert designs.context.startswith("# spraycool " + spraycool.__version__ + " design search\n")
    assert pickle.loads(pickle.dumps(designs)).context == designs.context
