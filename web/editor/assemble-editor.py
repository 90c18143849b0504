#!/usr/bin/env python3
"""Assembles the teacher's editor into one self-contained HTML file.

Into web/editor/editor.html go the editor's style and script, the tools module (the exercise
loader and the spelling suggestions, its wasm inlined) and one data block, gzipped and in base64,
of what the editor gives the tools to write an exercise's page and package: the page's template,
style, core, platform hooks and script, the font as a WOFF2 subset, the SCORM manifest and
licences, and the heart's exercise with its diagram as a worked example. A Content-Security-Policy
allows the editor's inline parts and the page's own, by their hashes (a page tried inside the
editor runs under both policies), and forbids every connection.

Usage: assemble-editor.py CORE_JS TOOLS_JS OUTPUT_HTML
"""

import base64
import gzip
import json
import pathlib
import re
import sys

WEB = pathlib.Path(__file__).resolve().parent.parent
ROOT = WEB.parent
sys.path.insert(0, str(WEB))
from assemble import fill, font_subset, installed_font, source_hash, write_atomically  # noqa: E402

LIMIT = 256 * 1024
HEART = ROOT / "exercises" / "coeur" / "coeur.json"


WASM_URI = re.compile(r'"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)"')


def split_wasm(script):
    """The module's script without its inlined wasm, and the wasm's bytes."""
    found = WASM_URI.search(script)
    if not found:
        sys.exit("assemble-editor.py: no inlined wasm in the tools module")
    stripped = script[:found.start()] + '"data:application/octet-stream;base64,"' + script[found.end():]
    return stripped, base64.b64decode(found.group(1))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    core, tools, output = (pathlib.Path(argument) for argument in sys.argv[1:4])
    editor = WEB / "editor"
    page = WEB / "page"
    read = lambda path: path.read_text(encoding="utf-8")  # noqa: E731
    heart = json.loads(read(HEART))
    data = {
        "template": read(page / "index.html"),
        "style": read(page / "style.css"),
        "core": read(core),
        "scorm": read(page / "scorm.js"),
        "script": read(page / "exercise.js"),
        "font": base64.b64encode(font_subset(installed_font(heart["font"]["family"]))).decode(),
        "manifest": read(WEB / "scorm" / "imsmanifest.xml"),
        "licence": read(ROOT / "LICENSE"),
        "copyright": read(ROOT / "debian" / "copyright"),
        "heart": read(HEART),
        "heartPictures": {name: read(HEART.parent / name) for name in heart["pictures"]
                          if (HEART.parent / name).exists() and name == "heart.svg"},
    }
    packed = gzip.compress(json.dumps(data, ensure_ascii=False).encode("utf-8"), 9, mtime=0)
    style = read(editor / "editor.css").strip()
    # The tools' wasm leaves their script for the gzipped block, which it shrinks to a third; the
    # editor hands it back to the module as its wasmBinary.
    tools_text, wasm = split_wasm(read(tools))
    data_packed = gzip.compress(wasm, 9, mtime=0)
    tools_text = tools_text.replace("</script", "<\\/script").strip()
    script = read(editor / "editor.js").strip()
    # The page's scripts and style as the page's assembly writes them, stripped.
    page_scripts = [data["core"].replace("</script", "<\\/script").strip(),
                    data["scorm"].strip(), data["script"].strip()]
    policy = "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(map(source_hash, [tools_text, script, *page_scripts]))
        + " 'wasm-unsafe-eval'",
        "style-src " + " ".join(map(source_hash, [style, data["style"].strip()])),
        "img-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    html = fill(read(editor / "editor.html"), {
        "CSP": policy, "STYLE": style, "TOOLS": tools_text, "SCRIPT": script,
        "PARTS": base64.b64encode(packed).decode("ascii"),
        "WASM": base64.b64encode(data_packed).decode("ascii"),
    }).encode("utf-8")
    if len(html) > LIMIT:
        sys.exit(f"{output}: {len(html)} bytes, over the editor's {LIMIT} bytes; nothing written")
    write_atomically(output, html)


if __name__ == "__main__":
    main()
