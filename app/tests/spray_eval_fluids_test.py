#!/usr/bin/env python3
"""Fluids from fluid files through spray-eval: the shipped ones, one named by
--fluid-file, and the user's folder; reports, refusals, the words all and
known, the table's fluid column, the design search's default space, and
where the help says each fluid's data come from.

Usage: spray_eval_fluids_test.py PATH-TO-spray-eval
"""
import os
import pathlib
import subprocess
import tempfile

from spray_eval_checks import EVAL, check, run, run_tests

FIXTURES = pathlib.Path(__file__).resolve().parents[2] / "data" / "tests" / "fixtures"
H2O = str(FIXTURES / "H2O.csv")  # the built-in Water table under the short name H2O
COOLX = str(FIXTURES / "CoolX.csv")  # rows at 0, 10 and 20 C, vapour conductivity unknown
# The pure perfluoroalkanes' saturated states from their equations of state.
REFERENCE = FIXTURES.parents[1] / "reference" / "reference-properties-dielectric.tsv"

BUILT_IN = ["FC-87", "FC-72", "FC-84", "FC-77", "OS-10", "R134a", "Water", "R113", "NH3"]
SHIPPED = ["R1234yf", "R1234ze", "R245fa", "R1233zd", "Methanol"]


def run_with_data_home(args, data_home):
    env = dict(os.environ, LC_ALL="C", XDG_DATA_HOME=data_home)
    return subprocess.run([EVAL] + args, capture_output=True, text=True, env=env, check=False)


def report(args, form="memo"):
    result = run(args + ["--form", form])
    check(result.returncode == 0, f"{args}: exit {result.returncode}: {result.stderr}")
    return result.stdout.split("\n")


def csv_fluids(args):
    result = run(args + ["--format", "csv"])
    check(result.returncode == 0, f"{args}: exit {result.returncode}: {result.stderr}")
    return [line.split(",")[0] for line in result.stdout.splitlines()[1:]]


def test_a_loaded_copy_of_water_reports_as_water_but_for_its_name():
    for form in ["memo", "file"]:
        for inputs in [[], ["--temperature", "90", "--diameter", "1500", "--pressure-drop", "12"]]:
            loaded = report(["--fluid-file", H2O, "--fluid", "h2o"] + inputs, form)
            built_in = report(["--fluid", "water"] + inputs, form)
            check(len(loaded) == len(built_in), f"{form}: {len(loaded)} lines against {len(built_in)}")
            check(loaded[19] == " Selected Fluid is --------------------------------------   H2O",
                  f"{form}: fluid line {loaded[19]!r}")
            # Line 1 holds the time of each run, line 20 the fluid's name.
            differing = [n + 1 for n, (a, b) in enumerate(zip(loaded, built_in)) if a != b and n not in (0, 19)]
            check(not differing, f"{form} {inputs}: lines {differing} differ")
    refused = run(["--fluid-file", H2O, "--fluid", "H2O", "--temperature", "0"])
    check(refused.returncode == 1 and refused.stderr == "Freeze Limit Reached\n" and refused.stdout == "",
          f"H2O at 0 C: {refused}")


def test_a_partial_file_refuses_the_rows_it_does_not_give():
    lines = report(["--fluid-file", COOLX, "--fluid", "coolx", "--temperature", "20"])
    check(lines[19].endswith("   CoolX"), lines[19])
    check(lines[28] == "   Vapor thermal conductivity  (W/m.K)     not available", lines[28])
    check(lines[23] == "   Liquid thermal conductivity (W/m.K)     0.068", lines[23])
    check(lines[31] == "   Pressure                    (bar)       0.1600", lines[31])
    for temperature, status in [("30", "No data at this temperature in the fluid file"),
                                ("-40", "Freeze Limit Reached")]:
        result = run(["--fluid-file", COOLX, "--fluid", "CoolX", "--temperature", temperature])
        check(result.returncode == 1 and result.stderr == status + "\n" and result.stdout == "",
              f"CoolX at {temperature} C: {result}")
    rows = run(["--fluid-file", COOLX, "--fluid", "coolx", "--temperature", "-40:130:10", "--format", "csv"])
    statuses = [line.split(",")[5] for line in rows.stdout.splitlines()[1:]]
    check(statuses == ["Freeze"] + ["NoData"] * 3 + ["Okay"] * 3 + ["NoData"] * 11, f"statuses {statuses}")


