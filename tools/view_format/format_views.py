#!/usr/bin/python3
"""Writes the game's view and scene files (content/Prefabs, content/Scenes) in one layout, so that a
change to a view shows as one line in a diff:

  - one key of an object per line, one element of an array per line, indented by one space a level,
    keys in the order the file has them;
  - an array of at most four numbers (a position, a size, a scale, a padding) on one line:
    "pos": [-247.5, 267.6];
  - empty arrays and objects as [] and {}; a newline at the end of the file.

Only white space changes: every key, string and number is written as it stands in the file.

  format_views.py [--check] [--hoist-atlas] [FILE_OR_FOLDER ...]   (default: the content's views)

--check writes nothing: it names every file not in the layout and exits 1 if there is one.
--hoist-atlas gives a view whose sprites name one atlas two or more times that atlas as its
"defaultAtlas" (the atlas of every sprite of the view's objects that names none) and takes it off
those sprites; in a view that has a default atlas, it takes it off the sprites that repeat it.
"""
import argparse
import json
import pathlib
import re
import sys

REPO = pathlib.Path(__file__).resolve().parents[2]
VIEW_FOLDERS = [REPO / "content" / "Prefabs", REPO / "content" / "Scenes"]
SHORT_ARRAY = 4

TOKEN = re.compile(r'\s*(?:(?P<punct>[{}\[\]:,])|(?P<string>"(?:[^"\\]|\\.)*")|'
                   r'(?P<number>-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?)|(?P<word>true|false|null))')


class Number(str):
    """A number as written in the file."""


class Raw(str):
    """A string (with its quotes and escapes) or a word, as written in the file."""


class Obj(list):
    """An object: its (key, value) members in the file's order."""


def parse(text, name):
    """The file as nested lists and objects, every key and scalar kept as its own text."""
    tokens, pos = [], 0
    while pos < len(text):
        if text[pos:].strip() == "":
            break
        m = TOKEN.match(text, pos)
        if not m:
            raise ValueError(f"{name}: not JSON at character {pos}")
        kind = m.lastgroup
        tokens.append((kind, m.group(kind)))
        pos = m.end()
    at = 0

    def value():
        nonlocal at
        kind, tok = tokens[at]
        at += 1
        if tok == "{":
            members = Obj()
            while tokens[at][1] != "}":
                if members:
                    expect(",")
                key = tokens[at]
                if key[0] != "string":
                    raise ValueError(f"{name}: a key is not a string")
                at += 1
                expect(":")
                members.append((Raw(key[1]), value()))
            at += 1
            return members
        if tok == "[":
            items = []
            while tokens[at][1] != "]":
                if items:
                    expect(",")
                items.append(value())
            at += 1
            return items
        if kind == "number":
            return Number(tok)
        if kind in ("string", "word"):
            return Raw(tok)
        raise ValueError(f"{name}: unexpected {tok}")

    def expect(p):
        nonlocal at
        if tokens[at][1] != p:
            raise ValueError(f"{name}: expected {p}")
        at += 1

    try:
        tree = value()
    except IndexError:
        raise ValueError(f"{name}: ends too soon") from None
    if at != len(tokens):
        raise ValueError(f"{name}: text after the end")
    return tree


def write(node, indent=0):
    pad = " " * (indent + 1)
    if isinstance(node, Obj):
        if not node:
            return "{}"
        lines = [f'{pad}{key}: {write(v, indent + 1)}' for key, v in node]
        return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"
    if isinstance(node, list):
        if not node:
            return "[]"
        if len(node) <= SHORT_ARRAY and all(isinstance(v, Number) for v in node):
            return "[" + ", ".join(node) + "]"
        return "[\n" + ",\n".join(pad + write(v, indent + 1) for v in node) + "\n" + " " * indent + "]"
    return str(node)


def member(obj, key):
    for k, v in obj:
        if k == f'"{key}"':
            return v
    return None


def hoist_atlas(root):
    """Moves the atlas most sprites of the view name (two or more) to the view's "defaultAtlas"; in a
    view that has one, takes it off the objects that repeat it."""
    if not isinstance(root, Obj):
        return root
    counts = {}

    # Objects holding a default atlas of their own, and everything under them, are left as they are.
    def count(obj):
        if member(obj, "sprite") is not None and member(obj, "atlas") is not None:
            a = member(obj, "atlas")
            counts[a] = counts.get(a, 0) + 1
        for child in member(obj, "children") or []:
            if member(child, "defaultAtlas") is None:
                count(child)

    atlas = member(root, "defaultAtlas")
    if atlas is None:
        count(root)
        if not counts or max(counts.values()) < 2:
            return root
        atlas = max(counts, key=counts.get)  # the first named of equal counts
        at = 1 if root and root[0][0] == '"name"' else 0
        root.insert(at, (Raw('"defaultAtlas"'), atlas))

    def strip(obj):
        if member(obj, "sprite") is not None and member(obj, "atlas") == atlas:
            obj[:] = [(k, v) for k, v in obj if k != '"atlas"']
        for child in member(obj, "children") or []:
            if member(child, "defaultAtlas") is None:
                strip(child)

    strip(root)
    return root


def view_files(args):
    for given in args or VIEW_FOLDERS:
        p = pathlib.Path(given)
        yield from sorted(p.rglob("*.json")) if p.is_dir() else [p]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if a file is not in the layout")
    ap.add_argument("--hoist-atlas", action="store_true", help="give views a default atlas")
    ap.add_argument("paths", nargs="*")
    opts = ap.parse_args()
    off = []
    for f in view_files(opts.paths):
        text = f.read_text(encoding="utf-8")
        try:
            tree = parse(text, f)
        except ValueError as e:
            raise SystemExit(str(e)) from None
        if opts.hoist_atlas:
            tree = hoist_atlas(tree)
        out = write(tree) + "\n"
        if not opts.hoist_atlas and json.loads(out) != json.loads(text):
            raise SystemExit(f"{f}: the layout would change what the file says")  # a fault of this tool
        if out == text:
            continue
        if opts.check:
            off.append(f)
        else:
            f.write_text(out, encoding="utf-8")
            print(f"written: {f}")
    for f in off:
        print(f"{f}: not in the view layout (run tools/view_format/format_views.py)")
    return 1 if off else 0


if __name__ == "__main__":
    sys.exit(main())
