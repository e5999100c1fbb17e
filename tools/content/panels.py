"""Comic panels: pictures composed from backdrops, props and posed character rigs.

A panel file (*.panel.json) gives the picture's size, its colours and its layers, drawn in
order. A layer names either an SVG file ("svg", relative to the panel file; a whole picture
or a fragment, colours written $name and taken from the layer's and then the panel's colours) or a rig ("rig",
relative to the panel file) with a pose ({bone: angle, "root_x", "root_y"}, as the frames of
an animation) and the props it shows. Every layer is placed with "at" (for a rig: where its
feet stand, else where the drawing's origin goes), "scale" and "mirror" (about that point). The panel gets a rounded comic frame, unless it says
"frame": false (a cut-out figure for a scene), and becomes "<name>.png".
"""
import os
import re
import string

import content_file
from job import ContentError, Job, sources
from pictures import render_svg
from rig import Rig, MODULES as RIG_MODULES

MODULES = ("panels.py", "pictures.py", "svg_render.py") + RIG_MODULES
FRAME = {"outline": "#3B2314", "width": 8, "radius": 18}


def _inline(svg_text):
    """An SVG document as an element that can sit inside another one."""
    return re.sub(r"^\s*<\?xml[^>]*\?>", "", svg_text)


def _placement(layer, anchor):
    """The transform that puts a drawing's anchor point at the layer's "at", mirrored about it
    when the layer says so."""
    x, y = layer.get("at", (0, 0))
    scale = float(layer.get("scale", 1))
    ax, ay = anchor
    if layer.get("mirror"):
        return f"translate({x + ax * scale:.2f} {y - ay * scale:.2f}) scale({-scale} {scale})"
    return f"translate({x - ax * scale:.2f} {y - ay * scale:.2f}) scale({scale})"


class Panel:
    def __init__(self, path, parts_dir):
        self.path = path
        self.parts_dir = parts_dir
        spec = content_file.json_data(path)
        folder = os.path.dirname(path)
        try:
            self.width, self.height = spec["size"]
            self.colours = spec.get("colours", {})
            self.layers = spec["layers"]
            self.framed = bool(spec.get("frame", True))
        except (KeyError, ValueError) as error:
            raise ContentError(f"{path}: missing or bad field {error}")
        self.inputs = [path]
        self.rigs = {}
        for layer in self.layers:
            if "rig" in layer:
                rig_path = os.path.normpath(os.path.join(folder, layer["rig"]))
                if rig_path not in self.rigs:
                    self.rigs[rig_path] = Rig(rig_path, parts_dir)
                    self.inputs += self.rigs[rig_path].inputs
                layer["_rig"] = self.rigs[rig_path]
            elif "svg" in layer:
                layer["_svg"] = os.path.normpath(os.path.join(folder, layer["svg"]))
                self.inputs.append(layer["_svg"])
            else:
                raise ContentError(f"{path}: a layer names neither an svg nor a rig")
        self.inputs = sorted(set(self.inputs))

    def _svg_layer(self, layer):
        try:
            text = string.Template(content_file.read_text(layer["_svg"])).substitute({**self.colours, **layer.get("colours", {})})
        except OSError as error:
            raise ContentError(f"{self.path}: {error}")
        except (KeyError, ValueError) as error:
            raise ContentError(f"{self.path}: {layer['svg']} needs colour {error}")
        return f'<g transform="{_placement(layer, (0, 0))}">{_inline(text)}</g>'

    def _rig_layer(self, layer):
        rig = layer["_rig"]
        pose = layer.get("pose", {})
        body = rig.svg(pose, layer.get("show", ()))
        return f'<g transform="{_placement(layer, rig.feet)}">{body}</g>'

    def svg(self):
        w, h, r, line = self.width, self.height, FRAME["radius"], FRAME["width"]
        drawn = "".join(self._rig_layer(l) if "_rig" in l else self._svg_layer(l) for l in self.layers)
        if not self.framed:
            return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                    f'viewBox="0 0 {w} {h}">{drawn}</svg>')
        inset = line / 2
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="0 0 {w} {h}"><defs><clipPath id="panel"><rect x="{inset}" y="{inset}" '
                f'width="{w - line}" height="{h - line}" rx="{r}"/></clipPath></defs>'
                f'<g clip-path="url(#panel)">{drawn}</g>'
                f'<rect x="{inset}" y="{inset}" width="{w - line}" height="{h - line}" rx="{r}" '
                f'fill="none" stroke="{FRAME["outline"]}" stroke-width="{line}"/></svg>')


def jobs(art_root):
    parts_dir = os.path.join(art_root, "parts")
    result = []
    for path, name in sources(art_root, ".panel.json"):
        panel = Panel(path, parts_dir)

        def make(out, panel=panel, name=name):
            with open(os.path.join(out, os.path.basename(name) + ".png"), "wb") as fh:
                fh.write(render_svg(panel.svg(), panel.path))
        result.append(Job(name=name + ".png", kind="panel", inputs=panel.inputs, make=make,
                          tools=("librsvg",), modules=MODULES))
    return result
