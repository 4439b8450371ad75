"""The example notebook: the README's own command runs it from the top folder;
in a real Jupyter kernel (Debian's python3 with ipykernel) it runs from top to
bottom and draws its figures, with pandas and without; and no legend of its
figures covers a curve."""
import os
import re
import shlex
import subprocess
import warnings
from pathlib import Path

import nbformat
import numpy as np
import pytest
from nbclient import NotebookClient

SOURCE = Path(os.environ["SPRAY_SOURCE_DIR"])
BUILD = Path(os.environ["SPRAY_BUILD_DIR"])
NOTEBOOK = SOURCE / "examples" / "design-study.ipynb"


# The CHF of the notebook's first design, Water at 90 C, 2000 um, 15 bar and
# 20 mm, worked out by hand from the correlations and the table's Water row at
# 90 C (rho_l 965.12, rho_v 0.4235 kg/m^3, mu_l 3.1436e-4 kg/(m s), sigma
# 0.0608 N/m, h_fg 2282.77 kJ/kg), Cd 0.6:
#   U       = sqrt(2 * 1.5e6 / 965.12)                       = 55.75322189 m/s
#   We      = 0.4235 * U^2 * 0.002 / 0.0608                   = 43.30317801
#   Re      = 965.12 * U * 0.002 / 3.1436e-4                   = 342337.1263
#   d32     = 3.67 * 0.002 * (We^0.5 Re)^-0.259 = 0.00734 * 2252754.603^-0.259 = 1.660898770e-4 m
#   Q''     = 0.6 * U * (0.002 / 0.020)^2 (pi cancels)         = 0.3345193313 m/s
#   We_flux = 965.12 * Q''^2 * d32 / 0.0608                    = 0.2950280710
#   CHF     = 0.4235 * 2282.77e3 * Q'' * 2.3 * (965.12 / 0.4235)^0.3 * We_flux^-0.35
#           = 323397.5989 * 2.3 * 10.16993952 * 1.533020037  = 1.159660404e7 W/m^2
WATER_90_CHF_BY_HAND = 1159.660404  # W/cm^2


def readme_notebook_command():
    """The README's command line that runs the notebook, as written there."""
    readme = (SOURCE / "README.md").read_text()
    commands = re.findall(r"`([^`]*jupyter-execute examples/design-study\.ipynb)`", readme)
    assert len(set(commands)) == 1, commands
    return commands[0]


def test_the_readmes_command_runs_the_notebook_from_the_top_folder():
    # The README's words for the build folder give way to the build under
    # test, relative to the top folder as the README's build folder is;
    # nothing else of the command changes. The module comes only from the
    # command's PYTHONPATH.
    command = readme_notebook_command()
    words = shlex.split(command, posix=False)
    assert words[0].startswith("PYTHONPATH=") and "build/python" in words[0], command
    build = os.path.relpath(BUILD, SOURCE)
    words[0] = words[0].replace("build/python", f"{build}/python")
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "MPLBACKEND")}
    env["PYDEVD_DISABLE_FILE_VALIDATION"] = "1"
    run = subprocess.run(["bash", "-c", " ".join(words)], cwd=SOURCE, env=env, capture_output=True, text=True,
                         timeout=600)
    assert run.returncode == 0, f"{' '.join(words)}:\n{run.stdout}\n{run.stderr}"


def execute(tmp_path, monkeypatch, extra_path=()):
    """The notebook executed in a kernel that starts in an empty folder."""
    # The kernel inherits the environment: PYTHONPATH finds the built module,
    # and matplotlib uses the kernel's inline back end (Agg drawing, PNG out).
    monkeypatch.delenv("MPLBACKEND", raising=False)
    paths = [*map(str, extra_path), *os.environ.get("PYTHONPATH", "").split(os.pathsep)]
    monkeypatch.setenv("PYTHONPATH", os.pathsep.join(os.path.abspath(p) for p in paths if p))
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")
    work = tmp_path / "work"
    work.mkdir()
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    NotebookClient(notebook, kernel_name="python3", timeout=300, resources={"metadata": {"path": str(work)}}).execute()
    code = [c for c in notebook.cells if c.cell_type == "code"]
    assert not [o for c in code for o in c.outputs if o.output_type == "error"]
    assert not list(work.iterdir())  # the notebook writes no files
    return code


def printed(code):
    return "".join(o.get("text", "") for c in code for o in c.outputs)


