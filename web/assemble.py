#!/usr/bin/env python3
"""Assembles the page of an exercise file into one self-contained HTML file.

The exercise loader (the tools module, which the page does not carry) checks the file first: a
faulty one stops the assembly with the loader's faults, and no page is written. Into web/page/index.html go the exercise's title, the style, the exercise file
itself (a data block), the font the file names as a WOFF2 subset (a data block), the pictures the
file lists (the SVGs beside it) as inline SVG, the core module (its wasm inlined), the platform
hooks (scorm.js) and the page's script. A Content-Security-Policy allows exactly these inline
parts, by their hashes, and forbids every connection, even to a data: URL.

Usage: assemble.py CORE_JS TOOLS_JS EXERCISE_JSON OUTPUT_HTML [FONT_FILE]
(without FONT_FILE, fontconfig's file for the exercise's font family, which must be installed)
"""

import base64
import hashlib
import html
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(__file__).resolve().parent
LIMIT = 128 * 1024

# The characters of the page's texts and of French typing: Latin-1, the ligatures œ and Œ, Ÿ
# (the capital of ÿ), typographic quotes, apostrophes, dashes, the ellipsis, the narrow spaces
# of French punctuation and the euro sign. Others fall back on the device's own fonts.
FONT_CHARACTERS = (
    "U+0020-007E,U+00A0-00FF,U+0152-0153,U+0178,U+02BC,U+2009,U+2010-2011,U+2013-2014,"
    "U+2018-2019,U+201C-201E,U+2026,U+202F,U+20AC"
)


def font_subset(ttf):
    with tempfile.TemporaryDirectory() as work:
        woff2 = pathlib.Path(work) / "font.woff2"
        subprocess.run(
            ["pyftsubset", str(ttf), f"--unicodes={FONT_CHARACTERS}", "--flavor=woff2",
             "--layout-features=kern", "--no-hinting", "--desubroutinize",
             f"--output-file={woff2}"],
            check=True, stderr=subprocess.DEVNULL)
        return woff2.read_bytes()


def installed_font(family):
    """The file of the installed font of that family, as fontconfig finds it."""
    pattern = f"{family}:weight=regular:slant=roman"
    found = subprocess.run(["fc-match", "--format=%{family}\n%{file}", pattern],
                           capture_output=True, text=True, check=True).stdout.split("\n")
    if family not in found[0].split(","):
        sys.exit(f"assemble.py: the exercise's font, {family}, is not installed")
    return pathlib.Path(found[1])


def check_exercise(tools, exercise):
    """Stops with the loader's faults."""
    check = subprocess.run(["node", str(SOURCE / "check-exercise.mjs"), str(tools), str(exercise)],
                           capture_output=True, text=True)
    if check.returncode != 0:
        sys.exit(check.stderr.rstrip() + "\nassemble.py: a faulty exercise file; no page written")


def exercise_block(text):
    """The exercise file as a data block's text: its every "<" written as an escape, which reads
    back as the same JSON, so nothing in it can close the element early."""
    return text.replace("<", "\\u003c")


def picture_symbol(folder, file):
    """One picture as a <symbol>, its ids prefixed with its name so the pictures can share
    the page."""
    name = file.removesuffix(".svg")
    svg = (folder / file).read_text(encoding="utf-8")
    svg = re.sub(r"<\?xml[^>]*\?>|<!--.*?-->", "", svg, flags=re.S)
    root = re.search(r"<svg\b([^>]*)>(.*)</svg>", svg, flags=re.S)
    view_box = re.search(r'viewBox="([^"]*)"', root.group(1)).group(1)
    body = root.group(2)
    body = re.sub(r'\bid="([^"]+)"', rf'id="{name}-\1"', body)
    body = re.sub(r"url\(#([^)]+)\)", rf"url(#{name}-\1)", body)
    body = re.sub(r'href="#([^"]+)"', rf'href="#{name}-\1"', body)
    body = re.sub(r">\s+<", "><", body)
    body = re.sub(r"\s+", " ", body).strip()
    return f'<symbol id="picture-{name}" viewBox="{view_box}">{body}</symbol>'


def source_hash(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


PLACEHOLDER = re.compile(r"@([A-Z]+)@")


def fill(template, parts):
    """The template with each @NAME@ replaced by parts["NAME"], in one pass: a part's own text
    is never searched for placeholders."""
    def part(match):
        if match.group(1) not in parts:
            sys.exit(f"assemble.py: no part for the placeholder {match.group(0)}")
        return parts[match.group(1)]
    return PLACEHOLDER.sub(part, template)


def content_policy(html):
    """A policy that allows exactly the page's inline scripts and styles, by their hashes."""
    scripts = re.findall(r"<script>(.*?)</script>", html, flags=re.S)
    styles = re.findall(r"<style>(.*?)</style>", html, flags=re.S)
    return "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(map(source_hash, scripts)) + " 'wasm-unsafe-eval'",
        "style-src " + " ".join(map(source_hash, styles)),
        # The page's empty icon, so that a browser asks the server for no /favicon.ico.
        "img-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])


def assemble(template, parts):
    """The page: the parts, then the policy naming their hashes. The policy's placeholder must
    sit outside every script and style, so that filling it in leaves the hashed texts alone."""
    parts = {name: text.strip() for name, text in parts.items()}
    policy = content_policy(fill(template, parts | {"CSP": ""}))
    html = fill(template, parts | {"CSP": policy})
    if content_policy(html) != policy:
        sys.exit("assemble.py: the policy's placeholder is inside a script or a style")
    return html


def write_atomically(output, data):
    """Writes the whole file or, on any failure, leaves the output as it was."""
    output.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile(dir=output.parent, prefix=f".{output.name}.",
                                     delete=False) as partial:
        try:
            partial.write(data)
            partial.close()
            os.chmod(partial.name, 0o644)
            os.replace(partial.name, output)
        except BaseException:
            os.unlink(partial.name)
            raise


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    core, tools, exercise, output = (pathlib.Path(argument) for argument in sys.argv[1:5])
    page = SOURCE / "page"

    check_exercise(tools, exercise)
    text = exercise.read_text(encoding="utf-8")
    described = json.loads(text)
    font = pathlib.Path(sys.argv[5]) if len(sys.argv) == 6 else installed_font(
        described["font"]["family"])
    parts = {
        "TITLE": html.escape(described["title"]),
        "EXERCISE": exercise_block(text),
        "STYLE": (page / "style.css").read_text(encoding="utf-8"),
        # A data block, in base64, which the page's script hands to the browser as its first step.
        "FONT": base64.b64encode(font_subset(font)).decode("ascii"),
        # The pictures the file carries, the page shows from the file itself.
        "PICTURES": "".join(picture_symbol(exercise.parent, file)
                            for file in described["pictures"]
                            if file not in described.get("pictureFiles", {})),
        # Nothing in a script may close its element early.
        "CORE": core.read_text(encoding="utf-8").replace("</script", "<\\/script"),
        # Talks to a SCORM platform, when there is one, through the hooks the page's script calls.
        "SCORM": (page / "scorm.js").read_text(encoding="utf-8"),
        "SCRIPT": (page / "exercise.js").read_text(encoding="utf-8"),
    }
    data = assemble((page / "index.html").read_text(encoding="utf-8"), parts).encode("utf-8")
    if len(data) > LIMIT:
        sys.exit(f"{output}: {len(data)} bytes, over the page's {LIMIT} bytes; nothing written")
    write_atomically(output, data)


if __name__ == "__main__":
    main()
