#!/usr/bin/env python3
"""Sweeps through spray-eval as a script would use them: value lists and
ranges, the csv, jsonl and table formats read back with Python's own csv and
json modules, and the rows checked against the report of the same inputs.

Usage: spray_eval_sweep_test.py PATH-TO-spray-eval
"""
import csv
import io
import json
import math
import sys

from spray_eval_checks import check, require_locale, run, run_tests


def csv_rows(args, locale="C"):
    result = run(args + ["--format", "csv"], locale)
    check(result.returncode == 0, f"{args}: exit {result.returncode}: {result.stderr}")
    return list(csv.DictReader(io.StringIO(result.stdout)))


RESULT_COLUMNS = [
    # column, report label, decimals
    ("exit_velocity_m_per_s", "Exit Velocity", 2),
    ("exit_weber", "Exit Weber Number", 2),
    ("exit_reynolds", "Exit Reynolds Number", 0),
    ("mass_flow_g_per_s", "Mass flow", 2),
    ("volume_flow_mL_per_s", "Volume flow", 2),
    ("sauter_diameter_um", "Sauder mean diameter", 2),
    ("target_mass_flux_kg_per_m2_s", "Target mass flux", 4),
    ("target_volume_flux_mm_per_s", "Target volume flux", 4),
    ("chf_W_per_cm2", "Critical heat flux", 2),
    ("reference_flux_W_per_cm2", "Reference flux at 10-C DT", 2),
]
INPUT_COLUMNS = ["temperature_C", "diameter_um", "pressure_drop_bar", "distance_mm"]
HEADER = (["fluid"] + INPUT_COLUMNS + ["status", "fault"] + [c for c, _, _ in RESULT_COLUMNS] +
          ["curve_points"])


def inputs(fluid, temperature, diameter, pressure_drop, distance):
    return ["--fluid", fluid, "--temperature", str(temperature), "--diameter", str(diameter),
            "--pressure-drop", str(pressure_drop), "--distance", str(distance)]


def report_values(text):
    """The report's printed values by label (memo form)."""
    values = {}
    for line in text.splitlines():
        label = line[:43].strip()
        if label and len(line) > 43 and line[43] != " ":
            values[label[:label.find("(")].strip()] = line[43:].split(" ")[0]
    return values


def within_report_rounding(number, printed, decimals):
    """True when the report's text is the number rounded to the report's
    decimals, with at most 8 significant digits."""
    value = float(printed)
    digits_before = len(printed.lstrip("-").split(".")[0].lstrip("0"))
    shown = min(decimals, 8 - digits_before)
    return abs(number - value) <= 0.5 * 10 ** -shown * (1 + 1e-9)


def test_usage_errors():
    cases = [
        (["--diameter", "200:2000"], "--diameter '200:2000' is not a range FROM:TO:STEP of whole numbers"),
        (["--diameter", "200:2000:0"], "--diameter '0' in '200:2000:0' is not a step"),
        (["--pressure-drop", "1,16"], "--pressure-drop '16' in '1,16' is not a whole number in 1..15 (bar)"),
        (["--pressure-drop", "1,,3"], "--pressure-drop '1,,3' has an empty value"),
        (["--temperature", "130:-40:10"],
         "--temperature '130:-40:10' never reaches -40: counting down needs a negative step"),
        (["--distance=10:50:5"], "--distance '10' in '10:50:5' is not a whole number in 20..50 (mm)"),
        (["--fluid", "water,xyz"], "--fluid 'xyz' in 'water,xyz' names no fluid"),
        (["--fluid", "all", "--format", "report"], "--format report writes one combination"),
        (["--format", "pdf"], "--format 'pdf' is none of report, csv, jsonl, table"),
        (["--format"], "--format needs a value"),
        (["--format", "csv", "--form", "memo"], "--form applies to --format report only"),
        (["--distance", "20:50:5", "--form", "file"], "--form applies to --format report only"),
        (["--fluid", "all", "--append"], "--append applies to --format report only"),
        (["--format", "table", "--append"], "--append applies to --format report only"),
    ]
    for args, message in cases:
        result = run(args)
        check(result.returncode == 2, f"{args}: exit {result.returncode}, expected 2")
        check(message in result.stderr, f"{args}: stderr lacks {message!r}: {result.stderr!r}")
        check(result.stdout == "", f"{args}: usage error wrote to standard output")


