"""The package's type information under Debian's mypy: correct code passes,
wrong calls fail, and help() shows the real types."""
import inspect
import json
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import spraycool

SOURCE = Path(os.environ["SPRAY_SOURCE_DIR"])

# Every function, called as the documentation says, results used by their types.
TYPED = """
import numpy as np
import numpy.typing as npt
import spraycool

names: list[str] = [f.name for f in spraycool.fluids()]
props: dict = spraycool.properties("R134a", 30)
r: spraycool.Result = spraycool.evaluate("Water", 30, 400, 3, 30)
r2 = spraycool.evaluate(fluid=7, temperature_C=np.int64(30), diameter_um=400.0)
chf: float = r.chf_W_per_cm2 + r2.chf_W_per_cm2
curve: npt.NDArray[np.float64] = r.curve_flux_W_per_cm2
plain: dict = r.to_dict()
text: str = r.report(form="file") + r._repr_html_()
rows = spraycool.sweep(fluid="all", diameter_um="200:2000:50", progress=False)
water: npt.NDArray[np.bool_] = rows["fluid"] == "Water"
column: npt.NDArray = rows["chf_W_per_cm2"]
by_list = spraycool.sweep(fluid=["Water", 3], temperature_C=range(0, 100, 10), pressure_drop_bar=np.arange(1, 16))
frame = spraycool.sweep(as_frame=True)
table = frame.pivot(index="fluid", columns="diameter_um", values="chf_W_per_cm2")
found: spraycool.Designs = spraycool.design(200, max_superheat_C=20, top=10, rank_by="margin", pareto_only=False)
counts: dict[str, int] = found.counts
many: spraycool.Evaluations = spraycool.evaluate_many(fluid=found.rows["fluid"], diameter_um=[400, 500])
flux: list = many.curves["curve_flux_W_per_cm2"]
version: str = spraycool.__version__
try:
    spraycool.sweep(fluid="all", temperature_C="-40:130:1", diameter_um="200:2000:1")
except spraycool.TooLargeError as error:
    needed: int = error.bytes
from pathlib import Path
try:
    h2o: spraycool.Fluid = spraycool.load_fluid("H2O.csv")
    coolx = spraycool.load_fluid(Path("CoolX.csv"))
except spraycool.FluidFileError as refused:
    where: tuple[str, int, int, str] = (refused.path, refused.line, refused.column, refused.problem)
origin: str = h2o.origin
source: str | None = h2o.path
cited: tuple[str, ...] = h2o.sources
number: int = coolx.number
conductivity: float | None = spraycool.properties(coolx, 20)["vapor_conductivity_W_per_m_K"]
own = spraycool.evaluate(h2o)
known = spraycool.sweep(fluid=[h2o, "known", 15], as_frame=True)
paired = spraycool.evaluate_many(fluid=[h2o, "Water"])
searched = spraycool.design(200, fluid=coolx)
"""

# Each a call mypy must refuse, with the words of its message.
WRONG = [
    ('spraycool.evaluate(temperature_C="thirty")', 'Argument "temperature_C" to "evaluate" has incompatible type "str"'),
    ("spraycool.evaluate(diameter=400)", 'Unexpected keyword argument "diameter" for "evaluate"'),
    ("spraycool.sweep(pressure_drop_bar=None)", 'No overload variant of "sweep" matches argument type "None"'),
    ('spraycool.design("200")', 'Argument 1 to "design" has incompatible type "str"'),
    ('spraycool.sweep(as_frame="yes")', 'No overload variant of "sweep" matches argument type "str"'),
    ('x: int = spraycool.sweep()["fluid"]', 'Incompatible types in assignment'),
    ("spraycool.evaluate_many(fluid=[1.5])", 'List item 0 has incompatible type "float"'),
    ("spraycool.load_fluid(15)", 'Argument 1 to "load_fluid" has incompatible type "int"'),
    ('spraycool.load_fluid(b"H2O.csv")', 'Argument 1 to "load_fluid" has incompatible type "bytes"'),
    ("x: str = spraycool.fluids()[14].path", 'Incompatible types in assignment'),
]


