"""Character rigs: a skeleton of bones, each drawing one part from the parts library.

A rig file (*.rig.json) names its canvas, the hip position, the colours and the bones in
drawing order, and may give the whole figure a "scale" about the hip (a child is smaller); with
"extends" it takes what it does not say from another rig file. Each bone hangs at a point of its parent's frame and draws an SVG part
(art/parts/*.svg, colours written as $name) rotated by the pose's angle. Optional bones
(props) are drawn only when a pose shows them. Anchors are named points on bones whose
positions the animation writes into its frames.
"""
import math
import os
import string

import content_file
from job import ContentError

MODULES = ("rig.py", "job.py")


def _multiply(m, n):
    a, b, c, d, e, f = m
    p, q, r, s, t, u = n
    return (a * p + c * q, b * p + d * q, a * r + c * s, b * r + d * s,
            a * t + c * u + e, b * t + d * u + f)


def _place(x, y, degrees):
    rad = math.radians(degrees)
    cos, sin = math.cos(rad), math.sin(rad)
    return (cos, sin, -sin, cos, x, y)


def _apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


class Rig:
    def __init__(self, path, parts_dir):
        self.path = path
        spec = content_file.json_data(path)
        self.inputs = [path]
        if "extends" in spec:
            # Another view of the same character: its canvas and colours, its own bones.
            base_path = os.path.join(os.path.dirname(path), spec["extends"])
            spec = {**content_file.json_data(base_path), **spec}
            self.inputs.append(base_path)
        try:
            self.width, self.height = spec["canvas"]
            self.hip = spec["hip"]
            self.feet = spec["feet"]
            self.colours = spec["colours"]
            self.bones = spec["bones"]
            self.anchors = spec.get("anchors", [])
            self.scale = float(spec.get("scale", 1))
        except (KeyError, ValueError) as error:
            raise ContentError(f"{path}: missing or bad field {error}")
        self.parts_dir = parts_dir
        self.parts = {}
        for bone in self.bones:
            part = os.path.join(parts_dir, bone["part"])
            self.parts[bone["part"]] = string.Template(content_file.read_text(part))
        self.inputs += sorted(os.path.join(parts_dir, p) for p in self.parts)

    def _matrices(self, pose):
        """World matrix of every bone for a pose: {bone: angle, "root_x": dx, "root_y": dy}."""
        world = {}
        root = _multiply(_place(self.hip[0] + pose.get("root_x", 0), self.hip[1] + pose.get("root_y", 0), 0),
                         (self.scale, 0, 0, self.scale, 0, 0))
        bones = {bone["name"]: bone for bone in self.bones}

        # Bones are listed in drawing order, so a parent may come after its child.
        def place(name, depth=0):
            if name not in world:
                bone = bones.get(name)
                if bone is None or depth > len(bones):
                    raise ContentError(f"{self.path}: unknown or circular parent bone '{name}'")
                parent = place(bone["parent"], depth + 1) if bone.get("parent") else root
                x, y = bone.get("at", (0, 0))
                world[name] = _multiply(parent, _place(x, y, pose.get(name, 0)))
            return world[name]
        for name in bones:
            place(name)
        return world

    def add(self, bones, anchors):
        """More bones and anchors. An added bone is drawn last, or right after the last of the
        bones its "after" names (a name or a list) that the rig has."""
        for bone in bones:
            names = [b["name"] for b in self.bones]
            after = bone.get("after", [])
            after = [after] if isinstance(after, str) else after
            present = [names.index(name) for name in after if name in names]
            self.bones.insert(max(present) + 1 if present else len(self.bones), bone)
            part = os.path.join(self.parts_dir, bone["part"])
            self.parts[bone["part"]] = string.Template(content_file.read_text(part))
        self.anchors = self.anchors + list(anchors)

    def svg(self, pose, shown=(), recolour=None, hidden=(), only=None):
        """The posed rig as SVG; recolour replaces some of the rig's colours by name; hidden
        bones, or all but the only ones, are left out."""
        world = self._matrices(pose)
        base = {**self.colours, **(recolour or {})}
        groups = []
        for bone in self.bones:
            if bone.get("optional") and bone["name"] not in shown:
                continue
            if bone["name"] in hidden or (only is not None and bone["name"] not in only):
                continue
            colours = dict(base)
            for key, value in bone.get("colours", {}).items():
                colours[key] = base.get(value, value)
            try:
                body = self.parts[bone["part"]].substitute(colours)
            except (KeyError, ValueError) as error:
                raise ContentError(f"{self.path}: part {bone['part']} needs colour {error}")
            matrix = " ".join(f"{v:.4f}" for v in world[bone["name"]])
            groups.append(f'<g transform="matrix({matrix})">{body}</g>')
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">'
                + "".join(groups) + "</svg>")

    def anchor_points(self, pose):
        world = self._matrices(pose)
        points = []
        for anchor in self.anchors:
            x, y = _apply(world[anchor["bone"]], *anchor["at"])
            points.append((anchor["name"], round(x), round(y)))
        return points