def test_a_refused_file_is_a_usage_error_naming_its_line_and_column():
    with tempfile.TemporaryDirectory() as folder:
        broken = pathlib.Path(folder) / "broken.csv"
        broken.write_text(pathlib.Path(H2O).read_text().replace("995.72", "995.7x"))
        taken = pathlib.Path(folder) / "taken.csv"
        taken.write_text(pathlib.Path(H2O).read_text().replace("995.72", "995.73"))
        cases = [
            (["--fluid-file", str(broken)], f"--fluid-file {broken}:15:"),
            (["--fluid-file", str(pathlib.Path(folder) / "none.csv")], f"--fluid-file {folder}/none.csv: no such file"),
            # The same short name with other data: refused at the short name.
            (["--fluid-file", H2O, "--fluid-file", str(taken)],
             f"--fluid-file {taken}:4:12: the short name 'H2O' is taken by the loaded fluid 'H2O'"),
            (["--fluid-file", COOLX, "--fluid", "coolx,h2o"], "--fluid 'h2o' in 'coolx,h2o' names no fluid"),
        ]
        for args, start in cases:
            result = run(args + ["--fluid", "water"] if "--fluid" not in args else args)
            check(result.returncode == 2 and result.stdout == "", f"{args}: exit {result.returncode}")
            check(result.stderr.startswith("spray-eval: " + start), f"{args}: {result.stderr!r}")
            check(result.stderr.endswith("\nTry 'spray-eval --help'.\n"), f"{args}: {result.stderr!r}")


def test_fluid_files_are_read_before_the_options_once_each():
    # --fluid before the file that gives its fluid; the same file twice.
    lines = report(["--fluid", "H2O", "--fluid-file", H2O, "--fluid-file", H2O])
    check(lines[19].endswith("   H2O"), lines[19])
    # Numbered after the nine and the five shipped fluids, in the order given.
    check(csv_fluids(["--fluid-file", COOLX, "--fluid-file", H2O, "--fluid", "15,16"]) == ["CoolX", "H2O"],
          "files numbered 15, 16 in their order")
    help_text = run(["--fluid-file", COOLX, "--help"]).stdout
    check("14 Methanol, 15 CoolX; a comma list" in " ".join(help_text.split()), "help lists the loaded fluid")


def test_the_users_folder_is_known_and_a_broken_file_there_is_said_and_left_out():
    with tempfile.TemporaryDirectory() as home:
        folder = pathlib.Path(home) / "spraycool" / "fluids"
        folder.mkdir(parents=True)
        (folder / "h2o.csv").write_text(pathlib.Path(H2O).read_text())
        (folder / "zz-broken.csv").write_text("name,Nothing\n")
        result = run_with_data_home(["--fluid", "15", "--form", "memo"], home)
        check(result.returncode == 0, f"exit {result.returncode}: {result.stderr}")
        check(result.stdout.split("\n")[19].endswith("   H2O"), "fluid 15 is the folder's file")
        check(result.stderr.startswith(f"spray-eval: {folder}/zz-broken.csv:") and
              result.stderr.endswith(" (not loaded)\n") and result.stderr.count("\n") == 1,
              f"stderr {result.stderr!r}")


