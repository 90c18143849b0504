// Builds an exercise file's page and its SCORM 1.2 package with the exercise tools (the tools
// module, tools-api.js), whose writer a teacher's editor page runs too: the same file gives the
// same bytes here and there.
//
// The tools' loader checks the file first, and that its pictures lie beside it (the module has
// no files): each fault is printed, "FILE: where : what", as the loader words it, and nothing is
// written. Into web/page/index.html go the exercise's title, the style, the exercise file itself
// (a data block), the font the file names as a WOFF2 subset (a data block), the pictures it
// lists beside it as inline SVG, the core module (its wasm inlined), the platform hooks
// (scorm.js) and the page's script, with a Content-Security-Policy that allows exactly these
// inline parts. The package holds the page, web/scorm/imsmanifest.xml with the exercise's title,
// and the licences.
// Both files are written whole or not at all.
//
// Usage: node build-page.mjs TOOLS_JS CORE_JS EXERCISE_JSON PAGE_HTML PACKAGE_ZIP
//
// The font's subset (pyftsubset) is made once for each family and kept beside the tools module,
// in fonts/FAMILY.woff2, until the installed font changes.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { fileOf, fontSubset, stop, writeAll } from "./build-files.mjs";

const web = dirname(fileURLToPath(import.meta.url));
const root = dirname(web);
const me = basename(fileURLToPath(import.meta.url));

const [toolsPath, corePath, exercisePath, pagePath, packagePath] = process.argv.slice(2);
if (packagePath === undefined)
  stop(`usage: node ${me} TOOLS_JS CORE_JS EXERCISE_JSON PAGE_HTML PACKAGE_ZIP`);
const createExerciseTools = createRequire(import.meta.url)(resolve(toolsPath));
const tools = await createExerciseTools();

let text;
try {
  text = readFileSync(exercisePath, "utf8");
} catch (failure) {
  stop(`${exercisePath}: cannot read it: ${failure.message}`);
}
const faults = tools.check(text);
const folder = dirname(exercisePath);
const described = faults.length === 0 ? JSON.parse(text) : undefined;
// The pictures the file carries itself (pictureFiles) are not looked for beside it.
const carried = (name) => Object.hasOwn(described.pictureFiles ?? {}, name);
described?.pictures.forEach((name, index) => {
  if (!carried(name) && !fileOf(join(folder, name))?.isFile())
    faults.push(`pictures[${index}] : « ${name} » n'est pas à côté du fichier d'exercice`);
});
if (faults.length > 0) {
  stop(faults.map((fault) => `${exercisePath}: ${fault}`).join("\n") +
    `\n${me}: a faulty exercise file; no page written`);
}

const source = (path) => readFileSync(join(web, path), "utf8");
const pictures = {};
for (const name of described.pictures.filter((name) => !carried(name)))
  pictures[name] = readFileSync(join(folder, name), "utf8");
let page;
let zip;
try {
  page = tools.writePage({
    template: source("page/index.html"),
    style: source("page/style.css"),
    core: readFileSync(corePath, "utf8"),
    scorm: source("page/scorm.js"),
    script: source("page/exercise.js"),
    font: fontSubset(described.font.family, join(dirname(resolve(toolsPath)), "fonts"))
      .toString("base64"),
    exercise: text,
    pictures,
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
writeAll([[pagePath, page], [packagePath, zip]]);
