"""Sound effects: recipes of sox synthesis lines rendered to Ogg Vorbis.

A recipe file (audio/**/*.sfx) holds one sound a line, "name: effects | effects ...":
each part is a sox effect chain on silence (usually starting with "synth") and the parts
play one after another. Lines starting with '#' are comments.
"""
import os
import shlex

import content_file
from job import ContentError, Job, run

MODULES = ("sounds.py", "job.py")
RATE = "44100"


def encode_ogg(wav, ogg, source):
    run(["oggenc", "-Q", "-q", "4", "-o", ogg, wav], source)


def _recipe_job(name, recipe, path):
    source = f"{path} ({os.path.basename(name)})"

    def make(folder):
        parts = []
        for i, part in enumerate(recipe.split("|")):
            wav = os.path.join(folder, f"part{i}.wav")
            run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", wav] + shlex.split(part), source)
            parts.append(wav)
        joined = os.path.join(folder, "sound.wav")
        if len(parts) > 1:
            run(["sox"] + parts + [joined], source)
        else:
            os.rename(parts[0], joined)
        # A short fade at the end keeps every sound free of a click when it stops.
        final = os.path.join(folder, "final.wav")
        run(["sox", joined, final, "fade", "0", "-0", "0.005", "norm", "-3"], source)
        encode_ogg(final, os.path.join(folder, os.path.basename(name)), source)
        for wav in parts + [joined, final]:
            if os.path.exists(wav):
                os.remove(wav)
    return Job(name=name, kind="sound", inputs=[], make=make, params={"recipe": recipe},
               tools=("sox", "oggenc"), modules=MODULES)


def parse_recipes(path):
    recipes = []
    for number, line in enumerate(content_file.read_text(path).splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, sep, recipe = line.partition(":")
        if not sep or not name.strip() or not recipe.strip():
            raise ContentError(f"{path}:{number}: expected 'name: sox effects'")
        recipes.append((name.strip(), recipe.strip()))
    return recipes


def jobs(audio_root):
    result = []
    for folder, dirs, files in os.walk(audio_root):
        dirs.sort()
        rel = os.path.relpath(os.path.join(folder), os.path.dirname(audio_root))
        for f in sorted(files):
            if f.endswith(".sfx"):
                path = os.path.join(folder, f)
                for name, recipe in parse_recipes(path):
                    result.append(_recipe_job(os.path.join(rel, name + ".ogg"), recipe, path))
    return result
