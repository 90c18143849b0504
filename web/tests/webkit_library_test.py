#!/usr/bin/python3
"""The library in WebKit (WebKitGTK's MiniBrowser through its WebDriver, on a virtual X server):
every exercise the index lists opens from its link, marks an empty set of answers at the arrows
that already point the right way, and a right set (each box's first full-credit answer, each
arrow clicked round to the direction that scores) at full points. The answers come from each
exercise's file; the points are counted here from its boxes and arrows. Every exercise but the
heart, whose design shows nothing more, then shows what follows the marking: after a set half right
and half wrong, each box not fully right reads its tip and, with the correction, its first
full-credit answer, and Recommencer empties the boxes and turns the arrows back.
Usage (under xvfb-run): webkit_library_test.py LIBRARY_FOLDER EXERCISES_FOLDER
"""

import json
import math
import os
import pathlib
import re
import sys
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options

LIBRARY = pathlib.Path(sys.argv[1]).resolve()
EXERCISES = pathlib.Path(sys.argv[2]).resolve()
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
FOLDERS = sorted(path.name for path in EXERCISES.iterdir() if path.is_dir())
# The exercises whose design shows nothing after the marking but the captions and the highlight.
PLAIN_DESIGNS = ["coeur"]
CREDIT = {"full": "juste", "half": "à moitié juste", "none": "fausse"}


def half_right_set(exercise):
    """In turn each box's first full-credit answer, its first half-credit one (or a wrong word)
    and a wrong word, the arrows left as they start; with what a screen reader reads of each
    after the marking, without and with the correction."""
    boxes = []
    for number, box in enumerate(exercise["boxes"]):
        half = box["half"][0] if box["half"] else None
        typed, got = [(box["full"][0], "full"), (half or "zzz", "half" if half else "none"),
                      ("zzz", "none")][number % 3]
        correction = "correction : " + box["full"][0].strip().upper()
        wrong = got != "full"
        boxes.append({"element": box["element"], "typed": typed, "wrong": wrong,
                      "tip": box["tip"], "correction": correction,
                      "said": " ".join([CREDIT[got]] + ([box["tip"]] if wrong else [])),
                      "corrected": " ".join([CREDIT[got]] + ([correction, box["tip"]] if wrong else []))})
    arrows = []
    for arrow in exercise["arrows"]:
        way = {d["keyword"]: d["description"] for d in arrow["directions"]}
        right = arrow["initial"] == arrow["scoring"]
        said = way[arrow["initial"]] + (", dans le bon sens" if right else ", pas dans le bon sens")
        arrows.append({"element": arrow["element"], "initial": way[arrow["initial"]], "said": said,
                       "corrected": said if right else f"{said} correction : {way[arrow['scoring']]}"})
    return boxes, arrows


def captions(exercise, points):
    marking = exercise["marking"]
    mark = math.floor(points * marking["outOf"] * 100 / marking["scale"] + 1e-9) / 100
    number = lambda value: f"{value:g}".replace(".", ",")
    fill = lambda text: (text.replace("{points}", number(points)).replace("{mark}", number(mark))
                         .replace("{scale}", str(marking["scale"]))
                         .replace("{outOf}", str(marking["outOf"])))
    return [fill(marking["pointsCaption"]), fill(marking["markCaption"])]


