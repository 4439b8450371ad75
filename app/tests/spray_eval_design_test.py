#!/usr/bin/env python3
"""The design search through spray-eval: the start values against figures
worked out by hand, the requirement's options, their ranges and their usage
errors, ranking and the Pareto flag in the written rows, nothing meeting (exit
1 with the counts, checked against a sweep of the same inputs), the formats
under a German locale, and a full standard output.

Usage: spray_eval_design_test.py PATH-TO-spray-eval
"""
import csv
import io
import json
import subprocess
import sys

from spray_eval_checks import EVAL, check, run, run_tests


def design_rows(args, locale="C"):
    result = run(["--design", "--format", "csv"] + args, locale)
    check(result.returncode == 0, f"{args}: exit {result.returncode}: {result.stderr}")
    return list(csv.DictReader(io.StringIO(result.stdout)))


START = ["--fluid", "water", "--temperature", "30", "--diameter", "400", "--pressure-drop", "3",
         "--distance", "30"]
SWEEP_COLUMNS = ["fluid", "temperature_C", "diameter_um", "pressure_drop_bar", "distance_mm", "status",
                 "fault", "exit_velocity_m_per_s", "exit_weber", "exit_reynolds", "mass_flow_g_per_s",
                 "volume_flow_mL_per_s", "sauter_diameter_um", "target_mass_flux_kg_per_m2_s",
                 "target_volume_flux_mm_per_s", "chf_W_per_cm2", "reference_flux_W_per_cm2",
                 "curve_points"]
HEADER = (["rank"] + SWEEP_COLUMNS + ["chf_margin", "operating_superheat_C", "wall_temperature_C",
                                      "pump_power_W", "heat_removed_W", "pareto"])


def test_check_figures():
    """The start values at 20 W/cm^2 against the design quantities worked out
    by hand from the correlations and the Water row at 30 C (the start values'
    steps are written out in model/testing/ReferenceRuns.h):
      Q  = 0.6 * 3.1415927 * 4e-4^2 / 4 * sqrt(2 * 300000 / 995.72) = 1.850836821e-6 m^3/s
      At = 3.1415927 * 0.03^2 / 4 = 7.068583575e-4 m^2
      q1 = q(1 C) = 64618.46144 * 93.8 * 22.87868427 * 0.001950308150 / 10000 = 27.04542012 W/cm^2
      superheat = (20 / q1)^(1 / 0.98) = 0.7394967396^1.020408163 = 0.7349562601 C
      wall temperature = 30 + 0.7349562601 = 30.73495626 C
      margin = CHF / 20 = 47.46039985 / 20 = 2.373019993
      pump power = 300000 * Q = 0.5552510462 W
      heat removed = 20 * 10000 * At = 141.3716715 W
    The rows' shortest round-trip numbers meet each to ten significant digits."""
    result = run(["--design", "--heat-flux", "20", "--format", "csv"] + START)
    check(result.stdout.splitlines()[0].split(",") == HEADER, f"header: {result.stdout.splitlines()[0]}")
    row = next(csv.DictReader(io.StringIO(result.stdout)))
    figures = [("operating_superheat_C", 0.7349562601), ("chf_margin", 2.373019993),
               ("pump_power_W", 0.5552510462), ("heat_removed_W", 141.3716715),
               ("wall_temperature_C", 30.73495626), ("chf_W_per_cm2", 47.46039985)]
    for column, by_hand in figures:
        check(abs(float(row[column]) - by_hand) <= 1e-9 * by_hand, f"{column} is {row[column]}, by hand {by_hand}")
    jsonl = run(["--design", "--heat-flux", "20", "--format", "jsonl"] + START)
    record = json.loads(jsonl.stdout)
    q1 = record["curve_flux_W_per_cm2"][0]
    check(abs(q1 - 27.04542012) <= 1e-9 * 27.04542012, f"q1: {record['curve_flux_W_per_cm2']}")
    check(record["rank"] == 1 and record["pareto"] is True, f"rank and pareto: {record}")
    check(list(record)[:len(SWEEP_COLUMNS) + 1] == ["rank"] + SWEEP_COLUMNS, f"JSON names: {list(record)}")


