#!/usr/bin/python3
"""Test of the content build on a small source tree: what it makes, the shared cache, and
bad input.

Usage: test_build.py FIXTURE_SOURCE_DIR
"""
import filecmp
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import content_file  # noqa: E402
import pictures  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = None
OUTPUTS = ["items/plate.png", "items/dot_red_up.png", "items/dot_red_disabled.png",
           "items/dot_mint_up.png", "items/dot_mint_disabled.png", "items/stick_swing.xml",
           "items/stick_swing_sheet.png", "items/stick_mask.xml", "items/stick_mask_sheet.png",
           "items/scene.png", "items/cutout.png", "items/lamps.xml", "items/lamps.png", "items/ring_warm.png",
           "items/ring_cool.png", "items/spot_sun.png", "items/glow.xml", "items/glow.png", "audio/sfx/beep.ogg", "audio/sfx/blip.ogg",
           "audio/music/tune.ogg", "poses/wave.xml", "poses/wave_sheet.png", "poses/wave_mask.xml",
           "poses/wave_mask_sheet.png", "poses/extra.xml", "poses/extra_sheet.png", "poses/extra_mask.xml",
           "poses/extra_mask_sheet.png"]


def build(source, out, cache):
    return subprocess.run([sys.executable, os.path.join(HERE, "build.py"), source, out,
                           "--cache", cache, "--jobs", "2"], capture_output=True, text=True)


def last_granule(ogg):
    """Samples in an Ogg Vorbis stream: the granule position of its last page."""
    data = content_file.read_bytes(ogg)
    page = data.rfind(b"OggS")
    return int.from_bytes(data[page + 6:page + 14], "little")


class ContentBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.cache = os.path.join(cls.tmp, "cache")
        cls.out = os.path.join(cls.tmp, "out1")
        cls.first = build(SOURCE, cls.out, cls.cache)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_makes_every_output_and_they_validate(self):
        self.assertEqual(self.first.returncode, 0, self.first.stderr)
        # an animation's sheet and a frame strip's picture come with their XML
        jobs = len([name for name in OUTPUTS
                    if not name.endswith("_sheet.png") and name not in ("items/lamps.png", "items/glow.png")])
        self.assertIn(f"{jobs} outputs, {jobs} rendered", self.first.stdout)
        for name in OUTPUTS:  # variants that render alike still each get their file
            self.assertTrue(os.path.isfile(os.path.join(self.out, name)), name)
        check = subprocess.run([sys.executable, os.path.join(HERE, "validate.py"), self.out],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout)

    def test_music_loop_is_cut_on_its_bar_lines(self):
        # Two bars of 4/4 at 240 beats a minute: exactly 2 s at 44100 Hz.
        self.assertEqual(last_granule(os.path.join(self.out, "audio/music/tune.ogg")), 88200)

    def test_animation_frames_mirror_with_their_anchors(self):
        root = content_file.xml_root(os.path.join(self.out, "items/stick_swing.xml"))
        self.assertEqual(root.find("img").get("name"), "stick_swing_sheet")
        frames = root.find("framelist").findall("frame")
        self.assertEqual(len(frames), 8)
        first, mirrored = frames[0], frames[4]
        self.assertEqual((first.get("regx"), first.get("regy")), ("18", "38"))
        self.assertEqual((mirrored.get("regx"), mirrored.get("x")), ("22", "160"))
        self.assertEqual(first.find("anchor").attrib, {"name": "tip", "x": "18", "y": "30"})
        self.assertEqual(mirrored.find("anchor").attrib, {"name": "tip", "x": "22", "y": "30"})
        timelines = {t.get("name"): [k.attrib for k in t] for t in root.findall("timeline")}
        self.assertEqual(timelines["left"][0], {"frame": "5", "name": "loop"})
        self.assertEqual(timelines["main"][-1], {"jumpto": "loop"})

    def test_a_pose_set_makes_each_pose_and_mask_with_its_timelines(self):
        root = content_file.xml_root(os.path.join(self.out, "poses/wave.xml"))
        frames = root.find("framelist").findall("frame")
        self.assertEqual([f.get("name") for f in frames], ["main1", "main2", "drop1"])
        # The knob is hidden; the stick, turned a quarter, points left from the hip.
        self.assertEqual(frames[0].find("anchor[@name='hand']").attrib, {"name": "hand", "x": "8", "y": "10"})
        timelines = {t.get("name"): [k.attrib for k in t] for t in root.findall("timeline")}
        self.assertEqual(timelines["main"], [{"frame": "1"}, {"frame": "2"}], "stops at its last frame")
        self.assertEqual(timelines["fast"], [{"frame": "1", "name": "loop"}, {"frame": "2"}, {"jumpto": "loop"}])
        self.assertEqual([t.get("frametime") for t in root.findall("timeline")], ["60", "30", "60"])
        sheet = content_file.picture(os.path.join(self.out, "poses/wave_sheet.png")).convert("RGBA")
        self.assertEqual(sheet.getpixel((10, 10))[3], 255)   # the stick, pointing left
        self.assertEqual(sheet.getpixel((20, 10))[3], 0)     # no knob at the hip
        extra = content_file.picture(os.path.join(self.out, "poses/extra_sheet.png")).convert("RGBA")
        self.assertEqual(extra.getpixel((18, 31))[3], 255)   # the added knob at the stick's end

    def test_a_frame_strip_takes_listed_values_and_named_timelines(self):
        root = content_file.xml_root(os.path.join(self.out, "items/lamps.xml"))
        timelines = {t.get("name"): t for t in root.findall("timeline")}
        self.assertEqual(sorted(timelines), ["blink", "rest"])
        self.assertEqual([k.get("frame") for k in timelines["blink"].findall("keyframe")], ["1", "2", None])
        self.assertEqual(timelines["blink"].findall("keyframe")[-1].get("jumpto"), "loop")
        self.assertEqual([k.get("jumpto") for k in timelines["rest"].findall("keyframe")], [None])
        strip = content_file.picture(os.path.join(self.out, "items/lamps.png")).convert("RGB")
        self.assertEqual(strip.getpixel((8, 8 + 16)), (0x5C, 0xC2, 0xA3))
        # A shared axis file gives the variants their values.
        ring = content_file.picture(os.path.join(self.out, "items/ring_cool.png")).convert("RGB")
        self.assertEqual(ring.getpixel((8, 8)), (0x2E, 0x86, 0xAB))
        # One entry of a shared table stands for an axis value, or for a strip's fixed values.
        spot = content_file.picture(os.path.join(self.out, "items/spot_sun.png")).convert("RGB")
        self.assertEqual(spot.getpixel((8, 8)), (0xF2, 0xB6, 0x3D))
        glow = content_file.picture(os.path.join(self.out, "items/glow.png")).convert("RGB")
        self.assertEqual(glow.getpixel((8, 8)), (0x2E, 0x86, 0xAB))

    def test_a_dimmed_mask_of_a_smaller_figure(self):
        # The rig at half its size: the 20 px stick hangs 10 px from the hip at (18, 10).
        root = content_file.xml_root(os.path.join(self.out, "items/stick_mask.xml"))
        self.assertEqual(root.find("framelist/frame/anchor").attrib, {"name": "tip", "x": "18", "y": "20"})
        mask = content_file.picture(os.path.join(self.out, "items/stick_mask_sheet.png")).convert("RGBA")
        r, g, b, a = mask.getpixel((18, 15))
        self.assertEqual(a, 255)                              # covered: fully there
        self.assertTrue(125 <= r <= 130 and r == g == b, r)   # but only half as bright
        self.assertEqual(mask.getpixel((18, 25))[3], 0)       # past the shortened stick

    def test_panel_places_its_layers_with_their_colours(self):
        panel = content_file.picture(os.path.join(self.out, "items/scene.png")).convert("RGBA")
        self.assertEqual(panel.size, (120, 80))
        brown, blue = (0x7A, 0x4A, 0x21, 255), (0x2E, 0x86, 0xAB, 255)
        self.assertEqual(panel.getpixel((60, 34)), blue)     # the layer's colour wins
        self.assertEqual(panel.getpixel((30, 34)), brown)    # the rig stands on "at"
        # Mirrored and turned 30 degrees about the hip: the stick leans to the left.
        self.assertEqual(panel.getpixel((80, 31)), brown)
        self.assertEqual(panel.getpixel((100, 31)), blue)
        self.assertEqual(panel.getpixel((0, 0))[3], 0)       # outside the rounded frame
        self.assertEqual(panel.getpixel((60, 2))[:3], (0x3B, 0x23, 0x14))  # the frame's top edge

    def test_a_panel_without_frame_is_a_cut_out(self):
        cutout = content_file.picture(os.path.join(self.out, "items/cutout.png")).convert("RGBA")
        self.assertEqual(cutout.getpixel((30, 34)), (0x7A, 0x4A, 0x21, 255))
        self.assertEqual(cutout.getpixel((60, 2))[3], 0)

    def test_second_tree_copies_from_the_cache(self):
        out = os.path.join(self.tmp, "out2")
        second = build(SOURCE, out, self.cache)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertIn(" 0 rendered", second.stdout)
        for name in OUTPUTS:
            self.assertTrue(filecmp.cmp(os.path.join(self.out, name), os.path.join(out, name),
                                        shallow=False), name)

    def build_with_line(self, name, path, line):
        """Builds a copy of the source with one line added to one file."""
        source = os.path.join(self.tmp, name)
        content_file.copy_tree(SOURCE, source)
        with open(os.path.join(source, path), "a") as f:
            f.write(line + "\n")
        return build(source, os.path.join(self.tmp, name + "-out"), self.cache)

    def test_changed_source_renders_again_alone(self):
        result = self.build_with_line("changed", "art/items/plate.svg", "<!-- changed -->")
        self.assertIn(" 1 rendered", result.stdout)

    def test_bad_recipe_fails_naming_its_file(self):
        result = self.build_with_line("bad", "audio/sfx/test.sfx", "honk: synth 0.1 kazoo 440")
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr, r"^ERROR: .*audio/sfx/test\.sfx \(honk\.ogg\): sox failed")

    def test_a_drawing_librsvg_cannot_draw_fails_naming_its_file(self):
        for name, drawing, reason in [
                ("unclosed", '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><g>', ""),
                ("sizeless", '<svg xmlns="http://www.w3.org/2000/svg"><rect width="8" height="8"/></svg>',
                 "the document gives no size in pixels")]:
            with self.subTest(name):
                source = os.path.join(self.tmp, "drawing-" + name)
                content_file.copy_tree(SOURCE, source)
                with open(os.path.join(source, "art/items/plate.svg"), "w") as f:
                    f.write(drawing)
                result = build(source, os.path.join(self.tmp, "drawing-" + name + "-out"), self.cache)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr, r"(?m)^ERROR: .*art/items/plate\.svg: librsvg cannot draw it: " + reason)


