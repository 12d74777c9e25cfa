#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A tooltip never takes a press: in example 1's proof window the pointer rests on the lower half
of a sentence until its tooltip shows over the next sentence, then presses that one at once and
drags it onto the first line of the proof, which must receive it.

Usage: tooltip.py DISPLAY (a desktop whose accessible screen positions are true)"""
import os
import subprocess
import sys
import time

import pyatspi

from bus import find_app, wait_for, walk, window_named

DISPLAY = sys.argv[1]


def xdotool(*args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=DISPLAY), check=True)


app = find_app()


def window(caption):
    return window_named(app, caption)


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def box(activity, pred):
    return next(a for a in walk(activity) if a.getRoleName() == "paragraph" and pred(a))


def screen_rect(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


menu = wait_for(lambda: window("SOMMAIRE"), "the main menu")
top = next(a for a in walk(menu) if a.getRoleName() == "menu item" and a.name == "EXEMPLE 1")
next(a for a in walk(top) if a.getRoleName() == "menu item"
     and a.name == "Rédaction de la démonstration").queryAction().doAction(0)
writing = wait_for(lambda: window("EXEMPLE 1 : rédaction de la démonstration"), "the proof window")
time.sleep(0.5)
hovered = box(writing, lambda a: text_of(a).startswith("O est sur la médiatrice de [AB]"))
pressed = box(writing, lambda a: text_of(a).startswith("Or, si un point est sur la médiatrice"))
first_line = box(writing, lambda a: a.name == "ligne 1 de la démonstration")

hx, hy, hw, hh = screen_rect(hovered)
px, py, pw, ph = screen_rect(pressed)
lx, ly, lw, lh = screen_rect(first_line)
xdotool("mousemove", str(hx + hw // 3), str(hy + hh * 3 // 4))
time.sleep(0.2)
xdotool("mousemove", str(hx + hw // 3 + 2), str(hy + hh * 3 // 4))
time.sleep(1.5)  # the tooltip shows, just under the pointer, over the next sentence
start = (px + pw // 3 + 2, py + ph // 3)
xdotool("mousemove", str(start[0]), str(start[1]), "mousedown", "1")
for i in range(1, 9):
    x = start[0] + (lx + lw // 2 - start[0]) * i // 8
    y = start[1] + (ly + lh // 2 - start[1]) * i // 8
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.03)
xdotool("mouseup", "1")
time.sleep(0.3)
got = text_of(first_line)
print("first line after the drag: %r" % got)
if not got.startswith("Or, si un point"):
    sys.exit("the press under the tooltip started no drag")
