#!/usr/bin/env python3
"""Writes the default add-hole and merge price tables (483 levels each) to assets/config/.

    python3 tools/generate_price_tables.py            # write both tables
    python3 tools/generate_price_tables.py --check    # only compare: exit 1 if a table would change

Python 3 standard library only, runs from anywhere. The output is committed; the game reads it at run time as the built-in default of the remote
keys "IncrementalPricesAddHole" and "IncrementalPricesMerge" (one comma-separated line of
prices, level 0 first).

How a curve is made: the early levels are hand-tuned and written out as they are. After them,
each level multiplies the previous price by the growth of its stretch; between two anchor levels
(hand-picked prices the designers balance around) every step of the stretch is scaled by the
same small factor so the curve lands exactly on the next anchor. Prices are rounded half up.
The script checks every anchor, the length and that prices only ever rise before writing.
"""

import argparse
import math
import pathlib
import sys

LEVELS = 483

# Add hole: x1.5 for four steps, x1.15 for five, x1.07 for six, x1.03 for six, then x1.015.
ADD_HOLE_START = [100, 150, 225, 338, 506, 582, 670, 770, 885, 1018,
                  1090, 1166, 1247, 1335, 1428, 1528, 1574, 1621, 1670, 1720]
ADD_HOLE_ANCHORS = {100: 5857, 200: 25960, 300: 115055, 400: 509930,
                    480: 1678007, 481: 1703177, 482: 1728724}


def add_hole_growth(level):
    """Growth of the step that arrives at `level`."""
    return 1.03 if level <= 21 else 1.015


# Merge: x1.98, x1.52, x1.22, about x1.1 for steps 4-7, x1.05 for 8-12, x1.015 for 13-16,
# about x1.011 up to level 60, x1.010 up to 150, then x1.010 and x1.011 by turns.
MERGE_START = [338, 670, 1018, 1247, 1372, 1509, 1660, 1826, 1918, 2014,
               2114, 2220, 2331, 2366, 2401, 2437, 2474, 2504, 2534, 2564]
MERGE_ANCHORS = {100: 6032, 200: 16526, 300: 46967, 400: 133481,
                 480: 307836, 481: 310915, 482: 314335}


def merge_growth(level):
    if level <= 60:
        return 1.011
    if level <= 150:
        return 1.010
    return 1.010 if level % 2 == 1 else 1.011


def build(start, anchors, growth):
    prices = list(start)
    stops = sorted(anchors)
    level = len(start) - 1
    value = float(start[-1])
    for stop in stops:
        steps = range(level + 1, stop + 1)
        raw = value
        for l in steps:
            raw *= growth(l)
        correction = (anchors[stop] / raw) ** (1.0 / len(steps))
        for l in steps:
            value *= growth(l) * correction
            prices.append(anchors[stop] if l == stop else math.floor(value + 0.5))
        value = float(anchors[stop])
        level = stop
    return prices


def check(name, prices, start, anchors):
    assert len(prices) == LEVELS, f"{name}: {len(prices)} prices, want {LEVELS}"
    assert prices[:len(start)] == start, f"{name}: hand-tuned start changed"
    for level, price in anchors.items():
        assert prices[level] == price, f"{name}: level {level} is {prices[level]}, want {price}"
    for level in range(1, LEVELS):
        assert prices[level] > prices[level - 1], f"{name}: level {level} does not rise"


def main(argv=None):
    default_dir = pathlib.Path(__file__).resolve().parent.parent / "assets" / "config"
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when a committed table differs from what would be written")
    parser.add_argument("--out-dir", type=pathlib.Path, default=default_dir,
                        help=f"folder of the tables (default: {default_dir})")
    args = parser.parse_args(argv)

    tables = {
        "default_prices_add_hole.txt": (ADD_HOLE_START, ADD_HOLE_ANCHORS, add_hole_growth),
        "default_prices_merge.txt": (MERGE_START, MERGE_ANCHORS, merge_growth),
    }
    stale = []
    for file_name, (start, anchors, growth) in tables.items():
        prices = build(start, anchors, growth)
        check(file_name, prices, start, anchors)
        text = ",".join(str(p) for p in prices) + "\n"
        path = args.out_dir / file_name
        old = path.read_text() if path.exists() else None
        if args.check:
            if old != text:
                stale.append(path)
            continue
        if old != text:
            args.out_dir.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
            print(f"wrote {path}: {len(prices)} prices, {prices[0]} .. {prices[-1]}")
        else:
            print(f"unchanged {path}")
    for path in stale:
        print(f"stale: {path} (run tools/generate_price_tables.py)", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