def mypy(tmp_path, files):
    """Debian's mypy on the files, the package found on the tests' PYTHONPATH."""
    paths = [os.path.abspath(p) for p in os.environ["PYTHONPATH"].split(os.pathsep) if p]
    env = dict(os.environ, MYPYPATH=os.pathsep.join(paths))
    run = subprocess.run(
        [sys.executable, "-m", "mypy", "--ignore-missing-imports", "--no-color-output", "--show-error-codes",
         "--cache-dir", str(tmp_path / "cache"), *map(str, files)],
        capture_output=True, text=True, env=env, cwd=tmp_path)
    return run.returncode, run.stdout + run.stderr


def test_a_typed_script_using_every_function_passes_mypy(tmp_path):
    script = tmp_path / "typed.py"
    # The revealed types show that mypy read the package's own.
    script.write_text(TYPED + "reveal_type(rows)\nreveal_type(many)\n")
    code, out = mypy(tmp_path, [script])
    assert code == 0, out
    assert 'Revealed type is "builtins.dict[builtins.str, numpy.ndarray[Any, numpy.dtype[Any]]]"' in out
    assert 'Revealed type is "Tuple[Any, Any, fallback=spraycool._many.Evaluations]"' in out


def test_wrong_calls_fail_mypy(tmp_path):
    files = []
    for i, (call, _) in enumerate(WRONG):
        files.append(tmp_path / f"wrong{i}.py")
        files[-1].write_text(f"import spraycool\n{call}\n")
    code, out = mypy(tmp_path, files)
    assert code == 1
    for i, (call, words) in enumerate(WRONG):
        errors = [line for line in out.splitlines() if line.startswith(f"wrong{i}.py:2: error:")]
        assert errors and words in errors[0], (call, out)


def test_the_notebooks_code_and_the_manuals_examples_pass_mypy(tmp_path):
    notebook = json.loads((SOURCE / "examples" / "design-study.ipynb").read_text())
    cells = ["".join(c["source"]) for c in notebook["cells"] if c["cell_type"] == "code"]
    (tmp_path / "notebook.py").write_text("\n\n".join(cells) + "\n")
    # The README's example and the module's own page in docs/.
    readme = (SOURCE / "README.md").read_text() + (SOURCE / "docs" / "python.md").read_text()
    # The scripts fed to python3 on a here-document, and the sessions shown
    # with the interpreter's prompt (its lines with a prompt are the code).
    code = re.findall(r"/usr/bin/python3 - <<'EOF'\n(.*?)\nEOF\n", readme, re.S)
    for block in readme.split("```pycon\n")[1:]:
        lines = block.split("```")[0].splitlines()
        code.append("\n".join(line[4:] for line in lines if line.startswith((">>> ", "... "))))
    assert len(code) >= 3 and any("evaluate_many" in block for block in code)
    (tmp_path / "readme.py").write_text("\n\n".join(code) + "\n")
    status, out = mypy(tmp_path, [tmp_path / "notebook.py", tmp_path / "readme.py"])
    assert status == 0, out


@pytest.mark.parametrize("function", [spraycool.evaluate, spraycool.sweep, spraycool.design,
                                      spraycool.evaluate_many, spraycool.properties, spraycool.load_fluid,
                                      spraycool.fluids])
def test_help_shows_real_types_not_quoted_text(function):
    signature = inspect.signature(function)
    annotations = [p.annotation for p in signature.parameters.values()] + [signature.return_annotation]
    assert not [a for a in annotations if isinstance(a, str)]
    shown = str(signature)
    assert "'int" not in shown and "'Values'" not in shown
    if function is spraycool.sweep:
        assert "-> dict[str, numpy.ndarray" in shown and "pandas.DataFrame" in shown
