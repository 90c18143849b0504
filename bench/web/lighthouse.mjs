// Lighthouse 12's mobile audit of the page and of the one-label page, each served from
// http://127.0.0.1 (Lighthouse audits no file:// page) and opened in Debian's Chromium: the
// four scores and the main timings, printed side by side. Not judged here: the scores move with
// the machine's load.
// Usage: node lighthouse.mjs PAGE.html
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";

const here = dirname(fileURLToPath(import.meta.url));
const pages = {
  "/page.html": readFileSync(process.argv[2]),
  "/one-label.html": readFileSync(join(here, "one-label.html")),
};
const server = createServer((request, response) => {
  const body = pages[request.url];
  response.writeHead(body ? 200 : 404, { "Content-Type": "text/html; charset=utf-8" });
  response.end(body ?? "");
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const chrome = await chromeLauncher.launch({
  chromePath: "/usr/bin/chromium",
  chromeFlags: ["--headless=new", "--no-sandbox", "--disable-gpu"],
});
const categories = ["performance", "accessibility", "best-practices", "seo"];
const timings = [
  ["first-contentful-paint", "FCP"],
  ["largest-contentful-paint", "LCP"],
  ["total-blocking-time", "TBT"],
  ["cumulative-layout-shift", "CLS"],
  ["speed-index", "SI"],
];
let status = 0;
try {
  for (const [path, title] of [["/page.html", "the page"], ["/one-label.html", "one-label page"]]) {
    const { lhr } = await lighthouse(`${origin}${path}`, {
      port: chrome.port, output: "json", logLevel: "error", onlyCategories: categories,
    });
    const scores = categories.map(
      (category) => `${category} ${Math.round(lhr.categories[category].score * 100)}`);
    const times = timings.map(([audit, name]) => `${name} ${lhr.audits[audit].displayValue}`);
    console.log(`${title}: ${scores.join(", ")}; ${times.join(", ")}`);
    for (const error of [lhr.runtimeError?.message].filter(Boolean)) {
      console.log(`  ${error}`);
      status = 1;
    }
  }
} finally {
  await chrome.kill();
  server.close();
}
process.exit(status);