def test_lists_and_ranges():
    cases = [
        (["--pressure-drop", "1,3,5"], "pressure_drop_bar", [1, 3, 5]),
        (["--diameter", "200:2000:50"], "diameter_um", list(range(200, 2001, 50))),
        (["--temperature", "130:-40:-10"], "temperature_C", list(range(130, -41, -10))),
        (["--pressure-drop", "1:15:4"], "pressure_drop_bar", [1, 5, 9, 13]),
        (["--distance", "50,20:30:5"], "distance_mm", [50, 20, 25, 30]),
        (["--temperature=-40"], "temperature_C", [-40]),
    ]
    for args, column, values in cases:
        rows = csv_rows(args)
        check([int(r[column]) for r in rows] == values, f"{args}: {column} is {[r[column] for r in rows]}")
    fluids = csv_rows(["--fluid", "water,NH3,1,r134a"])
    check([r["fluid"] for r in fluids] == ["Water", "NH3", "FC-87", "R134a"], f"fluid list: {fluids}")


def test_order_of_combinations():
    rows = csv_rows(["--fluid", "nh3,water", "--temperature", "20,30", "--diameter", "400,800",
                     "--pressure-drop", "1,2", "--distance", "20,30"])
    expected = [(f, t, d, p, h) for f in ("NH3", "Water") for t in (20, 30) for d in (400, 800)
                for p in (1, 2) for h in (20, 30)]
    got = [(r["fluid"], int(r["temperature_C"]), int(r["diameter_um"]), int(r["pressure_drop_bar"]),
            int(r["distance_mm"])) for r in rows]
    check(got == expected, f"combination order: {got}")
    # Large enough for several blocks of rows, each split between two threads.
    rows = csv_rows(["--fluid", "all", "--temperature", "-40:130:10", "--diameter", "200:2000:50"])
    expected = [(f, t, d) for f in range(9) for t in range(-40, 131, 10) for d in range(200, 2001, 50)]
    names = ["FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113", "NH3"]
    got = [(names.index(r["fluid"]), int(r["temperature_C"]), int(r["diameter_um"])) for r in rows]
    check(got == expected, f"order of a sweep of {len(expected)} rows")


def test_rows_equal_the_report():
    accepted = [("water", 30, 400, 3, 30), ("nh3", 30, 2000, 1, 50), ("fc-87", -40, 200, 15, 20),
                ("r134a", 60, 1234, 7, 47), ("r113", 130, 2000, 1, 20), ("os-10", 35, 650, 9, 33),
                ("fc-77", 125, 275, 12, 41)]
    for combination in accepted:
        args = inputs(*combination)
        report = run(args + ["--form", "memo"])
        check(report.returncode == 0, f"{args}: report exit {report.returncode}")
        printed = report_values(report.stdout)
        rows = csv_rows(args)
        check(len(rows) == 1, f"{args}: {len(rows)} rows")
        row = rows[0]
        check(row["status"] == "Okay" and row["fault"] == "", f"{args}: status {row['status']}")
        check(float(printed["Temperature"]) == int(row["temperature_C"]), f"{args}: temperature")
        check(within_report_rounding(int(row["diameter_um"]) / 1000, printed["Exit diameter"], 2), f"{args}: diameter")
        check(float(printed["Pressure loss"]) == int(row["pressure_drop_bar"]), f"{args}: pressure drop")
        for column, label, decimals in RESULT_COLUMNS:
            check(within_report_rounding(float(row[column]), printed[label], decimals),
                  f"{args}: {column} {row[column]} against the report's {printed[label]}")
    refused = [("water", 0, "Freeze", "Freeze Limit Reached"), ("r113", -40, "Freeze", "Freeze Limit Reached"),
               ("fc-87", 120, "Plimit", "Pressure Limit (20 bar) Reached"),
               ("nh3", 130, "Plimit", "Pressure Limit (20 bar) Reached")]
    for fluid, temperature, status, text in refused:
        args = inputs(fluid, temperature, 400, 3, 30)
        report = run(args)
        check(report.returncode == 1 and report.stdout == "" and text in report.stderr,
              f"{args}: report exit {report.returncode}, stderr {report.stderr!r}")
        result = run(args + ["--format", "csv"])
        check(result.returncode == 0 and result.stderr == "", f"{args}: csv exit {result.returncode}")
        row = next(csv.DictReader(io.StringIO(result.stdout)))
        check(row["status"] == status, f"{args}: status {row['status']}")
        check(all(row[c] == "" for c, _, _ in RESULT_COLUMNS) and row["curve_points"] == "",
              f"{args}: refused row has results: {row}")


