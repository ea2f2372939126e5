#!/usr/bin/env python3
"""Writes the field content: assets/field/*.json.

    python3 tools/generate_field.py            # write the files, print the checks
    python3 tools/generate_field.py --check    # only compare: exit 1 if a file would change

Python 3 standard library only. The game never runs this; it only reads what it writes.

What it builds, and from what:

  pictures.json   the index of the hand-drawn pictures in assets/pictures/*.txt, with the
                  opaque texels counted here (the game's loader counts them again and
                  compares). Every picture needs more than 90 opaque texels: the running-low
                  check removes an object with 50 + 10 x (level - 1) cubes or fewer, that is
                  90 at hole level 5, and on rings 2-6 the lap starts on the unseen stretch,
                  so a thinner picture would vanish the moment it is made.
  holes.json      the 20 hole slots, the layouts for 1-20 holes, hole colours per level.
  paths.json      the six rings and their shapes per highest hole level and count.
  levels.json     the level list, one spawner per ring, object sizes per hole level.
  camera.json     the framing table, one pose per highest hole level (1-5) and count (1-4).
  galaxies.json   background colours, one per galaxy, looping, and one per running booster.

The geometry, in world units (x right, z forward = up the portrait screen, y up):

  Holes are spaced by their radius r(L) = (collider radius - 5) x HoleSize(L) x 2, with the
  collider radius of the hole template (8) and HoleSize(L) from assets/upgrades: 6 units
  for a level-1 hole, 10.8 for level 5. The root hole stands at the origin; row y of the
  slot grid holds the holes of ring y + 1:

      row 5              19                       ring 6
      row 4     17  15   14   16  18              ring 5
      row 3     12  10    9   11  13              ring 4
      row 2      7   5    4    6   8              ring 3
      row 1          2    1    3                  ring 2
      row 0               0                       ring 1 (figure of eight)

  Every layout fills slots 1..n, so the hole of each row's centre is the highest hole of its
  ring. A row's holes share the z of its centre hole, so a row lies at
      z(row p-1) = r1 + 2 r2 + ... + 2 r(p-1) + r(p)        (r(q): the top hole of ring q)
  Rings are scaled by the running sum of their MinScale. With MinScale = r/10 for ring 1 and
  2r/10 for the others, a ring whose top edge lies at local z = 10 and whose pivot stands at
  z = -r(p) crosses its row exactly. The pivot is fixed per ring, so it is put at the middle
  of the radii that ring's top hole can have; the ring then misses a hole centre by at most
  half the spread (checked below over every reachable set of holes).

  Rings 2-6 share one local shape, a rounded rectangle (x in [-10, 10], z in [-10, 10]), so
  they nest: each is 2 r(p) wider than the one inside it on every side. Their lap starts a
  quarter of a lap before the top centre, so the visible stretch (1/30 to 7/15 of the lap)
  runs up the side and along the top edge over the holes; the rest runs down the far side
  and back below the holes, where the inner rings cross the lower field. Rings alternate
  direction (CLOCKWISE_RINGS). Ring 1 is the figure of eight through the root hole, built
  from its small radius as the eight's own construction does.

  The camera (camera.json) has a pose for every highest level, count of it and number of
  holes, fitted so the holes stand centred between the HUD and the upgrade row, clear of the
  booster buttons at the sides, on a tall phone; a fallback pose per level and count serves
  any number of holes.
"""

import argparse
import itertools
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
FIELD = os.path.join(ASSETS, "field")
PICTURES = os.path.join(ASSETS, "pictures")

# ---------------------------------------------------------------------------------------------
# Shared numbers

PICTURE_TYPES = ["Avocado", "BasketBall", "Bear", "Cat", "Coin", "Flower", "Fox", "Freedom",
                 "Hamburger", "Heart", "Mushroom", "Pizza", "Flag", "Watermelon", "World"]
GOLDEN_FISH = "GoldenFish"
MAX_HOLE_LEVEL = 5
MAX_HOLES_OF_LEVEL = 4
SLOT_COUNT = MAX_HOLE_LEVEL * MAX_HOLES_OF_LEVEL   # 20: the most holes play can reach
RUNNING_LOW_AT_TOP_LEVEL = 50 + 10 * (MAX_HOLE_LEVEL - 1)   # 90

