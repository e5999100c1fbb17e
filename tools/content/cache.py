"""Content cache: outputs stored under the hash of their inputs, parameters and tools.

One cache folder serves every build tree of a clone, so a second tree copies files
instead of rendering them again.
"""
import hashlib
import os
import shutil
import subprocess
import tempfile

import content_file
import svg_render

HERE = os.path.dirname(os.path.abspath(__file__))

# The first line each tool prints about its version; part of every key that uses the tool.
# librsvg, called in the build's own process, gives its version itself.
_VERSION_COMMANDS = {
    "sox": ["sox", "--version"],
    "oggenc": ["oggenc", "--version"],
    "abc2midi": ["abc2midi", "-ver"],
    "fluidsynth": ["fluidsynth", "--version"],
}
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
_versions = {}


def _reported_version(tool):
    if tool == "librsvg":
        return svg_render.version()
    out = subprocess.run(_VERSION_COMMANDS[tool], capture_output=True, text=True, timeout=30)
    text = (out.stdout + out.stderr).strip().splitlines()
    return text[0] if text else tool


def tool_version(tool):
    if tool not in _versions:
        try:
            _versions[tool] = _reported_version(tool)
        except OSError:
            _versions[tool] = tool + " missing"
    return _versions[tool]


def _file_digest(path):
    return hashlib.sha256(content_file.read_bytes(path)).hexdigest()


def job_key(kind, inputs, params, tools, modules):
    """The hash naming one job's outputs: its kind, input files, parameters, tool versions
    and the builder modules (names under tools/content) that make it."""
    h = hashlib.sha256(kind.encode())
    for path in sorted(inputs):
        h.update(os.path.basename(path).encode() + b"\0" + _file_digest(path).encode())
    h.update(repr(sorted(params.items())).encode())
    for tool in sorted(tools):
        h.update(tool_version(tool).encode())
        if tool == "fluidsynth":
            h.update(str(os.path.getsize(SOUND_FONT)).encode())
    for module in sorted(set(modules) | {"cache.py"}):
        h.update(_file_digest(os.path.join(HERE, module)).encode())
    return h.hexdigest()


class Cache:
    def __init__(self, root):
        self.root = root
        os.makedirs(root, exist_ok=True)

    def entry(self, key):
        return os.path.join(self.root, key[:2], key)

    def fetch_or_make(self, key, make):
        """Returns (folder holding the outputs, True when they were made now). `make` fills
        a fresh folder; it is moved into place whole, so a crash never leaves half an entry."""
        entry = self.entry(key)
        if os.path.isdir(entry):
            return entry, False
        os.makedirs(os.path.dirname(entry), exist_ok=True)
        work = tempfile.mkdtemp(prefix=".work-", dir=os.path.dirname(entry))
        try:
            make(work)
            try:
                os.rename(work, entry)
            except OSError:
                # Another tree made the same entry meanwhile; theirs is as good as ours.
                if not os.path.isdir(entry):
                    raise
        finally:
            shutil.rmtree(work, ignore_errors=True)
        return entry, True
