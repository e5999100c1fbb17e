"""Stills: one frame of an object's own animation drawn as a plain picture, so a place that
shows the object standing still (the shop's restaurant) shows the very drawing the level plays;
and look icons, the very picture a look puts in the room drawn small in an icon's disc.

A "name.stills.json" file gives a "name" pattern over {world} and {stem}, the "worlds" and, per
stem, the "source" (a ".frames.json" strip beside the file, {world} written as the world's
folder, a figure's ".anim.json", drawn from its rig, "file.variants.json#picture", a still
picture that variants file draws, or a drawn ".svg" picture, either of which the level stands
centred on its place), the "frame" (from 1, default 1), an
optional "badge" text for the step an upgrade adds and an optional "offset" [x, y] at which the
object draws its animation from its place. A stem's own "worlds" replace the file's; "own"
gives these keys for a world whose object is drawn from a strip of its own. A world without the
source has no such still. The picture is centred on the place (the registration point less the
offset), so a sprite drawn centred where the level places the object stands where the object
stands; the badge sits at the drawing's top right.

A "name.looks.json" file gives the "name" pattern over {world}, {stem} and {state}, the
"icons" variants file whose template, "world" axis (the disc's colours) and "state" axis
(enabled and greyed) it draws with, the "worlds", and per stem the "picture" (a variants file
beside it; both it and the "piece" it draws may name the world's folder as {world}) and the "badge"; "own"
gives the "picture" and "piece" of a world that draws that look in its own folder.
"""
import os
import re

import string

import animation
import content_file
import frames
import pictures
from job import ContentError, Job

MODULES = ("stills.py", "frames.py", "animation.py", "rig.py", "pictures.py", "svg_render.py", "job.py")

_BADGE = ('<g><circle cx="{x}" cy="{y}" r="11" fill="#E8553A" stroke="#3B2314" stroke-width="2"/>'
          '<text x="{x}" y="{ty}" font-family="DejaVu Sans" font-weight="bold" font-size="13" fill="#FFFFFF" '
          'text-anchor="middle">{text}</text></g>')


def _frame(source, frame, parts_dir):
    """The frame's SVG text, its registration point and the files it is drawn from."""
    if "#" in source or source.endswith(".svg"):
        # A picture a variants file draws, or a drawn picture, which the level stands centred
        # on its place.
        if source.endswith(".svg"):
            svg, inputs = content_file.read_text(source), [source]
        else:
            file_name, _, piece = source.partition("#")
            svg, inputs = pictures.variant_svg(file_name, piece)
        size = re.search(r'<svg[^>]*\swidth="([0-9.]+)"[^>]*\sheight="([0-9.]+)"', svg)
        if not size:
            raise ContentError(f"{source}: its template gives no width and height")
        return svg, (float(size.group(1)) / 2, float(size.group(2)) / 2), inputs
    if source.endswith(".anim.json"):
        return animation.pose_svg(source, parts_dir, frame)
    spec, svgs, registration = frames.frame_svgs(source)
    if not 1 <= frame <= len(svgs):
        raise ContentError(f"{source}: no frame {frame} of {len(svgs)}")
    return svgs[frame - 1], registration, [source, os.path.join(os.path.dirname(source), spec["template"])]


def still_svg(source, frame, badge, offset=(0, 0), parts_dir=""):
    """The frame's SVG on a canvas centred on the object's place, with the badge."""
    svg, (regx, regy), _inputs = _frame(source, frame, parts_dir)
    regx, regy = regx - offset[0], regy - offset[1]
    size = re.search(r'<svg[^>]*\swidth="([0-9.]+)"[^>]*\sheight="([0-9.]+)"', svg)
    if not size:
        raise ContentError(f"{source}: its template gives no width and height")
    w, h = float(size.group(1)), float(size.group(2))
    half_w, half_h = max(regx, w - regx), max(regy, h - regy)
    # Room for the badge above and to the right of the drawing.
    half_w, half_h = half_w + 12, half_h + 12
    dx, dy = half_w - regx, half_h - regy
    inner = re.sub(r"<\?xml[^>]*\?>", "", svg, count=1)
    inner = re.sub(r"<svg", f'<svg x="{dx:g}" y="{dy:g}"', inner, count=1)
    mark = _BADGE.format(x=f"{dx + w - 4:g}", y=f"{dy + 6:g}", ty=f"{dy + 10.5:g}", text=badge) if badge else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{2 * half_w:g}" height="{2 * half_h:g}" '
            f'viewBox="0 0 {2 * half_w:g} {2 * half_h:g}">{inner}{mark}</svg>')


