// The library as a pupil meets it: every exercise the index lists opens from the index's link,
// is clean for axe-core, and marks an empty set of answers at the arrows that already point the
// right way and a right set (each box's first full-credit answer, each arrow turned by clicks
// to the direction that scores) at full points. The answers come from each exercise's file; the
// points are counted here from its boxes and arrows, not taken from its captions.
// Each page keeps within the heart's budget of 128 KiB.
// Chromium also leaves a screenshot of each exercise at the desktop, tablet and phone sizes.
// Usage: node library.test.mjs chromium|firefox LIBRARY_FOLDER EXERCISES_FOLDER SCREENSHOT_FOLDER
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [engine, library, exercisesFolder, screenshots] = process.argv.slice(2);
const chromium = engine === "chromium";
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core"), "utf8");
mkdirSync(screenshots, { recursive: true });

// The exercises the index links to, each with its file from exercises/NAME/NAME.json.
const index = readFileSync(join(library, "index.html"), "utf8");
const linked = [...index.matchAll(/href="([^"]+)\.html"/g)].map((match) => match[1]);
const folders = readdirSync(exercisesFolder, { withFileTypes: true })
  .filter((entry) => entry.isDirectory()).map((entry) => entry.name);

// The mark as the pupil reads it: cut (not rounded) to hundredths, a decimal comma.
const markText = (points, scale, outOf) => {
  const hundredths = Math.floor((points * outOf * 100) / scale + 1e-9);
  return String(hundredths / 100).replace(".", ",");
};
const expectedCaptions = (exercise, points) => [
  exercise.marking.pointsCaption.replace("{points}", String(points).replace(".", ","))
    .replace("{scale}", exercise.marking.scale).replace("{outOf}", exercise.marking.outOf),
  exercise.marking.markCaption
    .replace("{mark}", markText(points, exercise.marking.scale, exercise.marking.outOf))
    .replace("{scale}", exercise.marking.scale).replace("{outOf}", exercise.marking.outOf),
];

const spokenName = (exercise, elementName) =>
  exercise.elements.find((element) => element.name === elementName).spokenName;
const finishName = (exercise) =>
  exercise.elements.find((element) => element.role === "finishButton").spokenName;

async function description(page, handle) {
  if (chromium) return (await page.accessibility.snapshot({ root: handle })).description;
  return handle.evaluate(
    (node) => document.getElementById(node.getAttribute("aria-describedby")).textContent,
  );
}

async function captions(page) {
  const regions = await page.$$("::-p-aria([role=\"status\"])");
  return Promise.all(regions.map((region) => region.evaluate((node) => node.textContent)));
}

async function closeInstructions(page, title) {
  const dialog = await find(page, title, "dialog");
  await page.keyboard.press("Enter");
  await dialog.evaluate((node) => new Promise((resolve) => {
    if (!node.open) resolve();
    else node.addEventListener("close", resolve, { once: true });
  }));
}

async function finish(page, exercise) {
  const before = (await captions(page))[1];
  await clickCentre(page, await find(page, finishName(exercise), "button"));
  await page.waitForFunction(
    (previous) => [...document.querySelectorAll("[role=status]")][1].textContent !== previous,
    {}, before);
  return captions(page);
}

describe(`${engine}: the library`, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser(engine, "fr-FR");
  });
  after(async () => {
    await browser?.close();
  });

  it("lists every exercise folder, each with its package beside its page, within the heart's budget", () => {
    assert.deepEqual([...linked].sort(), [...folders].sort());
    for (const name of linked) {
      assert.ok(index.includes(`href="${name}-scorm12.zip"`), name);
      const size = statSync(join(library, `${name}.html`)).size;
      assert.ok(size <= 128 * 1024, `${name}.html: ${size} bytes`);
    }
  });

  for (const name of folders) {
    const exercise = JSON.parse(readFileSync(join(exercisesFolder, name, `${name}.json`), "utf8"));
    const full = exercise.boxes.length + exercise.arrows.length;
    const atStart = exercise.arrows.filter((arrow) => arrow.initial === arrow.scoring).length;

    it(`${name}: opens from the index, axe-clean, and marks nothing typed at ${atStart}`, async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: 1024, height: 768 });
      await page.goto(pathToFileURL(join(library, "index.html")).href);
      await page.evaluate(axeSource);
      const indexViolations = await page.evaluate(() => window.axe.run(document));
      assert.deepEqual(indexViolations.violations.map((violation) => violation.id), [], "index");
      await Promise.all([page.waitForNavigation(),
        page.click(`a.page[href="${name}.html"]`)]);
      assert.equal(await page.title(), exercise.title);
      await closeInstructions(page, exercise.instructions.title);
      await page.evaluate(axeSource);
      const results = await page.evaluate(() => window.axe.run(document));
      assert.deepEqual(results.violations.map((violation) => violation.id), []);
      if (chromium) {
        for (const [width, height] of [[1024, 768], [740, 360]]) {
          await page.setViewport({ width, height });
          await page.screenshot({ path: join(screenshots, `library-${name}-${width}x${height}.png`) });
        }
      }
      assert.deepEqual(await finish(page, exercise), expectedCaptions(exercise, atStart));
      await page.close();
    });

    it(`${name}: the right answers and arrows earn all ${full} points`, async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(pathToFileURL(join(library, `${name}.html`)).href);
      await closeInstructions(page, exercise.instructions.title);
      for (const box of exercise.boxes) {
        await (await find(page, spokenName(exercise, box.element), "textbox")).click();
        await page.keyboard.type(box.full[0]);
      }
      for (const arrow of exercise.arrows) {
        const handle = await find(page, spokenName(exercise, arrow.element), "button");
        const wanted = arrow.directions.find((way) => way.keyword === arrow.scoring).description;
        for (let clicks = 0; clicks < arrow.directions.length; ++clicks) {
          if (await description(page, handle) === wanted) break;
          const now = await description(page, handle);
          await clickCentre(page, handle);
          for (let tries = 0; tries < 20 && await description(page, handle) === now; ++tries)
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
        assert.equal(await description(page, handle), wanted, spokenName(exercise, arrow.element));
      }
      if (chromium) {
        await page.evaluate(() => document.activeElement?.blur());
        await page.screenshot({ path: join(screenshots, `library-${name}-1280x800.png`) });
      }
      assert.deepEqual(await finish(page, exercise), expectedCaptions(exercise, full));
      if (chromium) await page.screenshot({ path: join(screenshots, `library-${name}-1280x800-marked.png`) });
      await page.close();
    });
  }
});
