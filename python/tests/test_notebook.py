"""The example notebook runs from top to bottom in a real Jupyter kernel
(Debian's python3 with ipykernel) and draws its figures."""
import os
import re
from pathlib import Path

import nbformat
from nbclient import NotebookClient

NOTEBOOK = Path(os.environ["SPRAY_SOURCE_DIR"]) / "examples" / "design-study.ipynb"


def test_the_notebook_runs_and_draws_its_figures(tmp_path, monkeypatch):
    # The kernel inherits the environment: PYTHONPATH finds the built module,
    # and matplotlib uses the kernel's inline back end (Agg drawing, PNG out).
    monkeypatch.delenv("MPLBACKEND", raising=False)
    paths = os.environ.get("PYTHONPATH", "").split(os.pathsep)
    monkeypatch.setenv("PYTHONPATH", os.pathsep.join(os.path.abspath(p) for p in paths if p))
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    NotebookClient(notebook, kernel_name="python3", timeout=120, resources={"metadata": {"path": str(tmp_path)}}).execute()

    code = [c for c in notebook.cells if c.cell_type == "code"]
    outputs = [o for c in code for o in c.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    figures = [c for c in code if any("image/png" in o.get("data", {}) for o in c.outputs)]
    # CHF against diameter; boiling curves against the requirement; the Pareto designs
    assert len(figures) == 3
    assert all("plt.show()" in c.source for c in figures)

    text = "".join(o.get("text", "") for o in outputs)
    assert "333 rows; statuses: ['Okay']" in text
    assert "Water, 90 C, 2000 um, 15 bar, 20 mm: CHF 1159.7 W/cm^2" in text
    verdicts = [line.rsplit(":", 1)[1].strip() for line in text.splitlines() if "the requirement" in line]
    assert verdicts == ["meets the requirement", "misses the requirement", "misses the requirement"]
    assert "Critical heat flux          (W/cm^2)    1159.66 Source" in text
    # The design search: its ranked table as a DataFrame, and the Pareto front.
    assert "accepted combinations meet it; the first 10 by pump power, least first:" in text
    table = next(o for o in code[-2].outputs if o.output_type == "execute_result")
    assert "<table" in table.data["text/html"] and "pump_power_W" in table.data["text/html"]
    assert re.search(r"^[1-9][0-9]* Pareto designs among [1-9][0-9]* meeting designs$", text, re.M)
    assert not list(tmp_path.iterdir())  # the notebook writes no files
