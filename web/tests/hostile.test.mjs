// A colleague's exercise folder that tries everything a file can (hostile-folder.mjs), towards a
// server of the test's. Built as scripts/web.sh builds it (build-page.mjs, the real core), its
// page runs only its own scripts, asks that server for nothing, and shows the exercise whole,
// from file:// and from http://127.0.0.1.
// Usage: node hostile.test.mjs chromium|firefox FILE_TOOLS_JS CORE_JS FOLDER
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";
import { buildHostileFolder } from "./hostile-folder.mjs";

const [engine, fileToolsPath, corePath, folder] = process.argv.slice(2).map((path, index) =>
  (index === 0 ? path : resolve(path)));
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

describe(`${engine}: a hostile exercise folder's page`, () => {
  let browser;
  before(async () => {
    pagePath = buildHostileFolder(folder, origin, fileToolsPath, corePath);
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
