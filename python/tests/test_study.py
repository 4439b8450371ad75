"""spraycool.Study: a study written here opens in spray-eval with the same
report and design rows, one spray-eval wrote opens here, the share link
carries it whole, and a broken study is refused with its place."""

import base64
import json
import os
import pickle
import subprocess
import zlib

import pytest

import spraycool

SPRAY_EVAL = os.environ["SPRAY_EVAL"]
FIXTURES = os.path.join(os.environ["SPRAY_SOURCE_DIR"], "data", "tests", "fixtures")


def spray_eval(*args, cwd=None):
    run = subprocess.run([SPRAY_EVAL, *args], capture_output=True, text=True, cwd=cwd, check=False)
    assert run.returncode == 0, run.stderr
    return run.stdout


def without_created(report):
    return report.split("\n", 1)[1]


def coolx_text():
    with open(os.path.join(FIXTURES, "CoolX.csv"), encoding="utf-8") as f:
        return f.read()


def test_a_study_saved_here_runs_in_spray_eval_alike(tmp_path):
    study = spraycool.Study({"fluid": "coolx", "temperature_C": "20", "diameter_um": "500"},
                            {"heat_flux_W_per_cm2": "150", "max_wall_temperature_C": "90", "top": "6",
                             "rank_by": "margin", "field": {"fluid": "water,coolx", "diameter_um": "300:900:100"}},
                            [("CoolX.csv", coolx_text())])
    path = tmp_path / "study.json"
    study.save(path)
    assert json.loads(path.read_text(encoding="utf-8"))["program"] == "spraycool " + spraycool.__version__
    out = spray_eval("--study", str(path), cwd=tmp_path)
    opened = spraycool.Study.load(path)  # loads CoolX, as the study carries it
    assert opened == study
    report = opened.evaluate().report(form="file").replace("\r\n", "\n")
    designs = opened.design()
    designs.to_csv(tmp_path / "designs.csv")
    table_start = out.index(" " * 0 + "150 W/cm^2")
    assert without_created(out[:table_start].replace("\r\n", "\n")).rstrip("\f\n") == \
        without_created(report).rstrip("\f\n")
    assert designs.summary.startswith("150 W/cm^2 at a wall temperature of at most 90 C")
    assert len(designs.rows["rank"]) == 6


def test_a_study_spray_eval_saved_opens_here(tmp_path):
    (tmp_path / "CoolX.csv").write_text(coolx_text(), encoding="utf-8")
    spray_eval("--fluid-file", "CoolX.csv", "--design", "--heat-flux", "150", "--fluid", "coolx,water",
               "--pressure-drop", "2:6:2", "--top", "9", "--format", "csv", "--save-study", "s.json", cwd=tmp_path)
    (tmp_path / "CoolX.csv").unlink()
    study = spraycool.Study.load(tmp_path / "s.json")
    assert study.search["field"] == {"fluid": "coolx,water", "pressure_drop_bar": "2:6:2"}
    study.design().to_csv(tmp_path / "here.csv")
    here = (tmp_path / "here.csv").read_text(encoding="utf-8")
    rows = "".join(line for line in here.splitlines(True) if not line.startswith("# "))
    (tmp_path / "CoolX.csv").write_text(coolx_text(), encoding="utf-8")
    assert rows == spray_eval("--fluid-file", "CoolX.csv", "--design", "--heat-flux", "150", "--fluid", "coolx,water",
                              "--pressure-drop", "2:6:2", "--top", "9", "--format", "csv", cwd=tmp_path)


def test_the_share_link_is_raw_deflate_in_base64url():
    study = spraycool.Study({"fluid": "water", "temperature_C": "60"}, None, [("CoolX.csv", coolx_text())])
    link = study.to_link("https://example.org/spraycool.html#old")
    assert link.startswith("https://example.org/spraycool.html#study=")
    payload = link.split("#study=", 1)[1]
    assert set(payload) <= set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_")
    text = zlib.decompress(base64.urlsafe_b64decode(payload + "=" * (-len(payload) % 4)), -15).decode("utf-8")
    assert json.loads(text)["inputs"] == {"fluid": "water", "temperature_C": "60"}
    assert spraycool.Study.from_link(link) == study
    assert spraycool.Study.from_link("study=" + payload) == study
    with pytest.raises(ValueError, match="no '#study='"):
        spraycool.Study.from_link("https://example.org/spraycool.html")
    with pytest.raises(ValueError, match="cannot be read"):
        spraycool.Study.from_link("#study=AAAA")


@pytest.mark.parametrize("members, words", [
    ({"version": 2}, "/version: the study is of format version 2, written by a newer program"),
    ({"inputs": {"diameter_um": "5"}}, "/inputs/diameter_um: diameter_um '5' is not a whole number in 200..2000"),
    ({"colour": "red"}, "/colour: is not part of a study here"),
    ({"design": {"heat_flux_W_per_cm2": "150", "rank_by": "speed"}}, "/design/rank_by: "),
])
def test_a_broken_study_is_refused_with_its_place(members, words):
    data = {"format": "spraycool-study", "version": 1, "inputs": {}}
    data.update(members)
    with pytest.raises(ValueError, match="^" + words.replace("(", r"\(").replace(".", r"\.")):
        spraycool.Study.from_json(json.dumps(data))


def test_a_study_pickles():
    study = spraycool.Study({"fluid": "water"}, {"heat_flux_W_per_cm2": "100"}, [])
    assert pickle.loads(pickle.dumps(study)) == study
