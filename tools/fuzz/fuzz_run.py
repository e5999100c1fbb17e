#!/usr/bin/python3
"""Runs every libFuzzer target of the fuzz tree for a while and reports what each did.

Usage: fuzz_run.py [--build build-fuzz] [--time 60] [--jobs 2] [--targets a,b] [--timeout 120]

Each target <name> (every <build>/fuzz/<name>_fuzz, or those --targets names) runs for --time
seconds, --jobs at a time, each pinned to a core of its own among those this process may use. New
inputs go to <build>/corpus/<name>; the seeds in fuzz/corpus/<base>/ (a <name>_long target's base
is <name>) are only read. At the end a table gives per target the executions per second, the
coverage (libFuzzer's "cov:", edges) after the seeds and at the end, the inputs added and the
findings, and the CPU seconds (user and system) the target's process took with the inputs it ran
per CPU second: a machine's load lowers the executions per second of the wall clock, far less
those per CPU second. A finding (a crash, a sanitizer report, a leak, a timeout of --timeout seconds per
input, out of memory) stops its target's run; its input is copied into fuzz/corpus/<base>/ as
"found_<kind>_<hash>", so the target's replay in the normal tree plays it from then on, and every
copied file is listed. Exit status 1 with findings. Leaks inside the libraries that
fuzz/lsan.supp names are not reported.
"""
import argparse
import concurrent.futures
import os
import queue
import re
import shutil
import subprocess
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools" / "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
COVERAGE = re.compile(r"^#([0-9]+)\s+(INITED|DONE|NEW|REDUCE|pulse|RELOAD)\s+cov: ([0-9]+)")
STAT = re.compile(r"^stat::(\w+):\s+([0-9]+)")
ARTIFACT = re.compile(r"^(crash|leak|timeout|oom|slow-unit)-")


class Result:
    def __init__(self, name):
        self.name = name
        self.start_cov = self.end_cov = None
        self.stats = {}
        self.findings = []
        self.status = 0
        self.cpu = 0.0


def run(program, name, args, cores, log_folder):
    """One target's run on a core taken from the pool; the result parsed from its output."""
    base = re.sub(r"_long$", "", name)
    result = Result(name)
    # Absolute: the targets that play the game work in its resources folder.
    corpus = Path(args.build).resolve() / "corpus" / name
    artifacts = Path(args.build).resolve() / "findings" / name
    corpus.mkdir(parents=True, exist_ok=True)
    shutil.rmtree(artifacts, ignore_errors=True)
    artifacts.mkdir(parents=True)
    # halt_on_error: the fuzz tree's undefined-behaviour checks report and go on unless told to
    # stop, and a report that leaves no input behind is no finding.
    environment = dict(os.environ, LSAN_OPTIONS=f"suppressions={REPO}/fuzz/lsan.supp:print_suppressions=0",
                       UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
    core = cores.get()
    try:
        command = ["taskset", "-c", str(core), str(program), f"-max_total_time={args.time}",
                   f"-timeout={args.timeout}", "-print_final_stats=1", f"-artifact_prefix={artifacts}/",
                   str(corpus), str(REPO / "fuzz/corpus" / base)]
        log = log_folder / f"{name}.log"
        with open(log, "w") as out:
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=environment)
            # taskset runs the target in its own process: its resource usage is the target's.
            _, status, usage = os.wait4(process.pid, 0)
            result.status = os.waitstatus_to_exitcode(status)
            result.cpu = usage.ru_utime + usage.ru_stime
    finally:
        cores.put(core)
    # Line by line: a target's log of ERROR lines can reach a gigabyte, and a large peak here
    # would pass to every later target through the inherited maximum resident size, which
    # libFuzzer's memory limit reads.
    with open(log, errors="replace") as lines:
        for line in lines:
            if match := COVERAGE.match(line):
                if match.group(2) == "INITED":
                    result.start_cov = int(match.group(3))
                result.end_cov = int(match.group(3))
            elif match := STAT.match(line):
                result.stats[match.group(1)] = int(match.group(2))
    for artifact in sorted(artifacts.iterdir()):
        kind = ARTIFACT.match(artifact.name)
        if not kind or kind.group(1) == "slow-unit":
            continue
        kept = REPO / "fuzz/corpus" / base / f"found_{kind.group(1)}_{artifact.name.split('-')[-1][:12]}"
        content_file.copy_file(artifact, kept)
        result.findings.append(kept.relative_to(REPO))
    if result.status != 0 and not result.findings:
        result.findings.append(f"exit status {result.status}, see {log}")
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-fuzz")
    parser.add_argument("--time", type=int, default=60)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--targets", default="")
    parser.add_argument("--timeout", type=int, default=120)
    args = parser.parse_args()

    programs = {p.name[:-len("_fuzz")]: p for p in sorted((Path(args.build) / "fuzz").glob("*_fuzz"))
                if p.is_file() and os.access(p, os.X_OK)}
    names = [n for n in args.targets.split(",") if n] or list(programs)
    missing = [n for n in names if n not in programs]
    if missing:
        sys.exit(f"ERROR: no libFuzzer program for {', '.join(missing)} in {args.build}/fuzz")
    available = sorted(os.sched_getaffinity(0))
    jobs = max(1, min(args.jobs, len(available), len(names)))
    cores = queue.Queue()
    for core in available[:jobs]:
        cores.put(core)
    log_folder = Path(args.build) / "fuzz-run"
    log_folder.mkdir(parents=True, exist_ok=True)

    results = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(run, programs[n], n, args, cores, log_folder) for n in names]
        for future in concurrent.futures.as_completed(futures):
            result = future.result()
            results.append(result)
            print(f"fuzz-run: {result.name} done ({len(result.findings)} findings)", flush=True)

    print(f"\n{'target':<28} {'exec/s':>8} {'runs':>9} {'CPU s':>7} {'runs/CPU s':>10} {'cov start':>10} "
          f"{'cov end':>8} {'new':>5}  findings")
    for r in sorted(results, key=lambda r: r.name):
        runs = r.stats.get('number_of_executed_units', 0)
        print(f"{r.name:<28} {r.stats.get('average_exec_per_sec', 0):>8} {runs:>9} {r.cpu:>7.0f} "
              f"{runs / r.cpu if r.cpu else 0:>10.1f} "
              f"{r.start_cov if r.start_cov is not None else '-':>10} {r.end_cov if r.end_cov is not None else '-':>8} "
              f"{r.stats.get('new_units_added', 0):>5}  {len(r.findings)}")
    found = [f for r in results for f in r.findings]
    if found:
        print("\nFindings (each input now in its target's corpus; the logs are in "
              f"{log_folder}):")
        for f in found:
            print(f"  {f}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
