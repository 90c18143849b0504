#!/usr/bin/env python3
"""Makes the SCORM 1.2 package of an exercise page: a zip with imsmanifest.xml at its root and
the files the manifest lists (the page, byte for byte, and the licences). The manifest's title is
the exercise's, read from the exercise file inside the page.

Every entry has the same fixed time and permissions, so two builds of the same page give the
same bytes.

Usage: make-package.py PAGE_HTML OUTPUT_ZIP
"""

import html
import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

SOURCE = pathlib.Path(__file__).resolve().parent
ROOT = SOURCE.parent.parent
MANIFEST = SOURCE / "imsmanifest.xml"
CONTENT_PACKAGING = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
# The earliest time a zip can hold.
FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def exercise_title(page):
    block = re.search(r'<script type="application/json" id="exercise">(.*?)</script>',
                      page.read_text(encoding="utf-8"), flags=re.S)
    if block is None:
        sys.exit(f"{page}: no exercise inside")
    return json.loads(block.group(1))["title"]


def listed_files(manifest):
    root = ElementTree.fromstring(manifest)
    return [file.get("href") for file in root.iter(f"{CONTENT_PACKAGING}file")]


def entry(name):
    info = zipfile.ZipInfo(name, date_time=FIXED_TIME)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so the permissions below are read as such
    info.external_attr = 0o644 << 16
    return info


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    page, output = (pathlib.Path(argument) for argument in sys.argv[1:])
    # Where each file of the package comes from: the program and its pictures are
    # GPL-3.0-or-later (LICENSE); copyright says so, and carries the embedded font's licence.
    sources = {
        "legender-schema.html": page,
        "LICENSE.txt": ROOT / "LICENSE",
        "copyright.txt": ROOT / "debian" / "copyright",
    }
    manifest = MANIFEST.read_text(encoding="utf-8").replace(
        "@TITLE@", html.escape(exercise_title(page), quote=False)).encode("utf-8")
    listed = listed_files(manifest)
    if sorted(listed) != sorted(sources):
        sys.exit(f"{MANIFEST} lists {listed}, the package is made of {list(sources)}")

    output.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(output, "w") as package:
        package.writestr(entry("imsmanifest.xml"), manifest)
        for name in listed:
            package.writestr(entry(name), sources[name].read_bytes())


if __name__ == "__main__":
    main()
