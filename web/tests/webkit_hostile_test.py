#!/usr/bin/python3
"""A hostile exercise folder's page in WebKit (WebKitGTK's MiniBrowser through its WebDriver, on
a virtual X server), as hostile.test.mjs checks it in Chromium and Firefox: built by
hostile-folder.mjs towards this test's server, it keeps its title and its nine boxes, stays where
it is when its diagram is clicked, and asks the server for nothing. Usage (under xvfb-run):
    webkit_hostile_test.py FILE_TOOLS_JS CORE_JS FOLDER
"""

import http.server
import pathlib
import subprocess
import sys
import threading
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from webkit_test import Exercise, launch

FILE_TOOLS, CORE, FOLDER = sys.argv[1:4]
HERE = pathlib.Path(__file__).resolve().parent


class Recorder(http.server.BaseHTTPRequestHandler):
    requests = []

    def do_GET(self):
        Recorder.requests.append(self.path)
        self.send_response(404)
        self.end_headers()

    def log_message(self, *args):
        pass


class HostilePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Recorder)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        origin = f"http://127.0.0.1:{cls.server.server_address[1]}"
        page = subprocess.run(
            ["node", str(HERE / "hostile-folder.mjs"), FILE_TOOLS, CORE, FOLDER, origin],
            check=True, capture_output=True, text=True).stdout.strip()
        cls.url = pathlib.Path(page).as_uri()
        cls.driver = launch("fr-FR")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()

    def test_runs_only_its_own_scripts_and_asks_for_nothing(self):
        exercise = Exercise(self.driver, self.url)
        exercise.close_instructions()
        for number in range(1, 10):
            box = exercise.find(f"Réponse {number}", "textbox")
            self.assertIsNotNone(box, f"Réponse {number}")
            self.assertTrue(box.is_displayed(), f"Réponse {number} is shown")
            self.assertGreater(box.size["width"], 50)
        # (WebKit's driver gives the diagram another role than the other engines' trees.)
        diagram = self.driver.find_element(By.CSS_SELECTOR, 'svg[aria-label="Schéma du cœur"]')
        ActionChains(self.driver).move_to_element(diagram).click().perform()
        time.sleep(1.5)
        self.assertEqual(self.driver.current_url, self.url)
        self.assertEqual(self.driver.title, "Légender un schéma")
        self.assertEqual(Recorder.requests, [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
