#!/usr/bin/env python3
"""Study files through spray-eval: --save-study writes a study that the JSON
Schema in docs/ accepts and that --study runs to the same report and design
rows as the options themselves, also where the fluid file it needs is gone;
broken studies are refused with where and what is wrong, and nothing is run.

Usage: spray_eval_study_test.py PATH-TO-spray-eval SCHEMA
"""
import json
import os
import shutil
import sys

import jsonschema

from spray_eval_checks import check, run, run_tests

SCHEMA = json.load(open(sys.argv[2], encoding="utf-8"))
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(sys.argv[2])), "..", "data", "tests", "fixtures")


def without_created(text):
    """A report without its first line, the one with the date and time."""
    return text.split("\n", 1)[1]


def test_saved_study_runs_as_its_options():
    shutil.copy(os.path.join(FIXTURES, "CoolX.csv"), "CoolX.csv")
    options = ["--fluid-file", "CoolX.csv", "--fluid", "coolx", "--temperature", "20", "--diameter", "500"]
    direct = run(options + ["--save-study", "report.json"])
    check(direct.returncode == 0, f"--save-study: {direct.returncode} {direct.stderr}")
    check(direct.stdout == run(options).stdout.replace(run(options).stdout.split("\n")[0], direct.stdout.split("\n")[0]),
          "--save-study changed the output")
    study = json.load(open("report.json", encoding="utf-8"))
    jsonschema.validate(study, SCHEMA)
    check(study["inputs"] == {"fluid": "coolx", "temperature_C": "20", "diameter_um": "500"}, f"inputs: {study}")
    check(study["fluid_files"][0]["name"] == "CoolX.csv" and
          study["fluid_files"][0]["text"] == open("CoolX.csv", encoding="utf-8").read(), "the fluid file's text")
    os.remove("CoolX.csv")  # the study carries it
    opened = run(["--study", "report.json"])
    check(opened.returncode == 0, f"--study: {opened.returncode} {opened.stderr}")
    check(without_created(opened.stdout) == without_created(direct.stdout), "the study's report differs")

    design = ["--design", "--heat-flux", "150", "--max-wall-temperature", "90", "--safety-factor", "1.2",
              "--fluid", "water,r1234ze", "--diameter", "300:900:100", "--rank-by", "margin", "--top", "7",
              "--pareto-only"]
    rows = run(design + ["--save-study", "design.json"])
    check(rows.returncode == 0, f"design --save-study: {rows.returncode} {rows.stderr}")
    study = json.load(open("design.json", encoding="utf-8"))
    jsonschema.validate(study, SCHEMA)
    check(study["design"]["field"] == {"fluid": "water,r1234ze", "diameter_um": "300:900:100"}, f"field: {study}")
    opened = run(["--study", "design.json"])
    start = without_created(run([]).stdout)
    check(opened.returncode == 0, f"--study design: {opened.returncode} {opened.stderr}")
    # The report of its (start) inputs, then the design table.
    check(without_created(opened.stdout) == start + rows.stdout, "the study's design rows differ")


