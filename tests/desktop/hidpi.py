#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menus grow with the program. On the screen the layouts were drawn for (scale 1) the widths
of the main menu's titles, the gaps between them and the width of every example menu's entries
are measured; on a large screen each is the program's scale times as large (text is not laid
out quite in proportion to its size: a little less is allowed), so that nothing is elided and
the titles stand apart as far as the text has grown, and the bar still ends on the screen; the
wrap-up page's scroll bar grows alike. On a
screen wider than the design's proportions the proof window's client area stands in the middle
of the window, and its controls lie inside it.

Usage: hidpi.py measure FILE KEY_DISPLAY   (at scale 1: writes the measures)
       hidpi.py check FILE KEY_DISPLAY     (on a large screen: compares with them)
Menus are opened with their keys, typed with xdotool on KEY_DISPLAY."""
import json
import os
import subprocess
import sys
import time

import pyatspi

from bus import companion_pane, find_app, wait_for, walk, window_named

MODE, FILE, KEY_DISPLAY = sys.argv[1], sys.argv[2], sys.argv[3]
SLACK = 0.97
failures = []
app = find_app()


def active(caption):
    w = window_named(app, caption)
    return w if w is not None and w.getState().contains(pyatspi.STATE_ACTIVE) else None


def key(name, pause=0.3):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name],
                   env=dict(os.environ, DISPLAY=KEY_DISPLAY), check=True)
    time.sleep(pause)


def place(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


menu = wait_for(lambda: active("SOMMAIRE"), "the main menu active")
bar = next(a for a in walk(menu) if a.getRoleName() == "menu bar")
titles = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
# The picture covers the main menu's client area: the screen's width.
picture = next(a for a in walk(menu) if a.getRoleName() == "image")
screen_width = place(picture)[2]
measures = {"screen": screen_width, "titles": {t.name: place(t)[2] for t in titles},
            "gaps": {}, "entries": {}, "bar end": place(titles[-1])[0] + place(titles[-1])[2]}
for left, right in zip(titles, titles[1:]):
    measures["gaps"][right.name] = place(right)[0] - (place(left)[0] + place(left)[2])

for title in titles:
    mnemonic = next((c for c in title.name if c.isdigit()), None)
    if not title.name.startswith("EXEMPLE") or mnemonic is None:
        continue
    key("alt+" + mnemonic)
    popup = wait_for(lambda: next((a for a in walk(title) if a.getRoleName() == "popup menu"
                                   and a.getState().contains(pyatspi.STATE_SHOWING)
                                   and a.childCount), None), "the menu " + title.name)
    time.sleep(0.2)
    for i in range(popup.childCount):
        entry = popup.getChildAtIndex(i)
        if entry.name:
            measures["entries"]["%s: %s" % (title.name, entry.name)] = place(entry)[2]
    key("Escape")
    key("Escape")

# The wrap-up page's scroll bar: as wide as the text has grown.
example1 = next(t for t in titles if t.name == "EXEMPLE 1")
next(a for a in walk(example1) if a.getRoleName() == "menu item"
     and a.name == "Mise au point").queryAction().doAction(0)
page = wait_for(lambda: window_named(app, "EXEMPLE 1 : fin"), "the wrap-up page")
bars = wait_for(lambda: [a for a in walk(page) if a.getRoleName() == "scroll bar"
                         and a.getState().contains(pyatspi.STATE_SHOWING)
                         and place(a)[3] > place(a)[2] > 0], "the wrap-up page's scroll bar")
measures["scroll bar"] = place(bars[0])[2]
next(a for a in walk(page) if a.getRoleName() == "push button"
     and a.name == "CONTINUER").queryAction().doAction(0)
wait_for(lambda: window_named(app, "EXEMPLE 1 : fin") is None, "the wrap-up page closed")
wait_for(lambda: active("SOMMAIRE"), "the main menu active again")

if MODE == "measure":
    with open(FILE, "w", encoding="utf-8") as out:
        json.dump(measures, out, ensure_ascii=False)
    print("scale 1: %d titles, %d entries measured" % (len(measures["titles"]),
                                                       len(measures["entries"])))
    sys.exit(0)

with open(FILE, encoding="utf-8") as stored:
    base = json.load(stored)
# The program's scale on this screen: its factor for a screen of this width and height.
height = place(picture)[1] + place(picture)[3]
scale = min(screen_width / 800, height / 600)
print("the program's scale here: %.2f" % scale)
for kind, one in (("titles", "title"), ("gaps", "gap"), ("entries", "entry")):
    if not measures[kind]:
        failures.append("no %s measured" % kind)
    for name, width in measures[kind].items():
        want = base[kind].get(name)
        if want is None or want <= 0:
            continue
        ratio = width / want
        print("%s %r: %d px, %d px at scale 1 (%.2f)" % (one, name, width, want, ratio))
        if ratio < scale * SLACK:
            failures.append("%s %r: %d px, %d px at scale 1: grown %.2f times, not %.2f"
                            % (one, name, width, want, ratio, scale))
bar_ratio = measures["scroll bar"] / base["scroll bar"]
print("the wrap-up page's scroll bar: %d px, %d px at scale 1 (%.2f)"
      % (measures["scroll bar"], base["scroll bar"], bar_ratio))
if bar_ratio < scale * SLACK:
    failures.append("the wrap-up page's scroll bar is %d px wide, %d px at scale 1: grown %.2f "
                    "times, not %.2f" % (measures["scroll bar"], base["scroll bar"], bar_ratio,
                                         scale))
if measures["bar end"] > screen_width:
    failures.append("the menu bar ends at %d px, off the %d px screen"
                    % (measures["bar end"], screen_width))

# ---- the proof window: its client area in the middle, its controls inside it ----
key("alt+1")
key("r", pause=0.5)
writing = wait_for(lambda: active("EXEMPLE 1 : rédaction de la démonstration"),
                   "the proof window active")
time.sleep(0.5)
panel = companion_pane(writing)
cx, cy, cw, ch = place(panel.parent)
wx, _, ww, _ = place(writing)
print("proof window's client area %s in the window from %d to %d" % ((cx, cy, cw, ch), wx, wx + ww))
design = round(800 * scale)
if ww > design + 2 and abs((cx - wx) - (ww - cw) / 2) > 2:
    failures.append("the proof window's client area %s is not in the middle of the window "
                    "from %d to %d" % ((cx, cw), wx, wx + ww))
if abs(cw - min(ww, design)) > 2:
    failures.append("the proof window's client area is %d px wide, not the design's %d"
                    % (cw, min(ww, design)))
for acc in walk(writing):
    if acc.getRoleName() not in ("push button", "text", "paragraph") or \
            not acc.getState().contains(pyatspi.STATE_SHOWING):
        continue
    x, y, w, h = place(acc)
    if w <= 0 or h <= 0:
        continue
    if x < cx or y < cy or x + w > cx + cw or y + h > cy + ch:
        failures.append("%r is cut off: %s outside %s" % (acc.name or acc.getRoleName(),
                                                          (x, y, w, h), (cx, cy, cw, ch)))

if failures:
    print("\n".join(failures))
    sys.exit("%d failures" % len(failures))
