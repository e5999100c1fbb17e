"""Pictures: SVG sources under art/ rendered to PNG with librsvg.

Plain "name.svg" files become "name.png". A "name.variants.json" file renders one SVG
template many times: each axis maps a value to text substitutions ($key in the template),
and every combination of axis values gives one picture named by the "name" pattern. An axis
given as a file name ("@worlds.json", beside the variants file) reads its values from that
file, so several pictures share one palette. One value of an axis may instead name an entry of
such a file ("@../dishes/dishes.json#pirate_ship/100100"): that entry's substitutions, so a dish
drawn from the dish table (art/dishes/dishes.json) looks the same in every picture that shows it.
A table entry may instead compose its $dish from other pictures: "parts" places SVG files at
their centres, and "products" lays a world's products as the restaurant's items file
(config/<world>/items.xml) lays them on the board, so the dish is drawn from the very pictures
the guests' bubbles and the counter show. A picture drawn in a deeper folder (a world's own
folder) replaces the one of the same name that a shared template above it draws.
"""
import itertools
import os
import re
import string

import content_file
import svg_render
from job import ContentError, Job

MODULES = ("pictures.py", "svg_render.py", "job.py")


def render_svg(svg_text, source):
    """The SVG text drawn as PNG bytes."""
    try:
        return svg_render.render(svg_text)
    except (OSError, ValueError) as error:
        raise ContentError(f"{source}: librsvg cannot draw it: {error}")


def _picture_job(name, inputs, svg_text_of, source):
    def make(folder):
        with open(os.path.join(folder, os.path.basename(name)), "wb") as f:
            f.write(render_svg(svg_text_of(), source))
    return Job(name=name, kind="picture", inputs=inputs, make=make,
               tools=("librsvg",), modules=MODULES)


def table_entry(reference, folder):
    """The substitutions an "@file#key" reference names (file relative to folder) and the files
    they are made from (the table first)."""
    file_name, _, key = reference[1:].partition("#")
    table_path = os.path.join(folder, file_name)
    try:
        table = content_file.json_data(table_path)
        entry = table[key]
    except (OSError, ValueError, KeyError) as error:
        raise ContentError(f"{reference}: no such entry ({error})")
    if not isinstance(entry, dict):
        raise ContentError(f"{reference}: not a table of substitutions")
    if "parts" in entry or "products" in entry:
        return _composed(entry, table, os.path.dirname(table_path), reference, table_path)
    return entry, [table_path]


def _inner_svg(svg_text):
    """What an SVG text draws, without its outer element and comments, and its width and height."""
    head = re.search(r"<svg\b[^>]*>", svg_text)
    size = re.search(r'width="([0-9.]+)"[^>]*height="([0-9.]+)"', head.group(0)) if head else None
    if not size:
        raise ContentError("a part is not an SVG with a width and height")
    body = svg_text[head.end():svg_text.rindex("</svg>")]
    return re.sub(r"<!--.*?-->", "", body, flags=re.S).strip(), float(size.group(1)), float(size.group(2))


def _placed(svg_text, centre, scale):
    body, width, height = _inner_svg(svg_text)
    x, y = centre[0] - width * scale / 2, centre[1] - height * scale / 2
    return f"<g transform='translate({x:g} {y:g}) scale({scale:g})'>{body}</g>"


def _picture_svg(art_root, name):
    """The SVG text of an art picture by its game name ("restaurants/common/items/meat"): its own
    file, or the variants file of its folder that draws it; and the files it is made from."""
    folder, base = os.path.split(os.path.join(art_root, name))
    if os.path.exists(os.path.join(folder, base + ".svg")):
        path = os.path.join(folder, base + ".svg")
        return content_file.read_text(path), [path]
    for f in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if f.endswith(".variants.json"):
            try:
                return variant_svg(os.path.join(folder, f), base)
            except ContentError:
                continue
    raise ContentError(f"no picture {name} under {art_root}")


def _composed(entry, table, folder, reference, table_path):
    """A table entry whose $dish is composed from its parts or its world's products."""
    inputs = [table_path]
    drawn = []
    try:
        for part in entry.get("parts", []):
            path = os.path.join(folder, part["picture"])
            inputs.append(path)
            drawn.append(_placed(content_file.read_text(path), part["at"], part.get("scale", 1)))
        if "products" in entry:
            board = table["_board"]
            layout_path = os.path.join(folder, board["layout"].format(world=entry["world"]))
            inputs.append(layout_path)
            items = {item.get("type"): (index, item)
                     for index, item in enumerate(content_file.xml_root(layout_path).iter("item"))}
            placed = []
            for product in entry["products"]:
                index, item = items[product]
                svg, made_from = _picture_svg(os.path.join(folder, board["art"]), item.get("texture"))
                inputs += made_from
                x, y = (float(v) for v in item.get("pos").split())
                centre = (board["origin"][0] + x * board["scale"], board["origin"][1] + y * board["scale"])
                placed.append(((int(item.get("layer")), index), _placed(svg, centre, board["scale"])))
            # The board draws by layer, and on one layer in the order its items file lists them.
            drawn += [svg for _, svg in sorted(placed, key=lambda p: p[0])]
    except (OSError, ValueError, KeyError, AttributeError) as error:
        raise ContentError(f"{reference}: cannot compose the dish ({error!r})")
    subs = {k: v for k, v in entry.items() if isinstance(v, str)}
    subs["dish"] = "".join(drawn)
    return subs, inputs


def _variant_jobs(path, out_dir):
    try:
        spec = content_file.json_data(path)
        template_path = os.path.join(os.path.dirname(path), spec["template"])
        template = string.Template(content_file.read_text(template_path))
        axes = spec["axes"]
        pattern = spec["name"]
        shared = []
        for axis, values in axes.items():
            if isinstance(values, str) and values.startswith("@"):
                table_file = values[1:]
                shared.append(os.path.join(os.path.dirname(path), table_file))
                # A whole table's entries, each drawn as a table entry or the entry of another
                # table it names; its notes and settings ("comment", keys starting with "_") are no values.
                table = content_file.json_data(shared[-1])
                axes[axis] = {key: subs if isinstance(subs, str) else "@" + table_file + "#" + key
                              for key, subs in table.items()
                              if (isinstance(subs, dict) or str(subs).startswith("@")) and not key.startswith("_")}
            for value, subs in axes[axis].items():
                if isinstance(subs, str) and subs.startswith("@"):
                    axes[axis][value], made_from = table_entry(subs, os.path.dirname(path))
                    shared += made_from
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
        job = _picture_job(os.path.join(out_dir, out_name), list(dict.fromkeys([path, template_path] + shared)), text, path)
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
                result.append(_picture_job(name, [path], lambda p=path: content_file.read_text(p), path))
    return result
