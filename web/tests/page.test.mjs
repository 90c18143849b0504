// The whole exercise in Chromium or Firefox (puppeteer-core driving Debian's browsers; Firefox
// over WebDriver BiDi), found the way a screen reader finds it: by role and accessible name,
// with trusted input (keyboard, mouse, touch).
// Usage: node page.test.mjs chromium|firefox PAGE.html SCREENSHOT_FOLDER
import { after, afterEach, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, mkdirSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { basename, dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [engine, pagePath, screenshots] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const cases = JSON.parse(readFileSync(join(here, "cases.json"), "utf8"));
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core"), "utf8");
const pageUrl = pathToFileURL(pagePath).href;
const chromium = engine === "chromium";
mkdirSync(screenshots, { recursive: true });

const launch = (language) => launchBrowser(engine, language);

// The page's own server for the http://127.0.0.1 runs; it also records every request it gets.
function serve() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    if (request.url === "/legender-schema.html") {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      response.end(readFileSync(pagePath));
    } else if (request.url === "/host.html") {
      // Another site's page that shows the exercise in a frame.
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      response.end(`<!DOCTYPE html><html lang="fr"><title>Hôte</title>
        <link rel="icon" href="data:,">
        <iframe title="Exercice" src="http://127.0.0.1:${server.address().port}/legender-schema.html" width="900"
        height="650"></iframe>`);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () => resolve({ server, requests, port: server.address().port })),
  );
}

const box = (context, name) => find(context, name, "textbox");
const button = (context, name) => find(context, name, "button");
const valueOf = (handle) => handle.evaluate((node) => node.value);
const isFocused = (handle) => handle.evaluate((node) => node === document.activeElement);
const isDisabled = (handle) => handle.evaluate((node) => node.disabled);

// The description a screen reader reads after an arrow's name: Chromium's accessibility tree;
// Firefox's is not reachable over WebDriver BiDi, so there it is the text the arrow's
// aria-describedby names.
async function description(page, handle) {
  if (chromium) return (await page.accessibility.snapshot({ root: handle })).description;
  return handle.evaluate(
    (node) => document.getElementById(node.getAttribute("aria-describedby")).textContent,
  );
}

