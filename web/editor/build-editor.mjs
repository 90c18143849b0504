// Builds the teacher's editor into one self-contained page: web/editor/editor.html with its style
// and script, the tools module (the exercise loader, the page's writer and the spelling
// suggestions) and two gzipped data blocks in base64: the tools' wasm, which the editor hands
// back to the module, and what the editor gives the tools to write an exercise's page and
// package, the very parts build-page.mjs gives them (the page's template, style, core, platform
// hooks and script, the fonts' subsets, the SCORM manifest and the licences), with the heart's
// exercise and diagram as a worked example.
// A Content-Security-Policy allows the editor's inline scripts and the exercise page's own (a page
// tried inside the editor runs under both policies), by their hashes, and inline styles, and
// forbids every connection.
//
// Usage: node build-editor.mjs TOOLS_JS CORE_JS EDITOR_HTML
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { fontSubset, stop, writeAll } from "../build-files.mjs";

const editor = dirname(fileURLToPath(import.meta.url));
const web = dirname(editor);
const root = dirname(web);
const me = basename(fileURLToPath(import.meta.url));
// The editor's budget: 256 KiB, 8 more for printing worksheets and answer keys, 8 more for
// the checks and the keyboard's comforts a teacher's first try asked for, and what the page
// learnt to show after the marking (its marks, notes and buttons).
const LIMIT = 272 * 1024;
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
// The core's script goes whole into every page: the editor puts its wasm back between these two.
const parts = {
  template: read(join(web, "page", "index.html")),
  style: read(join(web, "page", "style.css")),
  coreBefore: core.before,
  coreAfter: core.after,
  scorm: read(join(web, "page", "scorm.js")),
  script: read(join(web, "page", "exercise.js")),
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

// The editor's ES modules in one script, from editor.js down: each module's body in a function of
// its own, run once, before those that import it, and giving them what it exports. The modules
// import and export in two forms only, which this reads: `import { a, b as c } from "./m.js";`
// and `export` before a declaration.
const IMPORT = /^import \{([^}]*)\} from "\.\/([a-z-]+\.js)";\n/gm;
const EXPORT = /^export (?:async function|function|const|let|class) ([A-Za-z_$][\w$]*)/gm;
function bundle(entry) {
  const scopes = [];
  const done = new Map();
  const scopeName = (file) => `module_${file.replace(/\.js$/, "").replaceAll("-", "_")}`;
  const add = (file, trail) => {
    if (done.has(file))
      return;
    if (trail.includes(file))
      stop(`${me}: ${[...trail, file].join(" imports ")}: modules that import each other`);
    let text = read(join(editor, file));
    const imports = [...text.matchAll(IMPORT)];
    imports.forEach(([, , from]) => add(from, [...trail, file]));
    const exported = [...text.matchAll(EXPORT)].map(([, name]) => name);
    text = text.replace(IMPORT, (whole, names, from) =>
      `const {${names.replace(/\bas\b/g, ":")}} = ${scopeName(from)};\n`)
      .replace(/^export /gm, "");
    const left = text.match(/^\s*(?:import|export)\b.*$/m);
    if (left)
      stop(`${me}: ${file}: "${left[0].trim()}", which the bundling cannot read`);
    // The page carries the code alone, without its comments and indents (which a template
    // literal over several lines would keep: there is none).
    text = text.split("\n").filter((line, n) => {
      if ((line.match(/`/g) || []).length % 2 !== 0)
        stop(`${me}: ${file}:${n + 1}: a template literal over several lines`);
      return !/^\s*(\/\/.*)?$/.test(line);
    }).map((line) => line.trimStart()).join("\n");
    done.set(file, true);
    scopes.push(file === entry ? text.trim()
      : `const ${scopeName(file)} = (() => {\n${text.trim()}\nreturn { ${exported.join(", ")} };\n})();`);
  };
  add(entry, []);
  // The whole in one async function: editor.js waits for the tools module.
  return `'use strict';\n(async () => {\n${scopes.join("\n")}\n})();`;
}

const hash = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
// The tools' own wasm is handed back to their module as its wasmBinary.
const toolsModule = withoutWasm(toolsPath);
const toolsText = (toolsModule.before + toolsModule.after).replaceAll("</script", "<\\/script")
  .trim();
// The editor's style, then that of its printed sheets (print.js).
const style = ["editor.css", "print.css"].map((sheet) => read(join(editor, sheet)).trim())
  .join("\n");
const script = bundle("editor.js");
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
const packed = (bytes) => gzipSync(bytes, { level: 9 }).toString("base64");
const filled = {
  CSP: policy,
  STYLE: style,
  TOOLS: toolsText,
  SCRIPT: script,
  PARTS: packed(Buffer.from(JSON.stringify(parts), "utf8")),
  WASM: packed(toolsModule.wasm),
  COREWASM: packed(core.wasm),
};
// Each @NAME@ filled in one pass: a part's own text is never searched for placeholders.
const html = Buffer.from(read(join(editor, "editor.html")).replace(/@([A-Z]+)@/g, (whole, name) => {
  if (!Object.hasOwn(filled, name))
    stop(`${me}: no part for the placeholder ${whole}`);
  return filled[name];
}), "utf8");
if (html.length > LIMIT)
  stop(`${output}: ${html.length} bytes, over the editor's ${LIMIT} bytes; nothing written`);
writeAll([[output, html]]);
