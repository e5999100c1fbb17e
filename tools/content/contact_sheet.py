#!/usr/bin/python3
"""Contact sheet: every picture and animation of an area in one PNG, each named below.

Usage: contact_sheet.py ASSETS_DIR OUTPUT_DIR [--screens NAME=DIR ...] [AREA ...]
An area is a top folder of the built assets (all of them when none is given). Pictures are
drawn on a checkerboard so their transparency shows; an animation shows its first frame
and, below it, a strip of the frames of its "main" timeline. Writes OUTPUT_DIR/<area>.png.
The area "guests" (also made when none is given) lines up every kind of guest in each of its
colours, one row a colour, in every pose from the line to leaving, each pose's first frame
tinted through its colour mask as the game tints it: a pose that hides the colour shows at once.
"--screens NAME=DIR" lays every whole-screen picture of DIR (the frames a walk through the
program compares, such as the mini-games' start, play and continue screens) out as
OUTPUT_DIR/NAME.png, half size, so the screens of one part of the game can be seen side by side.
"""
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

import content_file

SHEET_WIDTH = 1600
TILE = (300, 220)        # the largest a picture is drawn
SCREEN_TILE = (512, 384)  # a whole screen at half size
STRIP_HEIGHT = 72
MARGIN = 16
LABEL = 18
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# The guests' poses from the line to leaving (seated guests leave in their glad or very angry
# pose), and the colours 1 to 6 as the game tints the masks (TLRCustomer::ColorTint).
GUEST_POSES = ("stand_happy", "stand_angry", "stand_very_angry", "stand_hello", "stand_glad", "sit_read_menu",
               "sit_happy", "sit_angry", "sit_very_angry", "sit_glad", "sit_eat_donut", "sit_eat_from_plate",
               "sit_drink", "sit_ready_to_pay", "noise")
GUEST_COLOURS = (("red", (1, 0, 0)), ("green", (0, 0.8, 0)), ("blue", (0, 0, 1)), ("yellow", (1, 1, 0)),
                 ("purple", (0.8, 0.04, 0.9)), ("turquoise", (0, 1, 0.8)))
GUEST_SCALE = 0.6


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


def sheet_of(path, name):
    """The sheet an animation's description names: the first of the name, the name with ".png" and
    with ".jpg" that stands there in any shape (a folder or a FIFO is content_file's to name); else
    the name as the game reads it, named missing when opened."""
    candidates = [os.path.join(os.path.dirname(path), name + extension) for extension in ("", ".png", ".jpg")]
    fallback = candidates[0] if os.path.splitext(name)[1] else candidates[1]
    return next((c for c in candidates if os.path.lexists(c)), fallback)


def frame_box(path, frame):
    """The (left, top, right, bottom) of a frame element of the animation's sheet."""
    x, y, w, h = (content_file.whole_int(path, frame, k) for k in ("x", "y", "w", "h"))
    return x, y, x + w, y + h


def animation_tile(path):
    """First frame above a strip of the main timeline's frames, or None if not an animation."""
    root = content_file.xml_root(path)
    img, framelist = root.find("img"), root.find("framelist")
    if img is None or framelist is None:
        return None, None
    sheet_path = sheet_of(path, img.get("name"))
    sheet = content_file.picture(sheet_path).convert("RGBA")
    frames = [sheet.crop(frame_box(path, f)) for f in framelist.findall("frame")]
    main = next((t for t in root.findall("timeline") if t.get("name", "main") == "main"), None)
    order = [content_file.whole_int(path, k, "frame") - 1 for k in main.findall("keyframe") if k.get("frame")] if main else []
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


def first_frame(path):
    """The first frame of an animation as a picture, or None when there is no such animation (a
    folder or a FIFO in its place is no missing pose: content_file names it)."""
    if content_file.shape_fault(path) == "missing":
        return None
    root = content_file.xml_root(path)
    frame = root.find("framelist").find("frame")
    sheet = content_file.picture(sheet_of(path, root.find("img").get("name"))).convert("RGBA")
    return sheet.crop(frame_box(path, frame))


def tinted(body, mask, tint):
    """The body with its mask added in the tint, as the game's additive blend draws it."""
    if mask is None:
        return body
    r, g, b, a = mask.split()
    lit = Image.merge("RGB", [channel.point(lambda v, t=t: round(v * t)) for channel, t in zip((r, g, b), tint)])
    added = ImageChops.add(body.convert("RGB"), ImageChops.multiply(lit, Image.merge("RGB", (a, a, a))))
    return Image.merge("RGBA", (*added.split(), body.getchannel("A")))


