"""What a screen reader finds in the exercise window, read over AT-SPI.

Runs as an assistive technology would: it finds the program on the accessibility bus,
answers the instructions box if one comes up, reads the names of the window, the nine
answer boxes, the four arrows and the button, types an answer, turns an arrow, presses
"J'ai fini", and reads the results from the two result labels.

Usage: atspi_client.py DECIMAL_SEPARATOR [--instructions]
  --instructions: a window manager runs, so the instructions box must come up first.
Exits 0 when everything reads as expected, 1 otherwise.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = "legender-schema"
TITLE = "Légender un schéma"
WAIT_SECONDS = 30
# A message box reads as an alert, or as a dialog with some toolkits' styles.
MESSAGE_BOX = {pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def wait_for(find, what):
    """Polls until find() gives something; the deadline only guards against a hang."""
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        try:
            found = find()
        except GLib.GError:
            # An object listed a moment ago was destroyed before it answered, as a closing
            # box is: the bus is read again.
            found = None
        if found:
            return found
        time.sleep(0.1)
    print("FAIL: no", what, "on the accessibility bus")
    sys.exit(1)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == PROGRAM:
            return app
    return None


def top_level(name, roles):
    app = application()
    if app is None:
        return None
    for window in children(app):
        if window is not None and window.name == name and window.getRole() in roles:
            return window
    return None


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press"))


def states(accessible):
    return set(accessible.getState().getStates())


def by_role(window, role):
    return [a for a in descendants(window) if a.getRole() == role]


def main():
    decimal = sys.argv[1]
    expect_instructions = "--instructions" in sys.argv[2:]

    window = wait_for(lambda: top_level(TITLE, {pyatspi.ROLE_FRAME}), "exercise window")

    if expect_instructions:
        box = wait_for(lambda: top_level("CONSIGNES", MESSAGE_BOX),
                       "instructions box")
        texts = [a.name for a in by_role(box, pyatspi.ROLE_LABEL)]
        check(any(t.startswith("1. Légender le schéma\n2. Cliquer sur les flèches")
                  for t in texts), f"the instructions box reads {texts}")
        ok = [b for b in by_role(box, pyatspi.ROLE_PUSH_BUTTON) if b.name == "OK"]
        check(len(ok) == 1, "the instructions box has no OK button")
        press(ok[0])
        wait_for(lambda: top_level("CONSIGNES", MESSAGE_BOX) is None,
                 "closing of the instructions box")

    # The nine answer boxes, named by number only.
    boxes = [a for a in by_role(window, pyatspi.ROLE_TEXT) if a.name.startswith("Réponse")]
    check(sorted(b.name for b in boxes) == sorted(f"Réponse {n}" for n in range(1, 10)),
          f"the answer boxes are named {[b.name for b in boxes]}")
    check(all(pyatspi.STATE_EDITABLE in states(b) for b in boxes),
          "an answer box is not editable at the start")

    # The four arrows: buttons with neutral names, their direction as the description.
    buttons = {b.name: b for b in by_role(window, pyatspi.ROLE_PUSH_BUTTON)}
    arrows = {n: buttons.get(f"Flèche {n}") for n in range(1, 5)}
    start = {1: "vers le haut", 2: "vers la gauche", 3: "vers le bas et la gauche",
             4: "vers le haut"}
    for number, arrow in arrows.items():
        check(arrow is not None, f"no button named Flèche {number}")
        if arrow is not None:
            check(arrow.description == start[number],
                  f"Flèche {number} is described as {arrow.description!r}")
            check("Press" in actions(arrow), f"Flèche {number} cannot be pressed")
    finished = buttons.get("J'ai fini")
    check(finished is not None, "no button named J'ai fini")
    if failures:
        return 1

    labels = {a.name for a in by_role(window, pyatspi.ROLE_LABEL)}
    check("score maxi : 14 points" in labels, f"the score label is not read: {labels}")

    # The pupil answers box 8 (the aorta) and turns the first arrow (the vena cava) down.
    aorta = next(b for b in boxes if b.name == "Réponse 8")
    aorta.queryEditableText().setTextContents("aorte")
    check(aorta.queryText().getText(0, -1) == "aorte",
          "typing into Réponse 8 through the accessibility bus did not work")
    press(arrows[1])
    wait_for(lambda: arrows[1].description == "vers le bas", "new direction of Flèche 1")

    press(finished)
    points = "4 points sur 14"
    mark = f"2{decimal}85 / 10"
    wait_for(lambda: {points, mark} <= {a.name for a in by_role(window, pyatspi.ROLE_LABEL)},
             f"result labels {points!r} and {mark!r}")
    print("read:", points, "|", mark)

    # After the marking, the boxes and the arrows are locked.
    check(all(pyatspi.STATE_ENABLED not in states(b) for b in boxes),
          "an answer box is still enabled after the marking")
    for number, arrow in arrows.items():
        check(pyatspi.STATE_ENABLED not in states(arrow),
              f"Flèche {number} is still enabled after the marking")
        check(actions(arrow) == [], f"Flèche {number} can still be pressed")
    # Each answer says how it did, by words, not colour alone.
    results = {b.name: b.description for b in boxes}
    check(results["Réponse 8"] == "juste" and results["Réponse 1"] == "fausse",
          f"the answer boxes read {results}")
    check(arrows[1].description == "vers le bas, dans le bon sens"
          and arrows[4].description == "vers le haut, dans le bon sens"
          and arrows[2].description == "vers la gauche, dans le bon sens"
          and arrows[3].description == "vers le bas et la gauche, pas dans le bon sens",
          f"the arrows read {[a.description for a in arrows.values()]}")
    check(all(b.name.startswith("Réponse ") and len(b.name) == len("Réponse 1") for b in boxes),
          "an answer box's name changed after the marking")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
