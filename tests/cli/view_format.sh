#!/usr/bin/env bash
# The view layout tool on small views: --check names a view in another layout (a hand edit in the
# old one-number-a-line style included) and exits 1; writing puts it in the layout with every key,
# string and number as it stood; a written view passes --check; --hoist-atlas gives a view the
# atlas its sprites name most as its default. view_format.sh TOOL PYTHON
set -u
tool=$1 python=${2:-python3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
say() { echo "FAILED: $*"; fail=1; }

# Numbers keep their spelling (0.10, 1e-3, -0); a long numeric array and a mixed one stay one a line.
cat >"$dir/old.json" <<'EOF'
{"name": "Old \"view\"", "pos": [
  -247.5,
  267.6
 ], "children": [], "config": {}, "hit": [0.10, 1e-3, -0, 2, 5],
 "padding": [1, "a"], "text": "広告", "active": false, "components": [{"type": "T", "v": null}]}
EOF
cat >"$dir/want.json" <<'EOF'
{
 "name": "Old \"view\"",
 "pos": [-247.5, 267.6],
 "children": [],
 "config": {},
 "hit": [
  0.10,
  1e-3,
  -0,
  2,
  5
 ],
 "padding": [
  1,
  "a"
 ],
 "text": "広告",
 "active": false,
 "components": [
  {
   "type": "T",
   "v": null
  }
 ]
}
EOF
out=$("$python" "$tool" --check "$dir/old.json") && say "--check passed a view in another layout"
[[ $out == *old.json* ]] || say "--check did not name the file: $out"
cp "$dir/old.json" "$dir/before.json"
"$python" "$tool" "$dir/old.json" >/dev/null || say "writing failed"
cmp -s "$dir/old.json" "$dir/want.json" || { say "written view is not in the layout:"; diff "$dir/want.json" "$dir/old.json"; }
"$python" -c 'import json,sys; sys.exit(json.load(open(sys.argv[1])) != json.load(open(sys.argv[2])))' \
  "$dir/before.json" "$dir/old.json" || say "writing changed what the view says"
"$python" "$tool" --check "$dir/old.json" >/dev/null || say "--check refused a view in the layout"

# A hand edit in the old style in a view in the layout.
sed 's/ "pos": \[-247.5, 267.6\],/ "pos": [\n  -247.5,\n  267.6\n ],/' "$dir/want.json" >"$dir/edited.json"
cmp -s "$dir/edited.json" "$dir/want.json" && say "the hand edit was not made"
"$python" "$tool" --check "$dir/edited.json" >/dev/null && say "--check passed a hand edit in the old style"

# Not JSON: named, exit status not 0, the file left as it was.
printf '{"name": "Broken", "pos": [1, 2}' >"$dir/broken.json"
out=$("$python" "$tool" "$dir/broken.json" 2>&1) && say "a malformed view was written"
[[ $out == *broken.json* ]] || say "a malformed view was not named: $out"
[ "$(cat "$dir/broken.json")" = '{"name": "Broken", "pos": [1, 2}' ] || say "a malformed view was changed"

# The default atlas: the atlas named on most sprites (two here) moves to the view; an object with
# an atlas but no sprite keeps it (its atlas makes it a picture); another atlas stays where it is.
cat >"$dir/atlas.json" <<'EOF'
{"name": "V", "controller": "C", "children": [
 {"name": "A", "atlas": "Images/One", "sprite": "a"},
 {"name": "B", "atlas": "Images/Two", "sprite": "b"},
 {"name": "E", "atlas": "Images/One"},
 {"name": "P", "children": [{"name": "C", "atlas": "Images/One", "sprite": "c", "size": [1, 2]}]}]}
EOF
cat >"$dir/atlas_want.json" <<'EOF'
{
 "name": "V",
 "defaultAtlas": "Images/One",
 "controller": "C",
 "children": [
  {
   "name": "A",
   "sprite": "a"
  },
  {
   "name": "B",
   "atlas": "Images/Two",
   "sprite": "b"
  },
  {
   "name": "E",
   "atlas": "Images/One"
  },
  {
   "name": "P",
   "children": [
    {
     "name": "C",
     "sprite": "c",
     "size": [1, 2]
    }
   ]
  }
 ]
}
EOF
"$python" "$tool" --hoist-atlas "$dir/atlas.json" >/dev/null || say "--hoist-atlas failed"
cmp -s "$dir/atlas.json" "$dir/atlas_want.json" || { say "--hoist-atlas:"; diff "$dir/atlas_want.json" "$dir/atlas.json"; }
# In a view that has a default atlas, a sprite added since with that atlas loses it; one under
# an object with a default atlas of its own keeps it.
sed 's/   "name": "A",/   "name": "A", "atlas": "Images\/One",/;
     s/   "name": "P",/   "name": "P", "defaultAtlas": "Images\/Two",/;
     s/     "name": "C",/     "name": "C", "atlas": "Images\/One",/' "$dir/atlas_want.json" >"$dir/again.json"
sed 's/   "name": "P",/   "name": "P",\n   "defaultAtlas": "Images\/Two",/;
     s/     "name": "C",/     "name": "C",\n     "atlas": "Images\/One",/' "$dir/atlas_want.json" >"$dir/again_want.json"
"$python" "$tool" --hoist-atlas "$dir/again.json" >/dev/null
cmp -s "$dir/again.json" "$dir/again_want.json" || { say "--hoist-atlas on a view with a default atlas:"; diff "$dir/again_want.json" "$dir/again.json"; }
exit $fail