def test_all_fluids():
    names = ["FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113", "NH3"]
    rows = csv_rows(["--fluid", "all"])
    check([r["fluid"] for r in rows] == names, f"--fluid all: {[r['fluid'] for r in rows]}")
    check([r["status"] for r in rows] == ["Okay"] * 9, f"--fluid all at 30 C: {[r['status'] for r in rows]}")
    cold = csv_rows(["--fluid", "all", "--temperature", "-40"])  # Water and R113 are frozen
    expected = ["Okay", "Okay", "Okay", "Okay", "Okay", "Okay", "Freeze", "Freeze", "Okay"]
    check([r["status"] for r in cold] == expected, f"--fluid all at -40 C: {[r['status'] for r in cold]}")
    hot = csv_rows(["--fluid", "all", "--temperature", "100"])
    expected = ["Okay", "Okay", "Okay", "Okay", "Okay", "Plimit", "Okay", "Okay", "Plimit"]
    check([r["status"] for r in hot] == expected, f"--fluid all at 100 C: {[r['status'] for r in hot]}")
    table = run(["--fluid", "all", "--format", "table"])
    lines = table.stdout.splitlines()
    check(table.returncode == 0 and len(lines) == 11, f"--fluid all --format table: {len(lines)} lines")
    check([line.split()[0] for line in lines[2:]] == names, "table rows are not the nine fluids in order")


def test_freezing_water():
    result = run(["--fluid", "water", "--temperature", "-40:30:10"])
    check(result.returncode == 0, f"water -40..30: exit {result.returncode}")
    rows = list(csv.DictReader(io.StringIO(result.stdout)))
    check([r["status"] for r in rows] == ["Freeze"] * 5 + ["Okay"] * 3, f"water -40..30: {rows}")
    for row in rows[:5]:
        check(all(row[c] == "" for c in HEADER[7:]), f"a Freeze row has results: {row}")
    for row in rows[5:]:
        check(all(row[c] != "" for c in HEADER[7:]), f"an Okay row lacks results: {row}")


def significant_digits(text):
    mantissa = text.lower().split("e")[0].lstrip("-").replace(".", "")
    return len(mantissa.strip("0")) or 1


