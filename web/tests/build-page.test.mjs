// The page's and the package's writing: through the tools module's functions, as the editor
// page calls them, and through web/build-page.mjs, as scripts/web.sh runs it: every part goes in
// as written, the policy's hashes are those of the page's own scripts and styles, the exercise
// file goes in whole, the heart's page keeps to its budget, and a faulty file or an oversized
// page writes nothing at all. A hostile exercise folder: pictures that are markup, links out of
// the folder, a file nested deep, odd encodings.
// Usage: node build-page.test.mjs TOOLS_JS CORE_JS FILE_TOOLS_JS (the real modules)
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync,
} from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { pageSources } from "../build-files.mjs";

const [toolsPath, corePath, fileToolsPath] = process.argv.slice(2).map((path) => resolve(path));
const web = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const buildPage = join(web, "build-page.mjs");
const heartFolder = join(web, "..", "exercises", "coeur");
const heart = join(heartFolder, "coeur.json");
const tools = await createRequire(import.meta.url)(toolsPath)();
// The page's own parts as every writer gives them (minified).
const ourParts = pageSources();
// A stand-in core, which the page carries but the writing never runs.
const STAND_IN_CORE = "createExerciseCore();";
// Texts a script may well hold: the placeholders' own names, in a comment or a string.
const PLACEHOLDER_NAMES = "/* @CSP@ @STYLE@ @SCRIPT@ @CORE@ */";
// The heart's page must stay this light: pupils open it on school networks and old tablets.
const HEART_BUDGET = 128 * 1024;
const PAGE_LIMIT = 20 * 1024 * 1024;

const text = (bytes) => new TextDecoder().decode(bytes);
const policyOf = (html) =>
  html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
// The page's scripts are its <script> elements and the one it runs later, from its text.
const opening = (element) =>
  (element === "script" ? '<script(?: type="text/plain")?>' : `<${element}>`);
const hashes = (html, element) =>
  [...html.matchAll(new RegExp(`${opening(element)}(.*?)</${element}>`, "gs"))].map(
    (found) => `'sha256-${createHash("sha256").update(found[1], "utf8").digest("base64")}'`);
const sources = (policy, directive) => {
  const rule = policy.split("; ").find((one) => one.split(" ")[0] === directive) ?? "";
  return rule.split(" ").filter((value) => value.startsWith("'sha256-"));
};
function assertPolicyNamesEveryScriptAndStyle(html) {
  const policy = policyOf(html);
  assert.deepEqual(sources(policy, "script-src"), hashes(html, "script"));
  assert.deepEqual(sources(policy, "style-src"), hashes(html, "style"));
  assert.match(policy, /^default-src 'none'; /);
}

// The tags of a WOFF2 font's tables, from its table directory.
function woff2Tables(font) {
  const KNOWN = ["cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "cvt ", "fpgm",
    "glyf", "loca", "prep", "CFF ", "VORG", "EBDT", "EBLC", "gasp", "hdmx", "kern", "LTSH", "PCLT",
    "VDMX", "vhea", "vmtx", "BASE", "GDEF", "GPOS", "GSUB"];
  assert.equal(font.toString("latin1", 0, 4), "wOF2");
  const tags = [];
  let offset = 48;
  const base128 = () => {
    let value = 0;
    for (;;) {
      const byte = font[offset++];
      value = value * 128 + (byte & 0x7f);
      if (!(byte & 0x80))
        return value;
    }
  };
  for (let table = font.readUInt16BE(12); table > 0; table--) {
    const flags = font[offset++];
    let tag = KNOWN[flags & 0x3f] ?? `#${flags & 0x3f}`;
    if ((flags & 0x3f) === 63) {
      tag = font.toString("latin1", offset, offset + 4);
      offset += 4;
    }
    base128();
    const transform = flags >> 6;
    if (["glyf", "loca"].includes(tag) ? transform === 0 : transform !== 0)
      base128();
    tags.push(tag);
  }
  return tags;
}

