// The page's start-up in headless Chromium from file://, judged against what the browser must do
// anyway: the same exercise's page written without any script (script-less-page.mjs: its markup,
// style, font and pictures alone, the instructions open). A page showing one label is measured
// beside them as a second figure, not judged. Each is timed the same way: first paint; first
// contentful paint (the first frame on screen with text in it); shown (the exercise: the frame
// after its instructions opened; the others: the frame after their text is there); and ready
// (the exercise: shown, and its rules loaded, which its script marks as "rules-loaded"; the
// others: shown). The three pages run in rounds, in random order within each; judged on the
// median of the rounds' ratios: the exercise's first contentful paint against the script-less
// page's, and its ready against the script-less page's first contentful paint.
// Usage: node bench_page.mjs PAGE.html SCRIPT_LESS.html WIDTHxHEIGHT ROUNDS PAINT_BUDGET READY_BUDGET
// (the screen's size, the one the script-less page was written for)
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../../web/tests/package.json"));
const puppeteer = require("puppeteer-core");

const [pagePath, scriptLessPath, screen = "1280x800", roundsText = "31", paintText = "1.1",
  readyText = "1.5"] = process.argv.slice(2);
const [screenWidth, screenHeight] = screen.split("x").map(Number);
const rounds = Number(roundsText);
const paintBudget = Number(paintText);
const readyBudget = Number(readyText);
// A page from before its rules loaded apart has no such mark: it is ready when it is shown.
const marksRules = readFileSync(pagePath, "utf8").includes('performance.mark("rules-loaded")');
const pages = {
  exercise: { url: pathToFileURL(pagePath).href, shown: "dialog[open]", rules: marksRules },
  scriptLess: { url: pathToFileURL(scriptLessPath).href, shown: "dialog[open]", rules: false },
  label: { url: pathToFileURL(join(here, "one-label.html")).href, shown: ".shown", rules: false },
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
  await page.setViewport({ width: screenWidth, height: screenHeight });
  await page.evaluateOnNewDocument(watch, pages[which].shown);
  await page.goto(pages[which].url);
  await page.waitForFunction((rules) => typeof window.__shown === "number"
    && performance.getEntriesByName("first-contentful-paint").length > 0
    && (!rules || performance.getEntriesByName("rules-loaded").length > 0),
  { timeout: 10000 }, pages[which].rules);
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

const load = loadavg().map((value) => value.toFixed(2)).join(", ");
for (const which of Object.keys(pages)) await measure(which);
const results = Object.fromEntries(Object.keys(pages).map((which) => [which, []]));
for (let round = 0; round < rounds; ++round) {
  const order = Object.keys(pages).sort(() => Math.random() - 0.5);
  for (const which of order) results[which].push(await measure(which));
}
await browser.close();

const bytes = readFileSync(pagePath);
console.log(`page: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped; ` +
  `script-less page: ${readFileSync(scriptLessPath).length} bytes`);
console.log(`load average at the start: ${load} (1, 5, 15 minutes); ${rounds} rounds`);
const ms = (values) => `${median(values).toFixed(1)} ms`;
const of = (which, metric) => results[which].map((times) => times[metric]);
for (const [metric, title] of [
  ["paint", "first paint"],
  ["painted", "first contentful paint"],
  ["shown", "instructions shown"],
  ["ready", "instructions shown, rules loaded"],
]) {
  console.log(`${title}: exercise ${ms(of("exercise", metric))}, script-less page ` +
    `${ms(of("scriptLess", metric))}, one label ${ms(of("label", metric))}`);
}

// Each judged figure: the median of the rounds' ratios of the exercise's metric to an anchor.
const ratio = (metric, anchorWhich, anchorMetric) => median(results.exercise.map(
  (times, round) => times[metric] / results[anchorWhich][round][anchorMetric]));
let within = true;
for (const [title, metric, anchorMetric, budget] of [
  ["first contentful paint / the script-less page's", "painted", "painted", paintBudget],
  ["instructions shown, rules loaded / the script-less page's first contentful paint", "ready",
    "painted", readyBudget],
]) {
  const value = ratio(metric, "scriptLess", anchorMetric);
  within &&= value <= budget;
  console.log(`${title}: median of ${rounds} ratios ${value.toFixed(2)} (budget ${budget})`);
}
for (const [title, metric] of [["first contentful paint", "painted"],
  ["instructions shown, rules loaded", "ready"]]) {
  console.log(`${title} / the one-label page's (not judged): ` +
    `median of ${rounds} ratios ${ratio(metric, "label", metric).toFixed(2)}`);
}
console.log(within ? "within budget" : "OVER BUDGET");
process.exit(within ? 0 : 1);
