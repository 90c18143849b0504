#!/usr/bin/env python3
"""The page's assembly: every part goes in as written, the policy's hashes are those of the
page's own scripts and styles, the exercise file goes in whole, and a page over its size limit or
from a faulty exercise file is not written at all.

Usage: assemble_test.py TOOLS_JS (the real tools module, whose loader checks the faulty file)
"""

import base64
import hashlib
import importlib.util
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

WEB = pathlib.Path(__file__).resolve().parents[1]
ASSEMBLE = WEB / "assemble.py"
HEART = WEB.parent / "exercises" / "coeur" / "coeur.json"
# A stand-in core, which the page carries but the assembly never runs.
STAND_IN_CORE = "createExerciseCore();"
# Stand-in tools: a module whose check finds no fault, so any exercise file goes through.
STAND_IN_TOOLS = "module.exports = () => ({ check: () => [] });"
# Loaded as a module without leaving its bytecode in the source tree.
sys.dont_write_bytecode = True
_spec = importlib.util.spec_from_file_location("assemble", ASSEMBLE)
assemble = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(assemble)

# Texts a script may well hold: the placeholders' own names, in a comment or a string.
PLACEHOLDER_NAMES = "/* @CSP@ @STYLE@ @SCRIPT@ @CORE@ */"


def policy_of(html):
    return re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', html).group(1)


def hashes(html, element):
    return [
        "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode()
        + "'" for text in re.findall(rf"<{element}>(.*?)</{element}>", html, flags=re.S)]


def sources(policy, directive):
    for rule in policy.split("; "):
        name, *values = rule.split(" ")
        if name == directive:
            return [value for value in values if value.startswith("'sha256-")]
    return []


class PolicyMatches(unittest.TestCase):
    """A browser runs no script and applies no style whose hash the policy does not name."""

    def assert_policy_names_every_script_and_style(self, html):
        policy = policy_of(html)
        self.assertEqual(sources(policy, "script-src"), hashes(html, "script"))
        self.assertEqual(sources(policy, "style-src"), hashes(html, "style"))


class Fill(PolicyMatches):
    TEMPLATE = ('<meta http-equiv="Content-Security-Policy" content="@CSP@">'
                "<style>@STYLE@</style><script>@CORE@</script><script>@SCRIPT@</script>")

    def test_a_part_naming_placeholders_goes_in_as_written(self):
        parts = {"STYLE": "p{}", "CORE": f"core(); {PLACEHOLDER_NAMES}", "SCRIPT": "page();"}
        html = assemble.assemble(self.TEMPLATE, parts)
        self.assertIn(f"<script>core(); {PLACEHOLDER_NAMES}</script>", html)
        self.assertIn("<script>page();</script>", html)
        self.assert_policy_names_every_script_and_style(html)

    def test_every_placeholder_of_the_template_is_filled(self):
        html = assemble.assemble(self.TEMPLATE, {"STYLE": "a", "CORE": "b", "SCRIPT": "c"})
        self.assertNotRegex(html, r"@[A-Z]+@")

    def test_a_placeholder_without_a_part_fails(self):
        with self.assertRaises(SystemExit):
            assemble.assemble(self.TEMPLATE, {"STYLE": "a", "CORE": "b"})

    def test_a_policy_placeholder_inside_a_script_fails(self):
        with self.assertRaises(SystemExit):
            assemble.assemble("<script>@CSP@</script>", {})


