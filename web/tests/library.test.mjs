// The library as a pupil meets it: every exercise the index lists opens from the index's link,
// is clean for axe-core, and marks an empty set of answers at the arrows that already point the
// right way and a right set (each box's first full-credit answer, each arrow turned by clicks
// to the direction that scores) at full points. The answers come from each exercise's file; the
// points are counted here from its boxes and arrows, not taken from its captions.
// Every exercise but the heart, whose design shows nothing more, shows what follows the marking:
// after a set of answers half right and half wrong, each box not fully right reads its tip and,
// once the correction is asked for, its first full-credit answer; *Recommencer* starts afresh.
// The tips, answers and directions expected are read from each exercise's file.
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
const roleName = (exercise, role) =>
  exercise.elements.find((element) => element.role === role)?.spokenName;
const finishName = (exercise) => roleName(exercise, "finishButton");

// The exercises whose design shows nothing after the marking but the captions and the highlight.
const plainDesigns = ["coeur"];

// A set half right and half wrong: in turn each box's first full-credit answer, its first
// half-credit one (or a wrong word where it has none) and a wrong word; the arrows left as they
// start. With each box's credit and what a screen reader reads of each after the marking.
function halfRightSet(exercise) {
  const credit = { full: "juste", half: "à moitié juste", none: "fausse" };
  const boxes = exercise.boxes.map((box, number) => {
    const [typed, got] = [[box.full[0], "full"], [box.half[0] ?? "zzz", box.half[0] ? "half" : "none"],
      ["zzz", "none"]][number % 3];
    const correction = `correction : ${box.full[0].trim().toUpperCase()}`;
    const wrong = got !== "full";
    return { element: box.element, typed, tip: box.tip, correction, wrong,
      said: [credit[got], wrong && box.tip].filter(Boolean).join(" "),
      corrected: [credit[got], wrong && correction, wrong && box.tip].filter(Boolean).join(" ") };
  });
  const arrows = exercise.arrows.map((arrow) => {
    const way = (keyword) => arrow.directions.find((each) => each.keyword === keyword).description;
    const right = arrow.initial === arrow.scoring;
    const said = `${way(arrow.initial)}, ${right ? "dans le bon sens" : "pas dans le bon sens"}`;
    return { element: arrow.element, initial: way(arrow.initial), said,
      corrected: right ? said : `${said} correction : ${way(arrow.scoring)}` };
  });
  return { boxes, arrows };
}

// What the notes, the marks and the arrows' corrections on show cover that they must not: the
// window's edge, a box, an arrow, a button, a label, one another, and (for the notes and the
// arrows' corrections: a mark sits where its box's leader line leaves it) a leader line.
const coverings = (page, exercise) => page.evaluate((exercise) => {
  const stage = document.querySelector(".stage").getBoundingClientRect();
  const scale = stage.width / exercise.window.width;
  const inWindow = (node) => {
    const { left, top, right, bottom } = node.getBoundingClientRect();
    return { left: (left - stage.left) / scale, top: (top - stage.top) / scale,
      right: (right - stage.left) / scale, bottom: (bottom - stage.top) / scale };
  };
  const crosses = (a, b) => a.left < b.right - 1 && b.left < a.right - 1
    && a.top < b.bottom - 1 && b.top < a.bottom - 1;
  const onLine = ({ from, to }, r) => Array.from({ length: 101 }, (_, step) => step / 100)
    .some((t) => crosses(r, { left: from[0] + (to[0] - from[0]) * t - 1.5,
      right: from[0] + (to[0] - from[0]) * t + 1.5, top: from[1] + (to[1] - from[1]) * t - 1.5,
      bottom: from[1] + (to[1] - from[1]) * t + 1.5 }));
  const shown = [...document.querySelectorAll(".mark, .note, .arrow-correction")]
    .filter((node) => node.checkVisibility()).map((node) => ({ id: node.id, ...inWindow(node) }));
  const found = [];
  for (const one of shown) {
    if (one.left < -0.5 || one.top < -0.5 || one.right > exercise.window.width + 0.5
      || one.bottom > exercise.window.height + 0.5) found.push(`${one.id} leaves the window`);
    for (const other of shown)
      if (other.id < one.id && crosses(one, other)) found.push(`${one.id} covers ${other.id}`);
    exercise.elements.forEach((element, number) => {
      if (element.kind === "line") {
        if (!one.id.startsWith("mark") && onLine(element, one)) found.push(`${one.id} covers ${element.name}`);
      } else if (element.kind !== "picture") {
        const node = document.getElementById(`e${number}`);
        if (node.checkVisibility() && crosses(one, inWindow(node))) found.push(`${one.id} covers ${element.name}`);
      }
    });
  }
  return found;
}, exercise);

// The texts of the notes the pupil sees, sorted.
const shownNotes = (page) => page.$$eval(".note p", (notes) => notes
  .filter((note) => note.checkVisibility()).map((note) => note.textContent).sort());
const shownMarks = (page) => page.$$eval(".mark", (marks) => marks
  .filter((mark) => mark.checkVisibility()).length);

