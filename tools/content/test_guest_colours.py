#!/usr/bin/python3
"""Test of the guest colour check: a kind whose poses drop the colour fails, each pose named once.

Usage: test_guest_colours.py BUILT_ASSETS_DIR
One built kind (the businessman, customers/03) is copied and broken three ways: the menu he
reads is drawn over his jacket (the middle of each frame of the sit-down's mask is cleared), his
drinking pose loses its mask, and the mask of his glad pose loses a frame. The check must name
exactly those three poses; the kind as built must pass.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from PIL import ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content_file  # noqa: E402
EXPECTED = [
    "ERROR: customers/03/sit_drink.xml: no colour mask",
    "ERROR: customers/03/sit_glad_mask.xml: its frames or timelines differ",
    "ERROR: customers/03/sit_read_menu_mask.xml: frame 1 shows",
]


def check(tree):
    result = subprocess.run([sys.executable, os.path.join(HERE, "guest_colours.py"), tree],
                            capture_output=True, text=True)
    print(result.stdout, end="")
    return result.returncode, sorted(line for line in result.stdout.splitlines() if line.startswith("ERROR: "))


def cover_the_chest(folder):
    """Clears a band across the middle of every frame of the sit-down's mask, as a prop held
    over the clothes would."""
    root = content_file.xml_root(os.path.join(folder, "sit_read_menu_mask.xml"))
    sheet_path = os.path.join(folder, root.find("img").get("name") + ".png")
    sheet = content_file.picture(sheet_path).convert("RGBA")
    draw = ImageDraw.Draw(sheet)
    for f in root.find("framelist").findall("frame"):
        x, y, w, h = (int(f.get(k)) for k in ("x", "y", "w", "h"))
        draw.rectangle([x, y + h * 2 // 5, x + w, y + h * 3 // 4], fill=(0, 0, 0, 0))
    sheet.save(sheet_path)


def drop_last_frame(path):
    root = content_file.xml_root(path)
    framelist = root.find("framelist")
    framelist.remove(framelist.findall("frame")[-1])
    ET.ElementTree(root).write(path)


def main():
    built = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        tree = os.path.join(tmp, "assets")
        folder = os.path.join(tree, "customers", "03")
        content_file.copy_tree(os.path.join(built, "customers", "03"), folder)
        whole_code, whole_errors = check(tree)
        cover_the_chest(folder)
        os.remove(os.path.join(folder, "sit_drink_mask.xml"))
        drop_last_frame(os.path.join(folder, "sit_glad_mask.xml"))
        code, errors = check(tree)
    ok = whole_code == 0 and not whole_errors and code == 1 and len(errors) == len(EXPECTED) and all(
        line.startswith(expected) for line, expected in zip(errors, EXPECTED))
    print("test_guest_colours:", "passed" if ok else f"FAILED, expected lines starting {EXPECTED}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