// The arrow's description once the turn has been handled (a key's click comes on its release).
async function settledDescription(page, handle, expected) {
  for (let tries = 0; tries < 20; ++tries) {
    const now = await description(page, handle);
    if (now === expected) return now;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return description(page, handle);
}

async function captions(context) {
  const regions = await context.$$("::-p-aria([role=\"status\"])");
  return Promise.all(regions.map((region) => region.evaluate((node) => node.textContent)));
}

// Closes the instructions with Enter on OK (or a click, in a frame the keyboard may not reach).
async function closeInstructions(context, page = context) {
  const ok = await button(context, "OK");
  if (context === page) await page.keyboard.press("Enter");
  else await ok.click();
  await ok.evaluate((node) => new Promise((resolve) => {
    if (!node.closest("dialog").open) resolve();
    else node.closest("dialog").addEventListener("close", resolve, { once: true });
  }));
}

// Puts a text on the clipboard as a pupil would copy it from another program: selected in a
// text field of its own (not the exercise's) and copied with Ctrl+C.
// Copies through a scratch text area. On a busy machine Chromium's clipboard can take a moment
// to hold a copy: there it pastes into a second area until the clipboard gives the text back.
async function copy(page, text) {
  await page.evaluate((value) => {
    const source = document.createElement("textarea");
    source.id = "clipboard-source";
    source.value = value;
    const check = document.createElement("textarea");
    check.id = "clipboard-check";
    document.body.append(source, check);
  }, text);
  for (let attempt = 0; attempt < 20; attempt++) {
    await page.evaluate(() => document.getElementById("clipboard-source").select());
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC", chromium ? { commands: ["Copy"] } : {});
    await page.keyboard.up("Control");
    await page.evaluate(() => {
      const check = document.getElementById("clipboard-check");
      check.value = "";
      check.focus();
    });
    if (!chromium) break;
    await paste(page);
    const held = await page.evaluate(() => document.getElementById("clipboard-check").value);
    if (held === text) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await page.evaluate(() => {
    document.getElementById("clipboard-source").remove();
    document.getElementById("clipboard-check").remove();
  });
}

async function paste(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyV", chromium ? { commands: ["Paste"] } : {});
  await page.keyboard.up("Control");
}

async function tap(page, handle) {
  const area = await handle.boundingBox();
  await page.touchscreen.tap(area.x + area.width / 2, area.y + area.height / 2);
}

async function runAxe(context) {
  await context.evaluate(axeSource);
  const results = await context.evaluate(() => window.axe.run(document));
  const violations = results.violations.map(
    (violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(", ")}`,
  );
  assert.deepEqual(violations, []);
}

// Fills the boxes and turns the arrows of a marking case, then presses J'ai fini.
async function playCase(page, markingCase, press = "click") {
  for (const [name, answer] of Object.entries(markingCase.answers)) {
    await (await box(page, name)).click();
    await page.keyboard.type(answer);
  }
  for (const [name, clicks] of Object.entries(markingCase.arrowClicks)) {
    const arrow = await button(page, name);
    for (let click = 0; click < clicks; ++click) await clickCentre(page, arrow);
  }
  const command = await button(page, "J'ai fini");
  if (press === "click") await clickCentre(page, command);
  else {
    await command.focus();
    await page.keyboard.press(press);
  }
  await page.waitForFunction(
    (expected) => [...document.querySelectorAll("[role=status]")].map((node) => node.textContent)
      .join("|") === expected,
    { timeout: 30000 },
    markingCase.captions.join("|"),
  );
}

async function checkMarked(page, markingCase) {
  assert.deepEqual(await captions(page), markingCase.captions);
  for (const name of cases.tabOrder.filter((name) => name.startsWith("Réponse"))) {
    const handle = await box(page, name);
    const colour = await handle.evaluate((node) => getComputedStyle(node).backgroundColor);
    assert.equal(colour, markingCase.green.includes(name) ? cases.highlight : cases.white, name);
    assert.equal(await isDisabled(handle), true, `${name} is locked`);
  }
  for (const name of Object.keys(cases.arrowTurns)) {
    const arrow = await button(page, name);
    assert.equal(await isDisabled(arrow), true, `${name} is locked`);
    const before = await description(page, arrow);
    await clickCentre(page, arrow);
    assert.equal(await description(page, arrow), before, `${name} no longer turns`);
  }
}

// A page of its own for each test, in a browser context of its own (no shared storage), at
// the given size, with every request it makes recorded.
async function openPage(browser, viewport, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  await page.setViewport(viewport);
  await page.goto(url);
  return { context, page, requests };
}

describe(`${engine}: the whole exercise from file://, in French`, () => {
  let browser;
  let local;
  let opened;
  let page;
  before(async () => {
    local = await serve();
    browser = await launch("fr-FR");
  });
  beforeEach(async () => {
    opened = undefined;
    local.requests.length = 0;
    opened = await openPage(browser, { width: 1280, height: 800, hasTouch: true }, pageUrl);
    page = opened.page;
  });
  // Whatever a test did, the page asked nothing of any server: only the page itself and the
  // data: URLs inside it were loaded.
  afterEach(async () => {
    const requests = opened?.requests ?? [];
    await opened?.context.close();
    assert.deepEqual(local.requests, []);
    assert.deepEqual(requests.filter((url) => url !== pageUrl && !url.startsWith("data:")), []);
  });
  after(async () => {
    await browser?.close();
    local?.server.close();
  });

  it("opens with the instructions, the focus on OK and the exercise inert", async () => {
    const dialog = await find(page, "CONSIGNES", "dialog");
    const text = await dialog.evaluate((node) => node.innerText);
    for (const line of cases.instructions) assert.ok(text.includes(line), line);
    assert.equal(await page.title(), cases.title);
    assert.equal(await isFocused(await button(page, "OK")), true);
    // Open in the markup, they become modal once the page is on screen, the focus still on OK.
    await dialog.evaluate((node) => new Promise((resolve) => {
      const modal = () => (node.matches(":modal") ? resolve() : setTimeout(modal, 10));
      modal();
    }));
    assert.equal(await isFocused(await button(page, "OK")), true);
    // While it is open, the exercise is out of reach: no box to find, typing goes nowhere.
    assert.equal(await page.$("::-p-aria([name=\"Réponse 1\"][role=\"textbox\"])"), null);
    await page.keyboard.type("x");
    await runAxe(page);
    await closeInstructions(page);
    assert.equal(await isFocused(await box(page, "Réponse 1")), true);
    assert.equal(await valueOf(await box(page, "Réponse 1")), "");
  });

  it("shows the window, its texts, boxes and arrows before any script runs", async (test) => {
    if (engine !== "chromium") return test.skip("scripts are switched off through Chromium's protocol");
    const still = await browser.createBrowserContext();
    try {
      const page = await still.newPage();
      await page.setJavaScriptEnabled(false);
      await page.goto(pageUrl);
      for (const name of cases.tabOrder) {
        const role = name.startsWith("Réponse") ? "textbox" : "button";
        assert.ok(await page.$(`::-p-aria([name="${name}"][role="${role}"])`), name);
      }
      const text = await page.$eval("body", (body) => body.innerText);
      assert.ok(text.includes(cases.startCaption), text);
      for (const line of cases.instructions) assert.ok(text.includes(line), line);
      for (const [name, [first]] of Object.entries(cases.arrowTurns))
        assert.equal(await description(page, await button(page, name)), first, name);
    } finally {
      await still.close();
    }
  });

  it("goes Réponse 1 to 8, J'ai fini, Réponse 9, then the four arrows with Tab", async () => {
    await closeInstructions(page);
    await (await box(page, "Réponse 1")).focus();
    for (const [index, name] of cases.tabOrder.entries()) {
      const role = name.startsWith("Réponse") ? "textbox" : "button";
      assert.equal(await isFocused(await find(page, name, role)), true, `stop ${index + 1}: ${name}`);
      // (Not past the last: the page's Tab order ends there, and the browser's own begins.)
      if (index + 1 < cases.tabOrder.length) await page.keyboard.press("Tab");
    }
  });

  it("types accented letters", async () => {
    await closeInstructions(page);
    const target = await box(page, "Réponse 8");
    await target.click();
    await page.keyboard.type("artère aorte ÉÈÀÙÇ œ");
    assert.equal(await valueOf(target), "artère aorte ÉÈÀÙÇ œ");
  });

  it("takes the text a tablet's keyboard commits (IME composition)", async (test) => {
    if (!chromium) {
      test.skip("Firefox: WebDriver BiDi has no IME composition here (Chromium's CDP does)");
      return;
    }
    await closeInstructions(page);
    const target = await box(page, "Réponse 1");
    await target.click();
    const session = await page.createCDPSession();
    const compose = async (word) => {
      for (let length = 1; length <= word.length; ++length) {
        await session.send("Input.imeSetComposition", {
          text: word.slice(0, length), selectionStart: length, selectionEnd: length });
      }
      await session.send("Input.insertText", { text: word });
    };
    await compose("veine");
    await page.keyboard.type(" ");
    await compose("cave");
    assert.equal(await valueOf(target), "veine cave");
    await session.detach();
  });

  it("types a space for Enter in a box, and never marks", async () => {
    await closeInstructions(page);
    const target = await box(page, "Réponse 4");
    await target.click();
    await page.keyboard.type("ventricule");
    await page.keyboard.press("Enter");
    await page.keyboard.type("droit");
    await page.keyboard.press("Enter");
    assert.equal(await valueOf(target), "ventricule droit ");
    assert.deepEqual(await captions(page), [cases.startCaption, ""]);
  });

  it("keeps a pasted text exactly, line breaks included", async () => {
    await closeInstructions(page);
    const pasted = "ventricule\ngauche\n\n  «  x  »\ttab";
    await copy(page, pasted);
    const target = await box(page, "Réponse 6");
    await target.click();
    await paste(page);
    assert.equal(await valueOf(target), pasted);
  });

  it("turns the arrows by click, tap, Space and Enter", async () => {
    await closeInstructions(page);
    const ways = {
      "Flèche 1": (arrow) => clickCentre(page, arrow),
      "Flèche 2": (arrow) => tap(page, arrow),
      "Flèche 3": async (arrow) => { await arrow.focus(); await page.keyboard.press(" "); },
      "Flèche 4": async (arrow) => { await arrow.focus(); await page.keyboard.press("Enter"); },
    };
    // The picture alone: no focus ring, no pointer over it.
    const picture = async (arrow) => {
      await page.evaluate(() => document.activeElement?.blur());
      await page.mouse.move(0, 0);
      return arrow.screenshot();
    };
    for (const [name, turns] of Object.entries(cases.arrowTurns)) {
      const arrow = await button(page, name);
      const first = await picture(arrow);
      assert.equal(await description(page, arrow), turns[0], `${name} at start`);
      await ways[name](arrow);
      assert.equal(await settledDescription(page, arrow, turns[1]), turns[1], `${name} turned once`);
      assert.notDeepEqual(await picture(arrow), first, `${name} shows another picture`);
      await ways[name](arrow);
      assert.equal(await settledDescription(page, arrow, turns[2]), turns[2], `${name} turned twice`);
      assert.deepEqual(await picture(arrow), first, `${name} shows its first picture again`);
    }
  });

  it("opens fitted to the screen: nothing on it moves once drawn", async (test) => {
    if (!chromium) return test.skip("only Chromium reports the layout's shifts");
    for (const [width, height] of cases.viewports) {
      const fresh = await browser.createBrowserContext();
      try {
        const page = await fresh.newPage();
        await page.setViewport({ width, height, hasTouch: true });
        await page.evaluateOnNewDocument(() => {
          window.shifts = [];
          new PerformanceObserver((list) => window.shifts.push(...list.getEntries()))
            .observe({ type: "layout-shift", buffered: true });
        });
        await page.goto(pageUrl);
        await page.waitForFunction(() => performance.getEntriesByName("rules-loaded").length);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
        assert.deepEqual(await page.evaluate(() => window.shifts.map((shift) => shift.value)), [],
          `${width}x${height}`);
      } finally {
        await fresh.close();
      }
    }
  });

  it("fits 1280 × 800, 1024 × 768 and 768 × 1024 whole, and 740 × 360 to its width, scrolling up and down", async () => {
    await closeInstructions(page);
    const names = cases.tabOrder;
    for (const [width, height] of cases.viewports) {
      await page.setViewport({ width, height, hasTouch: true });
      await page.waitForFunction(
        (w) => document.documentElement.clientWidth <= w && window.innerWidth === w, {}, width);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      const room = await page.evaluate(() => document.documentElement.clientWidth);
      // Whole where its 8 pt text stays 10 px or more; else as wide as the page.
      const whole = Math.min(width / 706, height / 493);
      const readable = ((8 * 96) / 72) * whole >= 10;
      const scale = readable ? whole : room / 706;
      const picture = await page.waitForSelector("::-p-aria(Schéma du cœur)");
      const areas = [await picture.boundingBox()];
      for (const name of names) {
        areas.push(await (await find(page, name, name.startsWith("Réponse") ? "textbox" : "button"))
          .boundingBox());
      }
      const scroll = await page.evaluate(() => [
        document.scrollingElement.scrollWidth, document.scrollingElement.clientWidth,
        document.scrollingElement.scrollHeight, document.scrollingElement.clientHeight]);
      for (const area of areas.slice(1)) {
        assert.ok(area.x >= 0 && area.y >= 0 && area.x + area.width <= room + 0.5
          && area.y + area.height <= (readable ? height : scroll[2]) + 0.5,
          `${width}x${height}: ${JSON.stringify(area)}`);
      }
      const button9 = areas[names.indexOf("Réponse 9") + 1];
      assert.ok(Math.abs(button9.width - 123 * scale) < 1, `${width}x${height}: box width`);
      assert.ok(scroll[0] <= scroll[1], `${width}x${height}: no sideways scrolling, ${scroll}`);
      if (readable) assert.ok(scroll[2] <= scroll[3], `${width}x${height}: ${scroll}`);
      else assert.ok(scroll[2] > scroll[3], `${width}x${height}: scrolls up and down, ${scroll}`);
      await page.screenshot({ path: join(screenshots, `${engine}-${width}x${height}.png`) });
    }
  });

  it("draws every side of the boxes' borders when scaled below 1 (600 × 440)", async () => {
    await closeInstructions(page);
    await page.setViewport({ width: 600, height: 440, hasTouch: true });
    await page.waitForFunction(() => window.innerWidth === 600);
    await page.evaluate(() => document.activeElement?.blur());
    for (const name of ["Réponse 1", "Réponse 5", "Réponse 7"]) {
      const area = await (await box(page, name)).boundingBox();
      const shot = await page.screenshot({ encoding: "base64", clip: {
        x: Math.floor(area.x), y: Math.floor(area.y),
        width: Math.ceil(area.width) + 1, height: Math.ceil(area.height) + 1 } });
      // Each side's darkest pixel along its middle stretch, from the screenshot's pixels.
      const sides = await page.evaluate(async (png) => {
        const image = new Image();
        image.src = "data:image/png;base64," + png;
        await image.decode();
        const canvas = document.createElement("canvas");
        [canvas.width, canvas.height] = [image.width, image.height];
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
        const grey = (x, y) => data[(y * width + x) * 4 + 1];
        const darkest = (points) => Math.min(...points.map(([x, y]) => grey(x, y)));
        const along = (from, to, point) => [...Array(to - from).keys()].map((i) => point(from + i));
        const band = (offsets, make) => Math.min(...offsets.map((offset) => darkest(make(offset))));
        const w = width, h = height, edge = [0, 1, 2];
        return {
          left: band(edge, (o) => along(h >> 2, (3 * h) >> 2, (y) => [o, y])),
          right: band(edge, (o) => along(h >> 2, (3 * h) >> 2, (y) => [w - 1 - o, y])),
          top: band(edge, (o) => along(w >> 2, (3 * w) >> 2, (x) => [x, o])),
          bottom: band(edge, (o) => along(w >> 2, (3 * w) >> 2, (x) => [x, h - 1 - o])),
        };
      }, shot);
      for (const [side, value] of Object.entries(sides))
        assert.ok(value < 235, `${name}: its ${side} border is not drawn (${value})`);
    }
  });

  it("marks, locks the boxes and arrows, and marks again with the same captions", async () => {
    await closeInstructions(page);
    // Answers with a trailing space (Réponse 4, which scores), extra letters (Réponse 8) and
    // pasted line breaks (Réponse 6), which do not; the arrows at their first directions
    // (Flèche 2 and Flèche 4 score).
    for (const [name, answer] of [["Réponse 1", "veine cave"], ["Réponse 4", "ventricule droit "],
      ["Réponse 8", "artère aorte ÉÈÀÙÇ œ"]]) {
      await (await box(page, name)).click();
      await page.keyboard.type(answer);
    }
    await copy(page, "ventricule\ngauche\n\n  «  x  »\ttab");
    await (await box(page, "Réponse 6")).click();
    await paste(page);
    const marked = { captions: ["4 points sur 14", "2,85 / 10"], green: ["Réponse 1", "Réponse 4"] };
    await clickCentre(page, await button(page, "J'ai fini"));
    await checkMarked(page, marked);
    await clickCentre(page, await button(page, "J'ai fini"));
    await checkMarked(page, marked);
    await runAxe(page);
  });

  it("says each answer's result once marked, in words a screen reader reads with it", async () => {
    await closeInstructions(page);
    await (await box(page, "Réponse 1")).click();
    await page.keyboard.type("veine cave");
    await (await box(page, "Réponse 3")).click();
    await page.keyboard.type("oreillette");
    assert.equal((await description(page, await box(page, "Réponse 1"))) ?? "", "");
    await clickCentre(page, await button(page, "Flèche 1"));
    await clickCentre(page, await button(page, "J'ai fini"));
    await page.waitForFunction(() => document.querySelector("[role=status]").textContent !== "score maxi : 14 points");
    const boxes = { "Réponse 1": "juste", "Réponse 2": "fausse", "Réponse 3": "à moitié juste",
      "Réponse 9": "fausse" };
    for (const [name, said] of Object.entries(boxes))
      assert.equal(await description(page, await box(page, name)), said, name);
    const arrows = { "Flèche 1": "vers le bas, dans le bon sens",
      "Flèche 2": "vers la gauche, dans le bon sens",
      "Flèche 3": "vers le bas et la gauche, pas dans le bon sens",
      "Flèche 4": "vers le haut, dans le bon sens" };
    for (const [name, said] of Object.entries(arrows))
      assert.equal(await description(page, await button(page, name)), said, name);
  });

  it("makes no network request and stores nothing through a whole exercise; a reload starts afresh", async () => {
    await closeInstructions(page);
    const markingCase = cases.markings.find((one) => one.language === "fr-FR");
    await playCase(page, markingCase);
    await checkMarked(page, markingCase);
    // Not even a data: URL, which the page's own parts no longer need.
    const blocked = await page.evaluate(
      (urls) => Promise.all(urls.map((url) => fetch(url).then(() => "fetched", () => "blocked"))),
      [`http://127.0.0.1:${local.port}/probe`, "data:text/plain,probe"]);
    assert.deepEqual(blocked, ["blocked", "blocked"]);
    const stored = await page.evaluate(async () => ({
      cookie: document.cookie,
      local: localStorage.length,
      session: sessionStorage.length,
      databases: indexedDB.databases ? (await indexedDB.databases()).length : 0,
    }));
    assert.deepEqual(stored, { cookie: "", local: 0, session: 0, databases: 0 });
    await page.goto(pageUrl);
    await closeInstructions(page);
    assert.equal(await valueOf(await box(page, "Réponse 1")), "");
    assert.deepEqual(await captions(page), [cases.startCaption, ""]);
  });

  it("stays responsive through a 1 MiB paste and the marking after it", async (test) => {
    await closeInstructions(page);
    const target = await box(page, "Réponse 2");
    const command = await button(page, "J'ai fini");
    await copy(page, "ß\u0149 oreillette\n".repeat(80000).slice(0, 1 << 20));
    await target.click();
    await paste(page);
    assert.equal((await valueOf(target)).length, 1 << 20);
    const started = Date.now();
    await clickCentre(page, command);
    await page.waitForFunction(
      (expected) => document.querySelector("[role=status]").textContent === expected,
      { timeout: 60000 }, "2 points sur 14");
    test.diagnostic(`marked ${Date.now() - started} ms after the click`);
    assert.equal(await target.evaluate((node) => node.disabled), true);
  });

  for (const [index, markingCase] of cases.markings.entries()) {
    if (markingCase.language !== "fr-FR") continue;
    it(`marks case ${index + 1}: ${markingCase.captions.join(", ")}, by Space on the button`, async () => {
      await closeInstructions(page);
      await playCase(page, markingCase, " ");
      await checkMarked(page, markingCase);
    });
  }
});

describe(`${engine}: marking in English`, () => {
  let browser;
  let opened;
  before(async () => {
    browser = await launch("en-US");
  });
  beforeEach(async () => {
    opened = await openPage(browser, { width: 1024, height: 768 }, pageUrl);
  });
  afterEach(() => opened?.context.close());
  after(() => browser?.close());

  for (const [index, markingCase] of cases.markings.entries()) {
    if (markingCase.language !== "en-US") continue;
    it(`marks case ${index + 1}: ${markingCase.captions.join(", ")}, by Enter on the button`, async () => {
      const { page } = opened;
      await closeInstructions(page);
      await playCase(page, markingCase, "Enter");
      await checkMarked(page, markingCase);
    });
  }
});

describe(`${engine}: from http://127.0.0.1, alone and in another site's frame`, () => {
  let browser;
  let context;
  let page;
  let local;
  before(async () => {
    browser = await launch("fr-FR");
  });
  beforeEach(async () => {
    local = await serve();
    context = await browser.createBrowserContext();
    page = await context.newPage();
    await page.setViewport({ width: 1024, height: 768 });
  });
  afterEach(async () => {
    await context?.close();
    local?.server.close();
  });
  after(() => browser?.close());

  it("runs the exercise from the server, asking it for nothing else", async () => {
    await page.goto(`http://127.0.0.1:${local.port}/legender-schema.html`);
    await closeInstructions(page);
    await playCase(page, cases.markings[0]);
    await checkMarked(page, cases.markings[0]);
    assert.deepEqual(local.requests, ["/legender-schema.html"]);
  });

  it("runs inside a frame of a page from another origin", async () => {
    await page.goto(`http://localhost:${local.port}/host.html`);
    const frameHandle = await page.waitForSelector("iframe");
    const frame = await frameHandle.contentFrame();
    await find(frame, "CONSIGNES", "dialog");
    await frame.waitForFunction(() => document.activeElement?.textContent === "OK");
    await closeInstructions(frame, page);
    await find(frame, "Réponse 1", "textbox");
    await (await button(frame, "J'ai fini")).click();
    await frame.waitForFunction(
      () => document.querySelector("[role=status]").textContent === "2 points sur 14");
    assert.deepEqual(await captions(frame), ["2 points sur 14", "1,42 / 10"]);
    assert.deepEqual(local.requests.map((url) => basename(url)), ["host.html", "legender-schema.html"]);
  });
});
