#!/usr/bin/env python3
"""The SCORM 1.2 package as a platform reads it: its manifest, its files and its launched page.

Usage: package_test.py PACKAGE_ZIP PAGE_HTML EXERCISE_JSON TOOLS_JS CORE_JS [TITLE]
(the exercise file and the modules it was built with, to build it again; TITLE: the exercise's,
which the manifest shows; the heart's without it)
"""

import pathlib
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

CP = "http://www.imsproject.org/xsd/imscp_rootv1p1p2"
ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2"
HEART_TITLE = "Légender un schéma"
BUILD_PAGE = pathlib.Path(__file__).resolve().parents[1] / "build-page.mjs"


def tag(name):
    return f"{{{CP}}}{name}"


class Package(unittest.TestCase):
    zip_path = None
    page_path = None
    build = None  # the exercise file, the tools module, the core module
    title = HEART_TITLE

    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(cls.zip_path) as package:
            cls.names = package.namelist()
            cls.contents = {name: package.read(name) for name in cls.names}
        # Well-formed, or this throws.
        cls.manifest = ElementTree.fromstring(cls.contents["imsmanifest.xml"])

    def test_manifest_at_the_root_in_its_namespaces(self):
        self.assertIn("imsmanifest.xml", self.names)
        self.assertEqual(self.manifest.tag, tag("manifest"))
        text = self.contents["imsmanifest.xml"].decode("utf-8")
        self.assertIn(f'xmlns="{CP}"', text)
        self.assertIn(f'xmlns:adlcp="{ADLCP}"', text)

    def test_says_scorm_1_2(self):
        metadata = self.manifest.find(tag("metadata"))
        self.assertEqual(metadata.findtext(tag("schema")), "ADL SCORM")
        self.assertEqual(metadata.findtext(tag("schemaversion")), "1.2")

    def test_one_default_organization_with_one_item_launching_one_sco(self):
        organizations = self.manifest.find(tag("organizations"))
        found = organizations.findall(tag("organization"))
        self.assertEqual(len(found), 1)
        organization = found[0]
        self.assertEqual(organizations.get("default"), organization.get("identifier"))
        items = list(organization.iter(tag("item")))
        self.assertEqual(len(items), 1)
        self.assertEqual(organization.findtext(tag("title")), self.title)
        self.assertEqual(items[0].findtext(tag("title")), self.title)

        resources = self.manifest.find(tag("resources")).findall(tag("resource"))
        self.assertEqual(len(resources), 1)
        resource = resources[0]
        self.assertEqual(items[0].get("identifierref"), resource.get("identifier"))
        self.assertEqual(resource.get("type"), "webcontent")
        self.assertEqual(resource.get(f"{{{ADLCP}}}scormtype"), "sco")
        self.assertEqual(resource.get("href"), "legender-schema.html")

    def test_lists_every_file_and_holds_every_file_listed(self):
        resource = self.manifest.find(f"{tag('resources')}/{tag('resource')}")
        listed = [file.get("href") for file in resource.findall(tag("file"))]
        self.assertEqual(len(listed), len(set(listed)), "each file listed once")
        self.assertIn(resource.get("href"), listed)
        held = [name for name in self.names if name != "imsmanifest.xml"]
        self.assertEqual(sorted(held), sorted(listed))
        self.assertEqual(len(self.names), len(set(self.names)), "each file held once")

    def test_launches_the_page_byte_for_byte(self):
        self.assertEqual(self.contents["legender-schema.html"], self.page_path.read_bytes())

    def test_carries_the_licences(self):
        self.assertIn(b"GNU GENERAL PUBLIC LICENSE", self.contents["LICENSE.txt"])
        copyright_text = self.contents["copyright.txt"].decode("utf-8")
        self.assertIn("GPL-3.0-or-later", copyright_text)
        self.assertIn("DejaVu", copyright_text)
        self.assertIn("License: bitstream-vera", copyright_text)

    def test_opens_in_a_zip_reader_with_every_crc_right(self):
        with zipfile.ZipFile(self.zip_path) as package:
            self.assertIsNone(package.testzip())
            self.assertEqual(package.namelist()[0], "imsmanifest.xml")

    def test_has_an_identifier_of_its_own(self):
        identifier = self.manifest.get("identifier")
        self.assertRegex(identifier, r"^fr\.legender\.schema\.[0-9a-f]{16}$")
        # The organization and the item are the exercise's own too: a platform keeps tracks
        # against the item's identifier.
        organization = self.manifest.find(f"{tag('organizations')}/{tag('organization')}")
        item = organization.find(tag("item"))
        self.assertEqual(organization.get("identifier"), f"{identifier}.organization")
        self.assertEqual(item.get("identifier"), f"{identifier}.exercise")

    def test_two_builds_give_the_same_bytes(self):
        exercise, tools, core = self.build
        with tempfile.TemporaryDirectory() as work:
            page = pathlib.Path(work) / "again.html"
            again = pathlib.Path(work) / "again.zip"
            subprocess.run(["node", str(BUILD_PAGE), tools, core, exercise, str(page), str(again)],
                           check=True)
            self.assertEqual(page.read_bytes(), self.page_path.read_bytes())
            self.assertEqual(again.read_bytes(), self.zip_path.read_bytes())


if __name__ == "__main__":
    if len(sys.argv) not in (6, 7):
        sys.exit(__doc__)
    Package.zip_path, Package.page_path = (pathlib.Path(argument) for argument in sys.argv[1:3])
    Package.build = sys.argv[3:6]
    if len(sys.argv) == 7:
        Package.title = sys.argv[6]
    unittest.main(argv=sys.argv[:1], verbosity=2)
