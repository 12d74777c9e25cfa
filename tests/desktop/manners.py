#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How the program's windows behave on a real desktop, read through the accessibility bus and
driven with keys typed from outside:
- the about box offers neither minimise nor maximise (where the desktop tells which it offers);
- keys typed right after a window closes reach the main menu;
- a proof verified with the keyboard leaves the focus on CONTINUER, which the next Space presses;
- a window left open behind the main menu comes forward with the keys when its entry is chosen
  again, and Alt+F4 closes it;
- a minimised activity window (a study, a pair of each kind) comes back when its menu entry is
  chosen again, with the keys;
  on a desktop that cannot hand a minimised window back, the main menu never stays minimised.

Usage: manners.py DESKTOP KEY_DISPLAY CONTENT_DIR
DESKTOP is x11 (a window manager that hands minimised windows back), xwayland or wayland (a
compositor that does not); keys and clicks go to KEY_DISPLAY with xdotool; CONTENT_DIR holds the
stored examples (the proof's answer key)."""
import json
import os
import subprocess
import sys
import time

import pyatspi

from bus import find_app, wait_for, walk, window_named

DESKTOP, KEY_DISPLAY, CONTENT = sys.argv[1], sys.argv[2], sys.argv[3]
X_DISPLAY = os.environ.get("DISPLAY") if DESKTOP != "wayland" else None
failures = []


def say(line):
    print(line, flush=True)


app = find_app()


def window(caption):
    return window_named(app, caption)


def active(caption):
    w = window(caption)
    return w if w is not None and w.getState().contains(pyatspi.STATE_ACTIVE) else None


def xdotool(*args, display=KEY_DISPLAY):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          check=True, capture_output=True, text=True).stdout


def key(name, pause=0.15):
    xdotool("key", "--clearmodifiers", name)
    time.sleep(pause)


def focused_in(acc):
    return next((a for a in walk(acc) if a.getState().contains(pyatspi.STATE_FOCUSED)), None)


def menu_entry(top_caption, caption=None):
    menu = wait_for(lambda: window("SOMMAIRE"), "the main menu")
    top = next(a for a in walk(menu) if a.getRoleName() == "menu item" and a.name == top_caption)
    if caption is None:
        return top
    return next(a for a in walk(top) if a.getRoleName() == "menu item" and a.name == caption)


def choose(top_caption, caption=None):
    menu_entry(top_caption, caption).queryAction().doAction(0)


def soon(predicate, seconds):
    """Whether the predicate holds within that many seconds."""
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def x_window(caption):
    """The X window of that caption, on the X display the program runs on."""
    def found():
        listed = subprocess.run(["xdotool", "search", "--name", "^%s$" % caption],
                                env=dict(os.environ, DISPLAY=X_DISPLAY),
                                capture_output=True, text=True).stdout.split()
        # The one that has a window manager's state: the program's top-level.
        return next((wid for wid in listed if "window state" in xprop(wid, "WM_STATE")), None)
    return wait_for(found, "the X window " + caption)


def xprop(wid, *props):
    return subprocess.run(["xprop", "-id", wid, *props], env=dict(os.environ, DISPLAY=X_DISPLAY),
                          check=True, capture_output=True, text=True).stdout


def fail(line):
    print(line, flush=True)
    failures.append(line)


# ---- a menu opens under its title, on the screen ----
def absolute(wid):
    """Where the X server has that window on the screen."""
    info = subprocess.run(["xwininfo", "-id", wid], env=dict(os.environ, DISPLAY=X_DISPLAY),
                          check=True, capture_output=True, text=True).stdout
    value = {line.split(":")[0].strip(): line.split(":")[1].strip()
             for line in info.splitlines() if ":" in line}
    return int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"])


if X_DISPLAY:
    # The title's place in its window, from what Qt believes of both.
    title = menu_entry("EXEMPLE 1")
    tx, ty, tw, th = title.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    wx, wy, _, _ = window("SOMMAIRE").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    tx, ty = tx - wx, ty - wy
    title.queryAction().doAction(0)
    popup = wait_for(lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^EXEMPLE 1$"],
        env=dict(os.environ, DISPLAY=X_DISPLAY), capture_output=True, text=True).stdout.split(),
        "the menu EXEMPLE 1 open")[0]
    mx, my = absolute(x_window("SOMMAIRE"))
    px, py = absolute(popup)
    say("menu EXEMPLE 1 at %s, its title at %s in its window at %s"
        % ((px, py), (tx, ty, tw, th), (mx, my)))
    if abs(px - (mx + tx)) > 2 or abs(py - (my + ty + th)) > 2:
        fail("the menu EXEMPLE 1 opens at %s, away from its title at %s"
             % ((px, py), (mx + tx, my + ty + th)))
    key("Escape")

