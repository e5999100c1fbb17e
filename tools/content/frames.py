"""Frame strips: an animation whose frames come from one SVG template, for progress bars and
other UI pieces that change by a number rather than by a pose.

A "name.frames.json" file names its template, the frame count, the frame time and a
registration point; frame i (0 to count-1) substitutes $fraction (i / (count - 1), or 1 for a
single frame) and every "per_frame" key, whose value is a formula over "fraction" (a Python
arithmetic expression, e.g. "8 + 384 * fraction") or a list of one value per frame. The strip
has one timeline "main" through every frame, or the named "timelines" instead, each a list of
frame numbers (from 1), or an object of "frames" with its "frametime" and whether it "loop"s
(else it rests on its last frame); a strip-wide "loop": false is every timeline's default.
A "subs" entry gives substitutions for every frame, or names an entry of a shared table
("@../dishes/dishes.json#pizza", as a variants file's axis value does).
The strip is "<name>.png" beside
"<name>.xml": a picture with a description of the same name is an animation to the game.
"""
import ast
import io
import operator
import os
import string

from PIL import Image

import content_file
from animation import _xml
from job import ContentError, Job
from pictures import render_svg, table_entry

MODULES = ("frames.py", "animation.py", "pictures.py", "svg_render.py", "job.py")
_OPERATORS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul,
              ast.Div: operator.truediv, ast.USub: operator.neg}


def _evaluate(formula, fraction, source):
    """A formula of numbers, + - * / and the name "fraction"; nothing else is run."""
    def walk(node):
        if isinstance(node, ast.Expression):
            return walk(node.body)
        if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
            return node.value
        if isinstance(node, ast.Name) and node.id == "fraction":
            return fraction
        if isinstance(node, ast.BinOp) and type(node.op) in _OPERATORS:
            return _OPERATORS[type(node.op)](walk(node.left), walk(node.right))
        if isinstance(node, ast.UnaryOp) and type(node.op) in _OPERATORS:
            return _OPERATORS[type(node.op)](walk(node.operand))
        raise ContentError(f"{source}: formula {formula!r} may use numbers, + - * / and fraction")
    try:
        return walk(ast.parse(str(formula), mode="eval"))
    except SyntaxError:
        raise ContentError(f"{source}: formula {formula!r} does not parse")


def frame_svgs(path):
    """The strip described at path: its description, the SVG text of every frame and the
    registration point."""
    try:
        spec = content_file.json_data(path)
        template_path = os.path.join(os.path.dirname(path), spec["template"])
        template = string.Template(content_file.read_text(template_path))
        fixed = spec.get("subs", {})
        if isinstance(fixed, str):
            fixed, _ = table_entry(fixed, os.path.dirname(path))
        count = int(spec["frames"])
        int(spec.get("frametime", 100))
        regx, regy = (int(v) for v in spec.get("registration", (0, 0)))
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise ContentError(f"{path}: {error}")
    if count < 1:
        raise ContentError(f"{path}: an animation needs at least one frame")
    svgs = []
    for i in range(count):
        fraction = i / (count - 1) if count > 1 else 1.0
        subs = dict(fixed, fraction=f"{fraction:.4f}")
        for key, formula in spec.get("per_frame", {}).items():
            if isinstance(formula, list):
                if len(formula) != count:
                    raise ContentError(f"{path}: {key} lists {len(formula)} values for {count} frames")
                subs[key] = str(formula[i])
            else:
                subs[key] = f"{_evaluate(formula, fraction, path):.2f}"
        try:
            svg = template.substitute(subs)
        except (KeyError, ValueError) as error:
            raise ContentError(f"{template_path}: no value for {error} in {path}")
        svgs.append(svg)
    return spec, svgs, (regx, regy)


def make_strip(path, name, folder):
    spec, svgs, (regx, regy) = frame_svgs(path)
    count = len(svgs)
    frametime = int(spec.get("frametime", 100))
    pictures = [Image.open(io.BytesIO(render_svg(svg, path))).convert("RGBA") for svg in svgs]
    w, h = pictures[0].size
    sheet = Image.new("RGBA", (w, h * count), (0, 0, 0, 0))
    frames = []
    for i, picture in enumerate(pictures):
        sheet.paste(picture, (0, i * h))
        frames.append({"name": f"main{i + 1}", "x": 0, "y": i * h, "w": w, "h": h,
                       "regx": regx, "regy": regy, "anchors": []})
    base = os.path.basename(name)
    sheet.save(os.path.join(folder, base + ".png"), optimize=True)
    with open(os.path.join(folder, base + ".xml"), "w", encoding="utf-8") as f:
        f.write(_xml(base, os.path.basename(path), base, sheet.size, frames, _timelines(spec, count, frametime, path)))


def _timelines(spec, count, frametime, path):
    loop = bool(spec.get("loop", True))
    if "timelines" not in spec:
        return {"main": (frametime, list(range(1, count + 1)), loop)}
    timelines = {}
    try:
        for name, timeline in spec["timelines"].items():
            if isinstance(timeline, list):
                timeline = {"frames": timeline}
            numbers = [int(n) for n in timeline["frames"]]
            if not numbers or min(numbers) < 1 or max(numbers) > count:
                raise ContentError(f"{path}: timeline {name} names a frame outside 1 to {count}")
            timelines[name] = (int(timeline.get("frametime", frametime)), numbers, bool(timeline.get("loop", loop)))
    except (AttributeError, KeyError, TypeError, ValueError) as error:
        raise ContentError(f"{path}: timelines: {error}")
    return timelines


def jobs(art_root):
    result = []
    for folder, dirs, files in os.walk(art_root):
        dirs.sort()
        rel = os.path.relpath(folder, art_root)
        for f in sorted(files):
            if not f.endswith(".frames.json"):
                continue
            path = os.path.join(folder, f)
            name = os.path.join("" if rel == "." else rel, f[:-len(".frames.json")])
            try:
                spec = content_file.json_data(path)
                template = os.path.join(folder, spec["template"])
                subs = spec.get("subs")
                tables = table_entry(subs, folder)[1] if isinstance(subs, str) else []
            except (OSError, ValueError, KeyError) as error:
                raise ContentError(f"{path}: {error}")
            result.append(Job(name=name + ".xml", kind="frames", inputs=[path, template] + tables,
                              make=lambda out, p=path, n=name: make_strip(p, n, out),
                              tools=("librsvg",), modules=MODULES))
    return result
