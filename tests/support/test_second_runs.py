#!/usr/bin/python3
"""Test of second_runs.py on a real CTest run: a small project whose entries fail once (a
GoogleTest failure with a sanitizer's report, a crash in the middle of a test, a run that writes
nothing), fail twice or pass at once, run as 'make test-asan' runs them
(--repeat until-pass:2, in parallel); the summary names exactly the entries that passed on their
second run, with the first run's failed tests and report.

Usage: test_second_runs.py CTEST
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Each entry: (name, the first run's shell commands, the exit of its later runs).
ENTRIES = [
    ("suites_1", "echo '[ RUN      ] Grid.Walks'; echo '[  FAILED  ] Grid.Walks (3 ms)';"
                 "echo '==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020'; echo '#0 in Walk';"
                 "echo '[  FAILED  ] Grid.Walks, where the seat is 2'; exit 1", 0),
    ("suites_2", "echo '[ RUN      ] Loader.Waits'; echo '[       OK ] Loader.Waits (1 ms)';"
                 "echo '[ RUN      ] Loader.Uploads'; echo 'free(): corrupted unsorted chunks'; kill -SEGV $$", 0),
    ("suites_3", "exit 1", 0),
    ("suites_4", "echo '[  FAILED  ] Always.Fails'; exit 1", 1),
    ("suites_5", "echo '[ RUN      ] Quiet.Passes'; echo '[       OK ] Quiet.Passes'", 0),
]

EXPECTED = """3 entries passed only on a second run; the first run's failure:
  suites_1: Grid.Walks
    ==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020
    #0 in Walk
    [  FAILED  ] Grid.Walks, where the seat is 2
  suites_2: Loader.Uploads (running when the program ended)
    [ RUN      ] Loader.Waits
    [       OK ] Loader.Waits (1 ms)
    [ RUN      ] Loader.Uploads
    free(): corrupted unsorted chunks
  suites_3: no test named
    (the run wrote nothing)
"""


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    ctest = sys.argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        lines = []
        for name, first, later in ENTRIES:
            mark = os.path.join(scratch, name + ".ran")
            script = f"if [ -f {mark} ]; then exit {later}; fi; touch {mark}; {first}"
            lines.append(f"add_test({name} sh -c [==[{script}]==])")
        with open(os.path.join(scratch, "CTestTestfile.cmake"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run([ctest, "-j", "3", "--repeat", "until-pass:2"], cwd=scratch, capture_output=True, check=False,
                       timeout=120)
        log = os.path.join(scratch, "Testing", "Temporary", "LastTest.log")
        done = subprocess.run([sys.executable, os.path.join(HERE, "second_runs.py"), log], capture_output=True,
                              text=True, check=False, timeout=60)
    failed = 0
    if done.returncode != 0 or done.stdout != EXPECTED:
        print(f"ERROR: the summary (exit {done.returncode}) is\n{done.stdout}{done.stderr}\nnot\n{EXPECTED}")
        failed += 1
    missing = subprocess.run([sys.executable, os.path.join(HERE, "second_runs.py"), "/nonexistent/LastTest.log"],
                             capture_output=True, text=True, check=False, timeout=60)
    if missing.returncode != 1 or not missing.stdout.startswith("ERROR: the test log /nonexistent/LastTest.log"):
        print(f"ERROR: a missing log gave exit {missing.returncode} and {missing.stdout!r}")
        failed += 1
    print(f"{2 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
