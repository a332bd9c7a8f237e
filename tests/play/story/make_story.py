#!/usr/bin/env python3
"""Writes the whole-story play scripts, tests/play/whole_story_{ja,en}.N.play, from route.txt.

The route is one play script for both languages with a few directives, so the two runs cannot
drift apart:

  @say KEY            expect the tap-text box to show row KEY of the tap-text table
  @name N             expect the item popup to name item N
  @hint N             visit the hint screen, expect stage N's first hint, come back
  @got N              item N went into the first empty bag slot (checked)
  @gone N             item N left the bag (checked)
  @select N           tap the bag slot holding item N
  @combine A B        open A's popup, select B, tap A's picture (the result goes into the bag)
  @shot NAME          screenshot, numbered in story order
  @entered            the game screen was just entered (an interstitial may be due)
  @reward             a rewarded video paid out (the interstitial count starts again)
  @restart            end this run; the next one boots on the same save file and continues
  @ja LINE / @en LINE a line for one language only

The bag and the hint screen's visit counter are followed here, so slots and interstitials are
known without the script saying so. Run it after changing route.txt or a table it reads;
the test play_story_scripts_current fails while the scripts are stale.
"""
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[2]
PLAY = HERE.parent


def rows(src):
    """The brace-delimited rows of a C++ table, each as its list of fields; adjacent string
    literals are joined and kept with their escapes, as the play-script parser reads them."""
    out = []
    for m in re.finditer(r'\{\s*(?=["\d]|item::)', src):
        i = m.start()
        fields, cur, depth, j = [], "", 1, i + 1
        while j < len(src) and depth:
            c = src[j]
            if c == '"':
                k = j + 1
                while src[k] != '"':
                    k += 2 if src[k] == "\\" else 1
                cur += src[j + 1:k]
                j = k + 1
                continue
            if c == "{":
                depth += 1
            elif c == "}":
                depth -= 1
            elif c == "," and depth == 1:
                fields.append(cur.strip())
                cur = ""
            elif not c.isspace():
                cur += c
            j += 1
        fields.append(cur.strip())
        out.append(fields)
    return out


def tap_texts():
    src = (ROOT / "game/tables/TapTextTable.cpp").read_text()
    main, overseas = src.split("OverseasTapTextRows", 1)
    texts = {f[0]: {"ja": f[2], "en": f[3]} for f in rows(main) if len(f) == 6}
    for f in rows(overseas):
        if len(f) == 6:
            texts[f[0]]["en"] = f[3]
    return texts


def item_names():
    numbers = dict(re.findall(r"constexpr int (k\w+) = (\d+);", (ROOT / "game/tables/Items.h").read_text()))
    src = (ROOT / "game/tables/ItemSetting.cpp").read_text()
    return {int(numbers[f[0][len("item::"):]]): {"ja": f[1], "en": f[2]}
            for f in rows(src) if len(f) == 5 and f[0].startswith("item::")}


def first_hints():
    src = (ROOT / "game/hints/HintTable.cpp").read_text()
    return {int(f[0]): {"ja": f[1], "en": f[4]} for f in rows(src) if len(f) == 7 and f[0].isdigit()}