function inFolder(body) {
  const folder = mkdtempSync(join(tmpdir(), "build-page-"));
  try {
    return body(folder);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The heart's file, changed, with its pictures beside it, in a folder.
function heartCopy(folder, change = () => {}, name = "coeur.json") {
  const exercise = JSON.parse(readFileSync(heart, "utf8"));
  for (const picture of exercise.pictures)
    writeFileSync(join(folder, picture), readFileSync(join(heartFolder, picture)));
  change(exercise);
  const path = join(folder, name);
  writeFileSync(path, JSON.stringify(exercise));
  return path;
}

function build(exercise, folder, core = STAND_IN_CORE) {
  const corePathHere = core === null ? corePath : join(folder, "core.js");
  if (core !== null)
    writeFileSync(corePathHere, core);
  const page = join(folder, "page.html");
  const zip = join(folder, "page.zip");
  const run = spawnSync("node", [buildPage, fileToolsPath, corePathHere, exercise, page, zip],
    { encoding: "utf8" });
  return { run, page, zip };
}

describe("writePage", () => {
  const TEMPLATE = '<meta http-equiv="Content-Security-Policy" content="@CSP@">' +
    "<title>@TITLE@</title>" +
    "<style>@STYLE@</style><script>@CORE@</script><script>@SCRIPT@</script>";
  // The heart's file titled otherwise, with its pictures.
  const heartFile = JSON.parse(readFileSync(heart, "utf8"));
  const exercise = JSON.stringify({ ...heartFile, title: "Un titre" });
  const pictures = Object.fromEntries(heartFile.pictures.map(
    (picture) => [picture, readFileSync(join(heartFolder, picture), "utf8")]));
  const parts = { template: TEMPLATE, style: "p{}", core: `core(); ${PLACEHOLDER_NAMES}`,
    script: "page();", exercise, pictures };

  it("puts a part naming placeholders in as written, and names every script and style", () => {
    const html = text(tools.writePage(parts));
    assert.ok(html.includes(`<script>core(); ${PLACEHOLDER_NAMES}</script>`), html);
    assert.ok(html.endsWith("<script>page();</script>"), html);
    assert.ok(html.includes("<title>Un titre</title>"), html);
    assert.doesNotMatch(html.replace(PLACEHOLDER_NAMES, ""), /@[A-Z]+@/);
    assertPolicyNamesEveryScriptAndStyle(html);
  });

  it("refuses a placeholder without a part, and a policy inside a script", () => {
    assert.throws(() => tools.writePage({ ...parts, template: `${TEMPLATE}@NOPE@` }),
      /no part for the placeholder @NOPE@/);
    assert.throws(() => tools.writePage({ ...parts, template: "<script>@CSP@</script>" }),
      /the policy's placeholder is inside a script or a style/);
  });

  it("refuses a picture the exercise lists but was not given", () => {
    const [missing, ...given] = heartFile.pictures;
    const some = Object.fromEntries(given.map((picture) => [picture, pictures[picture]]));
    assert.throws(() => tools.writePage({ ...parts, pictures: some }),
      new RegExp(`the picture ${missing.replace(".", "\\.")} is not given`));
  });
});

// The editor's module reads a file's bytes as the build's does: a byte order mark is taken, a
// byte that is not UTF-8 is named by its offset.
describe("check", () => {
  const heartBytes = readFileSync(heart);
  it("takes a file that starts with a byte order mark", () => {
    assert.deepEqual(tools.check(Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]), heartBytes])),
      []);
  });
  it("refuses a byte that is not UTF-8, by its offset", () => {
    const at = heartBytes.indexOf("é");
    const latin1 = Buffer.concat([heartBytes.subarray(0, at), Buffer.from([0xE9]),
      heartBytes.subarray(at + 2)]);
    assert.deepEqual(tools.check(new Uint8Array(latin1)), ["le fichier n'est pas en UTF-8 : " +
      `l'octet à la position ${at} (en comptant depuis 0) n'en est pas`]);
  });
});

