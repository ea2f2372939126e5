#!/usr/bin/env python3
"""Kill campaign: a saved game survives being killed at any moment.

Starts the simulator (greedy bot) on one data directory, kills it with SIGKILL at a random
moment, restarts it, and again, on the same directory. After every kill the saved game must be
readable (prefs.json a JSON object, "PlayerData" a readable record, nothing set aside as
corrupt), the restart must start from it without complaint, and saved progress never goes
backwards: total earnings and spends, the progress count, the galaxies opened, and within a
galaxy every upgrade level and the holes (counted so that a merge of three into one keeps their
worth).

    python3 tools/kill_campaign.py build/release/pixelmaw                 200 kills
    python3 tools/kill_campaign.py build/release/pixelmaw --kills 30 --max-wait 0.6   (CI)

Prints one line of figures; exit status 1 at the first broken promise (what and which kill).
Standard library only.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

PROGRESS_FIELDS = ("TotalEarnings", "TotalSpends", "HoleDataNumber")
# Words in the simulator's output that mean a save was not read as written.
COMPLAINTS = ("is not valid JSON", "is not a JSON object", "kept it as", "cannot read", "corrupt",
              "is in use by", "could not save")


class Broken(Exception):
    pass


def read_record(data_dir):
    """The saved record as a dict, or None before the first save."""
    path = os.path.join(data_dir, "prefs.json")
    aside = [n for n in os.listdir(data_dir) if ".corrupt" in n]
    if aside:
        raise Broken("a store file was set aside as unreadable: %s" % ", ".join(sorted(aside)))
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        text = f.read()
    try:
        prefs = json.loads(text)
    except ValueError as e:
        raise Broken("prefs.json is not JSON (%s): %r" % (e, text[:200]))
    if not isinstance(prefs, dict):
        raise Broken("prefs.json is not an object")
    if "PlayerData.corrupt" in prefs:
        raise Broken("the player record was set aside as corrupt")
    if "PlayerData" not in prefs:
        return None
    try:
        record = json.loads(prefs["PlayerData"])
    except (TypeError, ValueError) as e:
        raise Broken("PlayerData is not a readable record (%s)" % e)
    if not isinstance(record, dict):
        raise Broken("PlayerData is not an object")
    return record


def hole_worth(record):
    # Three holes of one level merge into one of the next: 3^(level-1) stays the same.
    return sum(3 ** (max(1, min(int(h.get("Level", 1)), 40)) - 1) for h in record.get("HoleDatas", []))


def progress(record):
    levels = record.get("PlayerIncrementalDatas", {})
    p = {field: record.get(field, 0) for field in PROGRESS_FIELDS}
    p.update({"upgrade " + k: v for k, v in levels.items() if isinstance(v, (int, float))})
    return p


def check_forward(before, after, kill):
    if before is None:
        return
    b, a = progress(before), progress(after)
    # A new galaxy starts the field and its upgrades over; what a player earned, spent and
    # reached overall still only grows.
    same_galaxy = (before.get("LevelNumber") == after.get("LevelNumber") and
                   b.get("upgrade NewGalaxy") == a.get("upgrade NewGalaxy"))
    for key, value in b.items():
        per_galaxy = key.startswith("upgrade ") and key != "upgrade NewGalaxy"
        if per_galaxy and not same_galaxy:
            continue
        if a.get(key, 0) < value:
            raise Broken("kill %d: %s went back from %s to %s" % (kill, key, value, a.get(key, 0)))
    if same_galaxy and hole_worth(after) < hole_worth(before):
        raise Broken("kill %d: the holes went back from %s to %s" %
                     (kill, before.get("HoleDatas"), after.get("HoleDatas")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary", help="the pixelmaw executable")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--max-wait", type=float, default=2.0,
                        help="longest wall-clock life of one run before its kill, in seconds")
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments")
    parser.add_argument("--data-dir", help="directory to use (default: a fresh temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the data directory")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="pixelmaw-kill-")
    os.makedirs(data_dir, exist_ok=True)
    log_path = os.path.join(data_dir, "..", os.path.basename(data_dir) + ".log")
    started = time.monotonic()
    previous = None
    first = None
    saves_seen = 0
    try:
        for kill in range(1, args.kills + 1):
            before_run = read_record(data_dir)
            command = [args.binary, "sim", "--seconds", "86400", "--bot", "greedy", "--taps-per-second", "3",
                       "--seed", str(kill), "--data-dir", data_dir]
            with open(log_path, "wb") as log:
                run = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=log)
                time.sleep(rng.uniform(0.02, args.max_wait))
                if run.poll() is not None:
                    raise Broken("kill %d: the simulator ended by itself (exit %s) before the kill"
                                 % (kill, run.returncode))
                run.send_signal(signal.SIGKILL)
                run.wait()
            with open(log_path, "rb") as log:
                said = log.read().decode("utf-8", "replace")
            for word in COMPLAINTS:
                if word in said:
                    line = next(l for l in said.splitlines() if word in l)
                    raise Broken("kill %d: the run said: %s" % (kill, line))
            record = read_record(data_dir)
            if record is None:
                if before_run is not None:
                    raise Broken("kill %d: the saved record disappeared" % kill)
                continue
            saves_seen += 1
            check_forward(previous, record, kill)
            if first is None:
                first = record
            previous = record
    except Broken as e:
        print("kill campaign: FAILED: %s (data directory %s)" % (e, data_dir))
        return 1
    finally:
        if os.path.exists(log_path):
            os.remove(log_path)
    elapsed = time.monotonic() - started
    if previous is None:
        print("kill campaign: FAILED: no save reached the disk in %d runs" % args.kills)
        return 1
    print("kill campaign: %d kills in %.0f s, %d records read after a kill, 0 unreadable, 0 set aside, "
          "0 steps back; total earnings %.0f -> %.0f, progress count %d -> %d, galaxies opened %d -> %d"
          % (args.kills, elapsed, saves_seen, first.get("TotalEarnings", 0), previous.get("TotalEarnings", 0),
             first.get("HoleDataNumber", 0), previous.get("HoleDataNumber", 0),
             first.get("PlayerIncrementalDatas", {}).get("NewGalaxy", 0),
             previous.get("PlayerIncrementalDatas", {}).get("NewGalaxy", 0)))
    if not args.keep and not args.data_dir:
        subprocess.run(["rm", "-rf", data_dir])
    return 0


if __name__ == "__main__":
    sys.exit(main())