COLLIDER_RADIUS = 8.0          # the hole template's trigger radius at HoleSize 1
HOLE_SIZE_FALLBACK = [1.0, 1.2, 1.4, 1.6, 1.8]
LOCAL_UNIT = 10.0              # a ring's top edge lies at local z = 10
RING_HALF_WIDTH = 10.0         # local x extent of rings 2-6
RING_BOTTOM = -10.0            # local z of their bottom edge: the return lane below the holes
RING_CORNER = 3.5              # local corner radius
RING_ANCHORS = 48
EIGHT_SMALL_RADIUS = 10.0      # local radius of each loop of ring 1
PATH_COUNT = 6
# Rings whose objects cross the top edge left to right; the others run right to left, so
# neighbouring rings turn opposite ways. A passing picture is swallowed whole by the first hole
# it meets. On ring 2 that is the hole left of the centre, the ring's second: layouts fill a
# row centre first, then left, right, further left, further right.
CLOCKWISE_RINGS = (2, 4, 6)


def slot_path(index):
    """The ring whose holes a slot holds, as the hole manager groups slot indices."""
    if index == 0:
        return 1
    if index <= 3:
        return 2
    if index <= 8:
        return 3
    if index <= 13:
        return 4
    if index <= 18:
        return 5
    return 6


def hole_sizes():
    """HoleSize by hole level, read from the upgrade table so the two can never disagree."""
    path = os.path.join(ASSETS, "upgrades", "incremental_data.json")
    try:
        with open(path, encoding="utf-8") as f:
            tables = json.load(f)["tables"]
        for t in tables:
            if t.get("IncrementalType") == "HoleSize":
                records = [r["value"] for r in t["IncrementalDataRecords"]]
                grow = t.get("IncreaseValuePerLevel", 1)
                while len(records) < MAX_HOLE_LEVEL:
                    records.append(records[-1] + grow)
                return [float(v) for v in records[:MAX_HOLE_LEVEL]]
    except (OSError, KeyError, ValueError):
        pass
    return list(HOLE_SIZE_FALLBACK)


HOLE_SIZE = hole_sizes()
HOLE_RADIUS = [round((COLLIDER_RADIUS - 5.0) * s * 2.0, 4) for s in HOLE_SIZE]   # r(L), L = 1..5


def r_of(level):
    return HOLE_RADIUS[level - 1]


def rounded(v, digits=4):
    return round(v + 0.0, digits)


def hexcolor(rgb):
    return "#" + rgb.upper()

# ---------------------------------------------------------------------------------------------
# Pictures


def read_picture(path):
    name, palette, art, section = None, {}, [], None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if section != "art" and (not line.strip() or line.lstrip().startswith("#")):
                continue
            if section == "art":
                if line.strip():
                    art.append(line)
                continue
            if line.startswith("name:"):
                name = line.split(":", 1)[1].strip()
            elif line.startswith("palette:"):
                section = "palette"
            elif line.startswith("art:"):
                section = "art"
            elif section == "palette":
                key, rest = line.split("=", 1)
                palette[key.strip()] = rest.split()[0]
    opaque = sum(1 for row in art for c in row if c != ".")
    for row in art:
        for c in row:
            if c != "." and c not in palette:
                raise SystemExit(f"{path}: the art uses '{c}', which the palette does not define")
    if len({len(row) for row in art}) != 1:
        raise SystemExit(f"{path}: rows of the art differ in length")
    return name, len(art[0]), len(art), opaque


def build_pictures():
    entries = []
    names = PICTURE_TYPES + [GOLDEN_FISH]
    files = {}
    for fname in sorted(os.listdir(PICTURES)):
        if fname.endswith(".txt"):
            name, w, h, opaque = read_picture(os.path.join(PICTURES, fname))
            files[name] = (fname, w, h, opaque)
    for name in names:
        if name not in files:
            raise SystemExit(f"assets/pictures: no picture named {name}")
        fname, w, h, opaque = files[name]
        if opaque <= RUNNING_LOW_AT_TOP_LEVEL:
            raise SystemExit(f"{fname}: {opaque} opaque texels; needs more than {RUNNING_LOW_AT_TOP_LEVEL}")
        entries.append({"Type": name, "File": "pictures/" + fname, "Width": w, "Height": h,
                        "OpaqueTexels": opaque})
    return {
        "comment": "The pictures the pixel objects are built from, one cube per opaque texel. "
                   "Written by tools/generate_field.py from assets/pictures; OpaqueTexels is "
                   "checked again on load. Each needs more than 90 opaque texels (the running-low "
                   "limit at hole level 5).",
        "Pictures": [e for e in entries if e["Type"] != GOLDEN_FISH],
        "GoldenFish": next(e for e in entries if e["Type"] == GOLDEN_FISH),
    }

