# SPDX-License-Identifier: GPL-3.0-or-later
"""What the scripts that read the program over the accessibility bus share."""
import sys
import time

import pyatspi


def walk(acc):
    """The accessible and everything under it, depth first."""
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def wait_for(predicate, what, tries=100):
    """What the predicate gives once it gives something, tried every 0.1 s; the script ends
    saying what never came."""
    for _ in range(tries):
        found = predicate()
        if found:
            return found
        time.sleep(0.1)
    sys.exit("never saw " + what)


def find_app():
    """The program, once it is on the bus."""
    return wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                  if a is not None and a.name == "pasapas"), None),
                    "the program on the accessibility bus")


def window_named(app, caption):
    """The program's top-level window of that caption, if it is on the bus."""
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == caption:
            return w
    return None


def companion_pane(activity):
    """The companion's pane of an activity window, named for it and read with no role after its
    name, once it is on the bus."""
    return wait_for(lambda: next((a for a in walk(activity) if a.getRoleName() == "layered pane"
                                  and a.name == "volet de la figure"), None),
                    "the companion's pane")