class Command(PolicyMatches):
    """assemble.py as the build runs it, on the real template and the heart's file, with a
    stand-in core, and stand-in tools or the real ones."""

    tools = None

    def run_assemble(self, core_text, output, exercise=HEART, tools=None):
        with tempfile.TemporaryDirectory() as work:
            core = pathlib.Path(work) / "core.js"
            core.write_text(core_text, encoding="utf-8")
            if tools is None:
                tools = pathlib.Path(work) / "tools.js"
                tools.write_text(STAND_IN_TOOLS, encoding="utf-8")
            return subprocess.run([sys.executable, str(ASSEMBLE), str(core), str(tools),
                                   str(exercise), str(output)], capture_output=True, text=True)

    def run_with_tools(self, output, exercise):
        return self.run_assemble(STAND_IN_CORE, output, exercise, self.tools)

    def test_writes_the_page_with_a_policy_for_its_own_scripts(self):
        with tempfile.TemporaryDirectory() as work:
            output = pathlib.Path(work) / "page.html"
            run = self.run_assemble(f"{STAND_IN_CORE} {PLACEHOLDER_NAMES}", output)
            self.assertEqual(run.returncode, 0, run.stderr)
            html = output.read_text(encoding="utf-8")
            self.assertIn(f"<script>{STAND_IN_CORE} {PLACEHOLDER_NAMES}</script>", html)
            # The loader checks the file at build time; the page carries the core alone.
            self.assertNotIn(STAND_IN_TOOLS, html)
            self.assert_policy_names_every_script_and_style(html)
            self.assertEqual(sorted(path.name for path in output.parent.iterdir()), ["page.html"])

    def test_the_exercise_goes_in_whole_and_closes_no_element(self):
        exercise = json.loads(HEART.read_text(encoding="utf-8"))
        exercise["title"] = "</script><script>alert(1)</script> & <!-- é"
        with tempfile.TemporaryDirectory() as work:
            folder = pathlib.Path(work)
            for picture in exercise["pictures"]:
                (folder / picture).write_bytes((HEART.parent / picture).read_bytes())
            hostile = folder / "hostile.json"
            hostile.write_text(json.dumps(exercise, ensure_ascii=False), encoding="utf-8")
            output = folder / "page.html"
            run = self.run_assemble(STAND_IN_CORE, output, hostile)
            self.assertEqual(run.returncode, 0, run.stderr)
            html = output.read_text(encoding="utf-8")
        block = re.search(r'<script type="application/json" id="exercise">(.*?)</script>', html,
                          flags=re.S).group(1)
        self.assertNotIn("<", block)
        self.assertEqual(json.loads(block), exercise)
        self.assertIn("<title>&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; &amp; "
                      "&lt;!-- é</title>", html)
        self.assertEqual(len(re.findall("<script>", html)), 3)
        self.assert_policy_names_every_script_and_style(html)

    def test_a_faulty_exercise_gives_the_loaders_faults_and_no_page(self):
        exercise = json.loads(HEART.read_text(encoding="utf-8"))
        exercise["boxes"][3]["full"] = []
        del exercise["title"]
        with tempfile.TemporaryDirectory() as work:
            folder = pathlib.Path(work)
            faulty = folder / "faulty.json"
            faulty.write_text(json.dumps(exercise), encoding="utf-8")
            output = folder / "page.html"
            run = self.run_with_tools(output, faulty)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn(f"{faulty}: title: missing", run.stderr)
            self.assertIn(f"{faulty}: boxes[3].full:", run.stderr)
            self.assertIn("no page written", run.stderr)
            self.assertEqual(list(folder.iterdir()), [faulty])

    def test_a_missing_picture_is_named_and_no_page_written(self):
        with tempfile.TemporaryDirectory() as work:
            folder = pathlib.Path(work)
            exercise = folder / "coeur.json"
            exercise.write_bytes(HEART.read_bytes())
            for picture in json.loads(HEART.read_text(encoding="utf-8"))["pictures"][1:]:
                (folder / picture).write_bytes((HEART.parent / picture).read_bytes())
            output = folder / "page.html"
            run = self.run_with_tools(output, exercise)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn(f'{exercise}: pictures[0]: "heart.svg" is not beside the exercise file',
                          run.stderr)
            self.assertFalse(output.exists())

    def test_a_font_not_installed_stops_the_build(self):
        exercise = json.loads(HEART.read_text(encoding="utf-8"))
        exercise["font"]["family"] = "Nowhere Sans"
        with tempfile.TemporaryDirectory() as work:
            folder = pathlib.Path(work)
            for picture in exercise["pictures"]:
                (folder / picture).write_bytes((HEART.parent / picture).read_bytes())
            missing = folder / "missing.json"
            missing.write_text(json.dumps(exercise), encoding="utf-8")
            output = folder / "page.html"
            run = self.run_assemble(STAND_IN_CORE, output, missing)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("the exercise's font, Nowhere Sans, is not installed", run.stderr)
            self.assertFalse(output.exists())

    def test_an_oversized_page_is_not_written(self):
        oversized = STAND_IN_CORE + "//" + "x" * assemble.LIMIT
        with tempfile.TemporaryDirectory() as work:
            output = pathlib.Path(work) / "page.html"
            run = self.run_assemble(oversized, output)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("over the page's", run.stderr)
            self.assertEqual(list(output.parent.iterdir()), [])

    def test_an_oversized_page_leaves_the_last_page_as_it_was(self):
        with tempfile.TemporaryDirectory() as work:
            output = pathlib.Path(work) / "page.html"
            output.write_text("the last page", encoding="utf-8")
            run = self.run_assemble(STAND_IN_CORE + "//" + "x" * assemble.LIMIT, output)
            self.assertNotEqual(run.returncode, 0)
            self.assertEqual(output.read_text(encoding="utf-8"), "the last page")
            self.assertEqual(list(output.parent.iterdir()), [output])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    Command.tools = pathlib.Path(sys.argv[1]).resolve()
    unittest.main(argv=sys.argv[:1], verbosity=2)