# ---------------------------------------------------------------------------------------------
# Slots and layouts


def build_slots():
    """Index, coordinate (column, row), ring, reference world position of the 20 slots."""
    coords = [(0, 0)]
    coords += [(0, 1), (-1, 1), (1, 1)]
    for row in (2, 3, 4):
        coords += [(0, row), (-1, row), (1, row), (-2, row), (2, row)]
    coords += [(0, 5)]
    assert len(coords) == SLOT_COUNT
    # Marker positions: where the slot's hole stands when every hole is level 1.
    step = 2 * r_of(1)
    return [{"Index": i, "Coordinate": [x, y], "Path": slot_path(i),
             "Position": [rounded(x * step), 0.0, rounded(y * step)]}
            for i, (x, y) in enumerate(coords)]


def connection(slots, s):
    x, y = s["Coordinate"]
    if x == 0 and y != 0:
        want = (0, y - 1)
    elif x != 0:
        sign = 1 if x > 0 else -1
        want = (sign * (abs(x) - 1), y)
    else:
        return -1
    for t in slots:
        if tuple(t["Coordinate"]) == want:
            return t["Index"]
    raise SystemExit(f"slot {s['Index']} has no neighbour at {want}")


def build_layouts(slots):
    layouts = []
    for n in range(1, SLOT_COUNT + 1):
        props = []
        for slot in range(n):
            x, y = slots[slot]["Coordinate"]
            # Neighbours spin opposite ways, like meshing gears.
            props.append({"PositionId": slot + 1,
                          "Direction": "Forward" if (x + y) % 2 == 0 else "Back"})
        layouts.append({"Name": f"{n} hole" + ("s" if n > 1 else ""), "HoleCount": n,
                        "HolePropertiesList": props})
    return layouts


def place_holes(slots, conns, layout, levels):
    """World positions of holes with these levels (highest first), as the hole manager places
    them. Returns a list of (x, z, level, slot)."""
    holes = {}
    target = {}
    for rank, prop in enumerate(layout["HolePropertiesList"]):
        slot = prop["PositionId"] - 1
        level = levels[rank]
        r = r_of(level)
        x, y = slots[slot]["Coordinate"]
        holes[slot] = level
        if y == 0:
            pos = (0.0, 0.0)
        elif x == 0:
            below = conns[slot]
            bx, bz = target[below]
            pos = (bx, bz + r + r_of(holes[below]))
        else:
            inner = conns[slot]
            sign = 1 if x > 0 else -1
            if inner in holes:
                mx, mz = target[inner]
                pos = (mx + sign * (r + r_of(holes[inner])), mz)
            else:
                raise SystemExit("layouts only fill slots whose inner neighbour holds a hole")
        target[slot] = pos
    return [(target[s][0], target[s][1], holes[s], s) for s in holes]


def reachable_level_sets():
    """Every set of holes play can hold: up to four of each level, at least one hole."""
    for counts in itertools.product(range(MAX_HOLES_OF_LEVEL + 1), repeat=MAX_HOLE_LEVEL):
        if sum(counts) == 0:
            continue
        levels = []
        for level in range(MAX_HOLE_LEVEL, 0, -1):
            levels += [level] * counts[level - 1]
        yield levels

# ---------------------------------------------------------------------------------------------
# Rings


