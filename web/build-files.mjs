// What the build's writers share: the font's subset, kept between builds, and writing files
// whole or not at all.
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// The characters of the page's texts and of French typing: Latin-1, the ligatures œ and Œ, Ÿ
// (the capital of ÿ), typographic quotes, apostrophes, dashes, the ellipsis, the narrow spaces
// of French punctuation and the euro sign. Others fall back on the device's own fonts.
const FONT_CHARACTERS =
  "U+0020-007E,U+00A0-00FF,U+0152-0153,U+0178,U+02BC,U+2009,U+2010-2011,U+2013-2014," +
  "U+2018-2019,U+201C-201E,U+2026,U+202F,U+20AC";

const web = dirname(fileURLToPath(import.meta.url));
const SUBSETTER = join(web, "font-subset.py");

// The page's own parts as every page carries them: its template, and its style sheet and scripts
// minified by Debian's esbuild (a build dependency), so that a page keeps within its budget. The
// build and the editor both take them from here: a page the editor writes has the bytes of one
// written at build time.
export function pageSources() {
  const source = (name) => readFileSync(join(web, "page", name), "utf8");
  const minified = (name, loader) => execFileSync("esbuild",
    ["--minify", `--loader=${loader}`, "--charset=utf8", "--log-level=error"],
    { input: source(name), encoding: "utf8" }).trim();
  return {
    template: source("index.html"),
    style: minified("style.css", "css"),
    scorm: minified("scorm.js", "js"),
    script: minified("exercise.js", "js"),
  };
}

export function stop(message) {
  console.error(message);
  process.exit(1);
}

export function fileOf(path) {
  return statSync(path, { throwIfNoEntry: false });
}

// The installed font of that family, as fontconfig finds it, subset to the page's characters.
export function fontSubset(family, folder) {
  const [found, file] = execFileSync("fc-match",
    ["--format=%{family}\n%{file}", `${family}:weight=regular:slant=roman`],
    { encoding: "utf8" }).split("\n");
  if (!found.split(",").includes(family))
    stop(`the exercise's font, ${family}, is not installed; nothing written`);
  const subset = join(folder, `${family.replace(/[^A-Za-z0-9_-]/g, "_")}.woff2`);
  if (!(fileOf(subset)?.mtimeMs >= Math.max(fileOf(file).mtimeMs, fileOf(SUBSETTER).mtimeMs))) {
    mkdirSync(folder, { recursive: true });
    const partial = `${subset}.${process.pid}`;
    execFileSync(SUBSETTER, [file, FONT_CHARACTERS, partial],
      { stdio: ["ignore", "ignore", "ignore"] });
    renameSync(partial, subset);
  }
  return readFileSync(subset);
}

// Writes every file whole or, on any failure, leaves them all as they were... as far as a
// rename can: each is written aside first, then all are renamed into place.
export function writeAll(files) {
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

