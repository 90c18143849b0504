// A teacher's own exercise as a page: the small flower of fixtures/fleur (3 boxes, 1 arrow,
// marked out of 4 and noted out of 20; its boxes are listed in another order than its tab order,
// which starts at Case 1), written by build-page.mjs from its file (its picture a PNG the file
// carries), then played and marked in Chromium as a pupil would, and found as a screen reader
// finds it. The expectations are written out here, not read from the file.
// Usage: node fixture.test.mjs PAGE.html SCREENSHOT_FOLDER
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [pagePath, screenshots] = process.argv.slice(2);
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core"), "utf8");
mkdirSync(screenshots, { recursive: true });

const box = (page, name) => find(page, name, "textbox");
const button = (page, name) => find(page, name, "button");
const description = async (page, handle) =>
  (await page.accessibility.snapshot({ root: handle })).description;
const captions = async (page) => {
  const regions = await page.$$("::-p-aria([role=\"status\"])");
  return Promise.all(regions.map((region) => region.evaluate((node) => node.textContent)));
};
const isFocusedBox = async (page, name) =>
  (await box(page, name)).evaluate((node) => node === document.activeElement);
const background = (handle) => handle.evaluate((node) => getComputedStyle(node).backgroundColor);

async function openPage(browser, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(pathToFileURL(pagePath).href);
  return page;
}

async function closeInstructions(page) {
  const ok = await button(page, "OK");
  await page.keyboard.press("Enter");
  await ok.evaluate((node) => new Promise((resolve) => {
    if (!node.closest("dialog").open) resolve();
    else node.closest("dialog").addEventListener("close", resolve, { once: true });
  }));
}