def rounded_rectangle_points(count):
    """Evenly spaced points round rings 2-6, clockwise seen from above (left to right along the
    top), the first a quarter of a lap before the top centre."""
    w, top, bottom, c = RING_HALF_WIDTH, LOCAL_UNIT, RING_BOTTOM, RING_CORNER
    pieces = []  # (length, function of distance along the piece -> (x, z)), from top centre

    def line(ax, az, bx, bz):
        length = math.hypot(bx - ax, bz - az)
        return (length, lambda d: (ax + (bx - ax) * d / length, az + (bz - az) * d / length))

    def arc(cx, cz, start_deg):
        length = math.pi / 2 * c

        def at(d):
            a = math.radians(start_deg) - d / c  # clockwise
            return (cx + c * math.cos(a), cz + c * math.sin(a))
        return (length, at)

    pieces.append(line(0, top, w - c, top))
    pieces.append(arc(w - c, top - c, 90))
    pieces.append(line(w, top - c, w, bottom + c))
    pieces.append(arc(w - c, bottom + c, 0))
    pieces.append(line(w - c, bottom, -(w - c), bottom))
    pieces.append(arc(-(w - c), bottom + c, -90))
    pieces.append(line(-w, bottom + c, -w, top - c))
    pieces.append(arc(-(w - c), top - c, 180))
    pieces.append(line(-(w - c), top, 0, top))
    total = sum(p[0] for p in pieces)

    def point(d):
        d %= total
        for length, at in pieces:
            if d <= length:
                return at(d)
            d -= length
        return pieces[-1][1](pieces[-1][0])

    start = -0.25 * total
    return [point(start + total * i / count) for i in range(count)]


def figure_of_eight(r):
    """The eight anchor points round two loops of radius r, centred on the pivot."""
    k = 0.7071
    return [(r + k * r, -k * r), (2 * r, 0.0), (r + k * r, k * r), (0.0, 0.0),
            (-r - k * r, -k * r), (-2 * r, 0.0), (-r - k * r, k * r), (0.0, 0.0)]


def bezier_polyline(anchors, samples=24):
    """The closed curve through the anchors, with the handles the game's Bezier path uses
    (tangent bisecting the neighbours, each handle a third of the span on its side)."""
    n = len(anchors)
    out = []
    hin, hout = [], []
    for i in range(n):
        ax, az = anchors[i]
        px, pz = anchors[i - 1]
        nx, nz = anchors[(i + 1) % n]
        tp = (px - ax, pz - az)
        tn = (nx - ax, nz - az)
        lp, ln = math.hypot(*tp), math.hypot(*tn)
        dx = (tn[0] / ln if ln else 0) - (tp[0] / lp if lp else 0)
        dz = (tn[1] / ln if ln else 0) - (tp[1] / lp if lp else 0)
        dl = math.hypot(dx, dz)
        dx, dz = (dx / dl, dz / dl) if dl > 1e-9 else (0.0, 0.0)
        hout.append((ax + dx * ln / 3, az + dz * ln / 3))
        hin.append((ax - dx * lp / 3, az - dz * lp / 3))
    for i in range(n):
        p0, p1, p2, p3 = anchors[i], hout[i], hin[(i + 1) % n], anchors[(i + 1) % n]
        for s in range(samples):
            t = s / samples
            u = 1 - t
            out.append(tuple(u * u * u * p0[j] + 3 * u * u * t * p1[j] + 3 * u * t * t * p2[j]
                             + t * t * t * p3[j] for j in range(2)))
    return out


def polyline_length(points):
    return sum(math.dist(points[i], points[(i + 1) % len(points)]) for i in range(len(points)))


def distance_to_polyline(p, points):
    best = float("inf")
    for i in range(len(points)):
        a, b = points[i], points[(i + 1) % len(points)]
        ab = (b[0] - a[0], b[1] - a[1])
        ap = (p[0] - a[0], p[1] - a[1])
        denom = ab[0] * ab[0] + ab[1] * ab[1]
        t = 0 if denom == 0 else max(0.0, min(1.0, (ap[0] * ab[0] + ap[1] * ab[1]) / denom))
        best = min(best, math.hypot(ap[0] - t * ab[0], ap[1] - t * ab[1]))
    return best


def min_scale(path, level):
    return rounded((1 if path == 1 else 2) * r_of(level) / LOCAL_UNIT)


def top_levels_per_path(slots, level_sets):
    """For each ring, the levels its top hole can have over every reachable set of holes."""
    seen = {p: set() for p in range(1, PATH_COUNT + 1)}
    for levels in level_sets:
        for rank, level in enumerate(levels):
            path = slot_path(rank)
            if not any(slot_path(q) == path for q in range(rank)):
                seen[path].add(level)
    return seen