def guest_sheet(root, font):
    """Every kind in each colour (the plain kind once, untinted), every pose tinted as in the game."""
    customers = os.path.join(root, "customers")
    kinds = sorted(k for k in os.listdir(customers) if os.path.isdir(os.path.join(customers, k)))
    rows = []
    for kind in kinds:
        folder = os.path.join(customers, kind)
        coloured = os.path.isfile(os.path.join(folder, "sit_happy_mask.xml"))
        bodies = [first_frame(os.path.join(folder, pose + ".xml")) for pose in GUEST_POSES]
        masks = [first_frame(os.path.join(folder, pose + "_mask.xml")) if coloured else None for pose in GUEST_POSES]
        # Every pose cut to the box all of them fill, so the figures are drawn large.
        boxes = [body.getbbox() for body in bodies if body is not None]
        box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
        for name, tint in (GUEST_COLOURS if coloured else (("plain", (0, 0, 0)),)):
            tiles = [None if body is None else fit(tinted(body, mask, tint).crop(box), (999, 999), GUEST_SCALE)
                     for body, mask in zip(bodies, masks)]
            rows.append((f"{kind} {name}", tiles))
    cell = max((t.width, t.height) for _, tiles in rows for t in tiles if t)
    label_width, header = 110, 40
    sheet = Image.new("RGBA", (MARGIN + label_width + len(GUEST_POSES) * (cell[0] + 4), header + len(rows) * (cell[1] + 4)),
                      (250, 246, 236, 255))
    draw = ImageDraw.Draw(sheet)
    small = ImageFont.truetype(FONT, 10)
    for column, pose in enumerate(GUEST_POSES):
        x = MARGIN + label_width + column * (cell[0] + 4)
        for line, text in enumerate(pose.replace("_", " ").split(" ", 1)):
            draw.text((x, 6 + line * 13), text, fill=(59, 35, 20, 255), font=small)
    for row, (label, tiles) in enumerate(rows):
        y = header + row * (cell[1] + 4)
        draw.text((MARGIN, y + cell[1] // 2 - 8), label, fill=(59, 35, 20, 255), font=font)
        for column, tile in enumerate(tiles):
            if tile is not None:
                x = MARGIN + label_width + column * (cell[0] + 4)
                sheet.paste(on_board(tile), (x, y + cell[1] - tile.height))
    return sheet


def area_files(area_dir, suffixes):
    """The area's entries named with the suffixes, in order: its files, and any folder so named,
    which stands in a file's place (content_file names it when it is opened)."""
    for folder, dirs, files in os.walk(area_dir):
        dirs.sort()
        yield from (os.path.join(folder, f) for f in sorted(files + dirs) if f.endswith(suffixes))


def area_tiles(area_dir, root):
    tiles, sheets = [], set()
    for path in area_files(area_dir, ".xml"):
        tile, sheet = animation_tile(path)
        if tile is not None:
            tiles.append((os.path.relpath(path, root), tile))
            sheets.add(os.path.join(os.path.dirname(path), sheet))
    for path in area_files(area_dir, (".png", ".jpg")):
        if path not in sheets:
            picture = content_file.picture(path).convert("RGBA")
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


def screen_tiles(folder):
    return [(f[:-len(".png")], fit(content_file.picture(os.path.join(folder, f)).convert("RGBA"), SCREEN_TILE))
            for f in sorted(os.listdir(folder)) if f.endswith(".png")]


def main():
    if len(sys.argv) < 3:
        print("usage: contact_sheet.py ASSETS_DIR OUTPUT_DIR [--screens NAME=DIR ...] [AREA ...]", file=sys.stderr)
        return 2
    root, out = sys.argv[1], sys.argv[2]
    rest, screens = sys.argv[3:], []
    while len(rest) >= 2 and rest[0] == "--screens" and "=" in rest[1]:
        screens.append(rest[1].split("=", 1))
        rest = rest[2:]
    font = ImageFont.truetype(FONT, 14)
    os.makedirs(out, exist_ok=True)
    for name, folder in screens:
        try:
            tiles = screen_tiles(folder)
        except OSError as error:
            print(f"ERROR: {name}: {error}", file=sys.stderr)
            return 1
        path = os.path.join(out, name + ".png")
        compose(tiles, font).save(path)
        print(f"contact sheet: {path} ({len(tiles)} screens)")
    areas = rest or sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))) + ["guests"]
    for area in areas:
        try:
            if area == "guests":
                path = os.path.join(out, "guests.png")
                guest_sheet(root, font).save(path)
                print(f"contact sheet: {path} (every guest's poses in each colour)")
                continue
            tiles = area_tiles(os.path.join(root, area), root)
        except (OSError, StopIteration, ValueError, TypeError) as error:
            print(f"ERROR: {area}: {error}", file=sys.stderr)
            return 1
        if tiles:
            path = os.path.join(out, area + ".png")
            compose(tiles, font).save(path)
            print(f"contact sheet: {path} ({len(tiles)} pictures and animations)")
    return 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