def test_all_is_the_nine_known_is_every_fluid_the_table_widens_for_long_names():
    check(csv_fluids(["--fluid", "all"]) == BUILT_IN, "all: the nine built-in fluids")
    check(csv_fluids(["--fluid", "known"]) == BUILT_IN + SHIPPED, "known: the nine and the shipped five")
    check(csv_fluids(["--fluid-file", H2O, "--fluid", "KNOWN"]) == BUILT_IN + SHIPPED + ["H2O"], "known: and H2O")
    for fluids, width in [("all", 5), ("water,r1234ze", 7), ("known", 8)]:
        result = run(["--fluid", fluids, "--format", "table"])
        lines = result.stdout.splitlines()
        check(lines[0].startswith("Fluid" + " " * (width - 5) + "  Temp."), f"{fluids}: header {lines[0]!r}")
        # Every row's temperature ends where the heading's does.
        end = lines[0].index("Temp.") + len("Temp.")
        check(all(line[end - 2:end] == "30" for line in lines[2:]), f"{fluids}: columns out of line")


def test_the_design_searchs_default_space_is_every_known_fluid():
    # Accepted rows of the nine's status table (162 cells less FC-87's 2,
    # R134a's 7, Water's 5, NH3's 8 and R113's frozen -40 C: 139) and of the
    # shipped files (R1234yf -40..60 C: 11, R1234ze -40..70: 12, R245fa
    # -40..120: 17, R1233zd and Methanol every row: 18 each), each with
    # 37 x 15 x 7 nozzles.
    nozzles = 37 * 15 * 7
    for args, cells in [([], 139 + 11 + 12 + 17 + 18 + 18), (["--fluid", "all"], 139)]:
        result = run(["--design", "--heat-flux", "200"] + args)
        check(result.returncode == 0, f"{args}: exit {result.returncode}")
        summary = result.stdout.splitlines()[0]
        check(f" of {cells * nozzles} accepted combinations meet it" in summary, f"{args}: {summary}")
    result = run(["--design", "--heat-flux", "50", "--top", "0", "--temperature", "30", "--format", "csv"])
    fluids = {line.split(",")[1] for line in result.stdout.splitlines()[1:]}
    check(fluids == set(BUILT_IN + SHIPPED), f"fluids among the designs: {sorted(fluids)}")


def reference_at_30(fluid, prop):
    """The value of the project's copy of the pure fluids' reference states
    (data/reference/reference-properties-dielectric.tsv) at 30 C."""
    with open(REFERENCE, encoding="utf-8") as table:
        rows = [line.rstrip("\n").split("\t") for line in table if not line.startswith("#")]
    named = [dict(zip(rows[0], row)) for row in rows[1:]]
    return next(float(r["value"]) for r in named
                if (r["fluid"], r["T_C"], r["property"], r["status"]) == (fluid, "30", prop, "ok"))