def build_paths(slots, level_sets):
    top_levels = top_levels_per_path(slots, level_sets)
    shapes = []
    ring = rounded_rectangle_points(RING_ANCHORS)
    for p in range(1, PATH_COUNT + 1):
        if p == 1:
            anchors = figure_of_eight(EIGHT_SMALL_RADIUS)
            pivot = 0.0
            extra = {"Kind": "FigureOfEight", "SmallRadius": EIGHT_SMALL_RADIUS}
            direction = "FigureOfEight"
        else:
            clockwise = p in CLOCKWISE_RINGS
            anchors = [(x if clockwise else -x, z) for x, z in ring]
            levels = sorted(top_levels[p])
            pivot = -(r_of(levels[0]) + r_of(levels[-1])) / 2
            extra = {"Kind": "Ring"}
            direction = "Clockwise" if clockwise else "CounterClockwise"
        shapes.append(dict({"Name": f"Ring{p}", "Path": p}, **extra, **{
            "Direction": direction,
            "Position": [0.0, 0.0, rounded(pivot)],
            "Closed": True,
            "Anchors": [[rounded(x), 0.0, rounded(z)] for x, z in anchors]}))
    path_datas = []
    for p in range(1, PATH_COUNT + 1):
        infos = [{"HoleLevel": level, "Index": index, "MinScale": min_scale(p, level), "Path": f"Ring{p}"}
                 for level in range(1, MAX_HOLE_LEVEL + 1) for index in range(MAX_HOLES_OF_LEVEL)]
        path_datas.append({"ObjectLevel": p, "pathHoleInfoDatas": infos})
    # A single hole stands at the origin, on ring 1 only, so under non-linear sorting only ring 1
    # is in play (a ring with no hole would keep its scout object circling for nothing).
    one_hole = [{"HoleLevel": level, "PathID": 1, "MinScale": min_scale(1, level), "Path": "Ring1",
                 "MinScales": [min_scale(1, level)]} for level in range(1, MAX_HOLE_LEVEL + 1)]
    return {
        "comment": "Rings numbered from the inside out; ring p carries objects of level p. Anchors "
                   "are in the ring's local space, scaled about Position by the running sum of "
                   "MinScale. Every shape of one ring names the same path, so the ring that is "
                   "resized is the ring its objects ride. Written by tools/generate_field.py.",
        "Shapes": shapes,
        "PathDatas": path_datas,
        "PathInfoDataWasOneHoles": one_hole,
        "Paths": [f"Ring{p}" for p in range(1, PATH_COUNT + 1)],
    }


def ring_world(shape, scale, samples=24):
    pivot = shape["Position"][2]
    local = [(a[0], a[2]) for a in shape["Anchors"]]
    return [(x * scale, pivot + z * scale) for x, z in bezier_polyline(local, samples)]


def ring_scales(holes):
    """Running sum of MinScale, the normal resize: each ring sized by its own top hole."""
    scales, s = [], 0.0
    for p in range(1, PATH_COUNT + 1):
        on_path = [h for h in holes if slot_path(h[3]) == p]
        level = max((h[2] for h in on_path), default=1)
        s += min_scale(p, level)
        scales.append(s)
    return scales


def check_rings(slots, conns, layouts, paths, level_sets):
    """Every hole of every reachable set must lie on its ring; returns the worst miss."""
    worst = (0.0, None)
    shapes = paths["Shapes"]
    cache = {}
    for levels in level_sets:
        holes = place_holes(slots, conns, layouts[len(levels) - 1], levels)
        scales = ring_scales(holes)
        for x, z, level, slot in holes:
            p = slot_path(slot)
            key = (p, round(scales[p - 1], 4))
            if key not in cache:
                cache[key] = ring_world(shapes[p - 1], scales[p - 1], samples=6)
            miss = distance_to_polyline((x, z), cache[key])
            if miss > worst[0]:
                worst = (miss, (levels, slot))
    return worst

# ---------------------------------------------------------------------------------------------
# Levels and spawners