class Story:
    def __init__(self, lang, texts, items, hints):
        self.lang, self.texts, self.items, self.hints = lang, texts, items, hints
        self.bag = [0] * 7
        self.hint_visits = 0  # "showHintCount": an interstitial greets the third return
        self.shot = 0
        self.parts = [[]]
        self.taps = 0
        self.emptied = []  # slots just emptied: checked unless the next pick-up refills them

    def out(self, line):
        for s in self.emptied:
            self.parts[-1].append(f"expect slot {s} 0")
        self.emptied = []
        self.put(line)

    def put(self, line):
        if line.startswith("tap "):
            self.taps += 1
        self.parts[-1].append(line)

    def slot_of(self, n):
        for s in range(1, 7):
            if self.bag[s] == n:
                return s
        raise SystemExit(f"item {n} is not in the bag {self.bag[1:]}")

    def got(self, n):
        s = self.slot_of(0)
        self.bag[s] = n
        if s in self.emptied:  # the item that left made room for this one in the same tap
            self.emptied.remove(s)
        self.out(f"expect slot {s} {n}")

    def gone(self, n):
        s = self.slot_of(n)
        self.bag[s] = 0
        self.emptied.append(s)

    def game_screen_entered(self):
        if self.hint_visits > 2:
            self.out("expect active AdInterstitial yes")
            self.out("tap AdClose")
            self.out("wait 2")
            self.hint_visits = 0

    def line(self, raw):
        line = raw.strip()
        if not line:
            return
        if line.startswith("@ja ") or line.startswith("@en "):
            if line[1:3] == self.lang:
                self.line(line[4:])
            return
        if not line.startswith("@"):
            if line in ("tap LeftButton", "tap RightButton", "tap DownButton"):
                # an arrow pressed just before locks the arrows for 0.7 s, a little longer than
                # a room change takes to settle
                self.out("wait-seconds 0.2")
            self.out(line)
            return
        word, _, rest = line.partition(" ")
        args = rest.split()
        if word == "@say":
            self.out(f'expect text NText "{self.texts[args[0]][self.lang]}"')
        elif word == "@name":
            self.out("wait 2")  # the popup sets itself up a frame after it opens
            self.out(f'expect text ItemName "{self.items[int(args[0])][self.lang]}"')
        elif word == "@got":
            self.got(int(args[0]))
        elif word == "@gone":
            self.gone(int(args[0]))
        elif word == "@select":
            n = int(args[0])
            self.out(f"tap ItemBag_{self.slot_of(n)}")
            self.out(f"expect selected {n}")
        elif word == "@combine":
            a, b = int(args[0]), int(args[1])
            self.out(f"tap ItemBag_{self.slot_of(a)}")
            self.out(f"tap ItemBag_{self.slot_of(a)}")
            self.out("wait-seconds 0.4")
            self.out(f"tap ItemBag_{self.slot_of(b)}")
            self.out("tap Popup_GetItem/Item")
            self.bag[self.slot_of(a)] = 0
            self.bag[self.slot_of(b)] = 0
        elif word == "@hint":
            n = int(args[0])
            self.hint_visits += 1
            self.out(f"# the hint screen knows stage {n}")
            self.out("wait-seconds 0.8")
            self.out("tap HintButton")
            self.out("settle")
            self.out("expect scene HintScene")
            self.out(f"expect int showHintCount {self.hint_visits}")
            self.out("tap ButtonHintFirst")
            self.out(f'expect text TextFirst "{self.hints[n][self.lang]}"')
            if n in (1, 9, 14, 17):
                self.shot_line(f"hint{n}")
            self.out("tap HintFirst/ButtonMenu")
            self.out("tap ButtonBack")
            self.out("settle")
            self.out("expect scene GameScene")
            self.game_screen_entered()
            self.out("wait-seconds 0.8")  # the hint button's press locks the arrows for 0.7 s
        elif word == "@shot":
            self.shot_line(args[0])
        elif word == "@entered":
            self.game_screen_entered()
        elif word == "@reward":
            self.hint_visits = 0
        elif word == "@restart":
            self.parts.append([])
            self.out("# a restart: the game comes back in room 1 with the bag, flags and locks as saved")
            self.out("settle")
            self.out("expect scene TitleScene")
            self.out("tap ButtonContinue")
            self.out("settle")
            self.out("expect scene GameScene")
            self.out("expect room 1")
            self.game_screen_entered()
            for s in range(1, 7):
                self.out(f"expect slot {s} {self.bag[s]}")
        else:
            raise SystemExit(f"unknown directive: {line}")

    def shot_line(self, name):
        self.shot += 1
        self.out(f"screenshot {self.shot:03d}_{name}.png")


def build(lang):
    story = Story(lang, tap_texts(), item_names(), first_hints())
    lines = (HERE / "route.txt").read_text().splitlines()
    while lines and lines[0].startswith("#"):  # the route's own heading
        lines.pop(0)
    for raw in lines:
        story.line(raw)
    files = {}
    name = "English" if lang == "en" else "Japanese"
    for k, part in enumerate(story.parts, 1):
        head = [f"#! args: --lang {lang}",
                f"# Generated by tests/play/story/make_story.py from route.txt: do not edit.",
                f"# The whole story in {name}, part {k} of {len(story.parts)}."]
        files[PLAY / f"whole_story_{lang}.{k}.play"] = "\n".join(head + part) + "\n"
    return files, story.taps


def main():
    check = "--check" in sys.argv
    stale = []
    for lang in ("ja", "en"):
        files, taps = build(lang)
        for path, text in files.items():
            if check:
                if not path.exists() or path.read_text() != text:
                    stale.append(path.name)
            else:
                path.write_text(text)
        if not check:
            print(f"{lang}: {len(files)} parts, {taps} taps")
    if stale:
        print("stale (run tests/play/story/make_story.py): " + ", ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()
