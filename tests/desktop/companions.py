#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Example 1's three pairs opened from the menu on a real desktop, read through the accessibility
bus: each companion stands where the layout puts it in its activity window's client area, the
activity window keeps the keyboard (Tab reaches its CONTINUER, Space presses it), the bottom
controls of the proof window lie inside its client area and the wrap-up page ends where its
companion starts.

Usage: companions.py SCALE KEY_DISPLAY [SCREEN_X SCREEN_Y]
SCALE is the program's scale on this screen; keys are sent with xdotool on KEY_DISPLAY; where
the desktop reports true screen positions, SCREEN_X SCREEN_Y is where the schema companion must
stand on the screen."""
import os
import subprocess
import sys
import time

import pyatspi

from bus import companion_pane, find_app, wait_for, walk, window_named

SCALE = float(sys.argv[1])
KEY_DISPLAY = sys.argv[2]
SCREEN = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) > 4 else None
TOLERANCE = 2
failures = []
report = []


def px(twips):
    return round(twips * SCALE / 15)


app = find_app()


def window(caption):
    return window_named(app, caption)


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return e.x, e.y, e.width, e.height


def menu_entry(example, caption):
    menu = wait_for(lambda: window("SOMMAIRE"), "the main menu")
    top = next(a for a in walk(menu) if a.getRoleName() == "menu item" and a.name == example)
    return next(a for a in walk(top) if a.getRoleName() == "menu item" and a.name == caption)


def check(what, got, expected):
    line = "%s: %s, expected %s" % (what, got, expected)
    report.append(line)
    if any(abs(g - e) > TOLERANCE for g, e in zip(got, expected)):
        failures.append(line)


def check_companion(caption, left_twips):
    activity = wait_for(lambda: window(caption), caption)
    panel = companion_pane(activity)
    client = panel.parent
    px_, py_, _, _ = extents(panel)
    cx, cy, _, _ = extents(client)
    # 1 design pixel below the client area's top: the stored top of 300 twips was a screen
    # position under a 19 px title bar.
    check(caption + " companion in its client area", (px_ - cx, py_ - cy), (px(left_twips), px(15)))
    return activity, panel, client


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name],
                   env=dict(os.environ, DISPLAY=KEY_DISPLAY), check=True)
    time.sleep(0.15)


def focused_in(acc):
    return next((a for a in walk(acc) if a.getState().contains(pyatspi.STATE_FOCUSED)), None)


# ---- schéma ----
menu_entry("EXEMPLE 1", "Schéma de la démonstration").queryAction().doAction(0)
diagram, panel, client = check_companion("EXEMPLE 1 : schéma de la démonstration", 4800)
if SCREEN:
    e = panel.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check("schema companion on the screen", (e.x, e.y), SCREEN)
time.sleep(0.5)
if not diagram.getState().contains(pyatspi.STATE_ACTIVE):
    failures.append("the diagram window is not active once its companion is shown")
# The keyboard is the activity window's: Tab reaches its CONTINUER after its boxes, Space
# presses it.
for _ in range(60):
    key("Tab")
    f = focused_in(diagram)
    if f is not None and f.name == "CONTINUER":
        break
else:
    failures.append("Tab never reached CONTINUER in the diagram window (focus: %r)"
                    % (focused_in(app).name if focused_in(app) else None))
key("space")

# ---- rédaction, reached by the keyboard ----
writing, panel, client = check_companion("EXEMPLE 1 : rédaction de la démonstration", 4800)
cx, cy, cw, ch = extents(client)
for acc in walk(writing):
    text = ""
    if acc.getRoleName() == "text":
        t = acc.queryText()
        text = t.getText(0, t.characterCount)
    if (acc.getRoleName() == "push button" and acc.name == "VERIFIER") or \
            text.startswith("En appuyant"):
        x, y, w, h = extents(acc)
        inside = x >= cx and y >= cy and x + w <= cx + cw and y + h <= cy + ch
        report.append("%s at %s in client area %s" % (acc.name or "message line",
                                                      (x, y, w, h), (cx, cy, cw, ch)))
        if not inside:
            failures.append("%s is cut off: %s outside %s" % (acc.name or "the message line",
                                                             (x, y, w, h), (cx, cy, cw, ch)))

# ---- mise au point ----
menu_entry("EXEMPLE 1", "Mise au point").queryAction().doAction(0)
page, panel, client = check_companion("EXEMPLE 1 : fin", 5200)
# The page is read out by its title: it is the widest text of the window.
view = max((a for a in walk(page) if a.getRoleName() in ("text", "label", "paragraph")),
           key=lambda a: extents(a)[2])
vx, _, vw, _ = extents(view)
report.append("page from %d to %d, companion from %d" % (vx, vx + vw, extents(panel)[0]))
if vx + vw > extents(panel)[0]:
    failures.append("the page runs under its companion: %s" % ((vx, vw),))

print("\n".join(report))
if failures:
    sys.exit("\n".join(failures))
