#!/usr/bin/env python3
"""The page's assembly: every part goes in as written, the policy's hashes are those of the
page's own scripts and styles, and a page over its size limit is not written at all.

Usage: assemble_test.py FONT_TTF
"""

import base64
import hashlib
import importlib.util
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

WEB = pathlib.Path(__file__).resolve().parents[1]
ASSEMBLE = WEB / "assemble.py"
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
    """assemble.py as the build runs it, on the real template and font with a stand-in core."""

    font = None

    def run_assemble(self, core_text, output):
        with tempfile.TemporaryDirectory() as work:
            core = pathlib.Path(work) / "core.js"
            core.write_text(core_text, encoding="utf-8")
            return subprocess.run(
                [sys.executable, str(ASSEMBLE), str(core), str(self.font), str(output)],
                capture_output=True, text=True)

    def test_writes_the_page_with_a_policy_for_its_own_scripts(self):
        with tempfile.TemporaryDirectory() as work:
            output = pathlib.Path(work) / "page.html"
            run = self.run_assemble(f"var core = 1; {PLACEHOLDER_NAMES}", output)
            self.assertEqual(run.returncode, 0, run.stderr)
            html = output.read_text(encoding="utf-8")
            self.assertIn(f"<script>var core = 1; {PLACEHOLDER_NAMES}</script>", html)
            self.assert_policy_names_every_script_and_style(html)
            self.assertEqual(sorted(path.name for path in output.parent.iterdir()), ["page.html"])

    def test_an_oversized_page_is_not_written(self):
        oversized = "//" + "x" * assemble.LIMIT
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
            run = self.run_assemble("//" + "x" * assemble.LIMIT, output)
            self.assertNotEqual(run.returncode, 0)
            self.assertEqual(output.read_text(encoding="utf-8"), "the last page")
            self.assertEqual(list(output.parent.iterdir()), [output])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    Command.font = pathlib.Path(sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