def test_usage_errors():
    design = ["--design", "--heat-flux", "20"]
    cases = [
        (["--heat-flux", "20"], "--heat-flux applies to --design only"),
        (["--pareto-only"], "--pareto-only applies to --design only"),
        (["--top", "5", "--fluid", "all"], "--top applies to --design only"),
        (["--design"], "--design needs --heat-flux"),
        (["--design", "--heat-flux", "0"], "--heat-flux '0' is not a number in 0.01..100000 (W/cm^2)"),
        (["--design", "--heat-flux", "-5"], "--heat-flux '-5' is not a number in 0.01..100000"),
        (["--design", "--heat-flux", "abc"], "--heat-flux 'abc' is not a number in 0.01..100000"),
        (["--design", "--heat-flux", "nan"], "--heat-flux 'nan' is not a number in 0.01..100000"),
        (["--design", "--heat-flux", "2,5"], "--heat-flux '2,5' is not a number in 0.01..100000"),
        (design + ["--safety-factor", "0.9"], "--safety-factor '0.9' is not a number in 1..100"),
        (design + ["--max-superheat", "0"], "--max-superheat '0' is not a number in 0.1..1000 (C)"),
        (design + ["--max-wall-temperature", "hot"],
         "--max-wall-temperature 'hot' is not a number in -100..1000 (C)"),
        (design + ["--max-superheat", "10", "--max-wall-temperature", "50"],
         "--max-superheat and --max-wall-temperature exclude each other"),
        (design + ["--rank-by", "cost"], "--rank-by 'cost' is none of power, flow, superheat, margin"),
        (design + ["--top", "-1"], "--top '-1' is not a whole number of 0 or more"),
        (design + ["--top", "2.5"], "--top '2.5' is not a whole number of 0 or more"),
        (design + ["--format", "report"], "--format report writes one combination"),
        (design + ["--append"], "--append applies to --format report only"),
        (design + ["--diameter", "100"], "--diameter '100' is not a whole number in 200..2000"),
        (["--design=yes", "--heat-flux", "20"], "--design takes no value"),
        # One sign at most, as for whole numbers.
        (design + ["--max-wall-temperature", "+-5"], "--max-wall-temperature '+-5' is not a number in -100"),
        (design + ["--max-wall-temperature", "-+5"], "--max-wall-temperature '-+5' is not a number in -100"),
        (["--design", "--heat-flux", "+-200"], "--heat-flux '+-200' is not a number in 0.01..100000"),
        (design + ["--safety-factor", "++2"], "--safety-factor '++2' is not a number in 1..100"),
        # The largest count of combinations, 2^64 - 1, and one past it.
        (design + ["--top", "18446744073709551616"],
         "--top '18446744073709551616' is too large: at most 18446744073709551615"),
        # Lists whose combinations pass 2^64 - 1: 18000 x 17100 x 18010 x 15000 x 15500.
        (design + ["--fluid", ",".join(["all"] * 2000), "--temperature", ",".join(["-40:130:1"] * 100),
                   "--diameter", ",".join(["200:2000:1"] * 10), "--pressure-drop", ",".join(["1:15:1"] * 1000),
                   "--distance", ",".join(["20:50:1"] * 500)],
         "the options give more than 18446744073709551615 combinations"),
    ]
    for args, message in cases:
        result = run(args)
        shown = [a if len(a) < 60 else a[:20] + "..." for a in args]
        check(result.returncode == 2, f"{shown}: exit {result.returncode}, expected 2")
        check(message in result.stderr, f"{shown}: stderr lacks {message!r}: {result.stderr!r}")
        check(result.stdout == "", f"{shown}: usage error wrote to standard output")
    # One sign is taken, a plus as well as a minus.
    for text, shown in (("+35", "35"), ("-5", "-5")):
        result = run(design + ["--max-wall-temperature", text] + START)
        said = result.stdout + result.stderr
        check(result.returncode in (0, 1) and f"wall temperature of at most {shown} C" in said,
              f"--max-wall-temperature {text}: exit {result.returncode}: {said[:200]!r}")


