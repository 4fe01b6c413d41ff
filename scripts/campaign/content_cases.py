#!/usr/bin/env python3
"""Mutated copies of the content folder for `velorra check` and headless runs.

Each case is the shipped content with one seeded change to one file: a number, string or type
swapped for an awkward one, a key or list element removed or doubled, a line of a sound recipe
or sprite changed, a file cut short, emptied or removed. Run by run_content.py; usable alone:

    content_cases.py --content content --seed 1 --case 17 --out /tmp/case17
"""
import argparse
import json
import os
import random
import shutil

AWKWARD_NUMBERS = [0, -1, 1e6, -1e6, 1e30, 1e39, -1e39, 1e-40, 1e308, 2147483648, -2147483649,
                   9223372036854775808, 0.5, 3, 100000, 1e-7]
AWKWARD_VALUES = [[], {}, None, True, "text", 3, [1, 2], {"x": 1}, "", -5]
AWKWARD_STRINGS = ["", "missing_name", "x" * 300, "Ø", "../../etc/passwd", "Parts/Nowhere"]


def content_files(root):
    files = []
    for folder, _, names in os.walk(root):
        for n in sorted(names):
            files.append(os.path.relpath(os.path.join(folder, n), root))
    return sorted(files)


def json_paths(doc, path=()):
    """Every (container, key) inside a JSON document, depth first."""
    out = []
    if isinstance(doc, dict):
        for k in doc:
            out.append((doc, k, path + (k,)))
            out.extend(json_paths(doc[k], path + (k,)))
    elif isinstance(doc, list):
        for i, v in enumerate(doc):
            out.append((doc, i, path + (i,)))
            out.extend(json_paths(v, path + (i,)))
    return out


def mutate_json(doc, rng):
    places = json_paths(doc)
    if not places:
        return "empty document", doc
    kind = rng.choice(["number", "number", "number", "string", "string", "type", "remove", "double", "empty"])
    numbers = [p for p in places if isinstance(p[0][p[1]], (int, float)) and not isinstance(p[0][p[1]], bool)]
    strings = [p for p in places if isinstance(p[0][p[1]], str)]
    lists = [p for p in places if isinstance(p[0][p[1]], list) and p[0][p[1]]]
    if kind == "number" and numbers:
        c, k, path = rng.choice(numbers)
        c[k] = rng.choice(AWKWARD_NUMBERS)
        return "number %s = %r" % ("/".join(map(str, path)), c[k]), doc
    if kind == "string" and strings:
        c, k, path = rng.choice(strings)
        c[k] = rng.choice(AWKWARD_STRINGS)
        return "string %s = %r" % ("/".join(map(str, path)), c[k][:20]), doc
    if kind == "empty" and lists:
        c, k, path = rng.choice(lists)
        c[k] = []
        return "empty list %s" % "/".join(map(str, path)), doc
    if kind == "double" and lists:
        c, k, path = rng.choice(lists)
        i = rng.randrange(len(c[k]))
        c[k].insert(i, json.loads(json.dumps(c[k][i])))
        return "doubled %s/%d" % ("/".join(map(str, path)), i), doc
    c, k, path = rng.choice(places)
    if kind == "remove":
        del c[k]
        return "removed %s" % "/".join(map(str, path)), doc
    c[k] = rng.choice(AWKWARD_VALUES)
    return "value %s = %r" % ("/".join(map(str, path)), c[k]), doc


def mutate_text(text, rng):
    lines = text.split("\n")
    kind = rng.choice(["line-number", "line-number", "delete-line", "double-line", "swap-word"])
    candidates = [i for i, l in enumerate(lines) if l.strip()]
    if not candidates:
        return "empty text", text
    i = rng.choice(candidates)
    if kind == "delete-line":
        del lines[i]
        return "deleted line %d" % (i + 1), "\n".join(lines)
    if kind == "double-line":
        lines.insert(i, lines[i])
        return "doubled line %d" % (i + 1), "\n".join(lines)
    words = lines[i].split(" ")
    j = rng.randrange(len(words))
    if kind == "swap-word":
        words[j] = rng.choice(["", "x", "-", "1e39", "nan", "inf", "99999999"])
    else:
        words[j] = str(rng.choice(AWKWARD_NUMBERS))
    lines[i] = " ".join(words)
    return "line %d word %d = %r" % (i + 1, j + 1, words[j]), "\n".join(lines)


def file_kind(rel):
    for prefix in ("scenes/", "templates/", "animations/", "sounds/"):
        if rel.startswith(prefix):
            return prefix[:-1]
    if rel.endswith(".svg"):
        return "svg"
    return rel  # project.json, sprites/sprites.json


def make_case(content, seed, case, out):
    """Copies `content` to `out` with one change; returns a line describing it."""
    rng = random.Random("%d/%d" % (seed, case))
    if os.path.exists(out):
        shutil.rmtree(out)
    shutil.copytree(content, out)
    # A kind of file first, then one of that kind: the hundred sprite pictures would otherwise
    # take most cases from the scenes, templates and animations.
    files = content_files(out)
    kinds = {}
    for f in files:
        kinds.setdefault(file_kind(f), []).append(f)
    rel = rng.choice(kinds[rng.choice(sorted(kinds))])
    path = os.path.join(out, rel)
    with open(path, "rb") as f:
        data = f.read()
    roll = rng.random()
    if roll < 0.04:
        os.remove(path)
        return "%s: removed" % rel
    if roll < 0.08:
        with open(path, "wb") as f:
            f.write(data[: rng.randrange(max(1, len(data)))])
        return "%s: cut short" % rel
    if roll < 0.10:
        open(path, "wb").close()
        return "%s: emptied" % rel
    text = data.decode("utf-8", "replace")
    if rel.endswith(".json"):
        doc = json.loads(text)
        what, doc = mutate_json(doc, rng)
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
    else:
        what, text = mutate_text(text, rng)
        with open(path, "w") as f:
            f.write(text)
    return "%s: %s" % (rel, what)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--content", required=True)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--case", type=int, required=True)
    p.add_argument("--out", required=True)
    a = p.parse_args()
    print(make_case(a.content, a.seed, a.case, a.out))


if __name__ == "__main__":
    main()
