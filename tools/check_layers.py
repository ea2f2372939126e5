#!/usr/bin/env python3
"""Checks who includes whom in src/: the engine layer knows nothing of the game, and the game
knows nothing of its hosts.

    python3 tools/check_layers.py    # exit 1, with one line per offending include

  src/platform/   may include only src/platform/ (and outside libraries)
  game folders    (every other folder of src/ except app/) may not include src/app/
  src/app/        the hosts: may include anything

Python 3 standard library only.
"""

import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def top_folder(include):
    """The src/ folder a quoted include names ("holes/hole.h" -> "holes"), or None."""
    parts = include.split("/")
    return parts[0] if len(parts) > 1 else None


def problems(src):
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        layer = path.relative_to(src).parts[0]
        if layer == "app" or len(path.relative_to(src).parts) < 2:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = top_folder(match.group(1))
            if target not in folders:
                continue  # a file beside this one, or an outside library
            where = f"{path.relative_to(src.parent)}:{number}"
            if layer == "platform" and target != "platform":
                yield f"{where}: the engine layer includes the game header \"{match.group(1)}\""
            elif layer != "platform" and target == "app":
                yield f"{where}: a game folder includes the host header \"{match.group(1)}\""


def main(argv=None):
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--src", type=pathlib.Path, default=root / "src", help=f"source tree (default: {root / 'src'})")
    args = parser.parse_args(argv)
    found = list(problems(args.src))
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) cross a layer", file=sys.stderr)
        return 1
    print("check_layers: every include respects the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
