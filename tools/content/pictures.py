"""Pictures: SVG sources under art/ rendered to PNG with rsvg-convert.

Plain "name.svg" files become "name.png". A "name.variants.json" file renders one SVG
template many times: each axis maps a value to text substitutions ($key in the template),
and every combination of axis values gives one picture named by the "name" pattern. An axis
given as a file name ("@worlds.json", beside the variants file) reads its values from that
file, so several pictures share one palette. One value of an axis may instead name an entry of
such a file ("@../dishes/dishes.json#pizza"): that entry's substitutions, so a dish drawn from
the dish table (art/dishes/dishes.json) looks the same in every picture that shows it. A
picture drawn in a deeper folder (a world's own folder) replaces the one of the same name that a
shared template above it draws.
"""
import itertools
import json
import os
import string

from job import ContentError, Job, run

MODULES = ("pictures.py", "job.py")


def render_svg(svg_text, source):
    """The SVG text drawn as PNG bytes."""
    return run(["rsvg-convert", "--format=png"], source, input=svg_text.encode()).stdout


def _picture_job(name, inputs, svg_text_of, source):
    def make(folder):
        with open(os.path.join(folder, os.path.basename(name)), "wb") as f:
            f.write(render_svg(svg_text_of(), source))
    return Job(name=name, kind="picture", inputs=inputs, make=make,
               tools=("rsvg-convert",), modules=MODULES)


def _read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def table_entry(reference, folder):
    """The substitutions an "@file#key" reference names (file relative to folder) and the file."""
    file_name, _, key = reference[1:].partition("#")
    table_path = os.path.join(folder, file_name)
    try:
        entry = json.loads(_read(table_path))[key]
    except (OSError, ValueError, KeyError) as error:
        raise ContentError(f"{reference}: no such entry ({error})")
    if not isinstance(entry, dict):
        raise ContentError(f"{reference}: not a table of substitutions")
    return entry, table_path


def _variant_jobs(path, out_dir):
    try:
        spec = json.loads(_read(path))
        template_path = os.path.join(os.path.dirname(path), spec["template"])
        template = string.Template(_read(template_path))
        axes = spec["axes"]
        pattern = spec["name"]
        shared = []
        for axis, values in axes.items():
            if isinstance(values, str) and values.startswith("@"):
                shared.append(os.path.join(os.path.dirname(path), values[1:]))
                axes[axis] = json.loads(_read(shared[-1]))
            for value, subs in axes[axis].items():
                if isinstance(subs, str) and subs.startswith("@"):
                    axes[axis][value], table_path = table_entry(subs, os.path.dirname(path))
                    shared.append(table_path)
    except (OSError, ValueError, KeyError, AttributeError) as error:
        raise ContentError(f"{path}: not a variants file: {error}")
    jobs = []
    names = list(axes)
    for values in itertools.product(*(list(axes[a]) for a in names)):
        subs = dict(spec.get("defaults", {}))
        for axis, value in zip(names, values):
            subs.update(axes[axis][value])
        out_name = pattern.format(**dict(zip(names, values))) + ".png"

        def text(subs=subs):
            try:
                return template.substitute(subs)
            except (KeyError, ValueError) as error:
                raise ContentError(f"{template_path}: no value for {error} in {path}")
        job = _picture_job(os.path.join(out_dir, out_name), [path, template_path] + shared, text, path)
        job.params = subs
        job.svg = text
        jobs.append(job)
    return jobs


def variant_svg(path, name):
    """The SVG text of the picture a variants file draws under that name (its pattern filled,
    without ".png"), and the files it is made from."""
    for job in _variant_jobs(path, ""):
        if job.name == name + ".png":
            return job.svg(), job.inputs
    raise ContentError(f"{path}: draws no picture {name}")


def jobs(art_root):
    """Every picture job under art_root, one per output name: the folder walk goes from the top
    down, so a name drawn again further down keeps only its later, more particular source."""
    by_name = {}
    for job in _all_jobs(art_root):
        by_name.pop(job.name, None)
        by_name[job.name] = job
    return list(by_name.values())


def _all_jobs(art_root):
    result = []
    for folder, dirs, files in os.walk(art_root):
        dirs.sort()
        rel = os.path.relpath(folder, art_root)
        if rel.split(os.sep)[0] == "parts":
            continue  # the parts library is read by the rig, not drawn on its own
        out_dir = "" if rel == "." else rel
        for f in sorted(files):
            path = os.path.join(folder, f)
            if f.endswith(".variants.json"):
                result += _variant_jobs(path, out_dir)
            elif f.endswith(".svg"):
                name = os.path.join(out_dir, f[:-4] + ".png")
                result.append(_picture_job(name, [path], lambda p=path: _read(p), path))
    return result