// What a screen reader reads after the name: the texts the element is described by, in order.
async function description(page, handle) {
  if (chromium) return (await page.accessibility.snapshot({ root: handle })).description ?? "";
  return handle.evaluate((node) => (node.getAttribute("aria-describedby") ?? "").split(" ")
    .filter(Boolean).map((id) => document.getElementById(id).textContent).join(" "));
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

  it("starts every card's title at its card's left, on one line or two", async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(pathToFileURL(join(library, "index.html")).href);
    const offsets = await page.$$eval("a.page span", (titles) => titles.map((title) => {
      const text = document.createRange();
      text.selectNodeContents(title);
      return Math.round(text.getClientRects()[0].left - title.closest("li").getBoundingClientRect().left);
    }));
    assert.equal(new Set(offsets).size, 1, offsets.join(", "));
    await page.close();
  });

  for (const name of folders) {
    const exercise = JSON.parse(readFileSync(join(exercisesFolder, name, `${name}.json`), "utf8"));
    const full = exercise.boxes.length + exercise.arrows.length;
    const atStart = exercise.arrows.filter((arrow) => arrow.initial === arrow.scoring).length;

    it(`${name}: opens from the index, axe-clean, marks nothing typed at ${atStart}, with room for every note`, async () => {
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
      // Every box wrong, so every note on show: each has its room.
      const correctionName = roleName(exercise, "correctionButton");
      if (correctionName) {
        await clickCentre(page, await find(page, correctionName, "button"));
        for (const [width, height] of [[1280, 800], [740, 360]]) {
          await page.setViewport({ width, height });
          assert.deepEqual(await coverings(page, exercise), [], `${width}x${height}`);
        }
      }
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

    if (plainDesigns.includes(name)) continue;
    it(`${name}: after half right answers, the tips, the correction and another try`, async () => {
      const correctionName = roleName(exercise, "correctionButton");
      const tryAgainName = roleName(exercise, "tryAgainButton");
      assert.ok(correctionName && tryAgainName, "the correction's and another try's buttons");
      assert.ok(exercise.boxes.every((box) => box.tip), "a tip on every box");
      const set = halfRightSet(exercise);
      const page = await browser.newPage();
      await page.setViewport({ width: 1024, height: 768 });
      await page.goto(pathToFileURL(join(library, `${name}.html`)).href);
      await closeInstructions(page, exercise.instructions.title);
      // Found once, as a screen reader finds them (Firefox's search by role is slow).
      const boxes = [];
      for (const { element } of set.boxes)
        boxes.push(await find(page, spokenName(exercise, element), "textbox"));
      const arrows = [];
      for (const { element } of set.arrows)
        arrows.push(await find(page, spokenName(exercise, element), "button"));
      for (const [number, { typed }] of set.boxes.entries()) {
        await clickCentre(page, boxes[number]);
        await page.keyboard.type(typed);
      }
      await finish(page, exercise);
      const said = async () => ({
        boxes: await Promise.all(boxes.map((handle) => description(page, handle))),
        arrows: await Promise.all(arrows.map((handle) => description(page, handle))),
      });
      assert.deepEqual(await said(), { boxes: set.boxes.map((each) => each.said),
        arrows: set.arrows.map((each) => each.said) });
      const wrong = set.boxes.filter((each) => each.wrong);
      assert.deepEqual(await shownNotes(page), wrong.map((each) => each.tip).sort());
      assert.equal(await shownMarks(page), set.boxes.length + set.arrows.length);

      // The two buttons come next after J'ai fini in the Tab key's round.
      const [finishButton, correctionButton, tryAgainButton] = await Promise.all(
        [finishName(exercise), correctionName, tryAgainName].map((each) => find(page, each, "button")));
      await finishButton.focus();
      for (const next of [correctionButton, tryAgainButton]) {
        await page.keyboard.press("Tab");
        assert.equal(await next.evaluate((node) => node === document.activeElement), true,
          await next.evaluate((node) => node.textContent));
      }
      await clickCentre(page, correctionButton);
      assert.deepEqual(await said(), { boxes: set.boxes.map((each) => each.corrected),
        arrows: set.arrows.map((each) => each.corrected) });
      assert.deepEqual(await shownNotes(page),
        wrong.flatMap((each) => [each.correction, each.tip]).sort());
      // The pupil's own answers stay in their boxes beside the correction.
      for (const [number, { element, typed }] of set.boxes.entries())
        assert.equal(await boxes[number].evaluate((node) => node.value), typed, element);
      await page.evaluate(axeSource);
      const results = await page.evaluate(() => window.axe.run(document));
      assert.deepEqual(results.violations.map((violation) => violation.id), [], "with the correction");

      await clickCentre(page, tryAgainButton);
      for (const [number, { element }] of set.boxes.entries()) {
        const handle = boxes[number];
        assert.deepEqual(await handle.evaluate((node) => [node.value, node.disabled]), ["", false], element);
        assert.equal(await description(page, handle), "", element);
      }
      for (const [number, { element, initial }] of set.arrows.entries()) {
        const handle = arrows[number];
        assert.equal(await description(page, handle), initial, element);
        assert.equal(await handle.evaluate((node) => node.disabled), false, element);
      }
      assert.deepEqual(await shownNotes(page), []);
      assert.equal(await shownMarks(page), 0);
      const pointsText = exercise.elements.find((element) => element.role === "pointsCaption").text;
      assert.deepEqual(await captions(page), [pointsText, ""]);
      await page.close();
    });
  }
});