def test_study_takes_the_output_options():
    """--study with --format and the other output options writes what the
    study's options with the same output options write."""
    shutil.copy(os.path.join(FIXTURES, "CoolX.csv"), "CoolX.csv")
    one = ["--fluid-file", "CoolX.csv", "--fluid", "coolx", "--temperature", "20"]
    check(run(one + ["--save-study", "one.json"]).returncode == 0, "one --save-study")
    rows = ["--fluid", "water", "--temperature", "20:40:10", "--diameter", "400,600"]
    check(run(rows + ["--save-study", "rows.json"]).returncode == 0, "rows --save-study")
    design = ["--design", "--heat-flux", "150", "--max-wall-temperature", "90", "--fluid", "water",
              "--diameter", "300:900:200"]
    check(run(design + ["--save-study", "design.json"]).returncode == 0, "design --save-study")
    cases = [
        # study, output options, the options' own runs whose outputs it writes in order, whether a report leads
        ("one.json", ["--format", "csv"], [one + ["--format", "csv"]], False),
        ("one.json", ["--format=jsonl"], [one + ["--format=jsonl"]], False),
        ("one.json", ["--form", "memo"], [one + ["--form", "memo"]], True),
        ("rows.json", ["--format", "table"], [rows + ["--format", "table"]], False),
        ("design.json", ["--format", "csv"], [["--format", "csv"], design + ["--format", "csv"]], False),
        ("design.json", ["--format", "jsonl"], [["--format", "jsonl"], design + ["--format", "jsonl"]], False),
        ("design.json", ["--format", "report"], [[], design], True),
    ]
    for name, output, runs, report in cases:
        opened = run(["--study", name] + output)
        check(opened.returncode == 0, f"{name} {output}: {opened.returncode} {opened.stderr}")
        expected, got = "".join(run(r).stdout for r in runs), opened.stdout
        if report:  # the report's date and time are the run's
            expected, got = without_created(expected), without_created(got)
        check(got == expected, f"{name} {output}: {got[:200]!r} is not {expected[:200]!r}")
    # --with-context: the design table's context lines, whose time is the run's.
    context = run(["--study", "design.json", "--format", "csv", "--with-context"])
    check(context.returncode == 0, f"--with-context: {context.stderr}")
    design_part = context.stdout[context.stdout.index("# "):]
    own = run(design + ["--format", "csv", "--with-context"]).stdout
    strip = lambda text: [line for line in text.splitlines() if not line.startswith("# saved ")]
    check(strip(design_part) == strip(own), f"--with-context: {design_part[:300]!r} is not {own[:300]!r}")
    refused = [
        (["--with-context"], "one.json", "--with-context applies to a study holding a design search only"),
        (["--format", "report"], "rows.json", "--format report writes one combination"),
        (["--append", "--format", "csv"], "one.json", "--append applies to --format report only"),
        (["--format", "xml"], "one.json", "--format"),
        (["--diameter", "300"], "one.json", "--study FILE takes no other option than"),
    ]
    for output, name, words in refused:
        result = run(["--study", name] + output)
        check(result.returncode == 2 and result.stdout == "" and words in result.stderr,
              f"{name} {output}: {result.returncode} {result.stdout[:80]!r} {result.stderr!r}")
    os.remove("CoolX.csv")


def study(**members):
    text = {"format": "spraycool-study", "version": 1, "inputs": {}}
    text.update(members)
    return text


BROKEN = [
    ("not JSON", "{\"format\":", "/: is not JSON: parse error at line 1, column 11"),
    ("not a study", json.dumps({"format": "other", "version": 1, "inputs": {}}), "/format: must be \"spraycool-study\""),
    ("a newer version", json.dumps(study(version=2)),
     "/version: the study is of format version 2, written by a newer program; this one (spraycool 1.0) reads version 1"),
    ("no inputs", json.dumps({"format": "spraycool-study", "version": 1}), "/inputs: is missing"),
    ("an unknown member", json.dumps(study(colour="red")), "/colour: is not part of a study here"),
    ("a number for a text", json.dumps(study(inputs={"temperature_C": 30})),
     "/inputs/temperature_C: must be a text (a JSON string)"),
    ("a value out of range", json.dumps(study(inputs={"temperature_C": "500"})),
     "/inputs/temperature_C: temperature_C '500' is not a whole number in -40..130 (C)"),
    ("an unknown fluid", json.dumps(study(inputs={"fluid": "coolx"})), "/inputs/fluid: "),
    ("a field value out of range", json.dumps(study(design={"heat_flux_W_per_cm2": "150", "field": {"distance_mm": "5"}})),
     "/design/field/distance_mm: distance_mm '5'"),
    ("no heat flux", json.dumps(study(design={"field": {}})), "/design/heat_flux_W_per_cm2: is missing"),
    ("both wall limits", json.dumps(study(design={"heat_flux_W_per_cm2": "150", "max_superheat_C": "20",
                                                  "max_wall_temperature_C": "60"})), "/design"),
    ("a broken fluid file", json.dumps(study(fluid_files=[{"name": "x.csv", "text": "name,X\n"}])),
     "/fluid_files/0/text: x.csv:"),
]


def test_broken_studies_are_refused_with_where():
    for what, text, words in BROKEN:
        with open("broken.json", "w", encoding="utf-8") as f:
            f.write(text)
        result = run(["--study", "broken.json"])
        check(result.returncode == 2, f"{what}: exit {result.returncode}")
        check(result.stdout == "", f"{what}: wrote {result.stdout[:80]!r}")
        check(f"spray-eval: --study 'broken.json': {words}" in result.stderr, f"{what}: {result.stderr!r}")
    other = run(["--study", "broken.json", "--temperature", "30"])
    check(other.returncode == 2 and "--study FILE takes no other option" in other.stderr, f"with options: {other.stderr}")
    missing = run(["--study", "no such study.json"])
    check(missing.returncode == 2 and "cannot be read" in missing.stderr, f"missing: {missing.stderr}")


TESTS = (test_saved_study_runs_as_its_options, test_study_takes_the_output_options,
         test_broken_studies_are_refused_with_where)
sys.exit(run_tests(TESTS))
