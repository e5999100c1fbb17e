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
A spec may also leave bones out ("hide": [names], or "only": [names]), add bones of its own
("add": bones as in a rig, drawn after the rig's), name anchors of its own ("anchors": as in a
rig), stop at its last frame instead of looping ("loop": false) and give further named
timelines ("timelines": {name: {"frames", "frametime", "motion", "loop", "show"}}), whose
frames follow the main ones in the sheet as "<name>1", "<name>2" ..., or which play the frames
of an earlier timeline at their own pace ({"frames_of": name, "frametime": ms}).
An animation set (*.animset.json) poses one rig in every pose of a pose library ("poses": a
*.poses.json file, {picture name: animation spec without rig}) into pictures beside the set,
each with its mask when the set gives "mask"; "skip" names poses made elsewhere, and a pose
marked "optional" is made only when the set lists it in "also".
"""
import io
import json
import math
import os
from xml.sax.saxutils import quoteattr

from PIL import Image, ImageChops

import content_file
from job import ContentError, Job, sources
from pictures import render_svg
from rig import Rig, MODULES as RIG_MODULES

MODULES = ("animation.py", "pictures.py", "svg_render.py") + RIG_MODULES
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


def _render(rig, drawn, path, recolour=None):
    """The frames of (pose, spec) pairs, drawn side by side in one picture by one run of the
    renderer and cut apart again: each frame is a nested picture clipped to the canvas."""
    w, h = rig.width, rig.height
    frames = []
    for i, (pose, spec) in enumerate(drawn):
        svg = rig.svg(pose, spec.get("show", ()), recolour, spec.get("hide", ()), spec.get("only"))
        frames.append(svg.replace("<svg ", f'<svg x="{i * w}" y="0" ', 1))
    strip = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * len(drawn)}" height="{h}">'
             + "".join(frames) + "</svg>")
    picture = Image.open(io.BytesIO(render_svg(strip, path))).convert("RGBA")
    return [picture.crop((i * w, 0, i * w + w, h)) for i in range(len(drawn))]


def _mask(rig, drawn, path, marked, strength):
    """The marked parts' silhouette: the rig drawn with them black and again with them white
    (fill) and grey (shade); what differs is exactly what they cover, edges included."""
    names = list(marked.get("fill", ())) + list(marked.get("shade", ()))
    darks = _render(rig, drawn, path, {name: "#000000" for name in names})
    lits = _render(rig, drawn, path, {**{name: "#FFFFFF" for name in marked.get("fill", ())},
                                      **{name: MASK_SHADE for name in marked.get("shade", ())}})
    result = []
    for dark, lit in zip(darks, lits):
        level = ImageChops.subtract(lit.convert("RGB"), dark.convert("RGB")).convert("L")
        dimmed = level.point(lambda v: round(v * strength))
        result.append(Image.merge("RGBA", (dimmed, dimmed, dimmed, level.point(lambda v: min(255, 2 * v)))))
    return result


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
    for timeline, (frametime, numbers, *rest) in timelines.items():
        loop = rest[0] if rest else True
        lines.append(f'  <timeline name={quoteattr(timeline)} frametime="{frametime}">')
        for i, number in enumerate(numbers):
            label = ' name="loop"' if i == 0 and loop else ""
            lines.append(f'    <keyframe frame="{number}"{label}/>')
        if loop:
            lines.append('    <keyframe jumpto="loop"/>')
        lines.append('  </timeline>')
    lines.append('</sequence>')
    return "\n".join(lines) + "\n"


def _timelines(spec):
    """Each timeline's spec (the main one first), the top-level props and bones applying to all."""
    shared = {key: spec[key] for key in ("show", "hide", "only", "frametime") if key in spec}
    result = [("main", spec)]
    for name, timeline in spec.get("timelines", {}).items():
        result.append((name, {**shared, **timeline}))
    return result


def pose_svg(path, parts_dir, frame):
    """One frame of the main timeline of the animation at path as SVG text, its feet (the
    registration point) and the files it is drawn from."""
    spec = content_file.json_data(path)
    try:
        rig = Rig(os.path.join(os.path.dirname(path), spec["rig"]), parts_dir)
        rig.add(spec.get("add", []), spec.get("anchors", []))
        posed = poses(spec)
    except (OSError, ValueError, KeyError, TypeError, AttributeError) as error:
        raise ContentError(f"{path}: {error}")
    if not 1 <= frame <= len(posed):
        raise ContentError(f"{path}: no frame {frame} of {len(posed)}")
    svg = rig.svg(posed[frame - 1], spec.get("show", ()), None, spec.get("hide", ()), spec.get("only"))
    return svg, tuple(rig.feet), [path] + rig.inputs + _added_parts({"pose": spec}, parts_dir)


