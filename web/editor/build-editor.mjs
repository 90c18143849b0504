// Builds the teacher's editor into one self-contained page: web/editor/editor.html with its style
// and script (its modules and DOMPurify, bundled and minified by esbuild), the tools module (the
// exercise loader, the page's writer and the spelling suggestions) and gzipped data blocks in
// base64: the tools' wasm and the core's, which the editor hands back to their modules, and what the editor gives the tools to write an exercise's page and
// package, the very parts build-page.mjs gives them (the page's template, style, core, platform
// hooks and script, the fonts' subsets, the SCORM manifest and the licences), with the heart's
// exercise and diagram as a worked example.
// A Content-Security-Policy allows the editor's inline scripts and the exercise page's own (a page
// tried inside the editor runs under both policies), by their hashes, and inline styles, and
// forbids every connection.
// esbuild, DOMPurify and Zopfli come from web/editor/node_modules (npm ci, which the build runs).
//
// Usage: node build-editor.mjs TOOLS_JS CORE_JS EDITOR_HTML
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipAsync } from "@gfx/zopfli";
import * as esbuild from "esbuild";
import { fontSubset, pageSources, stop, writeAll } from "../build-files.mjs";

const editor = dirname(fileURLToPath(import.meta.url));
const web = dirname(editor);
const root = dirname(web);
const me = basename(fileURLToPath(import.meta.url));
// The editor's budget: 256 KiB, and 24 more for printing worksheets and answer keys, the checks
// and the keyboard's comforts a teacher's first try asked for, what the page shows after the
// marking, the loader's French messages and DOMPurify's cleaning of SVGs.
const LIMIT = 280 * 1024;
// The faces an exercise made in the editor can be written in: the heart's, and its wider sister.
const FAMILIES = ["DejaVu Sans Condensed", "DejaVu Sans"];

const [toolsPath, corePath, output] = process.argv.slice(2);
if (output === undefined)
  stop(`usage: node ${me} TOOLS_JS CORE_JS EDITOR_HTML`);
const read = (path) => readFileSync(path, "utf8");
const heartFile = join(root, "exercises", "coeur", "coeur.json");
const heart = JSON.parse(read(heartFile));
const fonts = join(dirname(resolve(toolsPath)), "fonts");
// A module's script and its inlined wasm, apart: the wasm travels gzipped in a block of its own,
// a third of its base64 size.
const WASM_DATA = /"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
function withoutWasm(path) {
  const script = read(path);
  const inlined = script.match(WASM_DATA);
  if (!inlined)
    stop(`${me}: no inlined wasm in ${path}`);
  return {
    before: script.slice(0, inlined.index) + '"data:application/octet-stream;base64,',
    after: script.slice(inlined.index + inlined[0].length - 1),
    wasm: Buffer.from(inlined[1], "base64"),
  };
}
const core = withoutWasm(corePath);
const page = pageSources();
// The core's script goes whole into every page: the editor puts its wasm back between these two.
const parts = {
  template: page.template,
  style: page.style,
  coreBefore: core.before,
  coreAfter: core.after,
  scorm: page.scorm,
  script: page.script,
  fonts: Object.fromEntries(FAMILIES.map((family) =>
    [family, fontSubset(family, fonts).toString("base64")])),
  manifest: read(join(web, "scorm", "imsmanifest.xml")),
  licence: read(join(root, "LICENSE")),
  copyright: read(join(root, "debian", "copyright")),
  heart: read(heartFile),
  heartPictures: { "heart.svg": read(join(dirname(heartFile), "heart.svg")) },
};

// The heart's page, as the tools write it: its policy names the hashes of the page's scripts,
// which a page tried in the editor must be allowed too.
const tools = await createRequire(import.meta.url)(resolve(toolsPath))();
const heartPictures = Object.fromEntries(heart.pictures.map((name) =>
  [name, read(join(dirname(heartFile), name))]));
const heartPage = new TextDecoder().decode(tools.writePage({
  template: parts.template, style: parts.style, core: read(corePath), scorm: parts.scorm,
  script: parts.script, font: parts.fonts[heart.font.family], exercise: parts.heart,
  pictures: heartPictures,
}));
const pagePolicy = heartPage.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
const sources = (directive) =>
  pagePolicy.split("; ").find((part) => part.startsWith(directive + " ")).split(" ")
    .filter((token) => token.startsWith("'sha256-"));

// The editor's ES modules and the SVG sanitiser (web/editor/node_modules, npm ci from
// package-lock.json) in one minified script, from editor.js down. editor.js waits for the tools
// module at its top level, which a script cannot: the bundle runs in one async function.
async function bundle(entry) {
  const { outputFiles } = await esbuild.build({
    entryPoints: [join(editor, entry)], bundle: true, format: "esm", minify: true, write: false,
    charset: "utf8", legalComments: "eof", logLevel: "error",
  });
  return `"use strict";(async()=>{${outputFiles[0].text.trim()}})();`;
}
// The tools module's glue, minified: its top-level createExerciseTools stays named.
async function minified(script) {
  return (await esbuild.transform(script, { minify: true, charset: "utf8", logLevel: "error" }))
    .code.trim();
}
// Nothing in a script may close its element early.
const inline = (script, name) => {
  if (/<\/script/i.test(script))
    stop(`${me}: ${name} holds "</script", which would end the page's script`);
  return script;
};

const hash = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
// The tools' own wasm is handed back to their module as its wasmBinary.
const toolsModule = withoutWasm(toolsPath);
const toolsText = inline(await minified(toolsModule.before + toolsModule.after), "the tools module");
// The editor's style, then that of its printed sheets (print.js), minified.
const style = (await esbuild.transform(["editor.css", "print.css"].map((sheet) =>
  read(join(editor, sheet))).join("\n"), { loader: "css", minify: true, charset: "utf8",
  logLevel: "error" })).code.trim();
const script = inline(await bundle("editor.js"), "the editor's script");
const policy = [
  "default-src 'none'",
  `script-src ${[hash(toolsText), hash(script), ...sources("script-src")].join(" ")} 'wasm-unsafe-eval'`,
  // Each exercise's page has a style sheet of its own, which places its elements: a page tried
  // in the editor's frame, under this policy too, could not be named here by its hash. Its own
  // policy still names it, and nothing a style could ask for (an image, a font, a connection
  // to a server) is allowed but data: URLs.
  "style-src 'unsafe-inline'",
  "img-src data:",
  "font-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");
// Zopfli's gzip, a tenth smaller than zlib's best, which the browser's DecompressionStream reads
// the same.
const packed = async (bytes) => Buffer.from(await gzipAsync(bytes, { numiterations: 15 }))
  .toString("base64");
const filled = {
  CSP: policy,
  STYLE: style,
  TOOLS: toolsText,
  SCRIPT: script,
  PARTS: await packed(Buffer.from(JSON.stringify(parts), "utf8")),
  WASM: await packed(toolsModule.wasm),
  COREWASM: await packed(core.wasm),
};
// Each @NAME@ filled in one pass: a part's own text is never searched for placeholders.
const html = Buffer.from(read(join(editor, "editor.html")).replace(/@([A-Z]+)@/g, (whole, name) => {
  if (!Object.hasOwn(filled, name))
    stop(`${me}: no part for the placeholder ${whole}`);
  return filled[name];
}), "utf8");
if (html.length > LIMIT) {
  const sizes = Object.entries(filled).map(([name, text]) => `${name} ${Buffer.byteLength(text)}`);
  stop(`${output}: ${html.length} bytes, over the editor's ${LIMIT} bytes (${sizes.join(", ")}); nothing written`);
}
writeAll([[output, html]]);
