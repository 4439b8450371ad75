#!/usr/bin/env python3
"""Random command lines for spray-eval from a fixed seed: good, bad and
hostile options and values, the design search's among them. Every run must
end by itself with an exit status of 0 to 3 (no signal); every nonzero exit
must say why on standard error and leave standard output empty. A
well-formed command line must end with the status its options call for (see
expected_codes and design_command_line), input lists whose combinations pass
2^64 - 1 are a usage error with or without --design, and the whole run must
have met each of the four statuses.

Usage: spray_eval_fuzz_test.py PATH-TO-spray-eval [SEED [COUNT]]
"""
import os
import random
import subprocess
import sys
import tempfile

EVAL = os.path.abspath(sys.argv[1])
SEED = int(sys.argv[2]) if len(sys.argv) > 2 else 20050418
COUNT = int(sys.argv[3]) if len(sys.argv) > 3 else 300

OPTIONS = ["--fluid", "--temperature", "--diameter", "--pressure-drop", "--distance", "--format", "--form",
           "--append", "--help", "--design", "--heat-flux", "--max-superheat", "--max-wall-temperature",
           "--safety-factor", "--rank-by", "--top", "--pareto-only"]
FLAGS = ("--append", "--help", "--design", "--pareto-only")
DESIGN_SETTINGS = ("--heat-flux", "--max-superheat", "--max-wall-temperature", "--safety-factor", "--top")
SETTING_VALUES = ["200", "5", "1e3", "0.5", "+150", "1e-320", "5000", "1e400", "-5", "+-5", "-+5", "++5", "0",
                  "-0", "nan", "inf", "-inf", "2,5", "1.5", ".5", "5.", "1e", "0x10", "", " 20", "20 ", "20C",
                  "99999999999999999999", "18446744073709551615", "-1", "3"]
RANKS = ["power", "flow", "superheat", "margin", "cost", "", "POWER"]
STRANGE_OPTIONS = ["--colour", "-x", "-", "--", "---fluid", "--Fluid", "--flu", "-h", "--pressure_drop",
                   "-40", "--=", "--fluid=water=nh3", "--form=", "--append=true", "--help="]
NUMBERS = ["0", "1", "3", "15", "16", "20", "30", "50", "51", "-40", "-41", "130", "131", "200", "400",
           "2000", "2001", "+5", "-0", "007", "+-30", "-+30", "++1", "--1", "1e3", "2.5", " 3", "3 ", "",
           "99999999999999999999", "-2147483648", "2147483647", "0x10", "\u0663", "NaN", "inf", ",", ":",
           "1,", ",1", "1::1", ":::", "1:2", "1:2:3:4"]
FLUIDS = ["all", "ALL", "water", "nh3", "7", "0", "10", "r134a", "fc-87", "FC-72", "os-10", "xyz", "",
          "+-7", "NH3 ", "R113", "wat", "\u00e9", "all,water"]
FORMATS = ["report", "csv", "jsonl", "table", "pdf", "", "CSV", "file", "memo"]
FIELDS = {"--temperature": (-40, 130), "--diameter": (200, 2000), "--pressure-drop": (1, 15),
          "--distance": (20, 50)}


