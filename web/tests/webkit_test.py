#!/usr/bin/python3
"""The whole exercise in WebKit, the engine of Safari on iPads: WebKitGTK's MiniBrowser driven
by its WebDriver through selenium, on a virtual X server (it has no headless mode here).

Controls are found by role and computed accessible name, as a screen reader finds them, and
driven with WebDriver's trusted input. WebKitWebDriver has no touch input and no IME
composition: taps and a tablet keyboard's composed text are left to page.test.mjs (taps in
Chromium and Firefox, composed text in Chromium). Usage (under xvfb-run):
    webkit_test.py PAGE.html SCREENSHOT_FOLDER
"""

import functools
import http.server
import json
import os
import pathlib
import sys
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options

PAGE = pathlib.Path(sys.argv[1]).resolve()
SCREENSHOTS = pathlib.Path(sys.argv[2])
CASES = json.loads((pathlib.Path(__file__).parent / "cases.json").read_text(encoding="utf-8"))
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def launch(language):
    # WebKitGTK takes the browser's language from the process's locale.
    os.environ["LANG"] = os.environ["LC_ALL"] = language.replace("-", "_") + ".UTF-8"
    options = Options()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
    driver.set_window_size(1280, 800)
    return driver


class Exercise:
    """The page as a pupil meets it, through one driver."""

    def __init__(self, driver, url):
        """Opens the page at url and waits for its instructions; with no url, the page the
        driver is on is taken as it is."""
        self.driver = driver
        if url:
            driver.get(url)
            self.wait(lambda: self.find("CONSIGNES", "dialog"))

    def wait(self, condition, seconds=10):
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.05)

    def find(self, name, role):
        """The element with this role and computed accessible name, or None."""
        for element in self.driver.find_elements(By.CSS_SELECTOR, "dialog, button, textarea, svg"):
            try:
                if element.accessible_name == name and element.aria_role == role:
                    return element
            except Exception:  # an element that is not rendered has neither
                continue
        return None

    def focused_name(self):
        return self.driver.switch_to.active_element.accessible_name

    def description(self, arrow):
        # The driver computes names and roles but not descriptions: the text the arrow's
        # aria-describedby names.
        return self.driver.execute_script(
            "return document.getElementById(arguments[0].getAttribute('aria-describedby'))"
            ".textContent", arrow)

    def captions(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('[role=status]')].map(n => n.textContent)")

    def close_instructions(self):
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.wait(lambda: not self.driver.execute_script("return document.querySelector('dialog').open"))

    def type_into(self, name, text):
        box = self.find(name, "textbox")
        box.click()
        ActionChains(self.driver).send_keys(text).perform()
        return box


