#!/usr/bin/python3
"""The number sweep: every number of every built content file the file-playing fuzz targets
play, set in turn to edge values, each edited file played alone by fuzz_replay, and the game's
error lines counted against the ranges its readers read the number with.

Usage: number_sweep.py --replay PROGRAM [--build build] [--jobs N] [--targets a,b]
                       [--values -1,0,...] [--dedupe] [--files REGEX] [--timeout 120] [--report FILE]

The inputs are content_sweep.py's (the same files, numbers, first bytes and --dedupe), written
under <build>/sweep/. PROGRAM is a fuzz_replay (the normal tree's, or the sanitizer tree's to
look for sanitizer reports as well); each input runs in a process of its own, as the first and
only input of its target, so that every input is read whatever the target keeps between inputs.
A number is bad when the value is no number ("", "NaN", "abc") or lies outside the range the
validator holds the place to (tools/content/number_ranges.py, the game's readers' ranges); a
value of an attribute its readers take as a text (NOT_NUMBERS there), and an INI key whose one
number is emptied (the key reads as absent), is never bad. The game names a number in a line
"ERROR: <file>: <element> <attribute> is ..." ("ERROR: <file>: [<section>] <key> is ..." in an
INI file); the sweep expects exactly one such line for each bad number and none for a good
one, and reports every input that differs, every sanitizer report, crash and time-out, and the
error lines of other kinds the bad numbers bring (a level refused, a mini-game without plates).
Exit status 1 on any finding or difference.
"""
import argparse
import concurrent.futures
import os
import re
import resource
import shutil
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parents[1] / "tools" / "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
import content_sweep  # noqa: E402
import number_ranges  # noqa: E402

VALUES = ["-1", "0", "2147483647", "2147483648", "-2147483648", "99999999999", "1e30", "NaN", "", "abc"]
SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
ERROR_LINE = re.compile(r"^ERROR: .*$", re.M)


def element_of(record):
    """The element as the error line names it ("place", or an INI file's "[PICTURE_1]"), and the
    validator's rules for the file."""
    if record["file"].endswith(".ini"):
        return record["path"], number_ranges.INI_RULES
    return record["path"].split("/")[-1].split("[")[0], number_ranges.RULES


def expected_lines(record):
    """1 when the edited number is bad for its readers, 0 when it is good (or no number to them;
    an INI key emptied is absent)."""
    value = record["value"]
    element, rules = element_of(record)
    if not number_ranges.is_number(record["file"], element, record["attribute"]):
        return 0
    if record.get("empty_is_absent") and not value.strip():
        return 0
    if not content_sweep.NUMBER.fullmatch(value):
        return 1
    section = element.strip("[]") if rules is number_ranges.INI_RULES else element
    name = number_ranges.range_name(rules, record["file"], section, record["attribute"]) or "Amount"
    low, high = number_ranges.RANGES[name]
    return 0 if low <= float(value) <= high else 1


def run(program, record, timeout):
    """Plays the input alone; answers (output, return code or None on a time-out)."""
    folder = Path(record["input"] + ".alone")
    folder.mkdir(exist_ok=True)
    content_file.copy_file(record["input"], folder / "input")
    environment = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=0",
                       UBSAN_OPTIONS="print_stacktrace=1", SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null",
                       LP_NUM_THREADS="0")
    try:
        done = subprocess.run([str(program), record["target"], str(folder)], capture_output=True, timeout=timeout,
                              env=environment)
        output, code = (done.stdout + done.stderr).decode("utf-8", "replace"), done.returncode
    except subprocess.TimeoutExpired as expired:
        output, code = ((expired.stdout or b"") + (expired.stderr or b"")).decode("utf-8", "replace"), None
    shutil.rmtree(folder, ignore_errors=True)
    return output, code


