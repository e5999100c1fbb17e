#!/usr/bin/python3
"""Content build: turns the sources under assets/ into the files the game reads.

Usage: build.py SOURCE_ASSETS OUTPUT_ASSETS --cache DIR [--jobs N] [--stamp FILE]
Every output comes from the shared cache when its inputs, parameters and tools are
unchanged; otherwise it is made once and stored there. Prints a one-line summary.
"""
import argparse
import concurrent.futures
import os
import sys
import time

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import animation  # noqa: E402
import content_file  # noqa: E402
import frames  # noqa: E402
import music  # noqa: E402
import panels  # noqa: E402
import pictures  # noqa: E402
import sounds  # noqa: E402
import stills  # noqa: E402
from cache import Cache, job_key  # noqa: E402
from job import ContentError  # noqa: E402


def collect(source):
    """Every job, one per output: a still replaces a drawn picture of the same name (an object's
    own drawing in place of a stand-in)."""
    art = os.path.join(source, "art")
    audio = os.path.join(source, "audio")
    by_name = {}
    for job in (pictures.jobs(art) + animation.jobs(art) + frames.jobs(art) + stills.jobs(art) + panels.jobs(art)
                + sounds.jobs(audio) + music.jobs(os.path.join(audio, "music"))):
        by_name.pop(job.name, None)
        by_name[job.name] = job
    return list(by_name.values())


def build(job, cache, output):
    key = job_key(job.kind + ":" + job.name, job.inputs, job.params, job.tools, job.modules)
    entry, made = cache.fetch_or_make(key, job.make)
    target = os.path.join(output, os.path.dirname(job.name))
    os.makedirs(target, exist_ok=True)
    for f in os.listdir(entry):
        content_file.copy_file(os.path.join(entry, f), os.path.join(target, f))
    return made


def main():
    parser = argparse.ArgumentParser(description="Builds the game's content from assets/.")
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--cache", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--stamp")
    args = parser.parse_args()

    start = time.monotonic()
    try:
        jobs = collect(args.source)
    except (ContentError, content_file.Fault) as error:
        print(f"ERROR: {error}", file=sys.stderr)
        return 1
    cache = Cache(args.cache)
    made = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(build, job, cache, args.output): job for job in jobs}
        for future in concurrent.futures.as_completed(futures):
            try:
                made += future.result()
            except (ContentError, content_file.Fault) as error:
                print(f"ERROR: {error}", file=sys.stderr)
                failed += 1
    seconds = time.monotonic() - start
    cores = len(os.sched_getaffinity(0))
    print(f"content: {len(jobs)} outputs, {made} rendered, {len(jobs) - made - failed} from "
          f"the cache, {failed} failed; {seconds:.1f} s on {cores} cores (cache {args.cache})")
    if failed:
        return 1
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write(f"{len(jobs)}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
