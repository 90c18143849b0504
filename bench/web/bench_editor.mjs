// The teacher's editor in headless Chromium from file://, driven from outside as a teacher uses
// it, on a school laptop's speed: the processor slowed down 4 times, as Lighthouse's mobile
// profile does. Each round opens the editor afresh and times, in the page, from the teacher's
// action to the frame that shows its outcome:
// - opening it: its first contentful paint, and its tools module ready (window.editorReady);
// - opening an exercise file of 30 boxes (the heart's nine and 21 more with the same answers,
//   its pictures carried in the file) until the 30 boxes are shown;
// - choosing each of its boxes in turn, which shows that box's answers and suggested spellings
//   (the median and the slowest of the 30);
// - taking a PNG of 4 MiB as the diagram, until it is shown;
// - saving its page and its SCORM package, until the file's bytes are handed to the browser.
// Judged on the medians of the rounds against the budgets below.
// Usage: node bench_editor.mjs EDITOR.html TOOLS_JS EXERCISE_JSON ROUNDS
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { loadavg, tmpdir } from "node:os";
import { randomBytes } from "node:crypto";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { deflateSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../../web/tests/package.json"));
const puppeteer = require("puppeteer-core");

const [editorPath, toolsPath, exercisePath, roundsText = "5"] = process.argv.slice(2);
const rounds = Number(roundsText);
const slowdown = Number(process.env.SLOWDOWN ?? 4);
// What a teacher waits for without thinking the editor stuck, on that laptop, in milliseconds.
const budgets = {
  painted: 1000,
  ready: 2000,
  opened: 1000,
  chosen: 100,
  pictured: 1500,
  page: 2000,
  package: 2000,
};

const work = mkdtempSync(join(tmpdir(), "bench-editor-"));
process.on("exit", () => rmSync(work, { recursive: true, force: true }));

// A PNG of 4 MiB: noise, which nothing compresses, 1182 pixels square.
function noisePng(side) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = randomBytes((side * 3 + 1) * side);
  for (let y = 0; y < side; ++y) rows[y * (side * 3 + 1)] = 0;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 0 })), chunk("IEND", Buffer.alloc(0))]);
}
const pngPath = join(work, "schema.png");
writeFileSync(pngPath, noisePng(1182));
const pngBytes = readFileSync(pngPath).length;

// The exercise of 30 boxes: the heart's own, then more in three columns on the window's right,
// widened for them, each with the answers of one of the heart's; its pictures inside it. The
// exercise loader must take it.
const tools = await require(resolve(toolsPath))();
const exercise = JSON.parse(readFileSync(exercisePath, "utf8"));
const heartBoxes = exercise.boxes.length;
const right = exercise.window.width;
exercise.window.width += 3 * 130;
for (let number = heartBoxes; number < 30; ++number) {
  const name = `extra${number}`;
  const place = number - heartBoxes;
  exercise.elements.push({ name, kind: "answerBox",
    rect: [right + 5 + (place % 3) * 130, 10 + Math.floor(place / 3) * 45, 123, 33],
    spokenName: `Réponse ${number + 1}` });
  exercise.boxes.push({ ...exercise.boxes[number % heartBoxes], element: name });
  exercise.tabOrder.push(name);
}
exercise.marking.scale += 30 - heartBoxes;
exercise.pictureFiles = Object.fromEntries(exercise.pictures.map((name) =>
  [name, readFileSync(join(dirname(exercisePath), name)).toString("base64")]));
const thirtyPath = join(work, "trente-cases.json");
writeFileSync(thirtyPath, JSON.stringify(exercise, null, 2));
const faults = tools.check(readFileSync(thirtyPath, "utf8"));
if (faults.length) {
  console.error(`bench_editor.mjs: the exercise of 30 boxes is faulty:\n${faults.join("\n")}`);
  process.exit(1);
}

// Runs in the editor before its own scripts: the clock of each action. The teacher's press or
// file choice starts it (in the capture phase, ahead of the editor's own handlers); it stops
// at the start of the frame after the outcome is there, or as the saved file's bytes are
// handed to the browser.
function clocks() {
  const stamps = (window.__stamps = {});
  let ready;
  Object.defineProperty(window, "editorReady", {
    configurable: true,
    get: () => ready,
    set: (value) => {
      ready = value;
      if (value === true) stamps.ready ??= performance.now();
    },
  });
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    stamps.saved = performance.now();
    stamps.savedBytes = blob.size;
    return create.call(URL, blob);
  };
  window.__start = () => { stamps.start = performance.now(); };
  window.__afterFrame = (name, done) => {
    const check = () => {
      if (!done()) return;
      observer.disconnect();
      requestAnimationFrame(() => { stamps[name] = performance.now(); });
    };
    const observer = new MutationObserver(check);
    observer.observe(document, { subtree: true, childList: true, attributes: true });
    check();
  };
  // (The editor chooses an element as it is pressed: that press gets no click.)
  for (const type of ["pointerdown", "change"])
    document.addEventListener(type, (event) => event.isTrusted && window.__start(), { capture: true });
}