class WebKitLibrary(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        os.environ["LANG"] = os.environ["LC_ALL"] = "fr_FR.UTF-8"
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        cls.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
        cls.driver.set_window_size(1280, 800)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def wait(self, condition, seconds=10):
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.05)

    def find(self, name, role):
        for element in self.driver.find_elements(By.CSS_SELECTOR, "dialog, button, textarea, svg"):
            try:
                if element.accessible_name == name and element.aria_role == role:
                    return element
            except Exception:  # an element that is not rendered has neither
                continue
        return None

    def description(self, element):
        """What a screen reader reads after the name: the texts the element is described by."""
        return self.driver.execute_script(
            "return (arguments[0].getAttribute('aria-describedby') || '').split(' ').filter(Boolean)"
            ".map(id => document.getElementById(id).textContent).join(' ')", element)

    def shown_notes(self):
        return sorted(self.driver.execute_script(
            "return [...document.querySelectorAll('.note p')].filter(n => n.getClientRects().length)"
            ".map(n => n.textContent)"))

    def captions(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('[role=status]')].map(n => n.textContent)")

    def open(self, name, exercise):
        """The exercise's page from the index's link, its instructions closed."""
        self.driver.get((LIBRARY / "index.html").as_uri())
        self.driver.find_element(By.CSS_SELECTOR, f'a.page[href="{name}.html"]').click()
        self.assertTrue(self.wait(lambda: self.find(exercise["instructions"]["title"], "dialog")))
        self.assertEqual(self.driver.title, exercise["title"])
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.wait(lambda: not self.driver.execute_script("return document.querySelector('dialog').open"))

    def finish(self, exercise):
        spoken = next(e["spokenName"] for e in exercise["elements"] if e.get("role") == "finishButton")
        self.find(spoken, "button").click()
        return self.wait(lambda: self.captions()[1] and self.captions(), seconds=30)

    def test_index_lists_every_folder(self):
        index = (LIBRARY / "index.html").read_text(encoding="utf-8")
        self.assertEqual(sorted(re.findall(r'href="([^"]+)\.html"', index)), FOLDERS)

    def test_each_exercise(self):
        for name in FOLDERS:
            exercise = json.loads((EXERCISES / name / f"{name}.json").read_text(encoding="utf-8"))
            spoken = {e["name"]: e.get("spokenName") for e in exercise["elements"]}
            arrows = exercise["arrows"]
            with self.subTest(name, answers="none"):
                self.open(name, exercise)
                at_start = sum(arrow["initial"] == arrow["scoring"] for arrow in arrows)
                self.assertEqual(self.finish(exercise), captions(exercise, at_start))
            with self.subTest(name, answers="right"):
                self.open(name, exercise)
                for box in exercise["boxes"]:
                    self.find(spoken[box["element"]], "textbox").click()
                    ActionChains(self.driver).send_keys(box["full"][0]).perform()
                for arrow in arrows:
                    handle = self.find(spoken[arrow["element"]], "button")
                    wanted = next(d["description"] for d in arrow["directions"]
                                  if d["keyword"] == arrow["scoring"])
                    for _ in arrow["directions"]:
                        now = self.description(handle)
                        if now == wanted:
                            break
                        handle.click()
                        self.wait(lambda: self.description(handle) != now, seconds=3)
                    self.assertEqual(self.description(handle), wanted, spoken[arrow["element"]])
                full = len(exercise["boxes"]) + len(arrows)
                self.assertEqual(self.finish(exercise), captions(exercise, full))
            if name in PLAIN_DESIGNS:
                continue
            with self.subTest(name, answers="half right"):
                role = {e.get("role"): e.get("spokenName") for e in exercise["elements"]}
                self.assertIn("correctionButton", role)
                self.assertIn("tryAgainButton", role)
                self.open(name, exercise)
                set_boxes, set_arrows = half_right_set(exercise)
                boxes = [self.find(spoken[each["element"]], "textbox") for each in set_boxes]
                arrow_handles = [self.find(spoken[each["element"]], "button") for each in set_arrows]
                for handle, each in zip(boxes, set_boxes):
                    handle.click()
                    ActionChains(self.driver).send_keys(each["typed"]).perform()
                self.finish(exercise)
                said = lambda: ([self.description(h) for h in boxes],
                                [self.description(h) for h in arrow_handles])
                self.assertEqual(said(), ([b["said"] for b in set_boxes], [a["said"] for a in set_arrows]))
                wrong = [b for b in set_boxes if b["wrong"]]
                self.assertEqual(self.shown_notes(), sorted(b["tip"] for b in wrong))
                self.find(role["correctionButton"], "button").click()
                self.wait(lambda: said()[0] == [b["corrected"] for b in set_boxes], seconds=3)
                self.assertEqual(said(), ([b["corrected"] for b in set_boxes],
                                          [a["corrected"] for a in set_arrows]))
                self.assertEqual(self.shown_notes(),
                                 sorted([b["tip"] for b in wrong] + [b["correction"] for b in wrong]))
                self.find(role["tryAgainButton"], "button").click()
                self.wait(lambda: not self.shown_notes(), seconds=3)
                self.assertEqual([(h.get_property("value"), h.is_enabled()) for h in boxes],
                                 [("", True)] * len(boxes))
                self.assertEqual(said(), ([""] * len(boxes), [a["initial"] for a in set_arrows]))
                self.assertEqual(self.shown_notes(), [])
                self.assertEqual(self.captions(), [next(e["text"] for e in exercise["elements"]
                                                        if e.get("role") == "pointsCaption"), ""])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