def test_ranking_and_pareto():
    space = ["--fluid", "water,nh3,r134a", "--temperature", "0:60:30"]
    keys = {"power": ("pump_power_W", 1), "flow": ("volume_flow_mL_per_s", 1),
            "superheat": ("operating_superheat_C", 1), "margin": ("chf_margin", -1)}
    for rank_by, (column, sign) in keys.items():
        rows = design_rows(space + ["--heat-flux", "150", "--rank-by", rank_by, "--top", "50"])
        check(len(rows) == 50, f"{rank_by}: {len(rows)} rows")
        check([int(r["rank"]) for r in rows] == list(range(1, 51)), f"{rank_by}: ranks")
        values = [sign * float(r[column]) for r in rows]
        check(values == sorted(values), f"{rank_by}: {column} out of order")
        for r in rows:
            check(r["status"] == "Okay" and float(r["chf_margin"]) >= 1 and
                  float(r["operating_superheat_C"]) <= 20, f"{rank_by}: row does not meet: {r}")
    # The Pareto-only rows are the rows flagged in the whole ranking.
    every = design_rows(space + ["--heat-flux", "150", "--top", "0"])
    flagged = [(r["fluid"], r["temperature_C"], r["diameter_um"], r["pressure_drop_bar"], r["distance_mm"])
               for r in every if r["pareto"] == "true"]
    front = design_rows(space + ["--heat-flux", "150", "--top", "0", "--pareto-only"])
    check(all(r["pareto"] == "true" for r in front), "pareto-only wrote a row off the front")
    check([(r["fluid"], r["temperature_C"], r["diameter_um"], r["pressure_drop_bar"], r["distance_mm"])
           for r in front] == flagged, "pareto-only rows differ from the flagged rows")
    # No flagged row is beaten by another meeting row in all three.
    points = [(float(r["pump_power_W"]), float(r["operating_superheat_C"]), float(r["chf_margin"]))
              for r in every]
    for r in every:
        p = (float(r["pump_power_W"]), float(r["operating_superheat_C"]), float(r["chf_margin"]))
        beaten = any(q[0] <= p[0] and q[1] <= p[1] and q[2] >= p[2] and q != p for q in points)
        check((r["pareto"] == "true") == (not beaten), f"pareto flag of {r['rank']}")
    # The table's first line states the requirement and the count that meets it.
    table = run(["--design"] + space + ["--heat-flux", "150", "--top", "0"])
    first = table.stdout.splitlines()[0]
    check(first.startswith("150 W/cm^2 at a wall superheat of at most 20 C, CHF safety factor 1: "
                           f"{len(every)} of "), f"table's first line: {first}")
    # A wall temperature limit.
    hot = design_rows(space + ["--heat-flux", "150", "--max-wall-temperature", "45", "--top", "0"])
    check(hot and all(float(r["wall_temperature_C"]) <= 45 for r in hot), "wall temperature limit")
    check(any(float(r["operating_superheat_C"]) > 20 for r in hot), "wall temperature limit uses the superheat")


def test_every_design_in_blocks():
    """Every meeting design of a field where 80,227 meet: more rows than one
    block of those made on the threads at a time. The ranks run 1, 2, ... in
    the written order, the rank key is in order and each combination is
    written once; and the rows are byte for byte those of --top 100000, which
    the search over runs of distances ranks."""
    space = ["--design", "--heat-flux", "150", "--fluid", "known", "--temperature", "-40:130:30",
             "--diameter", "200:2000:10", "--pressure-drop", "1:15:3", "--distance", "20:50:4", "--format", "csv"]
    for rank_by, column, sign in (("power", "pump_power_W", 1), ("margin", "chf_margin", -1)):
        every = run(space + ["--rank-by", rank_by, "--top", "0"])
        check(every.returncode == 0, f"{rank_by}: exit {every.returncode}: {every.stderr}")
        rows = list(csv.DictReader(io.StringIO(every.stdout)))
        check(len(rows) == 80227, f"{rank_by}: {len(rows)} rows")
        check([int(r["rank"]) for r in rows] == list(range(1, len(rows) + 1)), f"{rank_by}: ranks out of order")
        values = [sign * float(r[column]) for r in rows]
        check(values == sorted(values), f"{rank_by}: {column} out of order")
        combinations = {(r["fluid"], r["temperature_C"], r["diameter_um"], r["pressure_drop_bar"], r["distance_mm"])
                        for r in rows}
        check(len(combinations) == len(rows), f"{rank_by}: a combination written twice")
        best = run(space + ["--rank-by", rank_by, "--top", "100000"])
        check(best.stdout == every.stdout, f"{rank_by}: --top 0 and --top 100000 differ")


