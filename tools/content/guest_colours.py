#!/usr/bin/python3
"""Guest colours: every guest keeps the colour players match tables by, in every pose.

Usage: guest_colours.py ASSETS_DIR
A guest's colour is the tint the game adds through the colour mask of its pose picture
("<pose>_mask" beside "<pose>" in customers/<kind>/). For every kind but the plain one, which is
never tinted, each pose the guests play (in line, sitting down with the menu, seated, eating,
paying, leaving) must have its mask; the mask must have the pose's frames and timelines, so the
tint follows every frame; and in every frame the mask must cover at least MIN_SHARE of what it
covers on average in the kind's plain standing or seated pose: a prop or garment drawn over the
clothes would otherwise hide the colour in that pose. Every fault is one line "ERROR: <file>:
<problem>"; exits 1 on any fault.
"""
import os
import sys


import content_file

# The game's kind 6 (folder 07) is never tinted.
PLAIN_KINDS = ("07",)
# The pictures every coloured kind's guests play; the kind with the phone also makes noise.
POSES = ("stand_happy", "stand_angry", "stand_very_angry", "stand_hello", "stand_glad",
         "sit_happy", "sit_angry", "sit_very_angry", "sit_glad", "sit_read_menu",
         "sit_eat_donut", "sit_eat_from_plate", "sit_drink", "sit_ready_to_pay")
EXTRA_POSES = {"04": ("noise",)}
# The legs under a seated guest carry no colour.
UNCOLOURED = ("legs",)
MIN_SHARE = 0.7
# A mask pixel counts from this alpha on (the mask's edges fade out).
COVERED_ALPHA = 128


def read_animation(path):
    """(frames as (name, x, y, w, h, regx, regy), timelines as {name: [frame numbers]}, sheet path)."""
    root = content_file.xml_root(path)
    frames = [tuple([f.get("name")] + [content_file.whole_int(path, f, k) for k in ("x", "y", "w", "h", "regx", "regy")])
              for f in root.find("framelist").findall("frame")]
    timelines = {t.get("name"): [k.get("frame") for k in t.findall("keyframe") if k.get("frame")]
                 for t in root.findall("timeline")}
    sheet = os.path.join(os.path.dirname(path), root.find("img").get("name") + ".png")
    return frames, timelines, sheet


def covered(mask_path):
    """The pixels the mask covers in each of its frames."""
    frames, _, sheet = read_animation(mask_path)
    alpha = content_file.picture(sheet).convert("RGBA").getchannel("A")
    return [sum(1 for a in alpha.crop((x, y, x + w, y + h)).getdata() if a >= COVERED_ALPHA)
            for _, x, y, w, h, _, _ in frames]


def check_kind(folder, kind, rel):
    errors = []
    poses = set(POSES + EXTRA_POSES.get(kind, ()))
    poses |= {f[:-4] for f in os.listdir(folder)
              if f.endswith(".xml") and not f.endswith("_mask.xml") and f[:-4] not in UNCOLOURED}
    areas = {}
    for pose in sorted(poses):
        path, mask = os.path.join(folder, pose + ".xml"), os.path.join(folder, pose + "_mask.xml")
        if not os.path.lexists(path):
            errors.append(f"ERROR: {rel(path)}: the guests play this pose, but it is missing")
            continue
        if not os.path.lexists(mask):
            errors.append(f"ERROR: {rel(path)}: no colour mask ({pose}_mask): the guest loses its colour")
            continue
        body_frames, body_timelines, _ = read_animation(path)
        mask_frames, mask_timelines, _ = read_animation(mask)
        if [f[:1] + f[3:] for f in body_frames] != [f[:1] + f[3:] for f in mask_frames] or \
                body_timelines != mask_timelines:
            errors.append(f"ERROR: {rel(mask)}: its frames or timelines differ from {pose}'s")
            continue
        areas[pose] = covered(mask)
    for pose, counts in sorted(areas.items()):
        reference = areas.get("stand_happy" if pose.startswith("stand") else "sit_happy")
        if not reference:
            continue
        usual = sum(reference) / len(reference)
        for number, count in enumerate(counts, 1):
            if count < MIN_SHARE * usual:
                errors.append(f"ERROR: {rel(os.path.join(folder, pose + '_mask.xml'))}: frame {number} shows "
                              f"{count} pixels of the colour, under {MIN_SHARE:.0%} of the usual {usual:.0f}: "
                              f"something hides the guest's colour")
                break
    return errors


def main():
    if len(sys.argv) != 2:
        print("usage: guest_colours.py ASSETS_DIR", file=sys.stderr)
        return 2
    assets = sys.argv[1]
    customers = os.path.join(assets, "customers")
    errors, kinds = [], 0
    try:
        for kind in sorted(os.listdir(customers)):
            folder = os.path.join(customers, kind)
            if os.path.isdir(folder) and kind not in PLAIN_KINDS:
                kinds += 1
                errors += check_kind(folder, kind, lambda p: os.path.relpath(p, assets))
    except content_file.Fault as fault:
        errors.append(fault.line())
    except (OSError, AttributeError, ValueError) as error:
        errors.append(f"ERROR: {customers}: {error}")
    for line in errors:
        print(line)
    if not kinds and not errors:
        print(f"ERROR: {customers}: no guest kinds")
        return 1
    print(f"guest colours: {kinds} kinds checked, {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
