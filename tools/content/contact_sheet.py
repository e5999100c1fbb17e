#!/usr/bin/python3
"""Contact sheet: every picture and animation of an area in one PNG, each named below.

Usage: contact_sheet.py ASSETS_DIR OUTPUT_DIR [AREA ...]
An area is a top folder of the built assets (all of them when none is given). Pictures are
drawn on a checkerboard so their transparency shows; an animation shows its first frame
and, below it, a strip of the frames of its "main" timeline. Writes OUTPUT_DIR/<area>.png.
"""
import os
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFont

SHEET_WIDTH = 1600
TILE = (300, 220)        # the largest a picture is drawn
STRIP_HEIGHT = 72
MARGIN = 16
LABEL = 18
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checkerboard(size):
    board = Image.new("RGBA", size, (236, 230, 218, 255))
    draw = ImageDraw.Draw(board)
    for y in range(0, size[1], 12):
        for x in range(0, size[0], 12):
            if (x // 12 + y // 12) % 2:
                draw.rectangle([x, y, x + 11, y + 11], fill=(214, 206, 192, 255))
    return board


def fit(picture, box, most=2.0):
    scale = min(box[0] / picture.width, box[1] / picture.height, most)
    size = (max(1, round(picture.width * scale)), max(1, round(picture.height * scale)))
    return picture.resize(size, Image.LANCZOS)


def on_board(picture):
    board = checkerboard(picture.size)
    board.alpha_composite(picture)
    return board


def animation_tile(path):
    """First frame above a strip of the main timeline's frames, or None if not an animation."""
    root = ET.parse(path).getroot()
    img, framelist = root.find("img"), root.find("framelist")
    if img is None or framelist is None:
        return None, None
    folder = os.path.dirname(path)
    sheet_path = next(p for p in (os.path.join(folder, img.get("name") + e) for e in ("", ".png", ".jpg"))
                      if os.path.isfile(p))
    sheet = Image.open(sheet_path).convert("RGBA")
    frames = [sheet.crop((int(f.get("x")), int(f.get("y")), int(f.get("x")) + int(f.get("w")),
                          int(f.get("y")) + int(f.get("h")))) for f in framelist.findall("frame")]
    main = next((t for t in root.findall("timeline") if t.get("name", "main") == "main"), None)
    order = [int(k.get("frame")) - 1 for k in main.findall("keyframe") if k.get("frame")] if main else []
    strip_frames = [fit(frames[i], (STRIP_HEIGHT, STRIP_HEIGHT)) for i in (order or range(len(frames)))]
    first = fit(frames[0], (TILE[0], TILE[1] - STRIP_HEIGHT - 4))
    width = max(first.width, sum(f.width + 2 for f in strip_frames))
    tile = Image.new("RGBA", (width, first.height + STRIP_HEIGHT + 4), (255, 255, 255, 0))
    tile.paste(on_board(first), (0, 0))
    x = 0
    for f in strip_frames:
        tile.paste(on_board(f), (x, first.height + 4))
        x += f.width + 2
    return tile, os.path.basename(sheet_path)


def area_tiles(area_dir, root):
    tiles, sheets = [], set()
    for folder, dirs, files in os.walk(area_dir):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(".xml"):
                tile, sheet = animation_tile(os.path.join(folder, f))
                if tile is not None:
                    tiles.append((os.path.relpath(os.path.join(folder, f), root), tile))
                    sheets.add(os.path.join(folder, sheet))
    for folder, dirs, files in os.walk(area_dir):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(folder, f)
            if f.endswith((".png", ".jpg")) and path not in sheets:
                picture = Image.open(path).convert("RGBA")
                tiles.append((os.path.relpath(path, root), on_board(fit(picture, TILE))))
    return sorted(tiles)


def compose(tiles, font):
    rows, row, x = [], [], MARGIN
    for name, tile in tiles:
        width = max(tile.width, int(font.getlength(name)))
        if row and x + width > SHEET_WIDTH - MARGIN:
            rows.append(row)
            row, x = [], MARGIN
        row.append((name, tile, x))
        x += width + MARGIN
    if row:
        rows.append(row)
    height = MARGIN + sum(max(t.height for _, t, _ in r) + LABEL + MARGIN for r in rows)
    sheet = Image.new("RGBA", (SHEET_WIDTH, height), (250, 246, 236, 255))
    draw = ImageDraw.Draw(sheet)
    y = MARGIN
    for r in rows:
        tallest = max(t.height for _, t, _ in r)
        for name, tile, x in r:
            sheet.paste(tile, (x, y), tile)
            draw.text((x, y + tallest + 2), name, fill=(59, 35, 20, 255), font=font)
        y += tallest + LABEL + MARGIN
    return sheet


def main():
    if len(sys.argv) < 3:
        print("usage: contact_sheet.py ASSETS_DIR OUTPUT_DIR [AREA ...]", file=sys.stderr)
        return 2
    root, out = sys.argv[1], sys.argv[2]
    areas = sys.argv[3:] or sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))
    font = ImageFont.truetype(FONT, 14)
    os.makedirs(out, exist_ok=True)
    for area in areas:
        try:
            tiles = area_tiles(os.path.join(root, area), root)
        except (OSError, ET.ParseError, StopIteration, ValueError, TypeError) as error:
            print(f"ERROR: {area}: {error}", file=sys.stderr)
            return 1
        if tiles:
            path = os.path.join(out, area + ".png")
            compose(tiles, font).save(path)
            print(f"contact sheet: {path} ({len(tiles)} pictures and animations)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