# ---- the about box offers neither minimise nor maximise ----
choose("INFORMATIONS")
about = wait_for(lambda: active("A propos"), "the about box active")
if X_DISPLAY:
    wid = x_window("A propos")
    hints = xprop(wid, "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE")
    say("about box: " + " | ".join(hints.split("\n")))
    allowed = hints.split("\n")[0]
    if "_NET_WM_ALLOWED_ACTIONS(ATOM)" in allowed:
        for action in ("MINIMIZE", "MAXIMIZE"):
            if "_NET_WM_ACTION_" + action in allowed:
                fail("the window manager offers to %s the about box: %s" % (action.lower(), allowed))
    # The decorations a frame draws from the Motif hints: flags, functions, decorations.
    motif = [int(v, 0) for v in hints.split("\n")[1].split("=")[1].split(",")] \
        if "=" in hints.split("\n")[1] else []
    if len(motif) < 3 or not motif[0] & 2 or motif[2] & (1 | 0x20 | 0x40):
        fail("the about box asks for a minimise or maximise box: _MOTIF_WM_HINTS %s" % motif)

# ---- keys typed right after a window closes reach the main menu ----
key("Escape", pause=0)
wait_for(lambda: window("A propos") is None, "the about box closed")
# Alt+I, the main menu's INTRODUCTION, half a second later, before the closed box has faded out.
time.sleep(0.5)
key("alt+i", pause=0)
if not soon(lambda: window("INTRODUCTION") is not None, 3):
    fail("Alt+I typed 0.5 s after the about box closed never reached the main menu")
else:
    say("Alt+I reached the main menu right after the about box closed")
    intro = wait_for(lambda: active("INTRODUCTION"), "the introduction active")
    next(a for a in walk(intro) if a.getRoleName() == "push button"
         and a.name == "CONTINUER").queryAction().doAction(0)
    wait_for(lambda: window("INTRODUCTION") is None, "the introduction closed")

# ---- a proof verified with the keyboard leaves the focus on CONTINUER ----
WRITING = "EXEMPLE 1 : rédaction de la démonstration"
with open(os.path.join(CONTENT, "examples", "exemple1", "windows", "exemple1.json"),
          encoding="utf-8") as stored:
    proof = json.load(stored)["proof"]
slot_array, source_array = proof["slots"]["array"], proof["sourceArray"]
names = {(c["name"], c.get("index")): c for c in
         json.load(open(os.path.join(CONTENT, "examples", "exemple1", "windows",
                                     "exemple1.json"), encoding="utf-8"))["controls"]}
choose("EXEMPLE 1", "Rédaction de la démonstration")
writing = wait_for(lambda: active(WRITING), "the proof window active")
time.sleep(0.3)


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def box_with(pred):
    return next(a for a in walk(writing) if a.getRoleName() in ("text", "paragraph") and pred(a))


def focus_on(acc):
    acc.queryComponent().grabFocus()
    soon(lambda: acc.getState().contains(pyatspi.STATE_FOCUSED), 1)


for row in proof["answerKey"]:
    source_text = names[(source_array, row["source"])]["text"].replace("\r\n", "\n").strip()
    source = box_with(lambda a: text_of(a).replace("\r\n", "\n").strip() == source_text)
    slot = box_with(lambda a: a.name == "ligne %d de la démonstration" % (row["slot"] + 1))
    focus_on(source)
    key("space")
    focus_on(slot)
    key("space")
verify = next(a for a in walk(writing) if a.getRoleName() == "push button"
              and a.name == "VERIFIER")
focus_on(verify)
key("space", pause=0.5)
now = focused_in(writing)
say("after the keyboard's verification the focus is on %r"
              % (now.name if now else None))
if now is None or now.name != "CONTINUER":
    fail("the keyboard's verification left the focus on %r, not CONTINUER"
         % (now.name if now else None))
key("space")
if not soon(lambda: window("EXEMPLE 1 : fin") is not None, 3):
    fail("Space after the verification did not go on to the wrap-up page")
else:
    page = wait_for(lambda: window("EXEMPLE 1 : fin"), "the wrap-up page")
    wait_for(lambda: window(WRITING) is None, "the proof window closed")
    # Back to the main menu by the page's figure's CONTINUER.
    next(a for a in walk(page) if a.getRoleName() == "push button"
         and a.name == "CONTINUER").queryAction().doAction(0)
    wait_for(lambda: window("EXEMPLE 1 : fin") is None, "the wrap-up page closed")

DIAGRAM = "EXEMPLE 1 : schéma de la démonstration"


def keys_reach(caption):
    """Whether Tab typed now moves the focus inside that window."""
    w = window(caption)
    before = focused_in(w)
    before = before.name if before else None
    key("Tab", pause=0.3)
    after = focused_in(w)
    return after is not None and (after.name != before or before is None)


