#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the program from outside, as a screen reader does: the main menu, a menu entry pressed
through the accessibility bus, the windows that open, their buttons and the text of their boxes."""
import sys
import time

import pyatspi

from bus import find_app, wait_for, walk


def windows(app):
    return {app.getChildAtIndex(i).name for i in range(app.childCount)}


def hidden_windows(app):
    """Windows on the bus that the pupil cannot see: a window built ahead of its time is not
    one a screen reader may find."""
    return [w.name for w in (app.getChildAtIndex(i) for i in range(app.childCount))
            if w is not None and not w.getState().contains(pyatspi.STATE_SHOWING)]


app = find_app()
wait_for(lambda: "SOMMAIRE" in windows(app), "the main menu")
# The program builds the next windows once it has been quiet a moment: not on the bus for that.
time.sleep(2)
if hidden_windows(app):
    sys.exit("hidden windows on the accessibility bus: %r" % hidden_windows(app))
entries = [a for a in walk(app) if a.getRoleName() == "menu item"]
names = [e.name for e in entries]
for wanted in ["INTRODUCTION", "EXEMPLE 1", "Schéma de la démonstration", "INFORMATIONS"]:
    if wanted not in names:
        sys.exit("menu entry missing: " + wanted)

schema = next(e for e in entries if e.name == "Schéma de la démonstration")
schema.queryAction().doAction(0)
wait_for(lambda: "EXEMPLE 1 : schéma de la démonstration" in windows(app), "the diagram window")
diagram = next(app.getChildAtIndex(i) for i in range(app.childCount)
               if app.getChildAtIndex(i).name == "EXEMPLE 1 : schéma de la démonstration")

if hidden_windows(app):
    sys.exit("hidden windows on the accessibility bus: %r" % hidden_windows(app))
buttons = [a.name for a in walk(diagram) if a.getRoleName() == "push button"]
if "CONTINUER" not in buttons:
    sys.exit("no CONTINUER button, found %r" % buttons)
texts = []
for acc in walk(diagram):
    if acc.getRoleName() == "paragraph":
        t = acc.queryText()
        texts.append((acc.name, t.getText(0, t.characterCount)))
if not any("médiatrices" in text for _, text in texts):
    sys.exit("the statement is not readable: %r" % texts[:5])
names = {name for name, _ in texts}
for place in ["case 1 sur 8 : affirmation ;", "case 2 sur 8 : propriété ;"]:
    if not any(name.startswith(place) for name in names):
        sys.exit("the empty slots are not named by their place: no %r in %r" % (place, names))
# The statement and the labels are read as plain text (no role a screen reader says after them,
# nor "read-only"), not as unavailable controls; the arrows say nothing; the companion stands in
# a part named for it; its figure says what it shows.
labels = [a for a in walk(diagram) if a.getRoleName() == "paragraph"]
for acc in labels:
    if acc.getState().contains(pyatspi.STATE_READ_ONLY) or acc.getState().contains(pyatspi.STATE_FOCUSABLE):
        sys.exit("a text is read as a field that cannot be typed in: %r" % acc.name)
statement = [a for a in labels if a.name.startswith("énoncé : Considérer un triangle ABC")]
if not statement or not statement[0].getState().contains(pyatspi.STATE_ENABLED):
    sys.exit("the statement is not read as enabled text: %r" % [a.name for a in labels])
for acc in walk(diagram):
    if acc.getRoleName() == "image" and acc.getState().contains(pyatspi.STATE_SHOWING):
        sys.exit("a decoration is shown to screen readers: %r" % acc.name)
if not any(a.name == "volet de la figure" and a.getRoleName() == "layered pane" for a in walk(diagram)):
    sys.exit("the companion's pane is not named: %r" % sorted({a.name for a in walk(diagram) if a.getRoleName() in ("panel", "filler", "layered pane")}))
figures = [a for a in walk(app) if a.name == "figure"]
if not any("triangle ABC" in a.description for a in figures):
    sys.exit("no figure says what it shows: %r" % [a.description for a in figures])

print("accessibility: %d menu entries, %d text boxes read in the diagram" % (len(entries), len(texts)))