class Server(http.server.SimpleHTTPRequestHandler):
    """The page's folder; it also records what it is asked for, and serves another site's page
    (http://localhost) that shows the exercise (http://127.0.0.1) in a frame."""

    requests = []

    def do_GET(self):
        Server.requests.append(self.path)
        if self.path != "/host.html":
            super().do_GET()
            return
        port = self.server.server_address[1]
        body = (f'<!DOCTYPE html><html lang="fr"><title>Hôte</title><link rel="icon" href="data:,">'
                f'<iframe title="Exercice" src="http://127.0.0.1:{port}/{PAGE.name}" width="900" '
                f'height="650"></iframe>').encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class WebKitExercise(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Server, directory=str(PAGE.parent)))
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        SCREENSHOTS.mkdir(parents=True, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def setUp(self):
        self.driver = launch("fr-FR")

    def tearDown(self):
        self.driver.quit()

    def test_whole_exercise_from_file(self):
        page = Exercise(self.driver, PAGE.as_uri())
        # The instructions, with the focus on OK, then the focus in Réponse 1.
        dialog = page.find("CONSIGNES", "dialog")
        for line in CASES["instructions"]:
            self.assertIn(line, dialog.text)
        self.assertEqual(self.driver.title, CASES["title"])
        self.assertEqual(page.focused_name(), "OK")
        page.close_instructions()
        self.assertEqual(page.focused_name(), "Réponse 1")

        # Tab: Réponse 1 to 8, J'ai fini, Réponse 9, then the arrows.
        for index, name in enumerate(CASES["tabOrder"]):
            self.assertEqual(page.focused_name(), name, f"stop {index + 1}")
            if index + 1 < len(CASES["tabOrder"]):
                ActionChains(self.driver).send_keys(Keys.TAB).perform()

        # Accents, and Enter types a space and never marks.
        box = page.type_into("Réponse 8", "artère aorte ÉÈÀÙÇ œ")
        self.assertEqual(box.get_property("value"), "artère aorte ÉÈÀÙÇ œ")
        box = page.type_into("Réponse 4", "ventricule" + Keys.ENTER + "droit")
        self.assertEqual(box.get_property("value"), "ventricule droit")
        self.assertEqual(page.captions(), [CASES["startCaption"], ""])
        page.type_into("Réponse 1", "veine cave")

        # The arrows by click and by keyboard (Space and Enter).
        turns = CASES["arrowTurns"]
        for name, way in zip(turns, ["click", "click", Keys.SPACE, Keys.ENTER]):
            arrow = page.find(name, "button")
            self.assertEqual(page.description(arrow), turns[name][0])
            for expected in turns[name][1:]:
                if way == "click":
                    arrow.click()
                else:
                    arrow.send_keys(way)
                self.assertEqual(page.wait(lambda: page.description(arrow) == expected
                                           and expected) or page.description(arrow), expected, name)

        # The viewports: whole where its 8 pt text stays 10 px or more, else as wide as the page
        # and scrolling up and down; never sideways.
        for width, height in CASES["viewports"]:
            self.driver.set_window_size(width, height)
            # Once the window manager's resize has reached the page.
            page.wait(lambda: self.driver.execute_script(
                "return innerWidth == arguments[0] && document.querySelector('.frame')"
                ".getBoundingClientRect().right <= document.documentElement.clientWidth + 0.5",
                width), seconds=3)
            inner = self.driver.execute_script("return [innerWidth, innerHeight]")
            readable = 8 * 96 / 72 * min(inner[0] / 706, inner[1] / 493) >= 10
            page_height = self.driver.execute_script(
                "return document.scrollingElement.scrollHeight")
            for name in CASES["tabOrder"]:
                control = page.find(name, "textbox" if name.startswith("Réponse") else "button")
                area = control.rect
                self.assertTrue(area["x"] >= 0 and area["y"] >= 0
                                and area["x"] + area["width"] <= inner[0] + 0.5
                                and area["y"] + area["height"]
                                <= (inner[1] if readable else page_height) + 0.5,
                                f"{width}x{height} ({inner}): {name} at {area}")
            scroll = self.driver.execute_script(
                "const s = document.scrollingElement;"
                " return [s.scrollWidth <= s.clientWidth, s.scrollHeight > s.clientHeight]")
            self.assertTrue(scroll[0], f"{width}x{height}: sideways scrolling")
            self.assertEqual(scroll[1], not readable, f"{width}x{height}: scrolling up and down")
            self.driver.save_screenshot(str(SCREENSHOTS / f"webkit-{width}x{height}.png"))
        self.driver.set_window_size(1280, 800)

        # Marking: the captions, the green boxes, the lock.
        page.find("J'ai fini", "button").click()
        self.assertEqual(page.wait(lambda: page.captions()[1] and page.captions()),
                         ["4 points sur 14", "2,85 / 10"])
        for name in CASES["tabOrder"][:8] + ["Réponse 9"]:
            box = page.find(name, "textbox")
            self.assertEqual(box.value_of_css_property("background-color"),
                             CASES["highlight"] if name in ("Réponse 1", "Réponse 4") else CASES["white"],
                             name)
            self.assertFalse(box.is_enabled(), name)
        for name in turns:
            self.assertFalse(page.find(name, "button").is_enabled(), name)
        page.find("J'ai fini", "button").click()
        self.assertEqual(page.captions(), ["4 points sur 14", "2,85 / 10"])

        # Nothing stored.
        stored = self.driver.execute_script(
            "return [document.cookie, localStorage.length, sessionStorage.length]")
        self.assertEqual(stored, ["", 0, 0])

    def test_marking_cases(self):
        for case in CASES["markings"]:
            with self.subTest(captions=case["captions"]):
                self.driver.quit()
                self.driver = launch(case["language"])
                page = Exercise(self.driver, PAGE.as_uri())
                page.close_instructions()
                for name, answer in case["answers"].items():
                    page.type_into(name, answer)
                for name, clicks in case["arrowClicks"].items():
                    for _ in range(clicks):
                        page.find(name, "button").click()
                page.find("J'ai fini", "button").click()
                self.assertEqual(page.wait(lambda: page.captions()[1] and page.captions()),
                                 case["captions"])
                green = [name for name in CASES["tabOrder"] if name.startswith("Réponse")
                         and page.find(name, "textbox").value_of_css_property("background-color")
                         == CASES["highlight"]]
                self.assertEqual(green, case["green"])

    def test_results_said(self):
        page = Exercise(self.driver, PAGE.as_uri())
        page.close_instructions()
        page.type_into("Réponse 1", "veine cave")
        page.type_into("Réponse 3", "oreillette")
        page.find("J'ai fini", "button").click()
        page.wait(lambda: page.captions()[1])
        said = {name: page.description(page.find(name, "textbox"))
                for name in ("Réponse 1", "Réponse 2", "Réponse 3")}
        self.assertEqual(said, {"Réponse 1": "juste", "Réponse 2": "fausse",
                                "Réponse 3": "à moitié juste"})
        self.assertEqual(page.description(page.find("Flèche 1", "button")),
                         "vers le haut, pas dans le bon sens")
        self.assertEqual(page.description(page.find("Flèche 4", "button")),
                         "vers le haut, dans le bon sens")

    def test_from_local_server(self):
        page = Exercise(self.driver, f"http://127.0.0.1:{self.server.server_port}/{PAGE.name}")
        page.close_instructions()
        page.find("J'ai fini", "button").click()
        self.assertEqual(page.wait(lambda: page.captions()[1] and page.captions()),
                         ["2 points sur 14", "1,42 / 10"])
        blocked = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "Promise.all(arguments[0].map(url => fetch(url).then(() => 'fetched', () => 'blocked')))"
            ".then(done)",
            [f"http://127.0.0.1:{self.server.server_port}/{PAGE.name}", "data:text/plain,probe"])
        self.assertEqual(blocked, ["blocked", "blocked"])

    def test_in_another_sites_frame(self):
        Server.requests.clear()
        self.driver.get(f"http://localhost:{self.server.server_port}/host.html")
        page = Exercise(self.driver, None)
        self.driver.switch_to.frame(page.wait(
            lambda: self.driver.find_elements(By.TAG_NAME, "iframe"))[0])
        self.assertTrue(page.wait(lambda: page.find("CONSIGNES", "dialog")))
        # WebKit lets a frame from another site take no focus until the pupil moves into it, so
        # OK is clicked here. In a frame, the driver's active element is the top page's: the
        # frame's own focus is asked of its document.
        focused = ("const node = document.activeElement;"
                   "return node.getAttribute('aria-label') || node.textContent")
        page.find("OK", "button").click()
        self.assertEqual(page.wait(lambda: self.driver.execute_script(focused) == "Réponse 1"
                                   and "Réponse 1"), "Réponse 1")
        page.find("J'ai fini", "button").click()
        self.assertEqual(page.wait(lambda: page.captions()[1] and page.captions()),
                         ["2 points sur 14", "1,42 / 10"])
        self.assertEqual(Server.requests, ["/host.html", f"/{PAGE.name}"])

    def test_large_paste(self):
        page = Exercise(self.driver, PAGE.as_uri())
        page.close_instructions()
        self.driver.execute_script(
            "const s = document.createElement('textarea'); s.id = 'clipboard-source';"
            "s.value = 'ß\\u0149 oreillette\\n'.repeat(80000).slice(0, 1 << 20);"
            "document.body.append(s); s.select();")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        self.driver.execute_script("document.getElementById('clipboard-source').remove()")
        box = page.find("Réponse 2", "textbox")
        box.click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        self.assertEqual(page.wait(lambda: self.driver.execute_script(
            "return arguments[0].value.length", box), seconds=60), 1 << 20)
        page.find("J'ai fini", "button").click()
        self.assertEqual(page.wait(lambda: page.captions()[1] and page.captions(), seconds=60),
                         ["2 points sur 14", "1,42 / 10"])
        self.assertFalse(box.is_enabled())

    def test_axe_core(self):
        axe = (pathlib.Path(__file__).parent / "node_modules/axe-core/axe.js").read_text()
        page = Exercise(self.driver, PAGE.as_uri())
        for moment in ("with the instructions", "after marking"):
            self.driver.execute_script(axe)
            violations = self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document).then(r => done(r.violations.map(v => v.id)), e => done([String(e)]))")
            self.assertEqual(violations, [], moment)
            if moment == "with the instructions":
                page.close_instructions()
                page.find("J'ai fini", "button").click()

    def test_paste(self):
        page = Exercise(self.driver, PAGE.as_uri())
        page.close_instructions()
        pasted = "ventricule\ngauche\n\n  «  x  »\ttab"
        self.driver.execute_script(
            "const s = document.createElement('textarea'); s.id = 'clipboard-source';"
            "s.value = arguments[0]; document.body.append(s); s.select();", pasted)
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        self.driver.execute_script("document.getElementById('clipboard-source').remove()")
        box = page.find("Réponse 6", "textbox")
        box.click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        self.assertEqual(page.wait(lambda: box.get_property("value")), pasted)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
