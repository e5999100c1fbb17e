"""A content job: what one build step reads, which tools it runs and how it makes its files."""
import os
import subprocess
from dataclasses import dataclass, field
from typing import Callable


class ContentError(Exception):
    """Bad content input; the message names the file."""


@dataclass
class Job:
    name: str                      # shown in messages: the output's path under assets/
    kind: str
    inputs: list                   # source files whose bytes decide the result
    make: Callable                 # make(folder): writes the outputs into folder
    params: dict = field(default_factory=dict)
    tools: tuple = ()
    modules: tuple = ()            # builder modules under tools/content


def run(command, source, **kwargs):
    """Runs one external tool and returns its result (output as bytes); a failure becomes a
    ContentError naming the source file."""
    try:
        result = subprocess.run(command, capture_output=True, **kwargs)
    except OSError as error:
        raise ContentError(f"{source}: cannot run {command[0]}: {error}")
    if result.returncode != 0:
        detail = (result.stderr or result.stdout).decode(errors="replace").strip().splitlines()
        raise ContentError(f"{source}: {command[0]} failed: {detail[-1] if detail else result.returncode}")
    return result


def sources(root, suffix):
    """Every file under root whose name ends in suffix, in a stable order: its path and its
    name under root without the suffix."""
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        rel = os.path.relpath(folder, root)
        for f in sorted(files):
            if f.endswith(suffix):
                yield os.path.join(folder, f), os.path.join("" if rel == "." else rel, f[:-len(suffix)])