def test_the_help_says_where_each_fluids_data_come_from():
    env = dict(os.environ, LC_ALL="C")
    text = subprocess.run([EVAL, "--fluid-file", COOLX, "--help"], capture_output=True, encoding="utf-8",
                          env=env, check=True).stdout
    check(" the end of this text says where each fluid's data come from" in " ".join(text.split()), "--fluid")
    section = text.split("\nWhere each fluid's data come from:\n")[1].split("\n\n")[0]
    # Each fluid's lines under its number and short name, their words joined.
    entries = {}
    for line in section.splitlines():
        if not line.startswith("   "):
            number, name, *words = line.split()
            entries[int(number)] = [name, " ".join(words)]
        else:
            entries[max(entries)][1] = (entries[max(entries)][1] + " " + " ".join(line.split())).strip()
    check([entries[n][0] for n in sorted(entries)] == BUILT_IN + SHIPPED + ["CoolX"], f"fluids {sorted(entries)}")
    check(all(entries[n][1].startswith("Built-in table (docs/property-data.md): ") for n in range(1, 10)),
          "the built-in fluids' own lines")
    for n, name in enumerate(SHIPPED, 10):
        check(entries[n][1] == f"the source lines of {name}.csv (shipped)", f"{name}: {entries[n][1]!r}")
    check(entries[15][1] == f"the source lines of {COOLX}", entries[15][1])

    # FC-72's and FC-87's ratios, the report's 30 C values over the reference's.
    def reported(fluid, quantity):
        line = next(l for l in report(["--fluid", fluid]) if l.split("(")[0].strip() == quantity)
        return float(line.split()[-1])
    cases = [
        (2, "liquid density is", reported("FC-72", "Liquid density") / reference_at_30("n-Perfluorohexane", "rho_l")),
        (2, "saturation pressure is", reported("FC-72", "Pressure") / reference_at_30("n-Perfluorohexane", "p")),
        (2, "vapour density is", reported("FC-72", "Vapor density") / reference_at_30("n-Perfluorohexane", "rho_v")),
        (2, "latent heat", reported("FC-72", "Latent heat of vaporization") / reference_at_30("n-Perfluorohexane", "h_fg")),
        (1, "liquid density is", reported("FC-87", "Liquid density") / reference_at_30("n-Perfluoropentane", "rho_l")),
    ]
    for n, phrase, ratio in cases:
        said = f"{phrase} {ratio:.2f}\u00d7"
        check(said in entries[n][1], f"{entries[n][0]}: no {said!r} in {entries[n][1]!r}")


def test_a_fifo_is_refused_at_once_as_a_fluid_file_and_in_the_users_folder():
    # The timeout is a hang guard only: an open that waits on the FIFO
    # would block for ever.
    with tempfile.TemporaryDirectory() as home:
        folder = pathlib.Path(home) / "spraycool" / "fluids"
        folder.mkdir(parents=True)
        fifo = folder / "pipe.csv"
        os.mkfifo(fifo)
        env = dict(os.environ, LC_ALL="C", XDG_DATA_HOME=home)
        named = subprocess.run([EVAL, "--fluid-file", str(fifo), "--fluid", "water"], capture_output=True,
                               text=True, env=dict(env, XDG_DATA_HOME=str(pathlib.Path(home) / "none")),
                               timeout=60, check=False)
        check(named.returncode == 2 and named.stderr.startswith(
            f"spray-eval: --fluid-file {fifo}: is a FIFO, not a file\n"), f"named FIFO: {named}")
        start = subprocess.run([EVAL, "--fluid", "water"], capture_output=True, text=True, env=env,
                               timeout=60, check=False)
        check(start.returncode == 0 and start.stderr.count(f"{fifo}: is a FIFO, not a file") == 1,
              f"FIFO in the folder: {start.returncode} {start.stderr!r}")
        results = pathlib.Path(home) / "SprayResults.txt"
        os.mkfifo(results)
        append = subprocess.run([EVAL, "--fluid", "water", "--append"], capture_output=True, text=True,
                                env=dict(env, XDG_DATA_HOME=str(pathlib.Path(home) / "none")), cwd=home,
                                timeout=60, check=False)
        check(append.returncode == 3 and append.stderr ==
              "spray-eval: SprayResults.txt: is a FIFO, not a file; nothing was appended\n", f"append: {append}")


if __name__ == "__main__":
    raise SystemExit(run_tests([
        test_a_loaded_copy_of_water_reports_as_water_but_for_its_name,
        test_a_partial_file_refuses_the_rows_it_does_not_give,
        test_a_refused_file_is_a_usage_error_naming_its_line_and_column,
        test_fluid_files_are_read_before_the_options_once_each,
        test_the_users_folder_is_known_and_a_broken_file_there_is_said_and_left_out,
        test_all_is_the_nine_known_is_every_fluid_the_table_widens_for_long_names,
        test_the_design_searchs_default_space_is_every_known_fluid,
        test_the_help_says_where_each_fluids_data_come_from,
        test_a_fifo_is_refused_at_once_as_a_fluid_file_and_in_the_users_folder,
    ]))