describe("chromium: the flower, a teacher's exercise, from its file", () => {
  let browser;
  before(async () => {
    browser = await launchBrowser("chromium", "fr-FR");
  });
  after(async () => {
    await browser?.close();
  });

  it("opens with its own title and instructions, and goes through its own tab order", async () => {
    const page = await openPage(browser, { width: 1024, height: 768 });
    assert.equal(await page.title(), "Légender une fleur");
    const dialog = await find(page, "À toi de jouer", "dialog");
    assert.equal(
      await dialog.evaluate((node) => node.querySelector("p").textContent),
      "Écris le nom de chaque partie de la fleur.\nTourne la flèche dans le sens où monte la sève.",
    );
    await page.screenshot({ path: join(screenshots, "fleur-1024x768-instructions.png") });
    await closeInstructions(page);
    assert.deepEqual(await captions(page), ["4 points à gagner", ""]);
    const picture = await page.waitForSelector("::-p-aria(Schéma d\\'une fleur)");
    assert.equal((await page.accessibility.snapshot({ root: picture })).role, "image");
    // The carried PNG is on screen: its pink petals are among the pixels.
    const shown = await picture.screenshot({ encoding: "base64" });
    const pinkPixels = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      const canvas = document.createElement("canvas");
      [canvas.width, canvas.height] = [image.width, image.height];
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const { data } = context.getImageData(0, 0, image.width, image.height);
      let pink = 0;
      for (let at = 0; at < data.length; at += 4) {
        const [red, green, blue] = data.subarray(at, at + 3);
        if (red > 180 && green < 120 && blue > 90) pink += 1;
      }
      return pink;
    }, shown);
    assert.ok(pinkPixels > 500, `${pinkPixels} pink pixels`);
    const stops = [["Case 1", "textbox"], ["Case 2", "textbox"], ["Case 3", "textbox"],
      ["Flèche de la sève", "button"], ["Terminé", "button"]];
    for (const [index, [name, role]] of stops.entries()) {
      const handle = await find(page, name, role);
      assert.equal(await handle.evaluate((node) => node === document.activeElement), true,
        `stop ${index + 1}: ${name}`);
      if (index + 1 < stops.length) await page.keyboard.press("Tab");
    }
    await page.evaluate(axeSource);
    const results = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(results.violations.map((violation) => violation.id), []);
    await page.close();
  });

  it("turns its arrow between its two pictures and marks out of 4, noted out of 20", async () => {
    const page = await openPage(browser, { width: 1280, height: 800 });
    await closeInstructions(page);
    for (const [name, answer] of [["Case 1", "Pétales"], ["Case 2", "feuile"],
      ["Case 3", " branche"]]) {
      await (await box(page, name)).click();
      await page.keyboard.type(answer);
    }
    const arrow = await button(page, "Flèche de la sève");
    // The pictures the arrow shows: one, of the direction it points to.
    const picture = () => arrow.evaluate((node) => [...node.querySelectorAll("svg")]
      .filter((svg) => getComputedStyle(svg).display !== "none")
      .map((svg) => svg.querySelector("use").getAttribute("href")));
    assert.equal(await description(page, arrow), "vers le bas");
    assert.deepEqual(await picture(), ["#picture-descend"]);
    await clickCentre(page, arrow);
    assert.equal(await description(page, arrow), "vers le haut");
    assert.deepEqual(await picture(), ["#picture-monte"]);
    await clickCentre(page, arrow);
    assert.equal(await description(page, arrow), "vers le bas");
    await clickCentre(page, arrow);

    await clickCentre(page, await button(page, "Terminé"));
    await page.waitForFunction(
      () => document.querySelector("[role=status]").textContent !== "4 points à gagner");
    assert.deepEqual(await captions(page), ["2,5 sur 4", "Note : 12,5 / 20"]);
    assert.equal(await background(await box(page, "Case 1")), "rgb(255, 227, 138)");
    for (const name of ["Case 2", "Case 3"])
      assert.equal(await background(await box(page, name)), "rgb(255, 255, 255)", name);
    for (const name of ["Case 1", "Case 2", "Case 3"]) {
      assert.equal(await (await box(page, name)).evaluate((node) => node.disabled), true, name);
    }
    assert.equal(await arrow.evaluate((node) => node.disabled), true);
    await page.evaluate(() => document.activeElement?.blur());
    await page.screenshot({ path: join(screenshots, "fleur-1280x800-marked.png") });
    await page.close();
  });

  // The flower asks for everything that may follow the marking: marks, the correction, tips
  // and another try.
  it("shows a mark per answer, the tips, the correction on request, and starts again", async () => {
    const page = await openPage(browser, { width: 1280, height: 800 });
    await closeInstructions(page);
    const hidden = (name) => page.$(`::-p-aria([name="${name}"][role="button"])`);
    assert.equal(await hidden("Voir la correction"), null, "no correction before the marking");
    assert.equal(await hidden("Recommencer"), null, "no other try before the marking");
    for (const [name, answer] of [["Case 1", "fleur"], ["Case 2", "feuilles"], ["Case 3", "racine"]]) {
      await (await box(page, name)).click();
      await page.keyboard.type(answer);
    }
    await clickCentre(page, await button(page, "Terminé"));
    await page.waitForFunction(
      () => document.querySelector("[role=status]").textContent !== "4 points à gagner");
    const said = async () => Object.fromEntries(await Promise.all(
      ["Case 1", "Case 2", "Case 3"].map(async (name) => [name, await description(page, await box(page, name))])));
    assert.deepEqual(await said(), {
      "Case 1": "à moitié juste Les parties colorées de la fleur.",
      "Case 2": "juste",
      "Case 3": "fausse Elle porte les feuilles et la fleur.",
    });
    const arrow = await button(page, "Flèche de la sève");
    assert.equal(await description(page, arrow), "vers le bas, pas dans le bon sens");
    // The signs, by their shapes (not their colours), beside each box and the arrow.
    const marks = () => page.$$eval(".mark:not([hidden]) use", (uses) =>
      uses.map((use) => use.getAttribute("href")).sort());
    assert.deepEqual(await marks(), ["#mark-full", "#mark-half", "#mark-none", "#mark-none"]);
    const visibleTexts = () => page.$$eval(".note p", (notes) =>
      notes.filter((note) => note.checkVisibility()).map((note) => note.textContent));
    assert.deepEqual((await visibleTexts()).sort(),
      ["Elle porte les feuilles et la fleur.", "Les parties colorées de la fleur."]);

    const correction = await button(page, "Voir la correction");
    await clickCentre(page, correction);
    assert.equal(await correction.evaluate((node) => node.getAttribute("aria-pressed")), "true");
    assert.deepEqual(await said(), {
      "Case 1": "à moitié juste correction : PÉTALE Les parties colorées de la fleur.",
      "Case 2": "juste",
      "Case 3": "fausse correction : TIGE Elle porte les feuilles et la fleur.",
    });
    assert.equal(await description(page, arrow),
      "vers le bas, pas dans le bon sens correction : vers le haut");
    // The pupil's own answers stay in their boxes; nothing covers another box or a button, and
    // everything stays inside the window.
    assert.equal(await (await box(page, "Case 3")).evaluate((node) => node.value), "racine");
    const shown = await page.$$eval(".mark, .note, .arrow-correction, textarea, .command",
      (nodes) => nodes.filter((node) => node.checkVisibility()).map((node) => {
        const { left, top, right, bottom } = node.getBoundingClientRect();
        return { what: node.className.baseVal ?? node.className, id: node.id, left, top, right, bottom };
      }));
    const stage = await page.$eval(".stage", (node) => node.getBoundingClientRect().toJSON());
    const crosses = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5
      && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    for (const one of shown) {
      assert.ok(one.left >= stage.left - 0.5 && one.right <= stage.right + 0.5
        && one.top >= stage.top - 0.5 && one.bottom <= stage.bottom + 0.5, JSON.stringify(one));
      const fixed = (item) => /command/.test(item.what) || item.id.startsWith("e") && !/mark|note/.test(item.what);
      if (fixed(one)) continue;
      for (const other of shown.filter((item) => item !== one && (fixed(item) || /note|mark|arrow-correction/.test(item.what))))
        assert.ok(!crosses(one, other), `${one.id} covers ${other.id}`);
    }
    // Every note shows its whole text.
    assert.deepEqual(await page.$$eval(".note", (notes) => notes
      .filter((note) => note.checkVisibility() && note.scrollHeight > note.clientHeight)
      .map((note) => note.id)), []);
    await page.evaluate(axeSource);
    const results = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(results.violations.map((violation) => violation.id), []);
    await page.evaluate(() => document.activeElement?.blur());
    await page.screenshot({ path: join(screenshots, "fleur-1280x800-correction.png") });

    await clickCentre(page, await button(page, "Recommencer"));
    for (const name of ["Case 1", "Case 2", "Case 3"]) {
      const handle = await box(page, name);
      assert.deepEqual(await handle.evaluate((node) => [node.value, node.disabled]), ["", false], name);
      assert.equal((await description(page, handle)) ?? "", "", name);
    }
    assert.equal(await isFocusedBox(page, "Case 1"), true);
    assert.equal(await description(page, arrow), "vers le bas");
    assert.equal(await arrow.evaluate((node) => node.disabled), false);
    assert.deepEqual(await marks(), []);
    assert.deepEqual(await visibleTexts(), []);
    assert.deepEqual(await captions(page), ["4 points à gagner", ""]);
    assert.equal(await hidden("Voir la correction"), null);
    assert.equal(await hidden("Recommencer"), null);
    await page.close();
  });

  it("offers no other try inside a SCORM platform, whose own attempts give one", async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    // A platform's API, as the page looks for it in its own window first.
    await page.evaluateOnNewDocument(() => {
      window.API = Object.fromEntries(["LMSInitialize", "LMSFinish", "LMSSetValue", "LMSCommit"]
        .map((name) => [name, () => "true"]).concat([["LMSGetValue", () => ""],
          ["LMSGetLastError", () => "0"], ["LMSGetErrorString", () => ""]]));
    });
    await page.goto(pathToFileURL(pagePath).href);
    await closeInstructions(page);
    await clickCentre(page, await button(page, "Terminé"));
    assert.ok(await button(page, "Voir la correction"));
    assert.equal(await page.$("::-p-aria([name=\"Recommencer\"][role=\"button\"])"), null);
    await page.close();
  });
});
