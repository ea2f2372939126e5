#!/usr/bin/env python3
"""Runs the headless simulator with the greedy bot and prints when the pacing milestones fall.

    python3 tools/pacing_report.py build/release/pixelmaw                 # seed 1, 60 minutes
    python3 tools/pacing_report.py build/release/pixelmaw --seeds 1 2 3 --minutes 20
    python3 tools/pacing_report.py build/release/pixelmaw --resume 10     # then 10 more minutes
                                                                          # from the same save

Python 3 standard library only. Every run starts from a fresh data directory (a first-time
player) unless --data-dir names one; --resume runs the simulator a second time on the same
directory, as a player who comes back, and reports that run as well.

Milestones, read from the CSV the simulator writes (one row per game second):
  first hole      holes >= 1            several holes   holes >= 3
  first merge     highest hole level >= 2
  level 3/4/5     highest hole level >= 3/4/5 (5 unlocks the new-galaxy button)
  galaxy          galaxy index >= 1 (a new galaxy was opened)
Merges are counted from the CSV too: a merge turns three holes into one, so the hole count
drops by two in that second (a galaxy change, which clears every hole, is not a merge).

Every galaxy opened is listed with its game time. The rate check compares, for every whole
minute from minute 2 on, the money earned in that minute (total_earnings) with the mean of the
rate the HUD shows over its seconds (money_per_second); a minute whose ratio earned / shown lies
outside 0.7-1.3 is named. Pictures visible: the share of seconds, once a hole stands, in which
at least one picture rides wholly inside the field between the HUD and the upgrade row, and the
mean count (pictures_visible). --check exits 1 when a seed misses the pacing goals (first merge
under 3 minutes, a level-3 hole under 20) or the rate check.
"""

import argparse
import csv
import json
import os
import subprocess
import sys
import tempfile

MILESTONES = [
    ("first hole", lambda r: r["holes"] >= 1),
    ("several holes (3)", lambda r: r["holes"] >= 3),
    ("first merge", lambda r: r["highest_hole_level"] >= 2),
    ("level 3 hole", lambda r: r["highest_hole_level"] >= 3),
    ("level 4 hole", lambda r: r["highest_hole_level"] >= 4),
    ("level 5 hole", lambda r: r["highest_hole_level"] >= 5),
    ("galaxy", lambda r: r["galaxy"] >= 1),
]
CHECKPOINTS_MIN = [1, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120]
RATE_BAND = (0.7, 1.3)      # earned / shown, per minute
RATE_FROM_MINUTE = 2
GOALS = [("first merge", 3 * 60), ("level 3 hole", 20 * 60)]


def clock(seconds):
    if seconds is None:
        return "-"
    return f"{int(seconds) // 60}:{int(seconds) % 60:02d}"


def run_sim(binary, data_dir, seconds, seed, taps, csv_path, report_path):
    # A report at every checkpoint gives the money actually earned (the CSV's rate is the
    # one the HUD shows).
    stem = os.path.splitext(report_path)[0]
    steps = [{"at": m * 60, "do": "report", "file": f"{stem}-{m}min.json"}
             for m in [0] + CHECKPOINTS_MIN if m * 60 < seconds]
    script_path = stem + "-script.json"
    with open(script_path, "w", encoding="utf-8") as f:
        json.dump(steps, f)
    cmd = [binary, "sim", "--data-dir", data_dir, "--seconds", str(seconds), "--seed", str(seed),
           "--bot", "greedy", "--taps-per-second", str(taps), "--csv", csv_path,
           "--report", report_path, "--script", script_path]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)}\nfailed with status {done.returncode}:\n{done.stderr[-2000:]}")
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = []
        for row in csv.DictReader(f):
            rows.append({"t": int(row["t"]), "coins": int(row["coins"]),
                         "money_per_second": float(row["money_per_second"]),
                         "holes": int(row["holes"]), "highest_hole_level": int(row["highest_hole_level"]),
                         "galaxy": int(row["galaxy"]), "cubes_swallowed": int(row["cubes_swallowed"]),
                         "total_earnings": float(row["total_earnings"]),
                         "pictures_visible": int(row["pictures_visible"])})
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    earned = {}
    for step in steps:
        with open(step["file"], encoding="utf-8") as f:
            earned[int(step["at"])] = json.load(f).get("total_earnings", 0.0)
    earned[seconds] = report.get("total_earnings", 0.0)
    return rows, report, earned


