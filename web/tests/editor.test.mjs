// The teacher's editor in Chromium, used as a teacher would: a blank exercise around a PNG drawn
// here, three boxes and an arrow placed by mouse and keyboard, answers typed, one suggested
// spelling ticked, the exercise file saved and checked by the exercise loader; hostile SVGs
// cleaned or refused; the heart as a worked example; axe-core's accessibility rules. The
// expectations are written out here, not read from the editor's sources.
// In Firefox, everything but saving, which puppeteer's WebDriver BiDi cannot catch.
// Chromium leaves the exercise and the page it saved in EXPORT_FOLDER, which export.test.mjs and
// webkit_export_test.py play as a pupil.
// Usage: node editor.test.mjs ENGINE EDITOR.html TOOLS_JS SCREENSHOT_FOLDER EXPORT_FOLDER
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { execFileSync } from "node:child_process";
import { dirname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { deflateSync } from "node:zlib";
import { launchBrowser } from "./browsers.mjs";

const [engine, editorPath, toolsPath, screenshots, exportFolder] = process.argv.slice(2);
const firefox = engine === "firefox";
const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve("axe-core"), "utf8");
const tools = await require(resolve(toolsPath))();
mkdirSync(screenshots, { recursive: true });
const work = mkdtempSync(join(tmpdir(), "editor-test-"));

// A PNG of a plain colour with a darker square, width × height, written by hand.
function png(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const dark = x > width / 3 && x < (2 * width) / 3 && y > height / 3 && y < (2 * height) / 3;
      rows.set(dark ? [40, 90, 160] : [230, 240, 250], y * (width * 3 + 1) + 1 + x * 3);
    }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

const pngPath = join(work, "schema.png");
writeFileSync(pngPath, png(400, 300));
const widePath = join(work, "large.png");
writeFileSync(widePath, png(800, 600));

async function openEditor(browser, [width, height] = [1280, 900]) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(pathToFileURL(editorPath).href);
  await page.waitForFunction(() => window.editorReady === true, { timeout: 30000 });
  return page;
}
const text = (page, selector) => page.$eval(selector, (node) => node.textContent);
const value = (page, selector) => page.$eval(selector, (node) => node.value);
async function setField(page, selector, typed) {
  await page.$eval(selector, (node) => {
    node.value = "";
    node.focus();
  });
  await page.keyboard.type(typed);
  await page.$eval(selector, (node) => node.blur());
}
// Presses a key with Control (or another modifier) held.
async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}
// Where a point of the drawing is on the screen, at the stage's zoom.
async function onScreen(page, [x, y]) {
  const [left, top, scale] = await page.$eval("#stage svg", (svg) => {
    const box = svg.getBoundingClientRect();
    return [box.left, box.top, box.width / svg.viewBox.baseVal.width];
  });
  return [left + x * scale, top + y * scale];
}
async function drag(page, from, to) {
  await page.mouse.move(...await onScreen(page, from));
  await page.mouse.down();
  await page.mouse.move(...await onScreen(page, to), { steps: 5 });
  await page.mouse.up();
}
const numbers = async (page, ...ids) =>
  Promise.all(ids.map(async (id) => Number(await value(page, `#${id}`))));

// The picture the editor shows, as the bytes of its data: URL.
async function shownPicture(page) {
  const href = await page.$eval("#stage svg > image", (node) => node.getAttribute("href"));
  return Buffer.from(href.split(",")[1], "base64").toString("utf8");
}
async function savedFile(page, button) {
  const folder = mkdtempSync(join(work, "saved-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior",
    { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  // Read once Chromium says the file is whole: a file can show under its own name before then.
  const completed = new Promise((resolve, reject) => {
    session.on("Browser.downloadProgress", (event) => {
      if (event.state === "completed") resolve();
      else if (event.state === "canceled") reject(new Error("the saving was cancelled"));
    });
  });
  await page.click(button);
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error("nothing saved")), 10000);
  });
  await Promise.race([completed, late]).finally(() => clearTimeout(timer));
  const done = readdirSync(folder).filter((name) => !name.endsWith(".crdownload"));
  assert.equal(done.length, 1, `saved: ${done.join(", ")}`);
  return [done[0], readFileSync(join(folder, done[0]))];
}

