#!/usr/bin/python3
"""The entries of a CTest run that passed only on their second run, with their first run's failure.

Usage: second_runs.py LAST_TEST_LOG
Reads CTest's log of the run (Testing/Temporary/LastTest.log of the build tree), which keeps the
output of every run of every entry, and prints, by name, each entry that failed and then passed
(a run with --repeat until-pass:2) with the tests that failed in its first run (GoogleTest's
"[  FAILED  ]" lines, or the test that was running when the program died) and the first lines of
the first run's report (a sanitizer's, a failed assertion's or, without either, the end of its
output).
An intermittent fault seen once is a fault: 'make test-asan' prints this at its end, since such
an entry counts as passed. Exits 1 when the log cannot be read, else 0.
"""
import re
import sys

REPORT_LINES = 12
# The first line of a report worth showing, in the order they are looked for.
REPORT_STARTS = [
    re.compile(r"^==\d+==ERROR: "),  # AddressSanitizer, LeakSanitizer
    re.compile(r"runtime error: "),  # UndefinedBehaviorSanitizer
    re.compile(r"Tracer caught signal"),
    re.compile(r"^WARNING: ThreadSanitizer: "),
    re.compile(r": Failure$"),  # a failed GoogleTest assertion
]
RUN = re.compile(r"^\[ RUN      \] (\S+)")
ENDED = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] (\S+)")
FAILED = re.compile(r"^\[  FAILED  \] (\S+?)(,|$)")


def runs(log):
    """Each run in the log in order, as (entry name, passed, output lines). A run's record is
    its header "<n>/<m> Testing: <name>", "Output:", a rule, the output, "<end of output>", the
    time and a rule, then "Test Passed." or "Test Failed."."""
    name, state, output = None, None, []
    for line in log.splitlines():
        header = re.match(r"^\d+/\d+ Testing: (.+)$", line)
        if header:
            name, state, output = header.group(1), "head", []
        elif state == "head" and line == "Output:":
            state = "rule"
        elif state == "rule":
            state = "output"
        elif state == "output":
            if line == "<end of output>":
                state = "tail"
            else:
                output.append(line)
        elif state == "tail" and line.startswith("Test ") and not line.startswith("Test time"):
            yield name, line == "Test Passed.", output
            name, state = None, None


def failed_tests(output):
    """The tests that failed in a run's output, and the one running when it ended, if any."""
    failed = []
    running = None
    for line in output:
        match = FAILED.match(line)
        if match and match.group(1) not in failed:
            failed.append(match.group(1))
        run = RUN.match(line)
        ended = ENDED.match(line)
        if run:
            running = run.group(1)
        elif ended and ended.group(2) == running:
            running = None
    if running and running not in failed:
        failed.append(running + " (running when the program ended)")
    return failed


def report(output):
    """The first lines of the run's report."""
    for start in REPORT_STARTS:
        for index, line in enumerate(output):
            if start.search(line):
                return output[index:index + REPORT_LINES]
    return output[-REPORT_LINES:]


def second_chances(log):
    """(entry, tests that failed, report lines) for each entry that passed after a failed run."""
    first_failure = {}
    found = []
    for name, passed, output in runs(log):
        if not passed:
            first_failure.setdefault(name, output)
        elif name in first_failure:
            failure = first_failure.pop(name)
            found.append((name, failed_tests(failure), report(failure)))
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
            log = f.read()
    except OSError as error:
        print(f"ERROR: the test log {sys.argv[1]} cannot be read: {error.strerror}")
        return 1
    found = sorted(second_chances(log))
    if not found:
        print("No entry needed a second run.")
        return 0
    print(f"{len(found)} {'entry' if len(found) == 1 else 'entries'} passed only on a second run; "
          "the first run's failure:")
    for name, tests, lines in found:
        print(f"  {name}: " + (", ".join(tests) if tests else "no test named"))
        for line in lines or ["(the run wrote nothing)"]:
            print(f"    {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