def judge(record, output, code):
    """The input's result: the lines naming its number, the other error lines, what went wrong."""
    element = element_of(record)[0]
    naming = re.compile(r"^ERROR: .*: %s %s is " % (re.escape(element), re.escape(record["attribute"])))
    lines = ERROR_LINE.findall(output)
    named = [line for line in lines if naming.match(line)]
    problems = []
    if code is None:
        problems.append("over the time limit")
    elif code != 0:
        problems.append("exit status %d" % code)
    problems += [line.strip() for line in output.splitlines() if SANITIZER.search(line)][:3]
    others = [line for line in lines if not naming.match(line)]
    return named, others, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--replay", required=True, help="a fuzz_replay program")
    parser.add_argument("--build", default=str(content_sweep.REPO / "build"), help="the tree of the built content")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--targets", default=",".join(content_sweep.TARGETS))
    parser.add_argument("--values", default=",".join(VALUES))
    parser.add_argument("--dedupe", action="store_true", help="sweep a kind's element and attribute once")
    parser.add_argument("--files", help="only the inputs of the files (relative to the built assets) this pattern finds")
    parser.add_argument("--timeout", type=int, default=120, help="seconds an input may take")
    parser.add_argument("--report", help="the Markdown report's file (standard output without)")
    arguments = parser.parse_args()

    build = Path(arguments.build).resolve()
    program = Path(arguments.replay).resolve()
    started = time.monotonic()
    shutil.rmtree(build / "sweep", ignore_errors=True)
    inputs = content_sweep.make_inputs(build, arguments.targets.split(","), arguments.values.split(","),
                                       arguments.dedupe)
    records = [record for batch in inputs.values() for record in batch if record["attribute"]
               and (not arguments.files or re.search(arguments.files, record["file"]))]
    print("sweep: %d inputs (%s)" % (len(records), ", ".join("%s %d" % (t, len(b)) for t, b in inputs.items())),
          file=sys.stderr)

    results = []
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        futures = {pool.submit(run, program, record, arguments.timeout): record for record in records}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            record = futures[future]
            output, code = future.result()
            results.append((record, *judge(record, output, code)))
            if done % 200 == 0:
                print("sweep: %d of %d, %.0f s" % (done, len(records), time.monotonic() - started), file=sys.stderr)

    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)

    def where(record):
        return "%s: %s@%s = %r (was %s)" % (record["file"], record["path"], record["attribute"], record["value"],
                                            record["original"])

    bad = [r for r in results if expected_lines(r[0]) == 1]
    good = [r for r in results if expected_lines(r[0]) == 0]
    once = [r for r in bad if len(r[1]) == 1]
    unnamed = [r for r in bad if not r[1]]
    repeated = [r for r in bad if len(r[1]) > 1]
    named_good = [r for r in good if r[1]]
    faults = [r for r in results if r[3]]
    consequences = {}
    for record, named, others, _ in bad:
        for line in others:
            consequences.setdefault(re.sub(r"[0-9]+", "#", line), []).append(record)
    lines = ["# Number sweep", "",
             "%d inputs through %s, one process each; values %s; %.0f s, %.0f CPU seconds." % (
                 len(results), program, arguments.values, time.monotonic() - started, cpu), "",
             "- bad numbers: %d, named exactly once: %d, never named: %d, named more than once: %d" % (
                 len(bad), len(once), len(unnamed), len(repeated)),
             "- good numbers: %d, named: %d" % (len(good), len(named_good)),
             "- sanitizer reports, crashes and time-outs: %d" % len(faults)]
    for title, rows, show in (("Bad numbers never named", unnamed, lambda r: ""),
                              ("Bad numbers named more than once", repeated, lambda r: "; %d lines" % len(r[1])),
                              ("Good numbers named", named_good, lambda r: "; " + r[1][0]),
                              ("Sanitizer reports, crashes and time-outs", faults, lambda r: "; " + " | ".join(r[3]))):
        if rows:
            lines += ["", "## %s" % title, ""] + ["- %s%s" % (where(r[0]), show(r)) for r in
                                                  sorted(rows, key=lambda r: (r[0]["file"], r[0]["input"]))]
    if consequences:
        lines += ["", "## Other error lines the bad numbers bring", ""]
        lines += ["- %d inputs: %s" % (len(v), k) for k, v in sorted(consequences.items(), key=lambda i: -len(i[1]))]
    text = "\n".join(lines) + "\n"
    if arguments.report:
        Path(arguments.report).write_text(text)
    else:
        sys.stdout.write(text)
    return 1 if unnamed or repeated or named_good or faults else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