def _jobs_of(path, out_dir, parts_dir):
    try:
        spec = content_file.json_data(path)
        pattern, worlds, stems = spec["name"], spec["worlds"], spec["stems"]
    except (OSError, ValueError, KeyError) as error:
        raise ContentError(f"{path}: not a stills file: {error}")
    result = []
    for stem, drawn in stems.items():
        for world in drawn.get("worlds", worlds):
            still = dict(drawn, **drawn.get("own", {}).get(world, {}))
            source = os.path.normpath(os.path.join(os.path.dirname(path), still["source"].format(world=world)))
            if not os.path.exists(source.partition("#")[0]):
                continue
            frame, badge = int(still.get("frame", 1)), str(still.get("badge", ""))
            offset = tuple(float(v) for v in still.get("offset", (0, 0)))
            name = os.path.join(out_dir, pattern.format(world=world, stem=stem) + ".png")
            _svg, _registration, inputs = _frame(source, frame, parts_dir)

            def make(folder, source=source, frame=frame, badge=badge, offset=offset, name=name):
                svg = still_svg(source, frame, badge, offset, parts_dir)
                png = pictures.render_svg(svg, path)
                with open(os.path.join(folder, os.path.basename(name)), "wb") as f:
                    f.write(png)
            result.append(Job(name=name, kind="still", inputs=[path] + inputs, make=make,
                              params={"frame": frame, "badge": badge, "offset": offset},
                              tools=("librsvg",), modules=MODULES))
    return result


def look_glyph(svg):
    """A room picture as an icon's glyph: filling the disc's inner circle, cut round."""
    inner = re.sub(r"<\?xml[^>]*\?>", "", svg, count=1)
    root = re.match(r"\s*<svg([^>]*)>", inner)
    if not root:
        raise ContentError("a look's picture is not an SVG")
    attributes = re.sub(r'\s(width|height|x|y|preserveAspectRatio)="[^"]*"', "", root.group(1))
    body = inner[root.end():]
    return ('<defs><clipPath id="look"><circle cx="24" cy="24" r="15"/></clipPath></defs>'
            f'<g clip-path="url(#look)"><svg{attributes} x="9" y="9" width="30" height="30" '
            f'preserveAspectRatio="xMidYMid slice">{body}</g>'
            '<circle cx="24" cy="24" r="15" fill="none" stroke="#3B2314" stroke-width="2"/>')


def _look_jobs(path, out_dir):
    try:
        spec = content_file.json_data(path)
        pattern, worlds, stems = spec["name"], spec["worlds"], spec["stems"]
        icons_path = os.path.join(os.path.dirname(path), spec["icons"])
        icons = content_file.json_data(icons_path)
        template_path = os.path.join(os.path.dirname(icons_path), icons["template"])
        template = string.Template(content_file.read_text(template_path))
        discs, states = icons["axes"]["world"], icons["axes"]["state"]
    except (OSError, ValueError, KeyError) as error:
        raise ContentError(f"{path}: not a looks file: {error}")
    result = []
    for world in worlds:
        for stem, look in stems.items():
            drawn = dict(look, **look.get("own", {}).get(world, {}))
            picture = os.path.join(os.path.dirname(path), drawn["picture"].format(world=world))
            piece = drawn["piece"].format(world=world)
            for state, state_subs in states.items():
                subs = dict(discs[world], **state_subs)
                badge = str(look.get("badge", ""))
                subs.update(badge=badge, badge_on="1" if badge else "0")
                name = os.path.join(out_dir, pattern.format(world=world, stem=stem, state=state) + ".png")

                def make(folder, picture=picture, piece=piece, subs=subs, name=name):
                    svg, _inputs = pictures.variant_svg(picture, piece)
                    text = template.substitute(dict(subs, glyph=look_glyph(svg)))
                    png = pictures.render_svg(text, path)
                    with open(os.path.join(folder, os.path.basename(name)), "wb") as f:
                        f.write(png)
                _svg, inputs = pictures.variant_svg(picture, piece)
                result.append(Job(name=name, kind="look icon", inputs=[path, icons_path, template_path] + inputs,
                                  make=make, params=dict(subs, piece=piece), tools=("librsvg",),
                                  modules=MODULES))
    return result


def jobs(art_root):
    parts_dir = os.path.join(art_root, "parts")
    result = []
    for folder, dirs, files in os.walk(art_root):
        dirs.sort()
        rel = os.path.relpath(folder, art_root)
        out_dir = "" if rel == "." else rel
        for f in sorted(files):
            if f.endswith(".stills.json"):
                result += _jobs_of(os.path.join(folder, f), out_dir, parts_dir)
            elif f.endswith(".looks.json"):
                result += _look_jobs(os.path.join(folder, f), out_dir)
    return result