def test_the_notebook_runs_and_draws_its_figures(tmp_path, monkeypatch):
    code = execute(tmp_path, monkeypatch)
    figures = [c for c in code if any("image/png" in o.get("data", {}) for o in c.outputs)]
    # CHF against diameter; boiling curves against the requirement; the Pareto designs
    assert len(figures) == 3
    assert all("plt.show()" in c.source for c in figures)

    text = printed(code)
    assert "333 rows; statuses: ['Okay']" in text
    assert f"Water, 90 C, 2000 um, 15 bar, 20 mm: CHF {WATER_90_CHF_BY_HAND:.1f} W/cm^2" in text
    verdicts = [line.rsplit(":", 1)[1].strip() for line in text.splitlines() if "the requirement" in line]
    assert verdicts == ["meets the requirement", "misses the requirement", "misses the requirement"]
    assert f"Critical heat flux          (W/cm^2)    {WATER_90_CHF_BY_HAND:.2f} Source" in text
    # The design search: its ranked table as a DataFrame, and the Pareto front.
    assert "accepted combinations meet it; the first 10 by pump power, least first:" in text
    table = next(o for o in code[-2].outputs if o.output_type == "execute_result")
    assert "<table" in table.data["text/html"] and "pump_power_W" in table.data["text/html"]
    assert re.search(r"^[1-9][0-9]* Pareto designs among [1-9][0-9]* meeting designs$", text, re.M)


def test_the_notebook_runs_without_pandas(tmp_path, monkeypatch):
    # A pandas that cannot be imported, first on the kernel's path: as on a
    # machine without python3-pandas.
    hidden = tmp_path / "no-pandas"
    (hidden / "pandas").mkdir(parents=True)
    (hidden / "pandas" / "__init__.py").write_text("raise ModuleNotFoundError(\"No module named 'pandas'\")\n")
    code = execute(tmp_path, monkeypatch, extra_path=[hidden])
    text = printed(code)
    results = [o for c in code for o in c.outputs if o.output_type == "execute_result"]
    assert any("pandas is not installed" in o.data["text/plain"] for o in results)
    assert "accepted combinations meet it; the first 10 by pump power, least first:" in text
    # The ten designs as numpy arrays, and the Pareto figure after them.
    assert "'pump_power_W': array([" in results[-1].data["text/plain"]
    assert re.search(r"^[1-9][0-9]* Pareto designs among [1-9][0-9]* meeting designs$", text, re.M)
    assert any("image/png" in o.get("data", {}) for o in code[-1].outputs)


def drawn_points(artist, renderer):
    """The display coordinates a curve or a scatter covers: a line's vertices
    with its segments filled in every pixel, or a scatter's points."""
    if hasattr(artist, "get_xydata"):
        path = artist.get_transform().transform_path(artist.get_path())
        vertices = path.vertices[np.isfinite(path.vertices).all(axis=1)]
        points = [vertices[:1]]
        for a, b in zip(vertices[:-1], vertices[1:]):
            steps = max(2, int(np.hypot(*(b - a))) + 1)
            points.append(a + (b - a) * np.linspace(0, 1, steps)[:, None])
        return np.concatenate(points)
    return artist.get_offset_transform().transform(artist.get_offsets())


def test_no_legend_covers_a_curve(monkeypatch):
    # The notebook's code, run here on matplotlib's Agg back end; every curve,
    # CHF line and scatter of each figure, where it lies within its plot,
    # stays outside the legend's box.
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    plt.close("all")
    monkeypatch.chdir(NOTEBOOK.parent)
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    scope = {}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # plt.show() on Agg says it shows nothing
        for cell in notebook.cells:
            if cell.cell_type == "code":
                exec(compile(cell.source, str(NOTEBOOK), "exec"), scope)
    figures = [plt.figure(n) for n in plt.get_fignums()]
    assert len(figures) == 3
    for number, figure in enumerate(figures, 1):
        renderer = figure.canvas.get_renderer()
        figure.canvas.draw()
        (ax,) = figure.axes
        legend = ax.get_legend()
        assert legend is not None
        box = legend.get_window_extent(renderer)
        plot = ax.get_window_extent(renderer)
        curves = [a for a in ax.lines + ax.collections if a.get_visible()]
        assert curves, f"figure {number}"
        for curve in curves:
            points = drawn_points(curve, renderer)
            inside_plot = ((points[:, 0] >= plot.x0) & (points[:, 0] <= plot.x1) &
                           (points[:, 1] >= plot.y0) & (points[:, 1] <= plot.y1))
            covered = ((points[:, 0] > box.x0) & (points[:, 0] < box.x1) &
                       (points[:, 1] > box.y0) & (points[:, 1] < box.y1) & inside_plot)
            assert not covered.any(), f"figure {number}: the legend covers {curve.get_label()!r}"
    plt.close("all")