def test_nothing_meets():
    """Exit 1, nothing on standard output, and counts that agree with the
    sweep of the same inputs, the quantities worked out here from its rows."""
    space = ["--fluid", "water", "--temperature", "20:80:20"]
    heat_flux, safety, limit = 1000, 1.5, 15
    result = run(["--design", "--heat-flux", str(heat_flux), "--safety-factor", str(safety),
                  "--max-superheat", str(limit)] + space)
    check(result.returncode == 1, f"nothing meets: exit {result.returncode}")
    check(result.stdout == "", "nothing meets: standard output not empty")
    sweep = run(space + ["--diameter", "200:2000:50", "--pressure-drop", "1:15:1", "--distance", "20:50:5",
                         "--format", "jsonl"])
    rows = [json.loads(line) for line in sweep.stdout.splitlines()]
    accepted = [r for r in rows if r["status"] == "Okay"]
    failed_margin = sum(r["chf_W_per_cm2"] / heat_flux < safety for r in accepted)
    failed_wall = sum((heat_flux / r["curve_flux_W_per_cm2"][0]) ** (1 / 0.98) > limit for r in accepted)
    best = max(accepted, key=lambda r: r["chf_W_per_cm2"])
    expected = [f"no design meets {heat_flux} W/cm^2 at a wall superheat of at most {limit} C, CHF safety "
                f"factor {safety}",
                f"Searched {len(accepted)} accepted combinations (of {len(rows)}): {failed_margin} failed "
                f"the CHF margin, {failed_wall} the wall limit",
                f"Nearest miss, the highest CHF: Water at {best['temperature_C']} C, {best['diameter_um']} "
                f"micrometres, {best['pressure_drop_bar']} bar, {best['distance_mm']} mm: "
                f"CHF {best['chf_W_per_cm2']:.2f} W/cm^2"]
    for text in expected:
        check(text in result.stderr, f"nothing meets: stderr lacks {text!r}: {result.stderr!r}")


def test_requirement_ranges():
    """The requirement's numbers lie within the Design tab's ranges, both
    ends included: heat flux 0.01..100000 W/cm^2, maximum superheat 0.1..1000
    C, maximum wall temperature -100..1000 C, safety factor 1..100. Each end
    is searched (exit 0, or 1 when nothing meets); a number just past it, and
    the heat fluxes so small that CHF / Q passes the largest double (1e-320,
    5e-306), are usage errors that name the range."""
    settings = [("--heat-flux", "0.01", "100000", ["0.0099", "100000.01", "1e-320", "5e-306"],
                 "0.01..100000 (W/cm^2)"),
                ("--max-superheat", "0.1", "1000", ["0.09", "1000.1"], "0.1..1000 (C)"),
                ("--max-wall-temperature", "-100", "1000", ["-100.1", "1000.1"], "-100..1000 (C)"),
                ("--safety-factor", "1", "100", ["0.999", "100.001"], "1..100")]
    for option, lowest, highest, past, bounds in settings:
        rest = [] if option == "--heat-flux" else ["--heat-flux", "200"]
        for value in (lowest, highest):
            result = run(["--design", option, value, "--top", "1"] + rest + START)
            check(result.returncode in (0, 1), f"{option} {value}: exit {result.returncode}: {result.stderr!r}")
        for value in past:
            result = run(["--design", option, value] + rest + START)
            expected = f"spray-eval: {option} '{value}' is not a number in {bounds}\n"
            check(result.returncode == 2 and result.stdout == "" and result.stderr.startswith(expected),
                  f"{option} {value}: exit {result.returncode}: {result.stderr!r}")


