// Each library package in a platform: scorm-again's SCORM 1.2 runtime in a host page over
// http://127.0.0.1 that shows the package's launch file in a frame, as Moodle does. The pupil
// types each box's first full-credit answer and clicks each arrow round to the direction that
// scores (both from the exercise's file), then finishes; the runtime must hold the full points,
// counted here from the boxes and arrows, out of the file's scale, and the attempt completed; an
// exercise that asks for another try does not offer it there.
// Usage: node library_scorm.test.mjs chromium|firefox LIBRARY_FOLDER EXERCISES_FOLDER
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [engine, library, exercisesFolder] = process.argv.slice(2);
const runtime = readFileSync(createRequire(import.meta.url).resolve("scorm-again/scorm12/min"));
const index = readFileSync(join(library, "index.html"), "utf8");
const names = [...index.matchAll(/href="([^"]+)-scorm12\.zip"/g)].map((match) => match[1]);

const unpacked = mkdtempSync(join(tmpdir(), "library-packages-"));
after(() => rmSync(unpacked, { recursive: true, force: true }));
const launchFiles = {};
for (const name of names) {
  execFileSync("python3", ["-m", "zipfile", "-e", join(library, `${name}-scorm12.zip`),
    join(unpacked, name)]);
  const manifest = readFileSync(join(unpacked, name, "imsmanifest.xml"), "utf8");
  launchFiles[name] = manifest.match(/adlcp:scormtype="sco"\s+href="([^"]+)"/)[1];
}

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript" };
const host = (name) => `<!DOCTYPE html><html lang="fr"><meta charset="utf-8"><title>Plateforme</title>
  <link rel="icon" href="data:,"><script src="/scorm12.min.js"></script>
  <script>window.API = new Scorm12API({ logLevel: 5 });</script>
  <iframe title="Exercice" src="/package/${name}/${launchFiles[name]}" width="900" height="650"></iframe>`;

function serve() {
  const server = createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    const hosted = url.pathname.match(/^\/platform-(.+)\.html$/);
    if (hosted && launchFiles[hosted[1]]) {
      response.writeHead(200, { "Content-Type": types[".html"] });
      response.end(host(hosted[1]));
    } else if (url.pathname === "/scorm12.min.js") {
      response.writeHead(200, { "Content-Type": types[".js"] });
      response.end(runtime);
    } else if (url.pathname.startsWith("/package/")) {
      const path = normalize(url.pathname.slice("/package/".length));
      try {
        const body = readFileSync(join(unpacked, path));
        response.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream" });
        response.end(body);
      } catch {
        response.writeHead(404);
        response.end();
      }
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const arrowDescription = (arrow) => arrow.evaluate(
  (node) => node.ownerDocument.getElementById(node.getAttribute("aria-describedby")).textContent);

describe(`${engine}: the library's packages in scorm-again's runtime`, () => {
  let server;
  let browser;
  before(async () => {
    server = await serve();
    browser = await launchBrowser(engine, "fr-FR");
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  it("has a package for every exercise folder's page", () => {
    assert.ok(names.length >= 6, names.join(", "));
  });

  for (const name of names) {
    const exercise = JSON.parse(readFileSync(join(exercisesFolder, name, `${name}.json`), "utf8"));
    const spoken = Object.fromEntries(exercise.elements.map((element) => [element.name, element.spokenName]));
    const finish = exercise.elements.find((element) => element.role === "finishButton").spokenName;
    const full = exercise.boxes.length + exercise.arrows.length;

    it(`${name}: reports ${full} points out of ${exercise.marking.scale}, completed`, async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(`http://127.0.0.1:${server.address().port}/platform-${name}.html`);
      const frame = await (await page.waitForSelector("iframe")).contentFrame();
      await find(frame, exercise.instructions.title, "dialog");
      await clickCentre(page, await find(frame, "OK", "button"));
      for (const box of exercise.boxes) {
        await clickCentre(page, await find(frame, spoken[box.element], "textbox"));
        await page.keyboard.type(box.full[0]);
      }
      for (const arrow of exercise.arrows) {
        const handle = await find(frame, spoken[arrow.element], "button");
        const wanted = arrow.directions.find((way) => way.keyword === arrow.scoring).description;
        for (let clicks = 0; clicks < arrow.directions.length; ++clicks) {
          const now = await arrowDescription(handle);
          if (now === wanted) break;
          await clickCentre(page, handle);
          for (let tries = 0; tries < 20 && await arrowDescription(handle) === now; ++tries)
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
        assert.equal(await arrowDescription(handle), wanted, spoken[arrow.element]);
      }
      await clickCentre(page, await find(frame, finish, "button"));
      await page.waitForFunction(() => window.API.cmi.core.lesson_status === "completed",
        { timeout: 30000 });
      const recorded = await page.evaluate(() => {
        const { core } = window.API.cmi;
        return [core.score.raw, core.score.min, core.score.max, core.lesson_status,
          window.API.LMSGetLastError()];
      });
      assert.deepEqual(recorded, [String(full), "0", String(exercise.marking.scale), "completed", "0"]);
      // The platform's own attempts give another try: the package offers none, the correction
      // still.
      const offered = (role) => {
        const button = exercise.elements.find((element) => element.role === role);
        return button && frame.$(`::-p-aria([name="${button.spokenName}"][role="button"])`);
      };
      if (exercise.afterMarking?.correction) assert.ok(await offered("correctionButton"));
      if (exercise.afterMarking?.tryAgain) assert.equal(await offered("tryAgainButton"), null);
      await page.close();
    });
  }
});