def build_levels(paths):
    shapes = paths["Shapes"]
    reference = ring_scales([])  # every ring as if it held a level-1 hole
    spawners = []
    # Base interval in seconds, multiplied by the drop-speed value (10 at the first level, down
    # to 5.5). The HUD's money per second counts every hole as swallowing one 90-cube picture
    # per drop-speed interval, times the running boosters' values, so every spawner feeds the
    # holes of its ring alike (FeedHolesOnPath): one picture per hole on the ring per interval x
    # ProductionTime, sooner while a speed, power, fever or auto-tap booster runs. A hole
    # swallows a passing picture whole, and a picture holds 92-100 cubes; pictures come a little
    # more often than one per interval because holes that were just added or merged, and scouts
    # sent out after a merge, take a few seconds to be fed. Checked with tools/pacing_report.py
    # (greedy bot, 5 taps per second, seeds 1-4): the shown rate stays within 30 % of the money
    # earned, minute by minute.
    production = [0.95, 0.95, 0.95, 0.95, 0.95, 0.95]
    keep_alive = [6, 8, 10, 10, 10, 6]
    # Local units per second on the visible stretch: about 9-20 world units per second.
    speed = [15.0, 5.0, 4.5, 4.0, 3.5, 3.0]
    for p in range(1, PATH_COUNT + 1):
        shape = shapes[p - 1]
        start = shape["Anchors"][0]
        s = reference[p - 1]
        point = [rounded(start[0] * s), 0.0, rounded(shape["Position"][2] + start[2] * s)]
        order = PICTURE_TYPES[(p - 1) * 3 % 15:] + PICTURE_TYPES[:(p - 1) * 3 % 15]
        if p % 2 == 0:
            order = order[::-1]
        spawners.append({
            "Level": p,
            "ProductionTime": production[p - 1],
            "CountMaxPixelObject": keep_alive[p - 1],
            "FeedHolesOnPath": True,
            "RandomCreat": False,
            "isShowPath": False,
            "isProductionLoop": True,
            "LevelPixelObjectList": order,
            "ProductionPointList": [{"Position": point, "Trajectory": "zPos"}],
            "Mover": {
                "Speed": speed[p - 1],
                # Ring 1 is on screen all the way round, so it keeps one pace.
                "SpeedNotSeen": speed[p - 1] if p == 1 else speed[p - 1] * 3,
                "SpeedUpSpeed": speed[p - 1] * 2,
                "CircleTurnTime": 45.0,
            },
        })
    # A display spawner on ring 2: three spinning models that never feed a hole, placed from the
    # first hole on, show where the second ring runs before a hole stands on it. It comes last,
    # so spawner 1 (the golden fish's) still produces.
    DISPLAY_RING = 2
    display = json.loads(json.dumps(spawners[DISPLAY_RING - 1]))
    display["isShowPath"] = True
    display["LevelPixelObjectList"] = ["Heart", "Coin", "Flower"]
    display["ProductionPointList"] = display["ProductionPointList"] * 3
    spawners.append(display)
    second = json.loads(json.dumps(spawners))
    for sp in second:
        if not sp["isShowPath"]:
            sp["LevelPixelObjectList"] = sp["LevelPixelObjectList"][::-1]
    return {
        "comment": "Levels in play order, each with one spawner per ring (Level = ring number). "
                   "ProductionTime is multiplied by the drop-speed value; Mover holds the pixel "
                   "object template's speeds in ring-local units per second and its spin in "
                   "degrees per second. Written by tools/generate_field.py.",
        "Levels": [{"Name": "Field", "Spawners": spawners},
                   {"Name": "Field (other order)", "Spawners": second}],
        # Scale of every pixel object by the level of the highest hole. A cube is 4 x scale
        # units, so a 12-texel picture is about 10 units across with level-1 holes.
        "PixelObjectSizeOfHole": [0.2, 0.22, 0.24, 0.26, 0.28],
    }

# ---------------------------------------------------------------------------------------------
# Camera

PITCH = 76.0          # degrees below the horizon
FOV = 60.0            # vertical field of view in the game view
ASPECT = 0.46         # portrait, a tall phone (19.5:9); wider screens see more at the sides
# The holes sit between the HUD (top) and the upgrade row with the merge button above it
# (bottom), in normalised screen y (-1 bottom, 1 top), on a 9:16 and a 19.5:9 screen alike,
# and between the columns of booster buttons at the sides (normalised x).
SCREEN_TOP, SCREEN_BOTTOM, SCREEN_SIDE = 0.62, -0.40, 0.70


def project(cam, p):
    th = math.radians(PITCH)
    f = (0.0, -math.sin(th), math.cos(th))
    u = (0.0, math.cos(th), math.sin(th))
    d = (p[0] - cam[0], p[1] - cam[1], p[2] - cam[2])
    zc = d[0] * f[0] + d[1] * f[1] + d[2] * f[2]
    yc = d[0] * u[0] + d[1] * u[1] + d[2] * u[2]
    t = math.tan(math.radians(FOV / 2))
    return (d[0] / (zc * t * ASPECT), yc / (zc * t))