def make_animation(path, parts_dir, name, folder, spec=None):
    try:
        spec = spec if spec is not None else content_file.json_data(path)
        rig = Rig(os.path.join(os.path.dirname(path), spec["rig"]), parts_dir)
        rig.add(spec.get("add", []), spec.get("anchors", []))
        strength = float(spec["mask"].get("level", 1)) if "mask" in spec else 1.0
        lines = [(timeline, part, [] if "frames_of" in part else poses(part), int(part["frametime"]),
                  part.get("loop", True)) for timeline, part in _timelines(spec)]
    except (OSError, ValueError, KeyError, TypeError, AttributeError) as error:
        raise ContentError(f"{path}: {error}")
    w, h = rig.width, rig.height
    drawn, anchors, names, timelines = [], [], [], {}
    for timeline, part, posed, frametime, loop in lines:
        if "frames_of" in part:  # another timeline's pictures at its own pace
            if part["frames_of"] not in timelines:
                raise ContentError(f"{path}: timeline {timeline} shows frames of an earlier timeline")
            timelines[timeline] = (frametime, timelines[part["frames_of"]][1], loop)
            continue
        first = len(drawn) + 1
        for i, pose in enumerate(posed):
            drawn.append((pose, part))
            anchors.append(rig.anchor_points(pose))
            names.append(f"{timeline}{i + 1}")
        timelines[timeline] = (frametime, list(range(first, len(drawn) + 1)), loop)
    pictures = _mask(rig, drawn, path, spec["mask"], strength) if "mask" in spec else _render(rig, drawn, path)
    drawn_count = len(pictures)
    if spec.get("mirror"):
        pictures += [p.transpose(Image.Transpose.FLIP_LEFT_RIGHT) for p in pictures]
        anchors += [[(a, w - x, y) for a, x, y in points] for points in anchors]
        names += [f"left{i + 1}" for i in range(drawn_count)]
        timelines["left"] = (timelines["main"][0], list(range(drawn_count + 1, 2 * drawn_count + 1)), True)
    columns = min(SHEET_COLUMNS, len(pictures))
    rows = (len(pictures) + columns - 1) // columns
    sheet = Image.new("RGBA", (columns * w, rows * h), (0, 0, 0, 0))
    frames = []
    for i, (picture, points) in enumerate(zip(pictures, anchors)):
        x, y = (i % columns) * w, (i // columns) * h
        sheet.paste(picture, (x, y))
        mirrored = i >= drawn_count
        regx = w - rig.feet[0] if mirrored else rig.feet[0]
        frames.append({"name": names[i], "x": x, "y": y, "w": w, "h": h, "regx": regx, "regy": rig.feet[1],
                       "anchors": points})
    base = os.path.basename(name)
    sheet.save(os.path.join(folder, base + "_sheet.png"), optimize=True)
    with open(os.path.join(folder, base + ".xml"), "w", encoding="utf-8") as f:
        f.write(_xml(base, os.path.basename(path), base + "_sheet", sheet.size, frames, timelines))


def _job(path, name, spec, inputs, parts_dir):
    return Job(name=name + ".xml", kind="animation", inputs=inputs,
               params={"spec": json.dumps(spec, sort_keys=True)} if spec is not None else {},
               make=lambda folder: make_animation(path, parts_dir, name, folder, spec),
               tools=("librsvg",), modules=MODULES)


def _set_jobs(path, name, parts_dir):
    """One job per picture of an animation set, and one per mask."""
    spec = content_file.json_data(path)
    try:
        library_path = os.path.join(os.path.dirname(path), spec["poses"])
        library = content_file.json_data(library_path)
        rig_path = os.path.join(os.path.dirname(path), spec["rig"])
        inputs = [path, library_path] + Rig(rig_path, parts_dir).inputs + _added_parts(library, parts_dir)
        folder = os.path.dirname(name)
        result = []
        for picture, pose in library.items():
            if picture in spec.get("skip", ()) or (pose.get("optional") and picture not in spec.get("also", ())):
                continue
            # The rig's path is relative to the set; the pictures are made beside it.
            posed = {**pose, "rig": spec["rig"]}
            posed.pop("optional", None)
            result.append(_job(path, os.path.join(folder, picture), posed, inputs, parts_dir))
            if "mask" in spec:
                result.append(_job(path, os.path.join(folder, picture + "_mask"), {**posed, "mask": spec["mask"]},
                                   inputs, parts_dir))
        return result
    except (KeyError, TypeError, AttributeError) as error:
        raise ContentError(f"{path}: missing or bad field {error}")


def _added_parts(library, parts_dir):
    parts = set()
    for pose in library.values():
        for bone in pose.get("add", []):
            parts.add(os.path.join(parts_dir, bone["part"]))
    return sorted(parts)


def jobs(art_root):
    parts_dir = os.path.join(art_root, "parts")
    result = []
    for path, name in sources(art_root, ".anim.json"):
        spec = content_file.json_data(path)
        try:
            rig_path = os.path.join(os.path.dirname(path), spec["rig"])
        except (KeyError, TypeError) as error:
            raise ContentError(f"{path}: missing or bad field {error}")
        inputs = [path] + Rig(rig_path, parts_dir).inputs + _added_parts({name: spec}, parts_dir)
        result.append(_job(path, name, None, inputs, parts_dir))
    for path, name in sources(art_root, ".animset.json"):
        result += _set_jobs(path, name, parts_dir)
    return result