def small_range(rng, low, high):
    """FROM:TO:STEP of at most three values, or one that counts the wrong way."""
    a, b = rng.randint(low - 5, high + 5), rng.randint(low - 5, high + 5)
    step = max(1, abs(b - a) // 2) * rng.choice([1, 1, -1])
    return f"{a}:{b}:{rng.choice([step, step, 0])}"


def numeric_value(rng, option):
    low, high = FIELDS.get(option, (1, 15))
    kind = rng.random()
    if kind < 0.35:
        return str(rng.randint(low - 3, high + 3))
    if kind < 0.6:
        return rng.choice(NUMBERS)
    if kind < 0.8:
        return small_range(rng, low, high)
    items = [str(rng.randint(low, high)) for _ in range(rng.randint(1, 3))]
    if rng.random() < 0.3:
        items[rng.randrange(len(items))] = small_range(rng, low, high)
    if rng.random() < 0.2:
        items.insert(rng.randrange(len(items) + 1), rng.choice(NUMBERS))
    return ",".join(items)


def value_for(rng, option):
    if option == "--fluid":
        if rng.random() < 0.3:
            return ",".join(rng.choice(FLUIDS[:12]) for _ in range(2))
        return rng.choice(FLUIDS)
    if option in ("--format", "--form"):
        return rng.choice(FORMATS)
    if option in FIELDS:
        return numeric_value(rng, option)
    if option in DESIGN_SETTINGS:
        return rng.choice(SETTING_VALUES)
    if option == "--rank-by":
        return rng.choice(RANKS)
    return rng.choice(NUMBERS + FLUIDS + FORMATS + SETTING_VALUES)


def well_formed(rng):
    """Known options with values of the right form; the combination may still
    be refused, or be a usage error (a report of several combinations)."""
    args = []
    for option in rng.sample(OPTIONS[:5], rng.randint(0, 5)):
        if option == "--fluid":
            value = rng.choice(["all", "water", "nh3", "r134a", "fc-87", "5", "water,r113"])
        elif rng.random() < 0.8:
            value = str(rng.randint(*FIELDS[option]))
        else:
            low, high = FIELDS[option]
            value = f"{low}:{high}:{(high - low) // 2}"
        args += [option, value] if rng.random() < 0.7 else [f"{option}={value}"]
    if rng.random() < 0.5:
        args += ["--format", rng.choice(FORMATS[:4])]
    if rng.random() < 0.3:
        args.append("--append")
    if rng.random() < 0.2:
        args += ["--form", rng.choice(["file", "memo"])]
    return args


def value_count(option, value):
    """How many values a well-formed option's value stands for."""
    if option == "--fluid":
        return 9 if value == "all" else len(value.split(","))
    return 3 if ":" in value else 1  # FROM:TO:(TO-FROM)//2 gives FROM, the middle and TO


def expected_codes(args, blocked):
    """The statuses a well_formed command line may end with: 2 for a usage
    error (a report, --form or --append of several combinations, --form or
    --append with a row format), 0 for rows, 0 or 1 for a single report
    (accepted or refused), and 1 or 3 for a report appended where the results
    file cannot be written (refused first, or the file fails)."""
    combos, fmt, append, form = 1, None, False, False
    i = 0
    while i < len(args):
        if "=" in args[i]:
            option, value = args[i].split("=", 1)
            i += 1
        elif args[i] == "--append":
            append = True
            i += 1
            continue
        else:
            option, value = args[i], args[i + 1]
            i += 2
        if option == "--format":
            fmt = value
        elif option == "--form":
            form = True
        else:
            combos *= value_count(option, value)
    fmt = fmt or ("report" if combos == 1 else "csv")
    if fmt != "report" and (form or append):
        return {2}
    if fmt == "report" and combos > 1:
        return {2}
    if fmt != "report":
        return {0}
    return {1, 3} if append and blocked else {0, 1}


def design_command_line(rng):
    """A design search over a space narrowed to one fluid and at most three
    temperatures (so that each search stays small), with settings of the
    right form in any order, and the statuses it may end with: 0 or 1 (some
    design meets the requirement, or none does: 5000 W/cm^2 lies above every
    CHF), or 2 for an option that does not go with --design."""
    groups = [["--design"], ["--heat-flux", rng.choice(["50", "200", "1e3", "0.5", "+150", "0.01", "5000"])],
              ["--fluid", rng.choice(["water", "nh3", "r134a", "7", "fc-72"])],
              ["--temperature", rng.choice(["30", "-10,50", "0:60:30"])]]
    for option in rng.sample(["--diameter", "--pressure-drop", "--distance"], rng.randint(0, 3)):
        low, high = FIELDS[option]
        groups.append([option, rng.choice([str(rng.randint(low, high)), f"{low}:{high}:{(high - low) // 2}"])])
    if rng.random() < 0.5:
        groups.append(rng.choice([["--max-superheat", rng.choice(["10", "20.5", "1e2"])],
                                  ["--max-wall-temperature", rng.choice(["60", "-5", "130.5"])]]))
    for option, values in (("--safety-factor", ["1", "1.5", "+2"]), ("--rank-by", RANKS[:4]),
                           ("--top", ["0", "5", "20", "-0", "18446744073709551615"])):
        if rng.random() < 0.4:
            groups.append([option, rng.choice(values)])
    if rng.random() < 0.3:
        groups.append(["--pareto-only"])
    usage = rng.random() < 0.15
    if usage:
        groups.append(rng.choice([["--format", "report"], ["--append"], ["--form", "memo"]]))
    elif rng.random() < 0.5:
        groups.append(["--format", rng.choice(["table", "csv", "jsonl"])])
    rng.shuffle(groups)
    return [a for group in groups for a in group], {2} if usage else {0, 1}


def huge_command_line(rng):
    """Input lists whose combinations pass 2^64 - 1 (about 1.3e21), with or
    without --design: a usage error that says so."""
    args = ["--fluid", ",".join(["all"] * 2000), "--temperature", ",".join(["-40:130:1"] * 100),
            "--diameter", ",".join(["200:2000:1"] * 10), "--pressure-drop", ",".join(["1:15:1"] * 1000),
            "--distance", ",".join(["20:50:1"] * 500)]
    if rng.random() < 0.7:
        args += ["--design", "--heat-flux", rng.choice(["200", "0.01"])]
    return args, {2}


def command_line(rng):
    """Arguments, and the statuses they may end with (None: any of 0..3)."""
    kind = rng.random()
    if kind < 0.4:
        args = well_formed(rng)
        return args, lambda blocked: expected_codes(args, blocked)
    if kind < 0.55:
        args, codes = design_command_line(rng)
        return args, lambda blocked: codes
    if kind < 0.58:
        args, codes = huge_command_line(rng)
        return args, lambda blocked: codes
    args = []
    for _ in range(rng.randint(0, 6)):
        kind = rng.random()
        if kind < 0.08:
            args.append(rng.choice(STRANGE_OPTIONS))
            continue
        if kind < 0.12:
            args.append(value_for(rng, rng.choice(OPTIONS)))  # a value without its option
            continue
        option = rng.choice(OPTIONS)
        form = rng.random()
        if option in FLAGS and form < 0.8:
            args.append(option)
        elif form < 0.15:
            args.append(option)  # perhaps missing its value
        elif form < 0.35:
            args.append(f"{option}={value_for(rng, option)}")
        else:
            args += [option, value_for(rng, option)]
    return args, None


def main():
    print(f"seed {SEED}, {COUNT} command lines (rerun: {sys.argv[0]} SPRAY-EVAL {SEED} {COUNT})")
    rng = random.Random(SEED)
    failures = 0
    seen_codes = {}
    with tempfile.TemporaryDirectory() as work:
        # Half of the runs take place where the results file cannot be written.
        blocked = os.path.join(work, "blocked")
        os.makedirs(os.path.join(blocked, "SprayResults.txt"))
        for number in range(COUNT):
            args, expected = command_line(rng)
            folder = blocked if rng.random() < 0.5 else work
            codes = expected(folder == blocked) if expected else None
            try:
                result = subprocess.run([EVAL] + args, cwd=folder, capture_output=True, timeout=120,
                                        env=dict(os.environ, LC_ALL="C"), check=False)
            except subprocess.TimeoutExpired:
                print(f"FAIL #{number}: {args!r} did not finish")
                failures += 1
                continue
            code = result.returncode
            seen_codes[code] = seen_codes.get(code, 0) + 1
            problems = []
            if code < 0:
                problems.append(f"killed by signal {-code}")
            elif code > 3:
                problems.append(f"exit {code}")
            if codes and code >= 0 and code not in codes:
                problems.append(f"exit {code}, not {' or '.join(map(str, sorted(codes)))}")
            if code != 0 and not result.stderr.strip():
                problems.append("nothing on standard error")
            if code != 0 and result.stdout:
                problems.append(f"{len(result.stdout)} bytes on standard output")
            if problems:
                failures += 1
                shown = [a if len(a) <= 60 else a[:40] + f"...({len(a)} characters)" for a in args]
                print(f"FAIL #{number}: {shown!r} in {folder}: {', '.join(problems)}; "
                      f"stderr {result.stderr[:200]!r}")
    print("exit statuses seen:", ", ".join(f"{code} ({n} times)" for code, n in sorted(seen_codes.items())))
    for code in range(4):
        if code not in seen_codes:
            print(f"FAIL: no command line ended with exit status {code}")
            failures += 1
    if failures:
        print(f"{failures} of {COUNT} command lines failed")
        return 1
    print("all fuzzed command lines behaved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
