// A colleague's exercise folder that tries everything a file can: each picture beside the file
// holds a script, a style that hides the answer boxes, an import, an image, a link over the
// whole diagram and a refresh, all towards a server of the test's; every text of the file holds
// a script and an image. Built as scripts/web.sh builds it (build-page.mjs, the real core), its
// page runs only its own scripts, asks that server for nothing, and shows the exercise whole,
// from file:// and from http://127.0.0.1.
// Usage: node hostile.test.mjs chromium|firefox FILE_TOOLS_JS CORE_JS FOLDER
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [engine, fileToolsPath, corePath, folder] = process.argv.slice(2).map((path, index) =>
  (index === 0 ? path : resolve(path)));
const web = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const heartFolder = join(web, "..", "exercises", "coeur");
const TITLE = "Légender un schéma";

// Every request the test's server gets; it serves the page at /hostile.html.
const requests = [];
let pagePath;
const server = createServer((request, response) => {
  requests.push(request.url);
  if (request.url === "/hostile.html") {
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end(readFileSync(pagePath));
  } else {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const origin = `http://127.0.0.1:${server.address().port}`;

function hostileFolder() {
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  const attack = `<script>document.title="PWNED";fetch("${origin}/script")</script>` +
    `<style>@import url(${origin}/import);textarea{display:none}</style>` +
    `<image href="${origin}/image" width="10" height="10"/>` +
    `<a href="${origin}/link"><rect width="100%" height="100%" fill-opacity="0.01"/></a>` +
    "<foreignObject width=\"10\" height=\"10\"><meta xmlns=\"http://www.w3.org/1999/xhtml\" " +
    `http-equiv="refresh" content="0;url=${origin}/refresh"/></foreignObject>`;
  const exercise = JSON.parse(readFileSync(join(heartFolder, "coeur.json"), "utf8"));
  for (const picture of exercise.pictures) {
    const svg = readFileSync(join(heartFolder, picture), "utf8");
    writeFileSync(join(folder, picture), svg.replace("</svg>", `${attack}</svg>`));
  }
  const text = (said) => `${said}<script>document.title="PWNED"</script>` +
    `<img src="${origin}/text">`;
  exercise.instructions.lines = exercise.instructions.lines.map(text);
  for (const element of exercise.elements) {
    if (element.text !== undefined)
      element.text = text(element.text);
  }
  exercise.marking.pointsCaption = text(exercise.marking.pointsCaption);
  const file = join(folder, "coeur.json");
  writeFileSync(file, JSON.stringify(exercise));
  pagePath = join(folder, "hostile.html");
  execFileSync(process.execPath, [join(web, "build-page.mjs"), fileToolsPath, corePath, file,
    pagePath, join(folder, "hostile-scorm12.zip")], { stdio: ["ignore", "ignore", "inherit"] });
}

describe(`${engine}: a hostile exercise folder's page`, () => {
  let browser;
  before(async () => {
    hostileFolder();
    browser = await launchBrowser(engine, "fr-FR");
  });
  after(async () => {
    await browser?.close();
    server.close();
  });

  for (const [where, url] of [["file://", () => pathToFileURL(pagePath).href],
    ["http://127.0.0.1", () => `${origin}/hostile.html`]]) {
    it(`runs only its own scripts and asks for nothing, from ${where}`, async () => {
      requests.length = 0;
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const asked = [];
      page.on("request", (request) => asked.push(request.url()));
      const dialogs = [];
      page.on("dialog", (dialog) => {
        dialogs.push(dialog.message());
        dialog.dismiss();
      });
      await page.setViewport({ width: 1280, height: 800 });
      const pageUrl = url();
      await page.goto(pageUrl, { waitUntil: "load" });

      // The exercise as its own script opens it, every box there to type in.
      await (await find(page, "OK", "button")).click();
      for (let number = 1; number <= 9; ++number) {
        const box = await find(page, `Réponse ${number}`, "textbox");
        const area = await box.boundingBox();
        assert.ok(area && area.width > 50 && area.height > 20, `Réponse ${number} is shown`);
      }
      // A click on the diagram, where its link would lie, leaves the page where it is.
      await clickCentre(page, await page.waitForSelector("::-p-aria(Schéma du cœur)"));
      await new Promise((done) => setTimeout(done, 1500));
      assert.equal(page.url(), pageUrl);
      assert.equal(await page.title(), TITLE);
      assert.deepEqual(dialogs, []);
      assert.deepEqual(requests, where === "file://" ? [] : ["/hostile.html"]);
      assert.deepEqual(asked.filter((one) => one !== pageUrl && !one.startsWith("data:")), []);
      await context.close();
    });
  }
});
