#!/usr/bin/python3
"""The stacker's data files from its design table (st_design.json).

Usage: st_levels.py DESIGN OUTPUT_FOLDER
Writes "common.xml" (the screen layout), "products_<world>.xml" for every world (its good and
bad products and the bomb) and "level<number>.xml" for every row and "level_default.xml",
each after checking what the game needs to run: at least 2 spawn slots, at least one good and
one bad product a world, an order and a same-kind run of at least 1 product, a positive time,
bad shares between 0 and 1, positive fall speeds and delays, and a same-kind run no longer
than the order (else no run could ever complete before the order does). A broken row stops
the build.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)

TUTORIAL_LEVEL = "302"


class DesignError(Exception):
    pass


def check_design(design):
    problems = []
    if int(design["common"]["product_slot_count"]) < 2:
        problems.append("product_slot_count must be 2 or more")
    for world, products in design["worlds"].items():
        if not products["good"] or not products["bad"]:
            problems.append(f"{world} needs at least one good and one bad product")
    if problems:
        raise DesignError("; ".join(problems))


def check_level(name, row, design):
    problems = []
    if row["world"] not in design["worlds"]:
        problems.append(f"world {row['world']} has no products")
    if row["order"] < 1 or row["same"] < 1:
        problems.append("the order and the same-kind run need at least 1 product")
    if row["same"] > row["order"]:
        problems.append(f"a same-kind run of {row['same']} can never beat an order of {row['order']}")
    if row["time"] <= 0:
        problems.append("time must be positive")
    if not all(0.0 <= b <= 1.0 for b in row["bad"]):
        problems.append("bad shares must lie between 0 and 1")
    if not all(s > 0 for s in row["good_speed"] + row["bad_speed"]):
        problems.append("fall speeds must be positive")
    if not all(0 < lo <= hi for lo, hi in row["delay"]):
        problems.append("delays must be positive ranges")
    if row["bonus"] < 0:
        problems.append("bonus_time must not be negative")
    if row["dish"] not in design["worlds"].get(row["world"], {}).get("dishes", []):
        problems.append(f"dish {row['dish']} is not on the {row['world']} menu")
    if problems:
        raise DesignError(f"level {name}: " + "; ".join(problems))


def write(folder, file, body):
    with open(os.path.join(folder, file), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  f"<!-- Made by tools/minigames/st_levels.py from st_design.json: edit the table. -->\n"
                  + body)


def attributes(values):
    return " ".join(f'{k}="{v}"' for k, v in values.items())


def products_xml(world, products, design):
    box = design["product_bbox"]

    def product(kind, name, extra=""):
        folder = f"minigame_stacker/products/{name}"
        return f'    <{kind} picture="{folder}" outline="{folder}_outline" bbox="{box}"{extra}/>\n'

    good = "".join(product("product", name) for name in products["good"])
    bad = "".join(product("product", name) for name in products["bad"])
    bad += product("bomb", "bomb", f' power="{design["bomb_power"]}"')
    return f"<products>\n  <good>\n{good}  </good>\n  <bad>\n{bad}  </bad>\n</products>\n"


def level_xml(row, design):
    values = {
        "time": row["time"], "same_products_required": row["same"], "diff_products_required": row["order"],
        "order_size": row["order"],
        "product_delay_start": " ".join(map(str, row["delay"][0])),
        "product_delay_finish": " ".join(map(str, row["delay"][1])),
        "product_good_speed_start": row["good_speed"][0], "product_good_speed_finish": row["good_speed"][1],
        "product_bad_speed_start": row["bad_speed"][0], "product_bad_speed_finish": row["bad_speed"][1],
        "product_bad_ratio_start": row["bad"][0], "product_bad_ratio_finish": row["bad"][1],
        "bonus_time": row["bonus"], "need_object_type_game": row["dish"],
        "dish_texture": f"dishes/{row['world']}/{row['dish']}",
    }
    values.update(design["messages"])
    return f"<minigame {attributes(values)}/>\n"


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    design = content_file.json_data(sys.argv[1])
    folder = sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    try:
        check_design(design)
        if TUTORIAL_LEVEL not in design["levels"]:
            raise DesignError(f"the tutorial run's level {TUTORIAL_LEVEL} is missing")
        for name, row in design["levels"].items():
            check_level(name, row, design)
        write(folder, "common.xml", f"<minigame {attributes(design['common'])}/>\n")
        for world, products in design["worlds"].items():
            write(folder, f"products_{world}.xml", products_xml(world, products, design))
        for name, row in design["levels"].items():
            file = "level_default.xml" if name == "default" else f"level{name}.xml"
            write(folder, file, level_xml(row, design))
    except (DesignError, KeyError, TypeError, ValueError) as error:
        print(f"ERROR: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