describe(`${engine}: the teacher's editor`, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser(engine, "fr-FR");
  });
  after(async () => {
    await browser?.close();
  });

  it("builds an exercise around a PNG by mouse and keyboard and saves a file the loader takes",
    async () => {
      const page = await openEditor(browser);
      await page.click("#new");
      const input = await page.$("#picture");
      await input.uploadFile(pngPath);
      await page.waitForFunction(() => document.querySelector("#status").textContent.includes("400 × 300"));
      assert.equal(await text(page, "#alert"), "");

      // Box 1 by mouse: added, then dragged 150 px right and 100 px down.
      await page.click("#add-box");
      assert.equal(await value(page, "#item-x"), "10");
      const frame = await page.$("#stage [data-id] .frame");
      const area = await frame.boundingBox();
      await page.mouse.move(area.x + 20, area.y + 10);
      await page.mouse.down();
      await page.mouse.move(area.x + 120, area.y + 60, { steps: 4 });
      await page.mouse.move(area.x + 170, area.y + 110, { steps: 4 });
      await page.mouse.up();
      assert.deepEqual([await value(page, "#item-x"), await value(page, "#item-y")], ["160", "110"]);
      await setField(page, "#full", "oreillette droite\noreillette");
      await setField(page, "#half", "oreillette gauche");

      // Box 2 by numbers.
      await page.click("#add-box");
      await setField(page, "#item-x", "10");
      await setField(page, "#item-y", "240");
      await setField(page, "#full", "ventricule");

      // Box 3 from the keyboard alone: the button by Enter, then arrows move and resize it.
      await page.focus("#add-box");
      await page.keyboard.press("Enter");
      const start = [Number(await value(page, "#item-x")), Number(await value(page, "#item-y"))];
      await page.keyboard.press("ArrowRight");
      await page.keyboard.down("Shift");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.up("Shift");
      await page.keyboard.down("Alt");
      await page.keyboard.press("ArrowRight");
      await page.keyboard.up("Alt");
      assert.deepEqual(
        [await value(page, "#item-x"), await value(page, "#item-y"), await value(page, "#item-w")],
        [String(start[0] + 1), String(start[1] + 10), "121"]);
      await setField(page, "#item-x", "270");
      await setField(page, "#item-y", "240");
      await setField(page, "#full", "aorte");

      // A fourth box, added and deleted.
      await page.click("#add-box");
      assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 4);
      await page.click("#delete");
      assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 3);

      // The suggestions are offered unticked; one is ticked.
      await page.click("#stage [aria-label=\"Réponse 1\"]");
      const offered = await page.$$eval("#variant-list label", (rows) =>
        rows.map((row) => [row.textContent.trim(), row.querySelector("input").checked]));
      assert.ok(offered.some(([name]) => name === "oreilette droite"), JSON.stringify(offered));
      assert.ok(offered.some(([name]) => name === "oreillete droite"), JSON.stringify(offered));
      assert.ok(offered.every(([, ticked]) => !ticked));
      const [tick] = await page.$$("::-p-aria([name=\"oreilette droite\"][role=\"checkbox\"])");
      await tick.click();

      // Box 1's leader line: its end dragged onto the dark square.
      await page.click("#stage [aria-label=\"Réponse 1\"]");
      const origin = await (await page.$("#stage svg")).boundingBox();
      const end = [Number(await value(page, "#line-x")), Number(await value(page, "#line-y"))];
      await page.mouse.move(origin.x + end[0], origin.y + end[1]);
      await page.mouse.down();
      await page.mouse.move(origin.x + 200, origin.y + 150, { steps: 5 });
      await page.mouse.up();
      assert.deepEqual([await value(page, "#line-x"), await value(page, "#line-y")], ["200", "150"]);

      // The aorte's box comes before the ventricle's in the tab order.
      await page.click("#stage [aria-label=\"Réponse 3\"]");
      await page.click("#earlier");
      assert.equal(await text(page, "#item-legend"), "Réponse 2");

      // One arrow, between left and down-right, turned from down-right to left.
      await page.click("#add-arrow");
      await setField(page, "#item-x", "330");
      await setField(page, "#item-y", "20");
      await page.select("#arrow-first", "gauche");
      await page.select("#arrow-second", "bas-droite");
      assert.deepEqual(await page.$$eval("#arrow-initial option", (options) => options.map((o) => o.textContent)),
        ["vers la gauche", "vers le bas et la droite"]);
      await page.select("#arrow-initial", "bas-droite");
      await page.select("#arrow-scoring", "gauche");

      await setField(page, "#title", "Légender un carré");
      await page.click("#check");
      const faults = await page.$$eval("#faults li", (items) => items.map((item) => item.textContent));
      assert.deepEqual(faults, ["Aucun problème trouvé."]);
      await page.screenshot({ path: join(screenshots, `editor-${engine}-built.png`) });
      // Ctrl+Z takes back the title, the button Rétablir puts it back.
      await page.focus("#stage");
      await page.keyboard.down("Control");
      await page.keyboard.press("z");
      await page.keyboard.up("Control");
      assert.equal(await value(page, "#title"), "");
      await page.click("#redo");
      assert.equal(await value(page, "#title"), "Légender un carré");
      if (firefox) {
        assert.deepEqual(page.errors, []);
        await page.close();
        return;
      }

      const [name, savedBytes] = await savedFile(page, "#export-json");
      const saved = savedBytes.toString("utf8");
      assert.equal(name, "legender-un-carre.json");
      const exercise = JSON.parse(saved);
      assert.equal(exercise.title, "Légender un carré");
      const box = exercise.boxes.find((entry) => entry.full.includes("oreillette droite"));
      assert.deepEqual(box.full, ["oreillette droite", "oreillette", "oreilette droite"]);
      assert.ok(!saved.includes("oreillete droite"));
      assert.equal(exercise.boxes.length, 3);
      assert.deepEqual(exercise.arrows.map((arrow) => [arrow.initial, arrow.scoring]), [["bas-droite", "gauche"]]);
      assert.deepEqual(
        exercise.arrows[0].directions.map((direction) => direction.description),
        ["vers la gauche", "vers le bas et la droite"]);
      // Both pictures are one shape, turned by a multiple of 45°.
      const drawn = exercise.arrows[0].directions.map((direction) =>
        Buffer.from(exercise.pictureFiles[direction.picture], "base64").toString("utf8"));
      const shape = (svg) => svg.match(/ d="([^"]+)"/)[1];
      assert.equal(shape(drawn[0]), shape(drawn[1]));
      assert.deepEqual(drawn.map((svg) => svg.match(/rotate\((\d+) /)[1]), ["270", "135"]);
      // The top box, the aorte's moved before the ventricle's, the buttons (J'ai fini, then
      // in a row below it Voir la correction and Recommencer), the arrow.
      const named = Object.fromEntries(exercise.elements.map((e) => [e.name, e]));
      const bottom = exercise.window.height;
      assert.deepEqual(exercise.tabOrder.map((n) => named[n].rect?.slice(0, 2)),
        [[160, 110], [270, 240], [10, 240], [8, bottom - 82], [8, bottom - 42], [166, bottom - 42],
          [330, 20]]);
      // Each leader leaves its box from the side facing its end: below, left, right. The ends
      // of boxes 2 and 3 stayed where they were made, beside the top left corner, while the
      // boxes moved.
      const leaders = exercise.elements.filter((e) => e.kind === "line");
      assert.deepEqual(leaders.map((line) => [line.from, line.to]),
        [[[220, 144], [200, 150]], [[270, 257], [170, 27]], [[130, 257], [170, 27]]]);
      assert.equal(Buffer.from(exercise.pictureFiles["schema.png"], "base64").compare(readFileSync(pngPath)), 0);
      assert.deepEqual(tools.check(saved), []);

      // The page and the package the editor saves are, byte for byte, what the build writes
      // from the saved file; the page shows the PNG, three boxes and the arrow.
      const savedPath = join(work, name);
      writeFileSync(savedPath, saved);
      const [pageName, editorPage] = await savedFile(page, "#export-page");
      const [packageName, editorPackage] = await savedFile(page, "#export-package");
      assert.deepEqual([pageName, packageName],
        [name.replace(/\.json$/, ".html"), name.replace(/\.json$/, "-scorm12.zip")]);
      const pupilPath = join(work, "eleve.html");
      const packagePath = join(work, "eleve-scorm12.zip");
      execFileSync(process.execPath, [new URL("../build-page.mjs", import.meta.url).pathname,
        join(dirname(resolve(toolsPath)), "exercise-file-tools.js"),
        join(dirname(resolve(toolsPath)), "exercise-core.js"), savedPath,
        pupilPath, packagePath]);
      assert.ok(editorPage.equals(readFileSync(pupilPath)), "the page differs from the build's");
      assert.ok(editorPackage.equals(readFileSync(packagePath)),
        "the package differs from the build's");
      const pupil = await browser.newPage();
      await pupil.goto(pathToFileURL(pupilPath).href);
      assert.equal(await pupil.title(), "Légender un carré");
      const ok = await pupil.waitForSelector("::-p-aria([name=\"OK\"][role=\"button\"])");
      await ok.click();
      await pupil.waitForFunction(() => !document.querySelector("dialog").open);
      for (const [name, role] of [["Réponse 1", "textbox"], ["Réponse 3", "textbox"], ["Flèche 1", "button"]])
        await pupil.waitForSelector(`::-p-aria([name="${name}"][role="${role}"])`, { timeout: 10000 });
      assert.ok(await pupil.$$eval("image", (images) =>
        images.some((image) => image.getAttribute("href").startsWith("data:image/png;base64,"))));
      await pupil.close();
      mkdirSync(exportFolder, { recursive: true });
      writeFileSync(join(exportFolder, name), saved);
      writeFileSync(join(exportFolder, pageName), editorPage);

      // The saved page, opened again in the editor, gives back the same exercise file, and so
      // the same page.
      const again = await openEditor(browser);
      const pageCopy = join(work, pageName);
      writeFileSync(pageCopy, editorPage);
      await (await again.$("#open")).uploadFile(pageCopy);
      await again.waitForFunction(() => document.querySelector("#title").value === "Légender un carré");
      assert.equal(await text(again, "#alert"), "");
      assert.equal((await savedFile(again, "#export-json"))[1].toString("utf8"), saved);
      assert.ok((await savedFile(again, "#export-page"))[1].equals(editorPage),
        "the page saved again differs");
      assert.deepEqual(again.errors, []);
      await again.close();

      assert.deepEqual(page.errors, []);
      await page.close();
    });

  const hostile = [
    ["script", "<script>alert(1)</script>", /<script|alert/],
    ["onload", '<g onload="alert(1)"><rect width="5" height="5" onclick="alert(2)"/></g>', /alert|onload|onclick/],
    ["external href", '<image href="http://example.org/x.png" width="5" height="5"/><use xlink:href="https://example.org/a.svg#b"/>', /example\.org/],
    ["foreignObject", '<foreignObject width="9" height="9"><p xmlns="http://www.w3.org/1999/xhtml">x</p></foreignObject>', /foreignObject|<p/],
    ["javascript: link", '<a href="javascript:alert(1)"><rect width="5" height="5"/></a>', /javascript/],
    ["style import", '<style>@import url(http://example.org/s.css);</style><rect style="fill:url(http://example.org/p)" width="5" height="5"/>', /example\.org|@import/],
  ];
  it("cleans hostile SVGs before keeping them", async () => {
    const page = await openEditor(browser);
    for (const [name, body, forbidden] of hostile) {
      const file = join(work, `${name.replace(/\W+/g, "-")}.svg`);
      writeFileSync(file, `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="120" height="80"><circle cx="40" cy="40" r="30" fill="#c33"/>${body}</svg>`);
      await (await page.$("#picture")).uploadFile(file);
      await page.waitForFunction((expected) => document.querySelector("#status").textContent.includes(expected),
        {}, `${name.replace(/\W+/g, "-")}.svg`);
      const kept = await shownPicture(page);
      assert.match(kept, /<circle/, name);
      assert.doesNotMatch(kept, forbidden, `${name}: ${kept}`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // What the cleaned SVG, the file the teacher keeps, would ask for opened on its own: each case
  // asks a server on this machine (SERVER) for something, through CSS escapes and the rest. A
  // red circle, coloured by its style attribute, must still be drawn.
  const SERVER = "http://127.0.0.1:PORT";
  const reaching = [
    ["style sheet, escaped url", "<style>rect { fill: u\\72 l(SERVER/style-url#p) }</style><rect width=\"9\" height=\"9\"/>"],
    ["style sheet, escaped import", "<style>@\\69mport 'SERVER/import.css';</style>"],
    ["style sheet, font", "<style>@font-face { font-family: x; src: url(SERVER/font.woff) } text { font-family: x }</style><text y=\"20\">x</text>"],
    ["style attribute, escaped url", "<rect width=\"9\" height=\"9\" style=\"fill: u\\72 l(SERVER/attribute-url#p); stroke: u\\rl(SERVER/stroke#p)\"/>"],
    ["style attribute, filter and marker", "<path d=\"M0 0L9 9\" style=\"filter: url(SERVER/filter.svg#f); marker-start: url('SERVER/marker.svg#m'); mask: url(SERVER/mask.svg#m)\"/>"],
    ["style attribute, background", "<g style=\"background-image: url(SERVER/background.png); cursor: url(SERVER/cursor.png), auto\"><rect width=\"9\" height=\"9\"/></g>"],
    ["presentation attribute", "<rect width=\"9\" height=\"9\" fill=\"url(SERVER/fill.svg#p)\" filter=\"u\\72 l(SERVER/f.svg#f)\"/>"],
    ["script", "<script>fetch(\"SERVER/script\")</script><script href=\"SERVER/script.js\"/>"],
    ["handlers", "<rect width=\"9\" height=\"9\" onclick=\"fetch('SERVER/click')\"/><image onerror=\"fetch('SERVER/error')\" href=\"#none\"/>"],
    ["link", "<a href=\"SERVER/link\"><rect width=\"120\" height=\"80\" fill-opacity=\"0.1\"/></a>"],
    ["foreignObject", "<foreignObject width=\"9\" height=\"9\"><img xmlns=\"http://www.w3.org/1999/xhtml\" src=\"SERVER/img.png\"/><iframe xmlns=\"http://www.w3.org/1999/xhtml\" src=\"SERVER/frame\"/></foreignObject>"],
    ["xlink:href", "<image xlink:href=\"SERVER/xlink.png\" width=\"9\" height=\"9\"/>"],
    ["image href", "<image href=\"SERVER/image.png\" width=\"9\" height=\"9\"/>"],
    ["use href", "<use href=\"SERVER/use.svg#x\"/><use xlink:href=\"SERVER/use-xlink.svg#x\"/>"],
    ["filter image", "<filter id=\"f\"><feImage href=\"SERVER/feimage.png\"/></filter><rect width=\"9\" height=\"9\" filter=\"url(#f)\"/>"],
    ["animation", "<a><animate attributeName=\"href\" to=\"SERVER/animate\"/><set attributeName=\"href\" to=\"SERVER/set\"/><rect width=\"9\" height=\"9\"/></a>"],
  ];
  it("keeps an SVG that, opened on its own, asks for nothing, its drawing styles kept",
    async () => {
      const { createServer } = await import("node:http");
      const heardBy = [];
      const server = createServer((request, response) => {
        heardBy.push(request.url);
        response.end();
      });
      await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
      const origin = SERVER.replace("PORT", server.address().port);
      const page = await openEditor(browser);
      try {
        for (const [name, body] of reaching) {
          const base = `alone-${name.replace(/\W+/g, "-")}`;
          const file = join(work, `${base}.svg`);
          writeFileSync(file, `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="120" height="80"><circle cx="60" cy="40" r="30" style="fill: #c33; stroke: none"/>${
            body.replaceAll("SERVER", origin)}</svg>`);
          await (await page.$("#picture")).uploadFile(file);
          await page.waitForFunction((expected) => document.querySelector("#status").textContent.includes(expected),
            {}, `${base}.svg`);
          const kept = join(work, `${base}-kept.svg`);
          writeFileSync(kept, await shownPicture(page));

          const alone = await browser.newPage();
          const asked = [];
          await alone.setRequestInterception(true);
          alone.on("request", (request) => {
            if (request.url() === pathToFileURL(kept).href || request.url().startsWith("data:"))
              return request.continue();
            asked.push(request.url());
            return request.abort();
          });
          await alone.goto(pathToFileURL(kept).href);
          await alone.mouse.click(60, 40);
          await new Promise((wake) => setTimeout(wake, 300));
          const shot = await alone.screenshot({ clip: { x: 0, y: 0, width: 120, height: 80 }, encoding: "base64" });
          await alone.close();
          const redPixels = await page.evaluate(async (png) => {
            const image = new Image();
            image.src = "data:image/png;base64," + png;
            await image.decode();
            const canvas = document.createElement("canvas");
            [canvas.width, canvas.height] = [image.width, image.height];
            const context = canvas.getContext("2d");
            context.drawImage(image, 0, 0);
            const { data } = context.getImageData(0, 0, image.width, image.height);
            let red = 0;
            for (let at = 0; at < data.length; at += 4)
              if (data[at] > 180 && data[at + 1] < 90 && data[at + 2] < 90) red += 1;
            return red;
          }, shot);
          assert.deepEqual(asked, [], `${name}: ${readFileSync(kept, "utf8")}`);
          assert.ok(redPixels > 1500, `${name}: ${redPixels} red pixels`);
        }
        assert.deepEqual(heardBy, []);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
        server.close();
      }
    });

  it("saves a page around a hostile SVG that runs none of it and asks for nothing", async (t) => {
    if (firefox) return t.skip("saving");
    const page = await openEditor(browser);
    await page.click("#new");
    const file = join(work, "piege.svg");
    writeFileSync(file, `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="400" height="300" onload="document.title='pris'"><circle cx="200" cy="150" r="120" fill="#c33"/>${
      hostile.map(([, body]) => body).join("")}<script>document.title = "pris"; fetch("http://example.org/f");</script><image href="piege.png" width="9" height="9"/></svg>`);
    await (await page.$("#picture")).uploadFile(file);
    await page.waitForFunction(() => document.querySelector("#status").textContent.includes("400 × 300"));
    await page.click("#add-box");
    await setField(page, "#full", "cercle");
    await setField(page, "#title", "Un cercle");
    const [, bytes] = await savedFile(page, "#export-page");
    const saved = join(work, "piege.html");
    writeFileSync(saved, bytes);
    assert.deepEqual(page.errors, []);
    await page.close();

    const pupil = await browser.newPage();
    const heard = [];
    pupil.on("dialog", async (dialog) => {
      heard.push(`dialog: ${dialog.message()}`);
      await dialog.dismiss();
    });
    pupil.on("console", (message) => heard.push(`console: ${message.text()}`));
    pupil.on("pageerror", (error) => heard.push(`error: ${error.message}`));
    const asked = [];
    await pupil.setRequestInterception(true);
    pupil.on("request", (request) => {
      if (request.url() === pathToFileURL(saved).href || request.url().startsWith("data:"))
        return request.continue();
      asked.push(request.url());
      return request.abort();
    });
    await pupil.goto(pathToFileURL(saved).href);
    await (await pupil.waitForSelector("::-p-aria([name=\"OK\"][role=\"button\"])")).click();
    await pupil.waitForFunction(() => !document.querySelector("dialog").open);
    await pupil.waitForSelector("::-p-aria([name=\"Réponse 1\"][role=\"textbox\"])");
    // The circle is on screen.
    const shown = await (await pupil.waitForSelector("::-p-aria(Schéma)")).screenshot({ encoding: "base64" });
    const redPixels = await pupil.evaluate(async (png) => {
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      const canvas = document.createElement("canvas");
      [canvas.width, canvas.height] = [image.width, image.height];
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const { data } = context.getImageData(0, 0, image.width, image.height);
      let red = 0;
      for (let at = 0; at < data.length; at += 4)
        if (data[at] > 180 && data[at + 1] < 90 && data[at + 2] < 90) red += 1;
      return red;
    }, shown);
    await pupil.screenshot({ path: join(screenshots, `editor-${engine}-hostile-page.png`) });
    assert.ok(redPixels > 10000, `${redPixels} red pixels`);
    assert.equal(await pupil.title(), "Un cercle");
    assert.deepEqual(heard, []);
    assert.deepEqual(asked, []);
    await pupil.close();
  });

  it("refuses a picture too large or not a picture, and keeps the one it had", async () => {
    const page = await openEditor(browser);
    await (await page.$("#picture")).uploadFile(pngPath);
    await page.waitForFunction(() => document.querySelector("#status").textContent.includes("400 × 300"));
    const before = await page.$eval("#stage svg > image", (node) => node.getAttribute("href"));
    const huge = join(work, "huge.svg");
    writeFileSync(huge, Buffer.alloc(50 * 1024 * 1024, 32));
    const notPicture = join(work, "notes.png");
    writeFileSync(notPicture, "ceci n'est pas une image");
    const other = join(work, "notes.pdf");
    writeFileSync(other, "%PDF-1.4");
    for (const [file, said] of [[huge, "« huge.svg » est trop grande (50,0 Mo, au plus 4 Mo) : le schéma n'a pas changé."],
      [notPicture, "« notes.png » n'est pas une image lisible : le schéma n'a pas changé."],
      [other, "« notes.pdf » n'est pas une image SVG, PNG, JPEG ou WebP : le schéma n'a pas changé."]]) {
      await page.evaluate(() => { document.querySelector("#alert").textContent = ""; });
      await (await page.$("#picture")).uploadFile(file);
      await page.waitForFunction(() => document.querySelector("#alert").textContent !== "", { timeout: 30000 });
      assert.equal(await text(page, "#alert"), said);
      assert.equal(await page.$eval("#alert", (node) => node.getAttribute("role")), "alert");
      assert.equal(await page.$eval("#stage svg > image", (node) => node.getAttribute("href")), before);
    }
    await page.close();
  });

  it("opens the heart as a worked example, and a saved page's exercise", async () => {
    const page = await openEditor(browser);
    await page.click("#example");
    assert.equal(await value(page, "#title"), "Légender un schéma");
    assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 9);
    assert.equal(await page.$$eval("#stage [aria-label^=\"Flèche\"]", (arrows) => arrows.length), 4);
    await page.click("#stage [aria-label=\"Réponse 1\"]");
    assert.equal(await value(page, "#full"), "veine cave\nveines caves\nveines cave\nveine caves");
    await page.screenshot({ path: join(screenshots, `editor-${engine}-heart.png`) });

    const heart = readFileSync(new URL("../../exercises/coeur/coeur.json", import.meta.url), "utf8");
    const saved = join(work, "exercice.html");
    writeFileSync(saved, `<!DOCTYPE html><title>x</title><script type="application/json" id="exercise">${
      heart.replace("Légender un schéma", "Légender le cœur").replace(/</g, "\\u003c")}</script>`);
    await page.click("#new");
    await (await page.$("#open")).uploadFile(saved);
    await page.waitForFunction(() => document.querySelector("#title").value === "Légender le cœur");
    assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 9);
    assert.equal(await text(page, "#alert"), "Son schéma n'est pas dans le fichier : choisissez-le à nouveau.");
    await page.close();
  });

  it("opens only a file the loader takes, and keeps the work in hand when it refuses one",
    async () => {
      const page = await openEditor(browser);
      await page.click("#example");
      const heart = JSON.parse(readFileSync(new URL("../../exercises/coeur/coeur.json", import.meta.url), "utf8"));
      const faulty = (change) => {
        const copy = JSON.parse(JSON.stringify(heart));
        copy.title = "Un autre titre";
        change(copy);
        return copy;
      };
      const crowded = faulty((file) => {
        for (let n = 0; n < 2000; ++n) {
          file.elements.push({ name: `case${n}`, kind: "answerBox", rect: [0, 0, 10, 10] });
          file.boxes.push({ element: `case${n}`, full: [`mot${n}`], half: [] });
        }
      });
      for (const [name, file, place] of [
        ["lignes.json", faulty((file) => { file.instructions.lines = "Une ligne"; }), "instructions.lines"],
        ["reponses.json", faulty((file) => { file.boxes[0].full = "veine cave"; }), "boxes[0].full"],
        ["longue.json", faulty((file) => { file.boxes[0].full.push("a".repeat(1 << 20)); }), "boxes[0].full[4]"],
        ["nombreuses.json", crowded, "boxes"],
        // Read as bytes, so the loader, not the browser's decoder, finds the byte that is not UTF-8.
        ["latin1.json", Buffer.from(JSON.stringify(faulty(() => {})), "latin1"), "pas en UTF-8"],
      ]) {
        const path = join(work, name);
        writeFileSync(path, Buffer.isBuffer(file) ? file : JSON.stringify(file));
        await page.evaluate(() => { document.querySelector("#alert").textContent = ""; });
        await (await page.$("#open")).uploadFile(path);
        await page.waitForFunction(() => document.querySelector("#alert").textContent !== "", { timeout: 30000 });
        const said = await text(page, "#alert");
        assert.ok(said.startsWith(`« ${name} » a des défauts, rien n'a changé : `), said.slice(0, 300));
        assert.ok(said.includes(place), said.slice(0, 300));
        assert.equal(await value(page, "#title"), "Légender un schéma");
        assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 9);
      }

      // A box named with quotes and a bracket is chosen and moved like any other.
      const odd = join(work, "nom.json");
      writeFileSync(odd, JSON.stringify(heart).replaceAll(`"${heart.boxes[0].element}"`, "\"a\\\"b]\""));
      await (await page.$("#open")).uploadFile(odd);
      await page.waitForFunction(() => document.querySelector("#status").textContent === "Exercice ouvert : nom.json.");
      const named = await page.$$eval("#stage [data-id]", (nodes) => nodes.map((node) => node.dataset.id));
      assert.ok(named.includes("a\"b]"), JSON.stringify(named));
      await page.click("#stage [data-id='a\\\"b\\]']");
      const x = Number(await value(page, "#item-x"));
      await page.keyboard.press("ArrowRight");
      assert.equal(await value(page, "#item-x"), String(x + 1));
      assert.equal(await page.evaluate(() => document.activeElement.dataset.id), "a\"b]");

      // A megabyte pasted as an answer is taken, and its spellings offered, without a fault.
      await page.$eval("#full", (field) => {
        field.value = "a".repeat(1 << 20);
        field.dispatchEvent(new Event("change"));
      });
      await page.waitForFunction(() => document.querySelector("#variant-list").textContent !== "");
      assert.deepEqual(page.errors, []);
      await page.close();
    });

  it("tries the exercise as a pupil will see it, then goes back to editing with nothing lost",
    async () => {
      const page = await openEditor(browser);
      await page.click("#example");
      // Moved, the box has a place of its own, which the page's style sheet must give it.
      await page.click("#stage [aria-label=\"Réponse 1\"]");
      await setField(page, "#item-x", "123");
      await page.click("#try");
      if (typeof tools.writePage !== "function") {
        assert.equal(await text(page, "#alert"),
          "Essai indisponible : l'export de la page est indisponible.");
      } else {
        const frame = await (await page.waitForSelector("#trial-frame")).contentFrame();
        // The pupil's page opens on its instructions, then the exercise is there to do.
        await (await frame.waitForSelector("::-p-aria([name=\"OK\"][role=\"button\"])")).click();
        await frame.waitForSelector("::-p-aria([name=\"J'ai fini\"][role=\"button\"])");
        assert.equal(await frame.title(), "Légender un schéma");
        assert.equal(await frame.$eval("::-p-aria([name=\"Réponse 1\"][role=\"textbox\"])",
          (box) => getComputedStyle(box).left), "123px");
        await page.screenshot({ path: join(screenshots, `editor-${engine}-trial.png`) });
        await page.click("#trial-close");
      }
      assert.equal(await page.$eval("#trial", (node) => node.open), false);
      assert.equal(await value(page, "#title"), "Légender un schéma");
      assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 9);
      await page.close();
    });

  it("sets what follows the marking, which the trial shows: the marks, a tip, the correction "
    + "and another try", async () => {
    const page = await openEditor(browser, [1366, 768]);
    const options = () => page.$$eval("#after-marking input", (ticks) => ticks.map((t) => t.checked));
    const stageTexts = () => page.$$eval("#stage text.extra", (texts) => texts.map((t) => t.textContent));
    assert.deepEqual(await options(), [true, true, true], "a new exercise offers them all");
    await page.click("#example");
    assert.deepEqual(await options(), [false, false, false], "the heart's file says nothing of them");
    assert.ok(!(await stageTexts()).includes("Recommencer"));
    for (const id of ["after-marks", "after-correction", "after-try-again"])
      await page.click(`#${id}`);
    assert.deepEqual(await options(), [true, true, true]);
    assert.ok((await stageTexts()).includes("Voir la correction"));
    assert.ok((await stageTexts()).includes("Recommencer"));
    await page.click("#stage [aria-label=\"Réponse 1\"]");
    const right = (await value(page, "#full")).split("\n")[0];
    await setField(page, "#tip", "Le sang arrive dans l'oreillette.");
    await page.screenshot({ path: join(screenshots, `editor-${engine}-after-marking.png`) });
    await page.click("#try");
    if (typeof tools.writePage === "function") {
      const frame = await (await page.waitForSelector("#trial-frame")).contentFrame();
      await (await frame.waitForSelector("::-p-aria([name=\"OK\"][role=\"button\"])")).click();
      await (await frame.waitForSelector("::-p-aria([name=\"Réponse 1\"][role=\"textbox\"])"))
        .type("foie");
      await (await frame.waitForSelector("::-p-aria([name=\"J'ai fini\"][role=\"button\"])")).click();
      await frame.waitForSelector(".mark:not([hidden]) use[href=\"#mark-none\"]");
      const shown = () => frame.$eval("body", (body) => body.innerText.toLowerCase());
      assert.ok((await shown()).includes("le sang arrive dans l'oreillette."));
      assert.ok(!(await shown()).includes(right.toLowerCase()), "no correction before it is asked");
      await (await frame.waitForSelector("::-p-aria([name=\"Voir la correction\"][role=\"button\"])"))
        .click();
      await frame.waitForFunction((answer) => document.body.innerText.toLowerCase().includes(answer),
        {}, right.toLowerCase());
      assert.ok(await frame.$("::-p-aria([name=\"Recommencer\"][role=\"button\"])"));
      await page.screenshot({ path: join(screenshots, `editor-${engine}-after-marking-trial.png`) });
      await page.click("#trial-close");
    }
    await page.click("#after-try-again");
    assert.ok(!(await stageTexts()).includes("Recommencer"), "switched off, its button goes");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("lists what would go wrong, each fault choosing its element", async () => {
    const page = await openEditor(browser);
    await page.click("#new");
    await (await page.$("#picture")).uploadFile(pngPath);
    await page.waitForFunction(() => document.querySelector("#status").textContent.includes("400 × 300"));
    // Box 1 empty, over box 2, which has "aorte" in both lists; box 3 past the picture's edge;
    // an arrow that starts the right way.
    await page.click("#add-box");
    await page.click("#add-box");
    await setField(page, "#item-y", "20");
    await setField(page, "#full", "aorte");
    await setField(page, "#half", "Aorte");
    await page.click("#add-box");
    await setField(page, "#item-x", "350");
    await setField(page, "#item-y", "200");
    await setField(page, "#full", "tige");
    await page.click("#add-arrow");
    await setField(page, "#item-x", "200");
    await setField(page, "#item-y", "200");
    await page.select("#arrow-scoring", "haut");
    await page.click("#check");
    const listed = await page.$$eval("#faults button", (links) => links.map((link) => link.textContent));
    assert.deepEqual(listed, [
      "Le titre est vide.",
      "Réponse 1 n'a aucune réponse juste.",
      "Réponse 2 : « Aorte » est à la fois juste et à moitié juste.",
      "Réponse 1 et Réponse 2 se chevauchent.",
      "Réponse 3 dépasse du schéma.",
    ]);
    // The arrow that starts the right way is a remark, not a fault.
    assert.deepEqual(await page.$$eval("#remarks li", (items) => items.map((item) => item.textContent)),
      ["Flèche 1 commence dans sa bonne direction (à laisser si c'est voulu)."]);
    await page.click("#faults li:nth-child(5) button");
    assert.equal(await text(page, "#item-legend"), "Réponse 3");
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "Réponse 3");
    await page.click("#faults li:nth-child(1) button");
    assert.equal(await page.evaluate(() => document.activeElement.id), "title");
    if (firefox) return page.close();
    // Unsaved changes: leaving asks first.
    const asked = new Promise((resolve) => page.once("dialog", async (dialog) => {
      resolve(dialog.type());
      await dialog.accept();
    }));
    await page.close({ runBeforeUnload: true });
    assert.equal(await asked, "beforeunload");
  });

  it("takes a picture dropped on the page", async () => {
    const page = await openEditor(browser);
    const bytes = [...readFileSync(pngPath)];
    await page.evaluate((data) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(data)], "depose.png", { type: "image/png" }));
      document.querySelector("#stage").dispatchEvent(
        new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => document.querySelector("#status").textContent !== "");
    assert.equal(await text(page, "#status"), "Schéma choisi : depose.png (400 × 300 pixels).");
    await page.close();
  });

  it("shows an 800 × 600 picture whole at 1366 × 768, a box placed anywhere, its line's end "
    + "dragged onto any point", async () => {
    const page = await openEditor(browser, [1366, 768]);
    await page.click("#new");
    await (await page.$("#picture")).uploadFile(widePath);
    await page.waitForFunction(() => document.querySelector("#status").textContent.includes("800 × 600"));
    const [right, bottom] = await page.$eval("#stage svg", (svg) => {
      const box = svg.getBoundingClientRect();
      return [box.right, box.bottom];
    });
    assert.ok(right <= 1366 && bottom <= 768, `the picture ends at ${right}, ${bottom}`);
    assert.match(await text(page, "#selected-name"), /zoom \d+ %/);
    await page.screenshot({ path: join(screenshots, `editor-${engine}-1366-large.png`) });

    // Dragged by its frame to x = 665, then by the keyboard: the box moves, its line's end stays
    // on the structure.
    await page.click("#add-box");
    const end = await numbers(page, "line-x", "line-y");
    assert.deepEqual(end, [170, 27]);
    await drag(page, [30, 20], [685, 210]);
    const [x, y] = await numbers(page, "item-x", "item-y");
    assert.ok(Math.abs(x - 665) <= 1 && Math.abs(y - 200) <= 1, `${x}, ${y}`);
    assert.deepEqual(await numbers(page, "line-x", "line-y"), end);
    for (let i = 0; i < 5; ++i)
      await page.keyboard.press("ArrowLeft");
    await chord(page, "Shift", "ArrowUp");
    assert.deepEqual(await numbers(page, "item-x", "item-y", "line-x", "line-y"),
      [x - 5, y - 10, ...end]);
    // The run of presses is one step back.
    await chord(page, "Control", "z");
    assert.deepEqual(await numbers(page, "item-x", "item-y"), [x, y]);

    // The end taken to the picture's far corner and to its first, and no further.
    await drag(page, end, [810, 610]);
    assert.deepEqual(await numbers(page, "line-x", "line-y"), [800, 600]);
    await drag(page, [800, 600], [-20, -20]);
    assert.deepEqual(await numbers(page, "line-x", "line-y"), [0, 0]);

    // A box at the right edge given its line again: the end goes toward the picture's inside.
    await page.click("#add-box");
    await setField(page, "#item-x", "680");
    await setField(page, "#item-y", "300");
    await page.click("#line-on");
    await page.click("#line-on");
    assert.deepEqual(await numbers(page, "line-x", "line-y"), [640, 317]);
    // The panels scroll on their own: the page, and so the drawing's zoom, stay put.
    assert.ok(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight),
      "the page scrolls");
    await page.screenshot({ path: join(screenshots, `editor-${engine}-1366-edge.png`) });

    // An end typed off the picture, and a scale the file refuses: each fault once, linked to
    // its element or field, without the file's places.
    await setField(page, "#line-x", "900");
    await setField(page, "#scale", "0");
    await setField(page, "#title", "Une fleur");
    await page.click("#check");
    const listed = await page.$$eval("#faults li", (items) =>
      items.map((item) => [item.textContent, Boolean(item.querySelector("button"))]));
    assert.ok(listed.every(([, linked]) => linked), JSON.stringify(listed));
    assert.ok(listed.every(([said]) => !/elements|marking|boxes|\[\d|Vérification du fichier/.test(said)),
      JSON.stringify(listed));
    assert.equal(new Set(listed.map(([said]) => said)).size, listed.length, JSON.stringify(listed));
    const said = listed.map(([words]) => words);
    assert.ok(said.includes("Réponse 2 : le bout de son trait est hors du schéma."), JSON.stringify(said));
    assert.equal(said.filter((words) => words.startsWith("Barème : ")).length, 1, JSON.stringify(said));
    await page.screenshot({ path: join(screenshots, `editor-${engine}-1366-checks.png`) });
    await page.click(`#faults li:nth-child(${said.findIndex((w) => w.startsWith("Barème")) + 1}) button`);
    assert.equal(await page.evaluate(() => document.activeElement.id), "scale");
    await page.click(`#faults li:nth-child(${said.indexOf("Réponse 2 : le bout de son trait est hors du schéma.") + 1}) button`);
    assert.equal(await text(page, "#item-legend"), "Réponse 2");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("asks before replacing unsaved work, and finds no fault in the heart", async () => {
    const page = await openEditor(browser);
    const asked = [];
    let answer = false;
    page.on("dialog", async (dialog) => {
      asked.push(dialog.type());
      await (answer ? dialog.accept() : dialog.dismiss());
    });
    await page.click("#new");
    await page.click("#add-box");
    await setField(page, "#full", "tige");
    for (const button of ["#new", "#example"]) {
      await page.click(button);
      assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 1, button);
    }
    const heartPath = join(work, "coeur.json");
    writeFileSync(heartPath, readFileSync(new URL("../../exercises/coeur/coeur.json", import.meta.url)));
    await (await page.$("#open")).uploadFile(heartPath);
    await page.waitForFunction(() => document.querySelector("#status").textContent.includes("rien n'a changé"));
    assert.equal(await value(page, "#full"), "tige");
    assert.deepEqual(asked, ["confirm", "confirm", "confirm"]);
    answer = true;
    await page.click("#example");
    assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 9);
    // Opened as saved: nothing to lose, nothing asked.
    await page.click("#new");
    assert.equal(asked.length, 4);
    await page.click("#example");
    assert.equal(asked.length, 4);

    // The heart's arrows that start the right way are remarks; it has no fault.
    await page.click("#check");
    assert.deepEqual(await page.$$eval("#faults li", (items) => items.map((item) => item.textContent)),
      ["Aucun problème trouvé."]);
    const remarks = await page.$$eval("#remarks li", (items) => items.map((item) => item.textContent));
    assert.deepEqual(remarks.map((remark) => remark.split(" commence")[0]), ["Flèche 2", "Flèche 4"]);
    await page.screenshot({ path: join(screenshots, `editor-${engine}-heart-checked.png`) });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("saves a faulty exercise saying what is still wrong; a reopened page's best score and "
    + "the default caption follow the points", async (t) => {
    if (firefox) return t.skip("saving is Chromium's");
    const page = await openEditor(browser);
    await page.click("#new");
    await page.click("#add-box");
    const [name] = await savedFile(page, "#export-json");
    assert.equal(name, "exercice.json");
    assert.equal(await text(page, "#status"), "");
    const alert = await text(page, "#alert");
    assert.ok(alert.startsWith("Exercice enregistré (exercice.json), mais pas encore prêt pour l'élève : "), alert);
    assert.ok(alert.includes("Le titre est vide.") && alert.includes("Réponse 1 n'a aucune réponse juste."), alert);

    await setField(page, "#full", "tige");
    await setField(page, "#title", "Une fleur");
    assert.equal(await value(page, "#points-caption"), "{points} {point|points} sur {scale}");
    const [, saved] = await savedFile(page, "#export-page");
    assert.equal(await text(page, "#alert"), "");
    const pagePath = join(work, "une-fleur.html");
    writeFileSync(pagePath, saved);
    await page.close();

    const again = await openEditor(browser);
    await (await again.$("#open")).uploadFile(pagePath);
    await again.waitForFunction(() => document.querySelector("#title").value === "Une fleur");
    await again.click("#add-box");
    await setField(again, "#full", "pétale");
    assert.equal(await value(again, "#scale"), "2");
    await again.click("#try");
    const frame = await (await again.waitForSelector("#trial-frame")).contentFrame();
    await (await frame.waitForSelector("::-p-aria([name=\"OK\"][role=\"button\"])")).click();
    await frame.waitForFunction(() => document.body.innerText.includes("score maxi : 2 points"));
    const box = await frame.waitForSelector("::-p-aria([name=\"Réponse 1\"][role=\"textbox\"])");
    await box.type("tige");
    await (await frame.waitForSelector("::-p-aria([name=\"J'ai fini\"][role=\"button\"])")).click();
    await frame.waitForFunction(() => document.body.innerText.includes("1 point sur 2"));
    await again.screenshot({ path: join(screenshots, `editor-${engine}-reopened-trial.png`) });
    assert.deepEqual(again.errors, []);
    await again.close();
    return undefined;
  });

  it("opens a library page whole, its diagram from the page itself, and its trial earns every "
    + "point", async () => {
    const name = "digestion";
    const exercise = JSON.parse(readFileSync(new URL(`../../exercises/${name}/${name}.json`,
      import.meta.url), "utf8"));
    const page = await openEditor(browser, [1366, 768]);
    await (await page.$("#open-library")).uploadFile(join(dirname(editorPath), "exercices",
      `${name}.html`));
    await page.waitForFunction(() => document.querySelector("#title").value !== "");
    assert.equal(await value(page, "#title"), exercise.title);
    assert.equal(await text(page, "#status"), `Exercice ouvert : ${name}.html.`);
    assert.equal(await text(page, "#alert"), "");
    // The diagram is drawn on the stage, an SVG of the page's drawing.
    const drawn = await page.$eval("#stage svg image", (image) => {
      const [, data] = image.getAttribute("href").split("base64,");
      return new TextDecoder().decode(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
    });
    const svg = new URL(`../../exercises/${name}/${name}.svg`, import.meta.url);
    const viewBox = readFileSync(svg, "utf8").match(/viewBox="([^"]*)"/)[1];
    assert.ok(drawn.startsWith("<svg") && drawn.includes(`viewBox="${viewBox}"`)
      && (drawn.match(/<path/g) ?? []).length > 10, drawn.slice(0, 200));
    const byKind = (kind) => exercise.elements.filter((e) => e.kind === kind).length;
    assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length),
      byKind("answerBox"));
    assert.equal(await page.$$eval("#stage [aria-label^=\"Flèche\"]", (arrows) => arrows.length),
      byKind("arrow"));
    await page.screenshot({ path: join(screenshots, `editor-${engine}-library-${name}.png`) });

    // Tried as the pupil would: the right answers typed, each arrow turned the right way.
    await page.click("#try");
    const frame = await (await page.waitForSelector("#trial-frame")).contentFrame();
    await (await frame.waitForSelector("::-p-aria([name=\"OK\"][role=\"button\"])")).click();
    const inOrder = (list) => exercise.tabOrder.map((element) => list.find((e) => e.element === element))
      .filter(Boolean);
    for (const [n, box] of inOrder(exercise.boxes).entries()) {
      await (await frame.waitForSelector(`::-p-aria([name="Réponse ${n + 1}"][role="textbox"])`))
        .type(box.full[0]);
    }
    for (const [n, arrow] of inOrder(exercise.arrows).entries()) {
      if (arrow.initial !== arrow.scoring)
        await (await frame.waitForSelector(`::-p-aria([name="Flèche ${n + 1}"][role="button"])`)).click();
    }
    await (await frame.waitForSelector("::-p-aria([name=\"J'ai fini\"][role=\"button\"])")).click();
    const { scale, outOf } = exercise.marking;
    await frame.waitForFunction((full) => document.body.innerText.includes(full), {},
      `${scale} points sur ${scale}`);
    assert.ok((await frame.evaluate(() => document.body.innerText)).includes(`${outOf} / ${outOf}`));
    await page.screenshot({ path: join(screenshots, `editor-${engine}-library-${name}-trial.png`) });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("opens a page whose diagram it shows as an SVG image, and asks again for one that is no "
    + "SVG", async () => {
    const built = readFileSync(join(dirname(editorPath), "exercices", "digestion.html"), "utf8");
    const svg = readFileSync(new URL("../../exercises/digestion/digestion.svg", import.meta.url));
    const symbol = /<symbol id="picture-digestion"[^>]*>.*?<\/symbol>/s;
    assert.match(built, symbol);
    const shown = (data) => built.replace(symbol, "<symbol id=\"picture-digestion\"><image "
      + `width="100%" height="100%" href="data:image/svg+xml;base64,${data}"/></symbol>`);
    for (const [name, data, alert] of [
      ["digestion-image.html", svg.toString("base64"), ""],
      ["digestion-no-svg.html", Buffer.from("<html/>").toString("base64"),
        "Son schéma n'est pas dans le fichier : choisissez-le à nouveau."]]) {
      const path = join(work, name);
      writeFileSync(path, shown(data));
      const page = await openEditor(browser);
      await (await page.$("#open")).uploadFile(path);
      await page.waitForFunction(() => document.querySelector("#title").value !== "");
      assert.equal(await text(page, "#alert"), alert, name);
      const drawn = await page.$$eval("#stage svg image", (images) => images.map((image) =>
        atob(image.getAttribute("href").split("base64,")[1])).filter((t) => t.includes("400 470")));
      assert.equal(drawn.length, alert ? 0 : 1, name);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  it("deletes, duplicates, copies and pastes from the keyboard, offers spellings as they are "
    + "typed, keeps the numbers while a box moves", async () => {
    const page = await openEditor(browser, [1366, 768]);
    await page.click("#new");
    await (await page.$("#picture")).uploadFile(pngPath);
    await page.waitForFunction(() => document.querySelector("#status").textContent.includes("400 × 300"));
    // Disabled, Rétablir looks it; the status line pushed nothing down.
    const looks = (id) => page.$eval(id, (node) => [node.disabled, getComputedStyle(node).color]);
    assert.deepEqual((await looks("#redo"))[0], true);
    assert.notEqual((await looks("#redo"))[1], (await looks("#undo"))[1]);
    const stageTop = () => page.$eval("#stage", (node) => Math.round(node.getBoundingClientRect().top));
    const top = await stageTop();
    await page.evaluate(() => { document.querySelector("#status").textContent = ""; });
    assert.equal(await stageTop(), top);

    await page.click("#add-box");
    // Suggestions as the answer is typed, before the field is left.
    await page.focus("#full");
    await page.keyboard.type("oreillette");
    await page.waitForFunction(() => document.querySelector("#variant-list label") !== null);
    await page.$eval("#full", (node) => node.blur());
    await page.$eval("#stage [aria-label=\"Réponse 1\"]", (node) => node.focus());
    await chord(page, "Control", "d");
    assert.equal(await text(page, "#item-legend"), "Réponse 2");
    assert.equal(await value(page, "#full"), "oreillette");
    assert.deepEqual(await numbers(page, "item-x", "item-y"), [10, 54]);
    await chord(page, "Control", "c");
    await chord(page, "Control", "v");
    assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 3);
    assert.equal(await value(page, "#full"), "oreillette");
    await page.keyboard.press("Delete");
    assert.equal(await page.$$eval("#stage [aria-label^=\"Réponse\"]", (boxes) => boxes.length), 2);
    assert.equal(await page.$eval("#item-panel", (node) => node.hidden), true);

    // Box 1 dragged below box 2 keeps its number until it is dropped; then the numbers follow
    // the tab order, and the editor says so.
    await page.mouse.move(...await onScreen(page, [30, 20]));
    await page.mouse.down();
    await page.mouse.move(...await onScreen(page, [30, 150]), { steps: 5 });
    assert.equal(await page.$eval("#stage [data-id=\"case1\"]", (node) => node.getAttribute("aria-label")),
      "Réponse 1");
    await page.mouse.up();
    assert.equal(await page.$eval("#stage [data-id=\"case1\"]", (node) => node.getAttribute("aria-label")),
      "Réponse 2");
    assert.match(await text(page, "#selected-name"), /numéros changés : ordre de tabulation/);
    // Enter on a box takes the keyboard to its answers.
    await page.$eval("#stage [data-id=\"case1\"]", (node) => node.focus());
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "full");
    await page.screenshot({ path: join(screenshots, `editor-${engine}-1366-comfort.png`) });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("has no accessibility violations", async () => {
    const page = await openEditor(browser);
    await page.click("#example");
    await page.click("#stage [aria-label=\"Réponse 1\"]");
    await page.evaluate(axeSource);
    const results = await page.evaluate(() => window.axe.run(document));
    const violations = results.violations.map(
      (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(", ")}`);
    assert.deepEqual(violations, []);
    await page.close();
  });
});