# ---- a window open behind the main menu, chosen again, comes forward with the keys ----
def main_menu_forward():
    """The pupil goes back to the main menu, the diagram left open behind it."""
    if DESKTOP == "x11":
        xdotool("windowactivate", "--sync", x_window("SOMMAIRE"), display=X_DISPLAY)
        return soon(lambda: active("SOMMAIRE"), 3)
    # The compositor's own switcher: Super held, Tab once more each time (under XWayland its
    # list holds windows of the program's past), let go on a window.
    for presses in range(1, 5):
        xdotool("keydown", "super", *["key", "Tab"] * presses, "sleep", "0.3", "keyup", "super")
        if soon(lambda: active("SOMMAIRE"), 1):
            say("the main menu came forward by Super and Tab %d times" % presses)
            return True
    return False


choose("EXEMPLE 1", "Schéma de la démonstration")
wait_for(lambda: active(DIAGRAM), "the diagram window active")
time.sleep(0.5)
if not main_menu_forward():
    fail("the main menu never came forward over the diagram window")
else:
    choose("EXEMPLE 1", "Schéma de la démonstration")
    if not soon(lambda: active(DIAGRAM), 3):
        fail("the diagram window, open behind the main menu, did not come forward when its "
             "entry was chosen again")
    elif not keys_reach(DIAGRAM):
        fail("the diagram window came forward without the keys")
    else:
        say("the diagram window, chosen again, came forward with the keys")
# Alt+F4 closes it, and the keys go back to the main menu.
wait_for(lambda: active(DIAGRAM), "the diagram window active")
key("alt+F4", pause=0)
if not soon(lambda: window(DIAGRAM) is None, 3):
    fail("Alt+F4 did not close the diagram window")
elif not soon(lambda: active("SOMMAIRE"), 3):
    fail("the main menu did not get the keys once Alt+F4 closed the diagram window")
else:
    say("Alt+F4 closed the diagram window")

# ---- minimised and brought back ----


# Where Qt's own title bar, drawn by the program on a compositor that draws none, has its
# minimise box on a maximised window: right under the compositor's panel, 63 px from the right.
# Its close box is 17 px from the right.
WAYLAND_MINIMISE = (1920 - 63, 32 + 15)
WAYLAND_CLOSE = (1920 - 17, 32 + 15)


def click_title_box(where):
    # The compositor follows the pointer once it has left its window and come back.
    xdotool("mousemove", "1970", "1130", "sleep", "0.2", "mousemove", str(where[0]),
            str(where[1] + 40), "sleep", "0.2", "mousemove", *map(str, where), "sleep", "0.2",
            "click", "1")


def minimise(caption):
    if DESKTOP == "wayland":
        click_title_box(WAYLAND_MINIMISE)
    else:
        xdotool("windowminimize", x_window(caption), display=X_DISPLAY)


if DESKTOP == "xwayland":
    # The compositor draws no minimise box for X windows and takes no request to minimise.
    say("minimise: not offered to X windows here")
else:
    # Each kind of activity window: a study alone, a pair entered by its companion, a pair
    # entered by its page. The diagram is left open for what follows.
    for entry, caption in (("Etude de figures", "EXEMPLE 1"),
                           ("Mise au point", "EXEMPLE 1 : fin"),
                           ("Schéma de la démonstration", DIAGRAM)):
        choose("EXEMPLE 1", entry)
        wait_for(lambda: active(caption), caption + " active")
        time.sleep(0.5)
        minimise(caption)
        if not soon(lambda: not active(caption), 2):
            fail("%r was not minimised" % caption)
        if X_DISPLAY and "Iconic" not in xprop(x_window(caption), "WM_STATE"):
            fail("%r is not iconic once minimised" % caption)
        choose("EXEMPLE 1", entry)
        if not soon(lambda: active(caption), 3):
            fail("%r did not come back when its entry was chosen again" % caption)
        elif not keys_reach(caption):
            fail("%r came back without the keys" % caption)
        else:
            say("%r came back with the keys" % caption)
        if caption != DIAGRAM:
            key("alt+F4", pause=0)
            wait_for(lambda: window(caption) is None, caption + " closed")
            wait_for(lambda: active("SOMMAIRE"), "the main menu active")
    if DESKTOP == "wayland":
        # Nothing on this compositor could hand the main menu back: it comes back at once.
        click_title_box(WAYLAND_CLOSE)
        wait_for(lambda: window(DIAGRAM) is None, "the diagram window closed")
        wait_for(lambda: active("SOMMAIRE"), "the main menu active")
        minimise("SOMMAIRE")
        time.sleep(0.5)
        key("alt+i", pause=0)
        if not soon(lambda: window("INTRODUCTION") is not None, 3):
            fail("the main menu, minimised, did not come back with the keys")
        else:
            say("the main menu, minimised, came back with the keys")

if failures:
    sys.exit("%d failures" % len(failures))