def test_machine_readable_numbers():
    args = ["--fluid", "all", "--temperature", "-40:130:34", "--diameter", "200,2000", "--distance", "20,50"]
    result = run(args + ["--format", "csv"])
    check(result.returncode == 0, f"csv sweep: exit {result.returncode}")
    check(result.stdout.splitlines()[0] == ",".join(HEADER), f"csv header: {result.stdout.splitlines()[0]}")
    check(run(args).stdout == result.stdout, "a sweep's default format is not csv")
    rows = list(csv.DictReader(io.StringIO(result.stdout)))
    check(len(rows) == 9 * 6 * 2 * 2, f"csv sweep: {len(rows)} rows")
    jsonl = run(args + ["--format", "jsonl"])
    objects = [json.loads(line) for line in jsonl.stdout.splitlines()]
    for line in jsonl.stdout.splitlines():  # the numbers' texts, shortest as in csv
        texts = json.loads(line, parse_float=str, parse_int=str)
        for text in [texts[c] for c, _, _ in RESULT_COLUMNS] + (texts["curve_flux_W_per_cm2"] or []):
            if text is not None:
                check(significant_digits(text) == significant_digits(repr(float(text))),
                      f"jsonl number {text} is not the shortest form ({float(text)!r})")
    check(len(objects) == len(rows), f"jsonl: {len(objects)} objects for {len(rows)} rows")
    for row, obj in zip(rows, objects):
        check(list(obj)[:len(HEADER)] == HEADER and list(obj)[len(HEADER):] ==
              ["curve_superheat_C", "curve_flux_W_per_cm2"], f"jsonl keys: {list(obj)}")
        check(obj["fluid"] == row["fluid"] and obj["status"] == row["status"], f"jsonl row {obj}")
        for column in INPUT_COLUMNS:
            check(obj[column] == int(row[column]), f"jsonl {column}: {obj[column]} against {row[column]}")
        if row["status"] != "Okay":
            check(all(obj[c] is None for c in HEADER[7:]) and obj["curve_flux_W_per_cm2"] is None,
                  f"refused jsonl row has results: {obj}")
            continue
        for column, _, _ in RESULT_COLUMNS:
            text = row[column]
            check(obj[column] == float(text), f"jsonl {column} {obj[column]} against csv {text}")
            check(significant_digits(text) == significant_digits(repr(float(text))),
                  f"{column} {text} is not the shortest form ({float(text)!r})")
            check(math.isfinite(float(text)), f"{column} {text}")
        points = int(row["curve_points"])
        check(obj["curve_points"] == points and len(obj["curve_superheat_C"]) == points and
              len(obj["curve_flux_W_per_cm2"]) == points, f"jsonl curve of {points} points: {obj}")
        check(obj["curve_superheat_C"] == [2.0 ** k for k in range(points)], f"curve superheat {obj}")
    # Whatever the locale, csv and jsonl keep their numbers; the table follows it.
    require_locale("de_DE.UTF-8")
    require_locale("en_US.UTF-8")
    for fmt in ("csv", "jsonl"):
        german = run(args + ["--format", fmt], "de_DE.UTF-8")
        english = run(args + ["--format", fmt], "en_US.UTF-8")
        plain = run(args + ["--format", fmt], "C")
        check(german.stdout == english.stdout == plain.stdout, f"{fmt} output changes with the locale")
    table_de = run(["--format", "table"], "de_DE.UTF-8").stdout.splitlines()[2]
    table_c = run(["--format", "table"], "C").stdout.splitlines()[2]
    check("47,46" in table_de.split() and table_de == table_c.replace(".", ","),
          f"table under de_DE: {table_de!r} against {table_c!r}")


def test_single_combination_formats():
    single = csv_rows(inputs("r113", 50, 800, 5, 25))
    sweep = csv_rows(["--fluid", "r113", "--temperature", "40,50", "--diameter", "800", "--pressure-drop", "5",
                      "--distance", "25"])
    check(len(single) == 1 and single[0] == sweep[1], f"single row {single} against the sweep's {sweep[1]}")
    refused = run(inputs("water", -10, 400, 3, 30) + ["--format", "jsonl"])
    check(refused.returncode == 0 and json.loads(refused.stdout)["status"] == "Freeze",
          f"single refused jsonl: exit {refused.returncode}")


TESTS = (test_usage_errors, test_lists_and_ranges, test_order_of_combinations, test_rows_equal_the_report,
         test_all_fluids, test_freezing_water, test_machine_readable_numbers, test_single_combination_formats)
sys.exit(run_tests(TESTS))