def fit_camera(points):
    """The camera, on the centre line, pitched PITCH down, that shows every point inside the
    screen band, centred in it vertically as well as a pose at most 12 % farther than the
    nearest one allows (the nearest alone often leaves the lower band empty)."""
    th = math.radians(PITCH)
    f = (0.0, -math.sin(th), math.cos(th))
    zs = [p[2] for p in points]

    def fits(cam):
        return all((lambda q: abs(q[0]) <= SCREEN_SIDE and SCREEN_BOTTOM <= q[1] <= SCREEN_TOP)(project(cam, p))
                   for p in points)

    candidates = []
    steps = 120
    for step in range(0, steps + 1):
        tz = min(zs) - 40 + (max(zs) - min(zs) + 80) * step / steps
        lo, hi = 1.0, 4000.0
        for _ in range(60):
            mid = (lo + hi) / 2
            if fits((0.0, -f[1] * mid, tz - f[2] * mid)):
                hi = mid
            else:
                lo = mid
        cam = (0.0, -f[1] * hi, tz - f[2] * hi)
        if fits(cam):
            ys = [project(cam, p)[1] for p in points]
            off = abs((min(ys) + max(ys)) / 2 - (SCREEN_TOP + SCREEN_BOTTOM) / 2)
            candidates.append((hi, off, cam))
    nearest = min(c[0] for c in candidates)
    return min((c for c in candidates if c[0] <= nearest * 1.12), key=lambda c: c[1])[2]


def frame_points(holes, sizes, top_level, paths):
    """What a pose must show: every hole with a picture's width round it, and ring 1."""
    pts = []
    picture_half = 12 * 4 * sizes[top_level - 1] / 2
    for x, z, level, _ in holes:
        m = r_of(level) + picture_half
        pts += [(x - m, 0.0, z - m), (x + m, 0.0, z - m), (x - m, 0.0, z + m), (x + m, 0.0, z + m)]
    eight = ring_world(paths["Shapes"][0], min_scale(1, top_level))
    xs = [p[0] for p in eight]
    zs = [p[1] for p in eight]
    pts += [(min(xs) - picture_half, 0.0, min(zs) - picture_half), (max(xs) + picture_half, 0.0, max(zs) + picture_half)]
    return pts


def build_camera(slots, conns, layouts, paths, levels_json, level_sets):
    sizes = levels_json["PixelObjectSizeOfHole"]
    by_case, by_count = {}, {}
    for levels in level_sets:
        top, count, n = levels[0], levels.count(levels[0]), len(levels)
        holes = place_holes(slots, conns, layouts[n - 1], levels)
        pts = frame_points(holes, sizes, top, paths)
        by_case.setdefault((top, count), []).extend(pts)
        by_count.setdefault((top, count, n), []).extend(pts)

    def pose(top, count, pts, holes=None):
        # Keep the extreme points only; the fit is over a bounding box.
        xs, zs = [p[0] for p in pts], [p[2] for p in pts]
        box = [(min(xs), 0.0, min(zs)), (max(xs), 0.0, min(zs)), (min(xs), 0.0, max(zs)), (max(xs), 0.0, max(zs))]
        cam = fit_camera(box)
        entry = {"MaximumHoleLevel": top, "MaximumHaleCount": count}
        if holes is not None:
            entry["HoleCount"] = holes
        entry.update({"CameraPositionMultiplier": 1.0, "CameraPosition": [0.0, rounded(cam[1], 2), rounded(cam[2], 2)],
                      "CameraRotation": [PITCH, 0.0, 0.0]})
        return entry

    entries = []
    for top in range(1, MAX_HOLE_LEVEL + 1):
        for count in range(1, MAX_HOLES_OF_LEVEL + 1):
            entries.append(pose(top, count, by_case[(top, count)]))
            for n in range(count, SLOT_COUNT + 1):
                if (top, count, n) in by_count:
                    entries.append(pose(top, count, by_count[(top, count, n)], n))
    close = entries[0]["CameraPosition"]
    return {
        "comment": "Camera poses by highest hole level, the number of holes of that level and the number "
                   "of holes in play (HoleCount; 0 = any number, the fallback), each framing the holes "
                   "that case allows between the HUD and the upgrade row of a portrait phone, pitched "
                   f"{PITCH:g} degrees down. Dragging slides toward mLookPosition. Written by "
                   "tools/generate_field.py.",
        "cameraPositionDatas": entries,
        "maxZoomHoleCounts": [1.0],
        "mLookPosition": close,
    }

