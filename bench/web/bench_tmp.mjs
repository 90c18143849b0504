// The page's start-up in headless Chromium from file://, against a page showing one label,
// measured the same way: time to first paint; first contentful paint (the first frame on screen
// with text in it); the page shown (the exercise: the frame after its instructions opened; the
// label page: the frame after its label is there); and the page ready (the exercise: shown, and
// its rules loaded, which its script marks as "rules-loaded"; the label page: shown). Pairs in
// random order; judged on the median of the pairs' ratios: first paint, first contentful paint
// and ready.
// Usage: node bench_page.mjs PAGE.html PAIRS BUDGET
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../../web/tests/package.json"));
const puppeteer = require("puppeteer-core");

const [pagePath, pairsText = "21", budgetText = "1.5"] = process.argv.slice(2);
const pairs = Number(pairsText);
const budget = Number(budgetText);
// A page from before its rules loaded apart has no such mark: it is ready when it is shown.
const marksRules = false;
const pages = {
  exercise: { url: pathToFileURL(pagePath).href, shown: "dialog[open]" },
  label: { url: pathToFileURL(join(here, "one-label.html")).href, shown: ".shown" },
};

// Runs in the page before its own scripts: notes the frame after what it waits for appears.
function watch(selector) {
  const seen = () => {
    if (window.__shown !== undefined || !document.querySelector(selector)) return;
    window.__shown = null;
    requestAnimationFrame(() => { window.__shown = performance.now(); });
  };
  new MutationObserver(seen).observe(document, { subtree: true, childList: true, attributes: true });
  document.addEventListener("DOMContentLoaded", seen);
}

const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run"],
});

async function measure(which) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(watch, pages[which].shown);
  await page.goto(pages[which].url);
  await page.waitForFunction((rules) => typeof window.__shown === "number"
    && performance.getEntriesByName("first-contentful-paint").length > 0
    && (!rules || performance.getEntriesByName("rules-loaded").length > 0),
  { timeout: 10000 }, which === "exercise" && marksRules);
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByName("first-paint")[0].startTime,
    painted: performance.getEntriesByName("first-contentful-paint")[0].startTime,
    shown: window.__shown,
    ready: Math.max(window.__shown,
      performance.getEntriesByName("rules-loaded")[0]?.startTime ?? 0),
  }));
  await context.close();
  return times;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

await measure("exercise");
await measure("label");
const results = { exercise: [], label: [] };
const ratios = { paint: [], painted: [], shown: [], ready: [] };
for (let pair = 0; pair < pairs; ++pair) {
  const order = Math.random() < 0.5 ? ["exercise", "label"] : ["label", "exercise"];
  const run = {};
  for (const which of order) run[which] = await measure(which);
  for (const which of order) results[which].push(run[which]);
  for (const metric of Object.keys(ratios)) ratios[metric].push(run.exercise[metric] / run.label[metric]);
}
await browser.close();

const bytes = readFileSync(pagePath);
console.log(`page: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
let within = true;
for (const [metric, title, judged] of [
  ["paint", "first paint", true],
  ["painted", "first contentful paint", true],
  ["shown", "instructions shown (not judged)", false],
  ["ready", "instructions shown, rules loaded", true],
]) {
  const ratio = median(ratios[metric]);
  if (judged) within &&= ratio <= budget;
  console.log(`${title}: exercise median ${median(results.exercise.map((r) => r[metric])).toFixed(1)} ms, ` +
    `one label ${median(results.label.map((r) => r[metric])).toFixed(1)} ms; ` +
    `median of ${pairs} pair ratios ${ratio.toFixed(2)}` + (judged ? ` (budget ${budget})` : ""));
}
console.log(within ? "within budget" : "OVER BUDGET");
process.exit(within ? 0 : 1);
