#!/usr/bin/python3
"""A fuzz target's replay as a test: its corpus, then inputs that must still be read.

Usage: replay_check.py <fuzz_replay> <target> <corpus folder> [<input> <text>]...
       replay_check.py <fuzz_replay> <target> <corpus folder> --broken-input

Runs the replay program over the corpus folder and then the inputs, all named relative to the
working folder (the corpus folder's parent), as a person replaying a corpus by hand would, and
passes its output on. The test fails when the replay fails, when a game script fails during it
(what the script would have shown, such as a panel, is then never read), or when an input,
played after the whole corpus (and the inputs before it) in the same process, gives no "ERROR: "
line holding its text: a target that kept anything of an earlier input (a cached file, a player
who read it before) would not read it. With --broken-input the folder holds one of the corpus's files and a
link that leads nowhere, and the replay must fail on it, naming it.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)

MARKER = "fuzz_replay: input "


def replay(program, target, folder, *inputs):
    """The replay's exit status and output (both streams, in order), run from the folder's parent
    with every path relative to it."""
    folder = Path(os.path.abspath(folder))
    names = [os.path.relpath(path, folder.parent) for path in [folder] + [os.path.abspath(i) for i in inputs]]
    done = subprocess.run([os.path.abspath(program), target] + names, cwd=folder.parent, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    output = done.stdout.decode("utf-8", "replace")
    sys.stdout.write(output)
    return done.returncode, output


def played(output):
    """What each input wrote, by its absolute path."""
    parts, current = {}, None
    for line in output.splitlines():
        if line.startswith(MARKER):
            current = line[len(MARKER):]
            parts[current] = []
        elif current:
            parts[current].append(line)
    return parts


def check_inputs(program, target, corpus, pairs):
    status, output = replay(program, target, corpus, *[given for given, _ in pairs])
    if status != 0:
        return "the replay failed (exit status %d)" % status
    # A game script that fails leaves what it would have shown (a panel, a screen) unread.
    script_errors = [line for line in output.splitlines() if "Lua error" in line]
    if script_errors:
        return "a game script failed during the replay: %s" % script_errors[0]
    parts = played(output)
    for given, text in pairs:
        lines = parts.get(os.path.abspath(given))
        if lines is None:
            return "the replay never played %s" % given
        if not any(line.startswith("ERROR: ") and text in line for line in lines):
            return "%s, played after the corpus, gave no ERROR line holding '%s'" % (given, text)
    return None


def check_broken_input(program, target, corpus):
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch) / "inputs"
        folder.mkdir()
        content_file.copy_file(sorted(p for p in Path(corpus).iterdir() if p.is_file())[0], folder / "a_seed")
        (folder / "b_broken").symlink_to(folder / "nowhere")
        status, output = replay(program, target, folder)
    if status == 0:
        return "the replay passed although an input could not be read"
    if "cannot read the input" not in output or "b_broken" not in output:
        return "the replay failed without naming the input it could not read"
    return None


def main():
    arguments = sys.argv[1:]
    if len(arguments) == 4 and arguments[3] == "--broken-input":
        problem = check_broken_input(*arguments[:3])
    elif len(arguments) >= 3 and len(arguments) % 2 == 1:
        rest = arguments[3:]
        problem = check_inputs(*arguments[:3], list(zip(rest[::2], rest[1::2])))
    else:
        sys.exit(__doc__)
    if problem:
        print("replay_check: %s" % problem)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
