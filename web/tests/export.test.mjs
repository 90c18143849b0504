// The page the editor saved for the exercise editor.test.mjs builds (three boxes and an arrow
// around its PNG), done and marked as a pupil would, in a French and an English browser: one
// answer right, one half right through its list, one wrong, the arrow turned the right way. The
// expectations are written out here from the answers typed, not read from the page.
// Usage: node export.test.mjs ENGINE PAGE.html SCREENSHOT_FOLDER
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [engine, pagePath, screenshots] = process.argv.slice(2);
mkdirSync(screenshots, { recursive: true });

const captions = (page) =>
  page.$$eval("[role=status]", (regions) => regions.map((region) => region.textContent));
const background = (handle) => handle.evaluate((node) => getComputedStyle(node).backgroundColor);
const describedAs = (arrow) => arrow.evaluate((node) =>
  document.getElementById(node.getAttribute("aria-describedby")).textContent);

// Réponse 1 takes "oreillette droite" and "oreillette", half "oreillette gauche"; Réponse 2
// takes "aorte"; Réponse 3 "ventricule". The arrow starts down-right and is right pointing left.
// 1 point a box and the arrow: 0.5 + 1 + 0 + 1 = 2.5 of 4, 6.25 out of 10.
const answers = [["Réponse 1", "Oreillette gauche"], ["Réponse 2", "aorte "], ["Réponse 3", "oreillette"]];
const languages = [
  ["fr-FR", ["2,5 points sur 4", "6,25 / 10"]],
  ["en-US", ["2.5 points sur 4", "6.25 / 10"]],
];

describe(`${engine}: the page the editor saved, done by a pupil`, () => {
  for (const [language, marked] of languages) {
    it(`marks the whole exercise in a ${language} browser`, async () => {
      const browser = await launchBrowser(engine, language);
      try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1024, height: 768 });
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await page.goto(pathToFileURL(pagePath).href);
        assert.equal(await page.title(), "Légender un carré");
        await (await find(page, "OK", "button")).click();
        await page.waitForFunction(() => !document.querySelector("dialog").open);
        assert.deepEqual(await captions(page), ["score maxi : 4 points", ""]);
        for (const [name, typed] of answers) {
          await (await find(page, name, "textbox")).click();
          await page.keyboard.type(typed);
        }
        const arrow = await find(page, "Flèche 1", "button");
        assert.equal(await describedAs(arrow), "vers le bas et la droite");
        await clickCentre(page, arrow);
        assert.equal(await describedAs(arrow), "vers la gauche");

        await clickCentre(page, await find(page, "J'ai fini", "button"));
        await page.waitForFunction(
          () => document.querySelector("[role=status]").textContent !== "score maxi : 4 points");
        assert.deepEqual(await captions(page), marked);
        // The right box in the editor's highlight, #C0FFC0; the half right and the wrong not.
        assert.equal(await background(await find(page, "Réponse 2", "textbox")), "rgb(192, 255, 192)");
        for (const name of ["Réponse 1", "Réponse 3"])
          assert.notEqual(await background(await find(page, name, "textbox")), "rgb(192, 255, 192)", name);
        for (const [name] of answers)
          assert.equal(await (await find(page, name, "textbox")).evaluate((node) => node.disabled), true, name);
        assert.equal(await arrow.evaluate((node) => node.disabled), true);
        // The button stays, and marks the locked answers again alike.
        await clickCentre(page, await find(page, "J'ai fini", "button"));
        assert.deepEqual(await captions(page), marked);
        await page.screenshot({ path: join(screenshots, `editor-export-${engine}-${language}-marked.png`) });
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
      }
    });
  }
});