describe("writePackage", () => {
  const page = (title) => `<script type="application/json" id="exercise">${
    JSON.stringify({ title }).replaceAll("<", "\\u003c")}</script>`;
  const parts = {
    manifestTemplate: readFileSync(join(web, "scorm", "imsmanifest.xml"), "utf8"),
    licence: "L", copyright: "C" };
  const identifier = (zip) => text(zip).match(/<manifest identifier="([^"]*)"/)[1];
  // The manifest's, the organization's and the item's identifiers: a platform keeps a pupil's
  // tracks against the item's.
  const identifiers = (zip) => ["manifest", "organization", "item"].map((element) =>
    text(zip).match(new RegExp(`<${element} identifier="([^"]*)"`))[1]);

  it("gives each title its own identifiers, and the same bytes again for the same page", () => {
    const heart = tools.writePackage(page("Légender un schéma"), parts);
    const flower = tools.writePackage(page("Légender une fleur"), parts);
    assert.notEqual(identifier(heart), identifier(flower));
    identifiers(heart).forEach((heartOne, n) => assert.notEqual(heartOne, identifiers(flower)[n]));
    assert.equal(new Set([...identifiers(heart), ...identifiers(flower)]).size, 6);
    assert.deepEqual(tools.writePackage(page("Légender un schéma"), parts), heart);
  });

  it("keeps the identifiers of a new version of the same exercise", () => {
    const first = tools.writePackage(page("Légender un schéma"), parts);
    const newer = `<script type="application/json" id="exercise">${JSON.stringify(
      { title: "Légender un schéma", marking: { scale: 20 } })}</script>`;
    assert.deepEqual(identifiers(tools.writePackage(newer, parts)), identifiers(first));
  });

  it("writes the title as XML text", () => {
    const zip = text(tools.writePackage(page("<b> & </b>"), parts));
    assert.ok(zip.includes("<title>&lt;b&gt; &amp; &lt;/b&gt;</title>"));
  });

  it("refuses a page without an exercise", () => {
    assert.throws(() => tools.writePackage("<p>no exercise</p>", parts), /no exercise/);
  });
});