def test_formats_under_a_german_locale():
    args = ["--fluid", "r134a,nh3", "--heat-flux", "300", "--safety-factor", "1.5", "--top", "30"]
    for fmt in ("csv", "jsonl"):
        english = run(["--design", "--format", fmt] + args)
        german = run(["--design", "--format", fmt] + args, "de_DE.UTF-8")
        check(english.returncode == 0 and english.stdout == german.stdout, f"{fmt} differs under de_DE")
    table = run(["--design"] + args, "de_DE.UTF-8")
    check(table.returncode == 0 and "," in table.stdout.splitlines()[3].split("Okay")[1],
          "table under de_DE has no decimal commas")


def test_full_output():
    with open("/dev/full", "w") as full:
        for args in (["--design", "--heat-flux", "200"], ["--design", "--heat-flux", "200", "--format", "csv"]):
            result = subprocess.run([EVAL] + args, stdout=full, stderr=subprocess.PIPE, text=True, check=False)
            check(result.returncode == 3, f"{args} to /dev/full: exit {result.returncode}")
            check("standard output" in result.stderr, f"{args} to /dev/full: {result.stderr!r}")


def test_with_context():
    """--with-context puts the search's context before the same rows: "# "
    lines for csv and table, a first record for jsonl; its "same search" is
    the options that give the same rows again."""
    args = ["--design", "--heat-flux", "150", "--max-wall-temperature", "60", "--safety-factor", "1.5",
            "--fluid", "water,r1234ze", "--top", "30", "--rank-by", "margin"]
    bare = run(args + ["--format", "csv"])
    framed = run(args + ["--format", "csv", "--with-context"])
    check(bare.returncode == 0 and framed.returncode == 0, f"exits {bare.returncode}, {framed.returncode}")
    lines = framed.stdout.splitlines(keepends=True)
    context = [line for line in lines if line.startswith("# ")]
    check("".join(lines[len(context):]) == bare.stdout, "the rows after the context differ from the bare rows")
    check(context[0] == "# spraycool 1.0 design search\n", f"first line: {context[0]!r}")
    check("# requirement: 150 W/cm^2 at a wall temperature of at most 60 C, CHF safety factor 1.5\n" in context,
          f"requirement: {context}")
    check("# ranked by CHF margin, largest first, the first 30\n" in context, f"ranking: {context}")
    fluid_lines = [line for line in context if line.startswith("# fluid ")]
    check([line.split(":")[0] for line in fluid_lines] == ["# fluid 7 Water", "# fluid 11 R1234ze"],
          f"fluids: {fluid_lines}")
    check("CoolProp" in fluid_lines[1], f"R1234ze's sources: {fluid_lines[1]}")
    check(context[-1].startswith("# saved 20") and context[-1].endswith("Z\n"), f"time: {context[-1]!r}")
    same = [line for line in context if line.startswith("# the same search: spray-eval ")]
    check(len(same) == 1, f"same search: {context}")
    again = run(same[0][len("# the same search: spray-eval "):].split() + ["--format", "csv"])
    check(again.stdout == bare.stdout, "the same search gives other rows")
    jsonl = run(args + ["--format", "jsonl", "--with-context"])
    records = jsonl.stdout.splitlines(keepends=True)
    first = json.loads(records[0])["context"]
    check(first["requirement"] == "150 W/cm^2 at a wall temperature of at most 60 C, CHF safety factor 1.5",
          f"jsonl context: {first}")
    check([f["name"] for f in first["fluids"]] == ["Water", "R1234ze"], f"jsonl fluids: {first['fluids']}")
    check("".join(records[1:]) == run(args + ["--format", "jsonl"]).stdout, "jsonl rows after the context differ")
    refused = run(["--with-context"])
    check(refused.returncode == 2 and "--with-context applies to --design only" in refused.stderr,
          f"--with-context without --design: {refused.returncode} {refused.stderr!r}")


TESTS = (test_check_figures, test_with_context, test_usage_errors, test_ranking_and_pareto,
         test_every_design_in_blocks, test_nothing_meets,
         test_requirement_ranges, test_formats_under_a_german_locale, test_full_output)
sys.exit(run_tests(TESTS))