# ---------------------------------------------------------------------------------------------
# Colours


def build_galaxies():
    # Each galaxy its own sky, far enough apart in hue to tell at a glance. While a timed booster
    # runs the sky takes its colour; the two instant boosters are black, which keeps the galaxy's.
    boosters = ["0F4E7A", "1E5E2A", "6A5210", "000000", "000000", "6E1A1A", "7A3408", "3E2A78"]
    return {
        "comment": "Background colour per galaxy; galaxy g uses entry g mod count. Black is not allowed: a black target leaves the background as it is. 'BoosterColors' is the background while a booster runs, in booster order SpeedUp, Income, GoldenFish, AllHole, ExtraHole, Power, Fever, AutoTap; black there on purpose keeps the galaxy's colour (the two instant boosters, which have no end of their own).",
        "ColorOfGalaxies": [hexcolor(c) for c in ["1B1F4B", "4A1458", "0C4650", "5A1830",
                                                  "124A2C", "4E3A16", "1A3A66", "33304A"]],
        "BoosterColors": [hexcolor(c) for c in boosters],
    }


def hole_colors():
    # Level 1 cyan, 2 green, 3 amber, 4 magenta, 5 red: a hole's level reads at a glance.
    rings = [("35E0FF", "1F7BFF"), ("7CFF6B", "1FAF4F"), ("FFE45C", "FF9F1C"),
             ("FF6BD6", "B62BFF"), ("FF5A4F", "C4102B")]
    return [{"Level": i + 1, "Ring": [hexcolor(a), hexcolor(b)], "Money": hexcolor(a)}
            for i, (a, b) in enumerate(rings)]


def build_holes(slots, layouts):
    return {
        "comment": "Hole slots (Index = position in the list; Coordinate = column, row; Path = the "
                   "ring the slot's hole sits on; Position = the slot's marker, where its hole stands "
                   "when all holes are level 1), the layout for every hole count (PositionId counts "
                   "slots from 1, one entry per hole in hole order, highest level first) and the "
                   "colours per hole level. HoleRadius is the spacing radius the rings are built "
                   "for: (collider radius - 5) x HoleSize x 2. Written by tools/generate_field.py.",
        "HoleColliderRadius": COLLIDER_RADIUS,
        "HoleRadius": HOLE_RADIUS,
        "HolePositions": slots,
        "HolePositionsDataList": layouts,
        "HoleColors": hole_colors(),
        "GoldenFishMoneyColor": hexcolor("FFC21A"),
    }

# ---------------------------------------------------------------------------------------------


def dump(data):
    return json.dumps(data, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail if a file is stale")
    args = parser.parse_args()

    level_sets = list(reachable_level_sets())
    slots = build_slots()
    conns = [connection(slots, s) for s in slots]
    layouts = build_layouts(slots)
    paths = build_paths(slots, level_sets)
    levels = build_levels(paths)
    files = {
        "pictures.json": build_pictures(),
        "holes.json": build_holes(slots, layouts),
        "paths.json": paths,
        "levels.json": levels,
        "camera.json": build_camera(slots, conns, layouts, paths, levels, level_sets),
        "galaxies.json": build_galaxies(),
    }

    miss, where = check_rings(slots, conns, layouts, paths, level_sets)
    print(f"hole radius by level: {HOLE_RADIUS}")
    print(f"reachable hole sets checked: {len(level_sets)}; worst distance from a hole to its ring: "
          f"{miss:.2f} units (levels {where[0]}, slot {where[1]})")
    if miss > 3.0:
        raise SystemExit("a hole lies more than 3 units off its ring")
    for shape in paths["Shapes"]:
        local = [(a[0], a[2]) for a in shape["Anchors"]]
        print(f"{shape['Name']}: local lap length {polyline_length(bezier_polyline(local)):.1f}")
    for p in files["pictures.json"]["Pictures"] + [files["pictures.json"]["GoldenFish"]]:
        print(f"{p['Type']:>11}: {p['OpaqueTexels']} opaque texels ({p['Width']}x{p['Height']})")

    stale = []
    os.makedirs(FIELD, exist_ok=True)
    for name, data in files.items():
        path = os.path.join(FIELD, name)
        text = dump(data)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(name)
            if not args.check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if args.check and stale:
        print("stale: " + ", ".join(stale))
        return 1
    print(("would change: " if args.check else "written: ") + (", ".join(stale) or "nothing"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
