#!/usr/bin/python3
"""The library in WebKit (WebKitGTK's MiniBrowser through its WebDriver, on a virtual X server):
every exercise the index lists opens from its link, marks an empty set of answers at the arrows
that already point the right way, and a right set (each box's first full-credit answer, each
arrow clicked round to the direction that scores) at full points. The answers come from each
exercise's file; the points are counted here from its boxes and arrows.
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

    def description(self, arrow):
        return self.driver.execute_script(
            "return document.getElementById(arguments[0].getAttribute('aria-describedby'))"
            ".textContent", arrow)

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


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
