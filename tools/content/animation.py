"""Animations: frames posed from one rig, packed into a sprite sheet with the animation XML.

An animation file (*.anim.json) names its rig, its frame count and frame time, the props it
shows and a motion per bone: angle = base + swing * wave(phase + 360 * frame / frames),
the wave being "sin" or "bounce" (|sin|, two beats a cycle). "root_x"/"root_y" move the
whole body. With "mirror" the frames are repeated facing the other way under the timeline
"left"; "main" plays the frames as drawn. Timelines loop back to their first key frame.
The sheet is "<name>_sheet.png" beside "<name>.xml", so the two resource names differ.
With "mask": {"fill": [colour names], "shade": [colour names], "level": 0..1} the frames are
the colour mask of those parts instead: white where the fill colours show, grey where the
shades show, transparent elsewhere (parts drawn over them hide them), for the game to tint.
The game adds the tinted mask to the body, so "level" (1 when not given) dims the mask: a pure
tint then adds only that much of itself to the clothes' own base colour, which keeps the
tinted clothes soft instead of glaring.
"""
import io
import json
import math
import os
from xml.sax.saxutils import quoteattr

from PIL import Image, ImageChops

from job import ContentError, Job, sources
from pictures import render_svg
from rig import Rig, MODULES as RIG_MODULES

MODULES = ("animation.py", "pictures.py") + RIG_MODULES
SHEET_COLUMNS = 8


def _wave(kind, degrees):
    value = math.sin(math.radians(degrees))
    return abs(value) if kind == "bounce" else value


def poses(spec):
    count = spec["frames"]
    result = []
    for i in range(count):
        pose = {}
        for bone, m in spec.get("motion", {}).items():
            cycle = m.get("phase", 0) + 360.0 * i / count
            pose[bone] = m.get("base", 0) + m.get("swing", 0) * _wave(m.get("wave", "sin"), cycle)
        result.append(pose)
    return result


MASK_SHADE = "#A0A0A0"


def _render(rig, pose, spec, path, recolour=None):
    svg = rig.svg(pose, spec.get("show", ()), recolour)
    return Image.open(io.BytesIO(render_svg(svg, path))).convert("RGBA")


def _mask(rig, pose, spec, path, strength):
    """The marked parts' silhouette: the rig drawn with them black and again with them white
    (fill) and grey (shade); what differs is exactly what they cover, edges included."""
    marked = spec["mask"]
    names = list(marked.get("fill", ())) + list(marked.get("shade", ()))
    dark = _render(rig, pose, spec, path, {name: "#000000" for name in names})
    lit = _render(rig, pose, spec, path, {**{name: "#FFFFFF" for name in marked.get("fill", ())},
                                          **{name: MASK_SHADE for name in marked.get("shade", ())}})
    level = ImageChops.subtract(lit.convert("RGB"), dark.convert("RGB")).convert("L")
    dimmed = level.point(lambda v: round(v * strength))
    return Image.merge("RGBA", (dimmed, dimmed, dimmed, level.point(lambda v: min(255, 2 * v))))


def _xml(name, source, sheet_name, sheet_size, frames, timelines):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<sequence name={quoteattr(name)} source={quoteattr(source)}>',
             f'  <img name={quoteattr(sheet_name)} w="{sheet_size[0]}" h="{sheet_size[1]}"/>',
             '  <framelist>']
    for f in frames:
        lines.append(f'    <frame name={quoteattr(f["name"])} x="{f["x"]}" y="{f["y"]}" '
                     f'w="{f["w"]}" h="{f["h"]}" regx="{f["regx"]}" regy="{f["regy"]}">')
        for anchor, ax, ay in f["anchors"]:
            lines.append(f'      <anchor name={quoteattr(anchor)} x="{ax}" y="{ay}"/>')
        lines.append('    </frame>')
    lines.append('  </framelist>')
    for timeline, (frametime, numbers, *loop) in timelines.items():
        looping = loop[0] if loop else True
        lines.append(f'  <timeline name={quoteattr(timeline)} frametime="{frametime}">')
        for i, number in enumerate(numbers):
            label = ' name="loop"' if i == 0 and looping else ""
            lines.append(f'    <keyframe frame="{number}"{label}/>')
        if looping:
            lines.append('    <keyframe jumpto="loop"/>')
        lines.append('  </timeline>')
    lines.append('</sequence>')
    return "\n".join(lines) + "\n"


def make_animation(path, parts_dir, name, folder):
    try:
        with open(path, encoding="utf-8") as f:
            spec = json.load(f)
        rig = Rig(os.path.join(os.path.dirname(path), spec["rig"]), parts_dir)
        frametime = int(spec["frametime"])
        drawn = poses(spec)
        strength = float(spec["mask"].get("level", 1)) if "mask" in spec else 1.0
    except (OSError, ValueError, KeyError, TypeError, AttributeError) as error:
        raise ContentError(f"{path}: {error}")
    w, h = rig.width, rig.height
    pictures, anchors = [], []
    for pose in drawn:
        pictures.append(_mask(rig, pose, spec, path, strength) if "mask" in spec else _render(rig, pose, spec, path))
        anchors.append(rig.anchor_points(pose))
    timelines = {"main": (frametime, list(range(1, len(drawn) + 1)))}
    if spec.get("mirror"):
        pictures += [p.transpose(Image.Transpose.FLIP_LEFT_RIGHT) for p in pictures]
        anchors += [[(a, w - x, y) for a, x, y in points] for points in anchors]
        timelines["left"] = (frametime, list(range(len(drawn) + 1, 2 * len(drawn) + 1)))
    columns = min(SHEET_COLUMNS, len(pictures))
    rows = (len(pictures) + columns - 1) // columns
    sheet = Image.new("RGBA", (columns * w, rows * h), (0, 0, 0, 0))
    frames = []
    for i, (picture, points) in enumerate(zip(pictures, anchors)):
        x, y = (i % columns) * w, (i // columns) * h
        sheet.paste(picture, (x, y))
        mirrored = i >= len(drawn)
        regx = w - rig.feet[0] if mirrored else rig.feet[0]
        frames.append({"name": f"{'left' if mirrored else 'main'}{i % len(drawn) + 1}",
                       "x": x, "y": y, "w": w, "h": h, "regx": regx, "regy": rig.feet[1],
                       "anchors": points})
    base = os.path.basename(name)
    sheet.save(os.path.join(folder, base + "_sheet.png"), optimize=True)
    with open(os.path.join(folder, base + ".xml"), "w", encoding="utf-8") as f:
        f.write(_xml(base, os.path.basename(path), base + "_sheet", sheet.size, frames, timelines))


def jobs(art_root):
    parts_dir = os.path.join(art_root, "parts")
    result = []
    for path, name in sources(art_root, ".anim.json"):
        try:
            with open(path, encoding="utf-8") as fh:
                rig_path = os.path.join(os.path.dirname(path), json.load(fh)["rig"])
            inputs = [path] + Rig(rig_path, parts_dir).inputs
        except (OSError, ValueError, KeyError) as error:
            raise ContentError(f"{path}: {error}")
        result.append(Job(name=name + ".xml", kind="animation", inputs=inputs,
                          make=lambda folder, p=path, n=name: make_animation(p, parts_dir, n, folder),
                          tools=("rsvg-convert",), modules=MODULES))
    return result