const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run"],
});

const stamp = (page, name) => page.evaluate((which) => window.__stamps[which], name);
async function waitFor(page, name) {
  try {
    await page.waitForFunction((which) => typeof window.__stamps[which] === "number",
      { timeout: 60000 }, name);
  } catch (failure) {
    if (failure.name !== "TimeoutError") throw failure;
    const seen = await page.evaluate(() => [document.getElementById("alert").textContent,
      document.getElementById("status").textContent]);
    throw new Error(`bench_editor.mjs: no "${name}" in a minute; the editor says ${seen}`);
  }
  return page.evaluate((which) => window.__stamps[which] - window.__stamps.start, name);
}

async function round() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.emulateCPUThrottling(slowdown);
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "deny" });
  await page.evaluateOnNewDocument(clocks);
  await page.goto(pathToFileURL(editorPath).href);
  await page.waitForFunction(() => typeof window.__stamps.ready === "number"
    && performance.getEntriesByName("first-contentful-paint").length > 0, { timeout: 60000 });
  const times = {
    painted: await page.evaluate(() =>
      performance.getEntriesByName("first-contentful-paint")[0].startTime),
    ready: await stamp(page, "ready"),
  };

  await page.evaluate(() => window.__afterFrame("opened",
    () => document.querySelectorAll('#stage [aria-label^="Réponse"]').length === 30));
  await (await page.$("#open")).uploadFile(thirtyPath);
  times.opened = await waitFor(page, "opened");

  const chosen = [];
  for (let number = 1; number <= 30; ++number) {
    await page.evaluate((n) => {
      delete window.__stamps.chosen;
      window.__afterFrame("chosen", () => !document.getElementById("item-panel").hidden
        && document.querySelector(`#stage [aria-label="Réponse ${n}"]`)
          ?.getAttribute("aria-pressed") === "true");
    }, number);
    await page.click(`#stage [aria-label="Réponse ${number}"]`);
    chosen.push(await waitFor(page, "chosen"));
  }
  times.chosen = median(chosen);
  times.slowestChoice = Math.max(...chosen);

  const before = await page.$eval("#stage svg > image", (node) => node.getAttribute("href"));
  await page.evaluate((old) => window.__afterFrame("pictured", () =>
    document.querySelector("#stage svg > image")?.getAttribute("href") !== old), before);
  await (await page.$("#picture")).uploadFile(pngPath);
  times.pictured = await waitFor(page, "pictured");

  for (const [name, button] of [["page", "#export-page"], ["package", "#export-package"]]) {
    await page.evaluate(() => delete window.__stamps.saved);
    await page.click(button);
    times[name] = await waitFor(page, "saved");
    times[`${name}Bytes`] = await stamp(page, "savedBytes");
  }
  await context.close();
  return times;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const load = loadavg().map((value) => value.toFixed(2)).join(", ");
const results = [];
for (let number = 0; number < rounds; ++number) results.push(await round());
await browser.close();

const of = (name) => median(results.map((times) => times[name]));
console.log(`editor: ${readFileSync(editorPath).length} bytes (${basename(editorPath)}); ` +
  `processor slowed down ${slowdown} times; ${rounds} rounds, medians; ` +
  `load average at the start: ${load}`);
let within = true;
for (const [name, title] of [
  ["painted", "opening it: first contentful paint"],
  ["ready", "opening it: tools module ready"],
  ["opened", "opening an exercise of 30 boxes, until they are shown"],
  ["chosen", "choosing one of its boxes, its answers and suggestions shown (median of 30)"],
  ["pictured", `taking a PNG of ${(pngBytes / 1048576).toFixed(1)} MiB, until it is shown`],
  ["page", `saving its page (${(of("pageBytes") / 1048576).toFixed(1)} MiB)`],
  ["package", `saving its SCORM package (${(of("packageBytes") / 1048576).toFixed(1)} MiB)`],
]) {
  const value = of(name);
  const over = value > budgets[name];
  within &&= !over;
  console.log(`${title}: ${value.toFixed(0)} ms (budget ${budgets[name]} ms)${over ? " OVER" : ""}`);
}
console.log(`the slowest choice of a box: ${of("slowestChoice").toFixed(0)} ms (not judged)`);
console.log(within ? "within budget" : "OVER BUDGET");
process.exit(within ? 0 : 1);
