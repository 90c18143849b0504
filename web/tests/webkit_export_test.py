#!/usr/bin/python3
"""The page the editor saved (editor.test.mjs's three boxes and arrow) in WebKit: it opens, its
boxes and its arrow are there, and it marks the answers typed as export.test.mjs expects, in a
French and an English browser. WebKitGTK's MiniBrowser through its WebDriver, on a virtual X
server. Usage (under xvfb-run):
    webkit_export_test.py PAGE.html SCREENSHOT_FOLDER
"""

import os
import pathlib
import sys
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.webkitgtk.options import Options

PAGE = pathlib.Path(sys.argv[1]).resolve()
SCREENSHOTS = pathlib.Path(sys.argv[2])
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

# Réponse 1 half right through its list, Réponse 2 right, Réponse 3 wrong, the arrow turned
# from down-right to left, which is right: 2.5 of 4 points, 6.25 out of 10.
ANSWERS = [("Réponse 1", "Oreillette gauche"), ("Réponse 2", "aorte "), ("Réponse 3", "oreillette")]
LANGUAGES = [("fr-FR", ["2,5 points sur 4", "6,25 / 10"]),
             ("en-US", ["2.5 points sur 4", "6.25 / 10"])]


def wait(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


def find(driver, name, role):
    """The element with this role and computed accessible name, or None."""
    for element in driver.find_elements(By.CSS_SELECTOR, "dialog, button, textarea"):
        try:
            if element.accessible_name == name and element.aria_role == role:
                return element
        except Exception:  # an element that is not rendered has neither
            continue
    return None


class ExportedPage(unittest.TestCase):
    maxDiff = None

    def test_marks_in_each_language(self):
        SCREENSHOTS.mkdir(parents=True, exist_ok=True)
        for language, marked in LANGUAGES:
            with self.subTest(language=language):
                # WebKitGTK takes the browser's language from the process's locale.
                os.environ["LANG"] = os.environ["LC_ALL"] = language.replace("-", "_") + ".UTF-8"
                options = Options()
                options.binary_location = MINIBROWSER
                options.add_argument("--automation")
                driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver",
                                             options=options)
                try:
                    driver.set_window_size(1280, 800)
                    driver.get(PAGE.as_uri())
                    self.assertTrue(wait(lambda: find(driver, "OK", "button")))
                    self.assertEqual(driver.title, "Légender un carré")
                    driver.switch_to.active_element.send_keys(Keys.ENTER)
                    wait(lambda: not driver.execute_script(
                        "return document.querySelector('dialog').open"))
                    for name, typed in ANSWERS:
                        find(driver, name, "textbox").click()
                        ActionChains(driver).send_keys(typed).perform()
                    find(driver, "Flèche 1", "button").click()
                    find(driver, "J'ai fini", "button").click()
                    captions = "return [...document.querySelectorAll('[role=status]')]" \
                        ".map(n => n.textContent)"
                    wait(lambda: driver.execute_script(captions)[1] != "")
                    self.assertEqual(driver.execute_script(captions), marked)
                    self.assertEqual(find(driver, "Réponse 2", "textbox")
                                     .value_of_css_property("background-color"),
                                     "rgb(192, 255, 192)")
                    locked = [find(driver, name, role).get_property("disabled") for name, role in
                              [("Réponse 1", "textbox"), ("Réponse 2", "textbox"),
                               ("Réponse 3", "textbox"), ("Flèche 1", "button")]]
                    self.assertEqual(locked, [True] * 4)
                    driver.save_screenshot(
                        str(SCREENSHOTS / f"editor-export-webkit-{language}-marked.png"))
                finally:
                    driver.quit()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