describe("build-page.mjs", () => {
  it("writes the page with a policy for its own scripts, and its package, alone", () => inFolder(
    (folder) => {
      const exercise = heartCopy(folder);
      const { run, page } = build(exercise, folder, `${STAND_IN_CORE} ${PLACEHOLDER_NAMES}`);
      assert.equal(run.status, 0, run.stderr);
      const html = readFileSync(page, "utf8");
      // The core as text, which the page's script runs once the page is on screen.
      assert.ok(html.includes(
        `<script type="text/plain">${STAND_IN_CORE} ${PLACEHOLDER_NAMES}</script>`));
      // The loader checks the file at build time; the page carries the core alone.
      assert.ok(!html.includes("createExerciseTools"));
      assertPolicyNamesEveryScriptAndStyle(html);
      // The heart's pictures are drawings, which the page draws as its own markup.
      assert.match(html, /<symbol id="picture-heart" viewBox="[^"]+">/);
      assert.equal(readdirSync(folder).filter((file) => file.startsWith(".")).length, 0);
    }));

  it("puts the exercise in whole, closing no element", () => inFolder((folder) => {
    const title = "</script><script>alert(1)</script> & <!-- é";
    const exercise = heartCopy(folder, (file) => { file.title = title; });
    const { run, page } = build(exercise, folder);
    assert.equal(run.status, 0, run.stderr);
    const html = readFileSync(page, "utf8");
    const block = html.match(/<script type="application\/json" id="exercise">(.*?)<\/script>/s)[1];
    assert.ok(!block.includes("<"));
    assert.deepEqual(JSON.parse(block), JSON.parse(readFileSync(exercise, "utf8")));
    assert.ok(html.includes("<title>&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; &amp; " +
      "&lt;!-- é</title>"));
    assert.equal(html.match(/<script(?: type="text\/plain")?>/g).length, 3);
    assertPolicyNamesEveryScriptAndStyle(html);
  }));

  it("gives the loader's faults for a faulty file, and writes nothing", () => inFolder((folder) => {
    const exercise = heartCopy(folder, (file) => {
      file.boxes[3].full = [];
      delete file.title;
    }, "faulty.json");
    const { run, page, zip } = build(exercise, folder);
    assert.notEqual(run.status, 0);
    assert.ok(run.stderr.includes(`${exercise}: title : ce champ manque`), run.stderr);
    assert.ok(run.stderr.includes(`${exercise}: boxes[3].full : il faut au moins une réponse juste`), run.stderr);
    assert.ok(run.stderr.includes("no page written"), run.stderr);
    assert.deepEqual(readdirSync(folder).filter((file) => file.startsWith("page.")), [],
      [page, zip].join());
  }));

  it("names a missing picture, and writes nothing", () => inFolder((folder) => {
    const exercise = heartCopy(folder);
    rmSync(join(folder, "heart.svg"));
    const { run } = build(exercise, folder);
    assert.notEqual(run.status, 0);
    assert.ok(run.stderr.includes(
      `${exercise}: pictures[0] : « heart.svg » n'est pas à côté du fichier d'exercice`), run.stderr);
    assert.ok(!readdirSync(folder).includes("page.html"));
  }));

  it("looks for no carried picture beside the file, and makes no symbol of it", () =>
    inFolder((folder) => {
      const flowerFolder = join(web, "tests", "fixtures", "fleur");
      for (const file of ["fleur.json", "monte.svg", "descend.svg"])
        writeFileSync(join(folder, file), readFileSync(join(flowerFolder, file)));
      const { run, page } = build(join(folder, "fleur.json"), folder);
      assert.equal(run.status, 0, run.stderr);
      const symbols = [...readFileSync(page, "utf8").matchAll(/<symbol id="(picture-[^"]+)"/g)];
      assert.deepEqual(symbols.map((found) => found[1]), ["picture-monte", "picture-descend"]);
    }));

  it("stops on a font not installed", () => inFolder((folder) => {
    const exercise = heartCopy(folder, (file) => { file.font.family = "Nowhere Sans"; });
    const { run } = build(exercise, folder);
    assert.notEqual(run.status, 0);
    assert.ok(run.stderr.includes("the exercise's font, Nowhere Sans, is not installed"),
      run.stderr);
    assert.ok(!readdirSync(folder).includes("page.html"));
  }));

  it("refuses an oversized page and leaves the last page and package as they were", () =>
    inFolder((folder) => {
      const exercise = heartCopy(folder);
      writeFileSync(join(folder, "page.html"), "the last page");
      writeFileSync(join(folder, "page.zip"), "the last package");
      const { run, page, zip } = build(exercise, folder,
        `${STAND_IN_CORE}//${"x".repeat(PAGE_LIMIT)}`);
      assert.notEqual(run.status, 0);
      assert.ok(run.stderr.includes(`over the ${PAGE_LIMIT}`), run.stderr);
      assert.equal(readFileSync(page, "utf8"), "the last page");
      assert.equal(readFileSync(zip, "utf8"), "the last package");
    }));

  it("keeps the heart's page, with the real core, under its budget", () => inFolder((folder) => {
    const { run, page } = build(heart, folder, null);
    assert.equal(run.status, 0, run.stderr);
    const size = readFileSync(page).length;
    assert.ok(size <= HEART_BUDGET, `the heart's page weighs ${size} bytes`);
  }));

  it("keeps the font's hinting programs, without which WebKit sets small letters apart", () =>
    inFolder((folder) => {
      const exercise = heartCopy(folder, (file) => { file.font.family = "DejaVu Sans"; });
      const { run, page } = build(exercise, folder);
      assert.equal(run.status, 0, run.stderr);
      const font = Buffer.from(readFileSync(page, "utf8")
        .match(/url\(data:font\/woff2;base64,([A-Za-z0-9+/=]+)\)/)[1], "base64");
      const tables = woff2Tables(font);
      for (const tag of ["cvt ", "fpgm", "prep", "glyf", "hmtx", "GPOS"])
        assert.ok(tables.includes(tag), `the page's font has no ${tag} table: ${tables}`);
    }));

  // What a picture or a text of a colleague's folder may hold.
  const SCRIPT = '<script>document.title="PWNED"</script>';
  const HOSTILE_SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">' +
    `${SCRIPT}<style>textarea{display:none}</style>` +
    '<foreignObject><meta http-equiv="refresh" content="0;url=http://127.0.0.1:9/"/>' +
    '</foreignObject><a href="http://127.0.0.1:9/"><rect width="10" height="10"/></a></svg>';
  const sha256 = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
  const ourSource = (path) => ({ "page/scorm.js": ourParts.scorm,
    "page/exercise.js": ourParts.script, "page/style.css": ourParts.style })[path];

  it("keeps a script in every text and picture out of the page's markup and policy", () =>
    inFolder((folder) => {
      const exercise = heartCopy(folder, (file) => {
        file.title = SCRIPT;
        file.instructions.title = SCRIPT;
        file.instructions.lines = [SCRIPT, SCRIPT];
        file.font.family = "DejaVu Sans Condensed";
        for (const element of file.elements) {
          if (element.text !== undefined)
            element.text = SCRIPT;
          if (element.spokenName !== undefined)
            element.spokenName = SCRIPT;
        }
        file.boxes[0].full = [SCRIPT];
        for (const arrow of file.arrows)
          arrow.directions.forEach((direction) => { direction.description = SCRIPT; });
        file.marking.pointsCaption = `{points}${SCRIPT}`;
        file.marking.markCaption = `{mark}${SCRIPT}`;
        // And one picture carried in the file.
        file.pictures.push("carried.svg");
        file.pictureFiles = { "carried.svg": Buffer.from(HOSTILE_SVG).toString("base64") };
        file.elements[0].picture = "carried.svg";
      });
      for (const picture of JSON.parse(readFileSync(heart, "utf8")).pictures)
        writeFileSync(join(folder, picture), HOSTILE_SVG);
      const { run, page } = build(exercise, folder);
      assert.equal(run.status, 0, run.stderr);
      const html = readFileSync(page, "utf8");
      // Each picture an image of its own text, which nothing of it can leave.
      assert.equal(html.match(new RegExp('<symbol id="picture-[a-z0-9]+"><image width="100%" ' +
        'height="100%" href="data:image/svg\\+xml;base64,[A-Za-z0-9+/=]+"/></symbol>', "g"))
        .length, 7);
      // The template's scripts (ours and the data block), styles and metas; nothing of theirs.
      const template = readFileSync(join(web, "page", "index.html"), "utf8");
      for (const element of [/<script/g, /<style/g, /<meta/g])
        assert.equal(html.match(element).length, template.match(element).length, element);
      for (const markup of ["<a ", "<foreignObject", "<script>document", "http://127.0.0.1:9/"])
        assert.ok(!html.includes(markup), markup);
      // The policy from our parts alone: the core, the platform hooks, the page's script; the
      // style sheet and the layout, which holds no markup.
      const policy = policyOf(html);
      assert.deepEqual(sources(policy, "script-src"), [STAND_IN_CORE, ourSource("page/scorm.js"),
        ourSource("page/exercise.js")].map(sha256));
      const styles = sources(policy, "style-src");
      assert.equal(styles.length, 2);
      assert.equal(styles[0], sha256(ourSource("page/style.css")));
      const layout = html.match(/<style>(@font-face.*?)<\/style>/s)[1];
      assert.ok(!layout.includes("<"));
      assert.equal(styles[1], sha256(layout));
    }));

  // A link out of the folder, to a colleague's secret or to a file of the machine.
  for (const [what, target] of [["out of the folder", "../ailleurs/secret.svg"],
    ["to a file of the machine", "/etc/passwd"]]) {
    it(`refuses a picture that links ${what}, and removes the last page and package`, () =>
      inFolder((folder) => {
        const exerciseFolder = join(folder, "exercice");
        mkdirSync(exerciseFolder);
        mkdirSync(join(folder, "ailleurs"));
        writeFileSync(join(folder, "ailleurs", "secret.svg"), "<svg>secret</svg>");
        const exercise = heartCopy(exerciseFolder);
        rmSync(join(exerciseFolder, "heart.svg"));
        symlinkSync(target, join(exerciseFolder, "heart.svg"));
        writeFileSync(join(folder, "page.html"), "the last page");
        writeFileSync(join(folder, "page.zip"), "the last package");
        const { run } = build(exercise, folder);
        assert.notEqual(run.status, 0);
        assert.equal(run.stderr, `${exercise}: pictures[0] : « heart.svg » mène hors du dossier ` +
          "de l'exercice : seul un fichier de ce dossier est lu\n" +
          "build-page.mjs: a faulty exercise file; no page written\n");
        assert.ok(!readdirSync(folder).some((file) => file.startsWith("page.")));
      }));
  }

  // Each with the loader's message alone, and no page: nested deeper than any exercise (which
  // once stopped the build's configuration itself), a byte that is not UTF-8.
  const deep = (levels) => `{"title": ${"[".repeat(levels)}${"]".repeat(levels)}}`;
  for (const [what, bytes, fault] of [
    ["a file nested 1,100 levels deep", Buffer.from(deep(1100)),
      "title[0][0][0][0][0][0][0][0][0][0][0][0][0][0] : plus de 16 niveaux de listes et " +
      "d'objets imbriqués"],
    ["a file that is not UTF-8", Buffer.from('{"title": "L\xE9gender"}', "latin1"),
      "le fichier n'est pas en UTF-8 : l'octet à la position 12 (en comptant depuis 0) n'en est " +
      "pas"],
  ]) {
    it(`refuses ${what} with the loader's message`, () => inFolder((folder) => {
      const exercise = join(folder, "faulty.json");
      writeFileSync(exercise, bytes);
      const { run } = build(exercise, folder);
      assert.notEqual(run.status, 0);
      assert.equal(run.stderr, `${exercise}: ${fault}\n` +
        "build-page.mjs: a faulty exercise file; no page written\n");
      assert.ok(!readdirSync(folder).some((file) => file.startsWith("page.")));
    }));
  }

  it("takes a file that starts with a byte order mark as without it", () => inFolder((folder) => {
    const exercise = heartCopy(folder);
    const withoutMark = readFileSync(exercise);
    writeFileSync(exercise, Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]), withoutMark]));
    const { run, page } = build(exercise, folder);
    assert.equal(run.status, 0, run.stderr);
    const html = readFileSync(page, "utf8");
    const block = html.match(/<script type="application\/json" id="exercise">(.*?)<\/script>/s)[1];
    assert.deepEqual(JSON.parse(block), JSON.parse(withoutMark.toString("utf8")));
    assert.ok(html.includes("<title>Légender un schéma</title>"));
  }));

  it("lists the files it read for the build", () => inFolder((folder) => {
    const exercise = heartCopy(folder, () => {}, "mon coeur.json");
    const page = join(folder, "page.html");
    const depfile = join(folder, "page.d");
    const run = spawnSync("node", [buildPage, fileToolsPath, corePath, exercise, page,
      join(folder, "page.zip"), depfile], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    const escaped = (path) => path.replaceAll(" ", "\\ ");
    const pictures = JSON.parse(readFileSync(heart, "utf8")).pictures.sort();
    assert.equal(readFileSync(depfile, "utf8"), `${escaped(page)}: ${
      [exercise, ...pictures.map((name) => join(folder, name))].map(escaped).join(" ")}\n`);
  }));
});
