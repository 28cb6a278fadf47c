#!/usr/bin/env python3
"""Checks the content manifests before anyone waits for a build: valid JSON, every entry with a
name, a kind (and a picture a size), no name twice across both manifests, names inside the
content root. Usage: check_manifests.py [pictures.json] [sounds.json]"""
import json
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
paths = sys.argv[1:] or [os.path.join(here, "..", "pictures.json"), os.path.join(here, "..", "sounds.json")]
problems = []
seen = {}
for path in paths:
    try:
        with open(path) as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        problems.append(f"{path}: {e}")
        continue
    for key, i, entry in [(k, i, e) for k in ("pictures", "sounds") for i, e in enumerate(doc.get(k, []))]:
        where = f"{os.path.basename(path)} {key} entry {i}"
        name = entry.get("name")
        if not isinstance(name, str) or not name:
            problems.append(f"{where}: no name")
            continue
        if name.startswith("/") or ".." in name or "\\" in name:
            problems.append(f"{where}: name {name!r} leaves the content root")
        if "kind" not in entry:
            problems.append(f"{where}: {name} has no kind")
        if key == "pictures":
            size = entry.get("size")
            if not (isinstance(size, list) and len(size) == 2 and all(isinstance(v, int) and v > 0 for v in size)):
                problems.append(f"{where}: {name} needs \"size\": [width, height]")
        if name in seen:
            problems.append(f"{where}: {name} is already {seen[name]}")
        else:
            seen[name] = where
for p in problems:
    print(p, file=sys.stderr)
print(f"{len(seen)} names checked, {len(problems)} problems")
sys.exit(1 if problems else 0)