class ComposedDish(unittest.TestCase):
    """A dish table entry of worlds 2-6 is drawn as the board draws the dish: its products at
    their items-file places, the higher layer in front and, on one layer, the later item of the
    file in front, whatever order the entry lists them in."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        files = {
            "art/dishes/table.json": json.dumps({
                "_board": {"art": "..", "layout": "../../config/{world}/items.xml", "origin": [32, 32], "scale": 1},
                "w/layers": {"world": "w", "products": ["front", "back"]},
                "w/file_order": {"world": "w", "products": ["late", "early"]}}),
            "art/items/items.variants.json": json.dumps({
                "template": "item.svgt", "name": "{product}",
                "axes": {"product": {name: {"colour": colour} for name, colour in COLOURS.items()}}}),
            "art/items/item.svgt": '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" '
                                   'viewBox="0 0 20 20"><rect width="20" height="20" fill="$colour"/></svg>',
            "config/w/items.xml": "<items>" + "".join(
                f'<item type="{name}" pos="{pos}" layer="{layer}" texture="items/{name}"/>'
                for name, pos, layer in (("front", "0 0", 2), ("back", "4 0", 1), ("early", "0 0", 3),
                                         ("late", "4 0", 3))) + "</items>",
        }
        for name, text in files.items():
            os.makedirs(os.path.join(self.tmp, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(self.tmp, name), "w", encoding="utf-8") as f:
                f.write(text)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def pixel(self, entry, x, y):
        subs, inputs = pictures.table_entry("@table.json#" + entry, os.path.join(self.tmp, "art/dishes"))
        self.assertIn(os.path.join(self.tmp, "art/dishes/../../config/w/items.xml"), inputs)
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
               + subs["dish"] + "</svg>")
        return Image.open(io.BytesIO(pictures.render_svg(svg, entry))).convert("RGB").getpixel((x, y))

    def test_products_stand_in_front_as_on_the_board(self):
        # Where the two squares overlap (x 26 to 42 around the centre), the front one shows.
        self.assertEqual(self.pixel("w/layers", 38, 32), COLOURS_RGB["front"])
        self.assertEqual(self.pixel("w/file_order", 38, 32), COLOURS_RGB["late"])
        self.assertEqual(self.pixel("w/layers", 45, 32), COLOURS_RGB["back"], "the back one shows beside")


COLOURS = {"front": "#FF0000", "back": "#0000FF", "early": "#00FF00", "late": "#FFFF00"}
COLOURS_RGB = {name: tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5)) for name, colour in COLOURS.items()}


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