def merge_times(rows):
    times = []
    for before, after in zip(rows, rows[1:]):
        if after["galaxy"] != before["galaxy"]:
            continue
        drop = before["holes"] - after["holes"]
        times += [after["t"]] * (drop // 2 if drop > 0 else 0)
    return times


def galaxy_times(rows):
    times, last = [], rows[0]["galaxy"] if rows else 0
    for r in rows:
        if r["galaxy"] > last:
            times.append((r["galaxy"], r["t"]))
            last = r["galaxy"]
    return times


def rate_minutes(rows):
    """(minute, earned per second, mean shown per second) for every whole minute from minute 2."""
    by_t = {r["t"]: r for r in rows}
    out = []
    m = RATE_FROM_MINUTE
    while (m + 1) * 60 in by_t and m * 60 in by_t:
        a, b = m * 60, (m + 1) * 60
        earned = (by_t[b]["total_earnings"] - by_t[a]["total_earnings"]) / 60
        shown = sum(by_t[t]["money_per_second"] for t in range(a + 1, b + 1) if t in by_t) / 60
        out.append((m, earned, shown))
        m += 1
    return out


def describe(title, rows, report, earned):
    """Prints the run; returns the list of goals it missed."""
    missed = []
    print(f"== {title}")
    print("milestones (game time m:ss)")
    for name, reached in MILESTONES:
        t = next((r["t"] for r in rows if reached(r)), None)
        print(f"  {name:<18} {clock(t)}")
        for goal, limit in GOALS:
            if goal == name and (t is None or t >= limit):
                missed.append(f"{name} at {clock(t)}, goal under {clock(limit)}")
    galaxies = galaxy_times(rows)
    if galaxies:
        gaps = [b[1] - a[1] for a, b in zip(galaxies, galaxies[1:])]
        print(f"  galaxies opened: {len(galaxies)}: " + ", ".join(f"{g} at {clock(t)}" for g, t in galaxies[:12])
              + (" ..." if len(galaxies) > 12 else ""))
        if gaps:
            print(f"  time between galaxies: median {clock(sorted(gaps)[len(gaps) // 2])}, "
                  f"shortest {clock(min(gaps))}, longest {clock(max(gaps))}")
    merges = merge_times(rows)
    if merges:
        gaps = [b - a for a, b in zip(merges, merges[1:])]
        line = f"  merges: {len(merges)}"
        if gaps:
            line += (f", gap between merges: median {clock(sorted(gaps)[len(gaps) // 2])}, "
                     f"longest {clock(max(gaps))}")
        last = rows[-1]["t"] - merges[-1]
        print(line + f"; {clock(last)} since the last one at the end")
    print("  minute  coins       earned $/s  shown $/s    holes  top level  cubes swallowed")
    by_t = {r["t"]: r for r in rows}
    marks = sorted(earned)
    shown = set()
    for m in CHECKPOINTS_MIN + [rows[-1]["t"] / 60]:
        t = int(m * 60)
        r = by_t.get(t)
        if not r or t in shown:
            continue
        shown.add(t)
        before = max((x for x in marks if x < t), default=None)
        rate = "" if before is None or t not in earned else f"{(earned[t] - earned[before]) / (t - before):.1f}"
        print(f"  {m:>6g}  {r['coins']:<10}  {rate:<10}  {r['money_per_second']:<11.1f}  {r['holes']:<5}  "
              f"{r['highest_hole_level']:<9}  {r['cubes_swallowed']}")
    print("  (earned $/s: coins actually earned per second since the previous line; shown $/s: "
          "the rate the HUD shows)")
    minutes = rate_minutes(rows)
    if minutes:
        ratios = [(m, e / s if s > 0 else 0.0) for m, e, s in minutes]
        outside = [(m, q) for m, q in ratios if not RATE_BAND[0] <= q <= RATE_BAND[1]]
        qs = sorted(q for _, q in ratios)
        print(f"  rate check, earned / shown per minute from minute {RATE_FROM_MINUTE}: "
              f"{len(ratios) - len(outside)} of {len(ratios)} minutes within {RATE_BAND[0]:g}-{RATE_BAND[1]:g}; "
              f"min {qs[0]:.2f}, median {qs[len(qs) // 2]:.2f}, max {qs[-1]:.2f}")
        for lo, hi in [(2, 10), (10, 20), (20, 40), (40, 60), (60, 10 ** 9)]:
            band = [q for m, q in ratios if lo <= m < hi]
            if band:
                label = f"{lo}-{hi}" if hi < 10 ** 9 else f"{lo}+"
                print(f"    minutes {label:<6} min {min(band):.2f}  mean {sum(band) / len(band):.2f}  max {max(band):.2f}")
        if outside:
            print("    outside: " + ", ".join(f"minute {m} ({q:.2f})" for m, q in outside))
            missed.append(f"{len(outside)} minutes outside the rate band")
    fed = [r["pictures_visible"] for r in rows if r["holes"] > 0]
    if fed:
        share = sum(1 for v in fed if v >= 1) / len(fed)
        print(f"  pictures visible (seconds with a hole): at least one {share:.0%} of the time, "
              f"mean {sum(fed) / len(fed):.2f}, most {max(fed)}")
    keys = ["game_seconds", "coins", "total_earnings", "total_spends", "galaxy", "progress_count",
            "holes", "upgrades", "money_per_second", "cubes_swallowed"]
    print("  end of run: " + json.dumps({k: report[k] for k in keys if k in report}))
    return missed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary", help="the pixelmaw executable, e.g. build/release/pixelmaw")
    parser.add_argument("--minutes", type=float, default=60, help="game minutes per run (60)")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1], help="seeds to run (1)")
    parser.add_argument("--taps", type=float, default=5, help="bot taps per second (5)")
    parser.add_argument("--resume", type=float, default=0,
                        help="then run this many more minutes on the same data directory")
    parser.add_argument("--data-dir", help="start from this data directory instead of a fresh one")
    parser.add_argument("--keep", help="keep the CSV and report files in this directory")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when a fresh run misses the pacing goals or the rate check")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"{args.binary}: not an executable")
    seconds = int(args.minutes * 60)
    failures = []
    with tempfile.TemporaryDirectory(prefix="pacing-") as scratch:
        out = os.path.abspath(args.keep) if args.keep else scratch
        os.makedirs(out, exist_ok=True)
        for seed in args.seeds:
            data = args.data_dir or os.path.join(scratch, f"data-{seed}")
            os.makedirs(data, exist_ok=True)
            stem = os.path.join(out, f"seed{seed}")
            rows, report, earned = run_sim(binary, data, seconds, seed, args.taps, stem + ".csv",
                                           stem + ".json")
            missed = describe(f"seed {seed}: {args.minutes:g} min, {args.taps:g} taps/s, "
                              f"{'data dir ' + data if args.data_dir else 'fresh player'}", rows, report, earned)
            failures += [f"seed {seed}: {m}" for m in missed]
            if args.resume > 0:
                more = int(args.resume * 60)
                rows, report, earned = run_sim(binary, data, more, seed, args.taps,
                                               stem + "-resume.csv", stem + "-resume.json")
                describe(f"seed {seed}: {args.resume:g} more min on the same save "
                         "(times count from the restart)", rows, report, earned)
    if failures:
        print("missed: " + "; ".join(failures))
    return 1 if args.check and failures else 0


if __name__ == "__main__":
    sys.exit(main())
