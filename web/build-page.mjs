// Builds an exercise file's page and its SCORM 1.2 package with the exercise tools, whose writer a
// teacher's editor page runs too: the same file gives the same bytes here and there.
//
// The tools' loader reads the file and its pictures (the build's module, exercise-file-tools,
// tools-file-api.js): nothing here reads or parses the file itself. Each fault is printed,
// "FILE: where : what", as the loader words it, and nothing is written: an earlier page and
// package of that name are removed. Into web/page/index.html go the exercise's title, the style,
// the exercise file itself (a data block), the font the file names as a WOFF2 subset, the
// pictures beside it as images of their bytes, the core module (its wasm inlined), the platform
// hooks (scorm.js) and the page's script, with a Content-Security-Policy that allows exactly
// these inline scripts and styles. The package holds the page, web/scorm/imsmanifest.xml with
// the exercise's title, and the licences. Both files are written whole or not at all.
// With DEPFILE, the files read are listed there for the build (a Ninja depfile).
//
// Usage: node build-page.mjs FILE_TOOLS_JS CORE_JS EXERCISE_JSON PAGE_HTML PACKAGE_ZIP [DEPFILE]
//
// The font's subset (pyftsubset) is made once for each family and kept beside the tools module,
// in fonts/FAMILY.woff2, until the installed font changes.
import { readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { fontSubset, pageSources, stop, writeAll } from "./build-files.mjs";

const web = dirname(fileURLToPath(import.meta.url));
const root = dirname(web);
const me = basename(fileURLToPath(import.meta.url));

const [toolsPath, corePath, exercisePath, pagePath, packagePath, depfile] =
  process.argv.slice(2);
if (packagePath === undefined) {
  stop(`usage: node ${me} FILE_TOOLS_JS CORE_JS EXERCISE_JSON PAGE_HTML PACKAGE_ZIP ` +
    "[DEPFILE]");
}
const createExerciseTools = createRequire(import.meta.url)(resolve(toolsPath));
const tools = await createExerciseTools();

const file = tools.readFile(resolve(exercisePath));
if (file.faults.length > 0) {
  for (const path of [pagePath, packagePath])
    rmSync(path, { force: true });
  stop(file.faults.map((fault) => `${exercisePath}: ${fault}`).join("\n") +
    `\n${me}: a faulty exercise file; no page written`);
}

const source = (path) => readFileSync(join(web, path), "utf8");
const parts = pageSources();
let page;
let zip;
try {
  page = tools.writePage({
    template: parts.template,
    style: parts.style,
    core: readFileSync(corePath, "utf8"),
    scorm: parts.scorm,
    script: parts.script,
    font: fontSubset(file.family, join(dirname(resolve(toolsPath)), "fonts")).toString("base64"),
    exercise: file.exercise,
    pictures: file.pictures,
  });
  zip = tools.writePackage(page, {
    manifestTemplate: source("scorm/imsmanifest.xml"),
    // The program and its pictures are GPL-3.0-or-later (LICENSE); copyright says so, and
    // carries the embedded font's licence.
    licence: readFileSync(join(root, "LICENSE"), "utf8"),
    copyright: readFileSync(join(root, "debian", "copyright"), "utf8"),
  });
} catch (failure) {
  stop(`${exercisePath}: ${failure.message}; no page written`);
}
const written = [[pagePath, page], [packagePath, zip]];
if (depfile !== undefined) {
  // A name may hold a space, or signs the depfile's syntax gives a meaning.
  const escaped = (path) => path.replace(/[ #\\]/g, "\\$&").replaceAll("$", "$$$$");
  const folder = dirname(resolve(exercisePath));
  const read = [resolve(exercisePath),
    ...Object.keys(file.pictures).map((name) => join(folder, name))];
  written.push([depfile, `${escaped(resolve(pagePath))}: ${read.map(escaped).join(" ")}\n`]);
}
writeAll(written);
