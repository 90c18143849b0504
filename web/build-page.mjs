// Builds an exercise file's page and its SCORM 1.2 package with the exercise tools (the tools
// module, tools-api.js), whose writer a teacher's editor page runs too: the same file gives the
// same bytes here and there.
//
// The tools' loader checks the file first, and that its pictures lie beside it (the module has
// no files): each fault is printed, "FILE: where: what", as the loader words it, and nothing is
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
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = dirname(fileURLToPath(import.meta.url));
const root = dirname(web);
const me = basename(fileURLToPath(import.meta.url));

// The characters of the page's texts and of French typing: Latin-1, the ligatures œ and Œ, Ÿ
// (the capital of ÿ), typographic quotes, apostrophes, dashes, the ellipsis, the narrow spaces
// of French punctuation and the euro sign. Others fall back on the device's own fonts.
const FONT_CHARACTERS =
  'U+0020-007E,U+00A0-00FF,U+0152-0153,U+0178,U+02BC,U+2009,U+2010-2011,U+2013-2014,' +
  'U+2018-2019,U+201C-201E,U+2026,U+202F,U+20AC';

function stop(message) {
  console.error(message);
  process.exit(1);
}

function fileOf(path) {
  return statSync(path, { throwIfNoEntry: false });
}

// The installed font of that family, as fontconfig finds it, subset to the page's characters.
function fontSubset(family, folder) {
  const [found, file] = execFileSync('fc-match',
    ['--format=%{family}\n%{file}', `${family}:weight=regular:slant=roman`],
    { encoding: 'utf8' }).split('\n');
  if (!found.split(',').includes(family))
    stop(`${me}: the exercise's font, ${family}, is not installed; no page written`);
  const subset = join(folder, `${family.replace(/[^A-Za-z0-9_-]/g, '_')}.woff2`);
  if (!(fileOf(subset)?.mtimeMs >= fileOf(file).mtimeMs)) {
    mkdirSync(folder, { recursive: true });
    const partial = `${subset}.${process.pid}`;
    execFileSync('pyftsubset', [file, `--unicodes=${FONT_CHARACTERS}`, '--flavor=woff2',
      '--layout-features=kern', '--no-hinting', '--desubroutinize', `--output-file=${partial}`],
    { stdio: ['ignore', 'ignore', 'ignore'] });
    renameSync(partial, subset);
  }
  return readFileSync(subset);
}

// Writes every file whole or, on any failure, leaves them all as they were... as far as a
// rename can: each is written aside first, then all are renamed into place.
function writeAll(files) {
  const partials = files.map(([path]) => `${dirname(path)}/.${basename(path)}.${process.pid}`);
  try {
    files.forEach(([path, bytes], index) => {
      mkdirSync(dirname(path), { recursive: true });
      writeFileSync(partials[index], bytes, { mode: 0o644 });
    });
    files.forEach(([path], index) => renameSync(partials[index], path));
  } finally {
    partials.forEach((partial) => rmSync(partial, { force: true }));
  }
}

const [toolsPath, corePath, exercisePath, pagePath, packagePath] = process.argv.slice(2);
if (packagePath === undefined)
  stop(`usage: node ${me} TOOLS_JS CORE_JS EXERCISE_JSON PAGE_HTML PACKAGE_ZIP`);
const createExerciseTools = createRequire(import.meta.url)(resolve(toolsPath));
const tools = await createExerciseTools();

let text;
try {
  text = readFileSync(exercisePath, 'utf8');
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
    faults.push(`pictures[${index}]: "${name}" is not beside the exercise file`);
});
if (faults.length > 0) {
  stop(faults.map((fault) => `${exercisePath}: ${fault}`).join('\n') +
    `\n${me}: a faulty exercise file; no page written`);
}

const source = (path) => readFileSync(join(web, path), 'utf8');
const pictures = {};
for (const name of described.pictures.filter((name) => !carried(name)))
  pictures[name] = readFileSync(join(folder, name), 'utf8');
let page;
let zip;
try {
  page = tools.writePage({
    template: source('page/index.html'),
    style: source('page/style.css'),
    core: readFileSync(corePath, 'utf8'),
    scorm: source('page/scorm.js'),
    script: source('page/exercise.js'),
    font: fontSubset(described.font.family, join(dirname(resolve(toolsPath)), 'fonts'))
      .toString('base64'),
    exercise: text,
    pictures,
  });
  zip = tools.writePackage(page, {
    manifestTemplate: source('scorm/imsmanifest.xml'),
    // The program and its pictures are GPL-3.0-or-later (LICENSE); copyright says so, and
    // carries the embedded font's licence.
    licence: readFileSync(join(root, 'LICENSE'), 'utf8'),
    copyright: readFileSync(join(root, 'debian', 'copyright'), 'utf8'),
  });
} catch (failure) {
  stop(`${exercisePath}: ${failure.message}; no page written`);
}
writeAll([[pagePath, page], [packagePath, zip]]);
