// The SCORM 1.2 package's page in a platform, alone, and in a platform that fails, in Chromium or
// Firefox (puppeteer-core over Debian's browsers). The platform is scorm-again's Scorm12API, a
// real platform-side SCORM runtime, in a host page over http://127.0.0.1 that shows the
// package's launch file in a frame, as Moodle does. The pupil's controls are found by role and
// accessible name and used with trusted input.
// Usage: node scorm.test.mjs chromium|firefox PACKAGE.zip
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [engine, packagePath] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const cases = JSON.parse(readFileSync(join(here, "cases.json"), "utf8"));
const runtime = readFileSync(createRequire(import.meta.url).resolve("scorm-again/scorm12/min"));

// The package as a platform unpacks it.
const unpacked = mkdtempSync(join(tmpdir(), "scorm-package-"));
execFileSync("python3", ["-m", "zipfile", "-e", packagePath, unpacked]);
after(() => rmSync(unpacked, { recursive: true, force: true }));
const launchFile = "legender-schema.html";
const manifest = readFileSync(join(unpacked, "imsmanifest.xml"), "utf8");
assert.match(manifest, new RegExp(`adlcp:scormtype="sco"\\s+href="${launchFile}"`));

// A French pupil: the captions take a comma, what goes to the platform a point.
const marking = cases.markings.find((markingCase) => markingCase.captions[0].includes(","));
const markedPoints = marking.captions[0].split(" ")[0].replace(",", ".");

// The host pages. Each records every call the page makes to its API as { name, values, result }
// in window.calls, and shows the package's launch file in a frame (or opens it in a window).
const frame = (origin) =>
  `<iframe title="Exercice" src="${origin}/package/${launchFile}" width="900" height="650"></iframe>`;
const recorder = `
  window.calls = [];
  function record(api, names) {
    for (const name of names) {
      const call = api[name].bind(api);
      api[name] = (...values) => {
        const entry = { name, values };
        window.calls.push(entry);
        entry.result = call(...values);
        return entry.result;
      };
    }
    return api;
  }
  const apiNames = ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit",
    "LMSGetLastError", "LMSGetErrorString", "LMSGetDiagnostic"];`;
const host = (body) => `<!DOCTYPE html><html lang="fr"><meta charset="utf-8"><title>Plateforme</title>
  <link rel="icon" href="data:,">${body}`;
const hosts = {
  // scorm-again's runtime as the platform, as Moodle's player holds its own.
  "/platform.html": (origin, query) => host(`<script src="/scorm12.min.js"></script>
    <script>${recorder}
      window.API = record(new Scorm12API({ logLevel: 5 }), apiNames);
      // What the platform knows of this attempt before the page starts: a finished attempt
      // reopened for review, say.
      Object.assign(window.API.cmi.core, ${JSON.stringify(Object.fromEntries(
        ["lesson_mode", "credit", "lesson_status"].flatMap((name) =>
          query.has(name) ? [[name, query.get(name)]] : [])))});
      if (${JSON.stringify(query.get("raw"))} !== null) window.API.cmi.core.score.raw = ${JSON.stringify(query.get("raw"))};
    </script>${query.get("show") !== "window" ? frame(origin) : `<button type="button"
      onclick="window.open('${origin}/package/${launchFile}', 'exercice')">Ouvrir l'exercice</button>`}`),
  // A platform that refuses everything ("false") or whose calls all throw.
  "/faulty.html": (origin, query) => host(`<script>${recorder}
      const refuse = { LMSGetLastError: () => "101", LMSGetErrorString: () => "General Exception",
        LMSGetDiagnostic: () => "" };
      const api = {};
      // What a hostile platform throws: an object that cannot even be written as a text.
      const unreadable = { toString() { throw unreadable; }, valueOf() { throw unreadable; } };
      const fault = ${JSON.stringify(query.get("fault"))};
      for (const name of apiNames) {
        api[name] = fault === "throw" ? () => { throw new Error("the platform is down"); }
          : fault === "hostile" ? () => { throw unreadable; }
          : refuse[name] ?? (() => "false");
      }
      window.API = record(api, apiNames);
    </script>${frame(origin)}`),
  // A page of the same site with no platform, such as an ENT's file viewer.
  "/viewer.html": (origin) => host(frame(origin)),
};

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".txt": "text/plain; charset=utf-8",
  ".xml": "application/xml",
};

function serve() {
  const requests = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    requests.push(url.pathname);
    const origin = `http://127.0.0.1:${server.address().port}`;
    if (hosts[url.pathname]) {
      response.writeHead(200, { "Content-Type": types[".html"] });
      response.end(hosts[url.pathname](origin, url.searchParams));
    } else if (url.pathname === "/scorm12.min.js") {
      response.writeHead(200, { "Content-Type": types[".js"] });
      response.end(runtime);
    } else if (url.pathname === "/left.html") {
      response.writeHead(200, { "Content-Type": types[".html"] });
      response.end('<!DOCTYPE html><title>Ailleurs</title><link rel="icon" href="data:,">');
    } else if (url.pathname.startsWith("/package/")) {
      const name = normalize(url.pathname.slice("/package/".length));
      try {
        const body = readFileSync(join(unpacked, name));
        response.writeHead(200, { "Content-Type": types[extname(name)] ?? "application/octet-stream" });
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
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () => resolve({ server, requests, port: server.address().port })),
  );
}

const launch = () => launchBrowser(engine, "fr-FR");

// The whole exercise in the page (or in its frame): the instructions closed with OK, the marking
// case's answers typed and arrows turned, then J'ai fini; its captions, green boxes and lock
// checked as the pupil sees them.
async function runExercise(page, context) {
  await find(context, "CONSIGNES", "dialog");
  await clickCentre(page, await find(context, "OK", "button"));
  for (const [name, answer] of Object.entries(marking.answers)) {
    await clickCentre(page, await find(context, name, "textbox"));
    await page.keyboard.type(answer);
  }
  for (const [name, clicks] of Object.entries(marking.arrowClicks)) {
    const arrow = await find(context, name, "button");
    for (let click = 0; click < clicks; ++click) await clickCentre(page, arrow);
  }
  await clickCentre(page, await find(context, "J'ai fini", "button"));
  await context.waitForFunction(
    (expected) => [...document.querySelectorAll("[role=status]")].map((node) => node.textContent)
      .join("|") === expected,
    { timeout: 30000 },
    marking.captions.join("|"),
  );
  for (const name of cases.tabOrder.filter((name) => name.startsWith("Réponse"))) {
    const box = await find(context, name, "textbox");
    const [colour, disabled] = await box.evaluate(
      (node) => [getComputedStyle(node).backgroundColor, node.disabled]);
    assert.equal(colour, marking.green.includes(name) ? cases.highlight : cases.white, name);
    assert.equal(disabled, true, `${name} is locked`);
  }
  for (const name of Object.keys(cases.arrowTurns)) {
    assert.equal(await (await find(context, name, "button")).evaluate((node) => node.disabled),
      true, `${name} is locked`);
  }
}

// Every console message and uncaught error of every frame of the page.
function listen(page, messages = []) {
  page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => messages.push({ type: "uncaught", text: String(error) }));
  return messages;
}

async function exerciseFrame(page) {
  const handle = await page.waitForSelector("iframe");
  return { handle, context: await handle.contentFrame() };
}

const calls = (page) => page.evaluate(() => window.calls);
const exchanges = (recorded) => recorded.filter(({ name }) => !/Error|Diagnostic/.test(name));

// SCORM 1.2's time span, HHHH:MM:SS.SS, as the page writes it.
const timeSpan = /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/;
// The calls as [name, ...values], each session time checked and then written "TIME".
const shown = (recorded) => recorded.map(({ name, values }) => {
  if (values[0] !== "cmi.core.session_time") return [name, ...values];
  assert.match(values[1], timeSpan);
  return [name, values[0], "TIME"];
});
// What the page asks of the platform as it starts: whether this attempt counts, then its status.
const asked = [
  ["LMSInitialize", ""],
  ["LMSGetValue", "cmi.core.lesson_mode"],
  ["LMSGetValue", "cmi.core.credit"],
  ["LMSGetValue", "cmi.core.lesson_status"],
];
const startedUngraded = [["LMSSetValue", "cmi.core.lesson_status", "incomplete"], ["LMSCommit", ""]];
// The heart's thirteen answers after the marking case, in its tab order, as the platform's report
// shows them: the response as the marking compared it (upper-cased, its end spaces gone), the
// first full answer or the right direction, and what it earned out of 1.
const heartInteractions = [
  ["Reponse_1", "fill-in", "VEINE CAVE", "VEINE CAVE", "correct"],
  ["Reponse_2", "fill-in", "ARTÈRE", "ARTERE PULMONAIRE", "0.5"],
  ["Reponse_3", "fill-in", "", "OREILLETTE DROITE", "wrong"],
  ["Reponse_4", "fill-in", "", "VENTRICULE DROIT", "wrong"],
  ["Reponse_5", "fill-in", "", "MYOCARDE", "wrong"],
  ["Reponse_6", "fill-in", "", "VENTRICULE GAUCHE", "wrong"],
  ["Reponse_7", "fill-in", "", "OREILLETTE GAUCHE", "wrong"],
  ["Reponse_8", "fill-in", "AORTE", "ARTÈRE AORTE", "correct"],
  ["Reponse_9", "fill-in", "", "VEINES PULMONAIRES", "wrong"],
  ["Fleche_1", "choice", "down", "down", "correct"],
  ["Fleche_2", "choice", "left", "left", "correct"],
  ["Fleche_3", "choice", "down2", "up2", "wrong"],
  ["Fleche_4", "choice", "up", "up", "correct"],
];
const interactionCalls = (table) => table.flatMap(([id, type, response, pattern, result], n) =>
  [["id", id], ["type", type], ["weighting", "1"], ["student_response", response],
   ["correct_responses.0.pattern", pattern], ["result", result]]
    .map(([field, value]) => ["LMSSetValue", `cmi.interactions.${n}.${field}`, value]));
// What the runtime keeps of them (its write-only values read as its own export does).
const storedInteractions = (page) => page.evaluate(() =>
  window.API.cmi.interactions.childArray.map((interaction) => {
    interaction.jsonString = true;
    const { id, type, weighting, student_response: response, result, correct_responses: right } =
      JSON.parse(JSON.stringify(interaction));
    return [id, type, weighting, response, right?.["0"]?.pattern, result];
  }));
const marks = [
  ["LMSSetValue", "cmi.core.score.raw", markedPoints],
  ["LMSSetValue", "cmi.core.score.min", "0"],
  ["LMSSetValue", "cmi.core.score.max", "14"],
  ["LMSSetValue", "cmi.core.lesson_status", "completed"],
  ...interactionCalls(heartInteractions),
  ["LMSSetValue", "cmi.core.session_time", "TIME"],
  ["LMSCommit", ""],
];
const finished = [["LMSSetValue", "cmi.core.session_time", "TIME"], ["LMSFinish", ""]];
const review = "Révision : cette tentative n'est pas notée";
const instructions = cases.instructions.join("\n");

// The platform's line above the exercise, as the pupil sees it ("" when there is none), and the
// instructions' description, which a screen reader reads as they open.
const notice = (context) => context.evaluate(() => {
  const line = document.querySelector("body > p");
  const described = document.querySelector("dialog").getAttribute("aria-describedby").split(" ")
    .map((id) => document.getElementById(id).textContent).join(" ").trim();
  return { shown: line?.checkVisibility() ? line.textContent : "", described };
});

// The frame's page is left (the pupil goes back to the course: the platform unloads the frame),
// so pagehide fires there.
async function leave(page, handle) {
  await handle.evaluate((node) => new Promise((resolve) => {
    node.addEventListener("load", resolve, { once: true });
    node.src = "/left.html";
  }));
}

describe(`${engine}: the package's page inside a SCORM 1.2 platform (scorm-again)`, () => {
  let browser;
  let page;
  let local;
  let messages;
  before(async () => {
    local = await serve();
    browser = await launch();
    page = await browser.newPage();
    messages = listen(page);
    await page.setViewport({ width: 1280, height: 800 });
  });
  after(async () => {
    await browser?.close();
    local?.server.close();
  });

  // Where the platform shows the page, how the pupil leaves it, and how it goes for good.
  const shows = {
    // As Moodle's player shows it: in a frame of the page that holds the API.
    "in a frame": {
      query: "",
      async open(page) {
        const { handle, context } = await exerciseFrame(page);
        return {
          input: page,
          context,
          leave: () => leave(page, handle),
          close: () => page.evaluate(() => document.querySelector("iframe").remove()),
        };
      },
    },
    // In a window of its own, which the platform's page opened: found through window.opener.
    "in a window the platform opened": {
      query: "?show=window",
      async open(page) {
        const opened = new Promise((resolve) => page.once("popup", resolve));
        await clickCentre(page, await find(page, "Ouvrir l'exercice", "button"));
        const popup = await opened;
        listen(popup, messages);
        await popup.setViewport({ width: 1280, height: 800 });
        return {
          input: popup,
          context: popup,
          leave: () => popup.goto(`http://127.0.0.1:${local.port}/left.html`),
          close: () => popup.close(),
        };
      },
    },
  };

  for (const [where, show] of Object.entries(shows)) {
    it(`${where}: reports ${markedPoints} points out of 14 and completed, then finishes once when left`, async (test) => {
      await page.goto(`http://127.0.0.1:${local.port}/platform.html${show.query}`);
      const exercise = await show.open(page);
      await runExercise(exercise.input, exercise.context);

      // J'ai fini pressed again, once marked: nothing new is sent.
      await clickCentre(exercise.input, await find(exercise.context, "J'ai fini", "button"));
      const marked = exchanges(await calls(page));
      assert.deepEqual(shown(marked), [...asked, ...startedUngraded, ...marks]);
      for (const call of marked) {
        if (call.name !== "LMSGetValue") {
          assert.equal(call.result, "true", `${shown([call])} succeeded`);
        }
      }
      assert.deepEqual(await storedInteractions(page), heartInteractions.map(
        ([id, type, response, pattern, result]) => [id, type, "1", response, pattern, result]));
      assert.deepEqual(await notice(exercise.context), { shown: "", described: instructions });

      await exercise.leave();
      await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSFinish"));
      // And once only, however the page goes.
      await exercise.close();
      const all = exchanges(await calls(page));
      assert.deepEqual(shown(all.slice(marked.length)), finished);
      for (const call of all.slice(marked.length)) assert.equal(call.result, "true", call.name);

      const recorded = await page.evaluate(() => {
        const { core } = window.API.cmi;
        return {
          "cmi.core.score.raw": core.score.raw,
          "cmi.core.score.min": core.score.min,
          "cmi.core.score.max": core.score.max,
          "cmi.core.lesson_status": core.lesson_status,
          "LMSGetLastError": window.API.LMSGetLastError(),
        };
      });
      test.diagnostic(`the runtime recorded ${JSON.stringify(recorded)}`);
      test.diagnostic(`calls in order: ${all.map(({ name, values, result }) =>
        `${name}(${values.map((value) => JSON.stringify(value)).join(", ")}) = ${JSON.stringify(result)}`).join("; ")}`);
      assert.deepEqual(recorded, {
        "cmi.core.score.raw": markedPoints,
        "cmi.core.score.min": "0",
        "cmi.core.score.max": "14",
        "cmi.core.lesson_status": "completed",
        "LMSGetLastError": "0",
      });
      assert.deepEqual(messages, []);
    });
  }
});

describe(`${engine}: an attempt the platform does not grade, and one left before marking`, () => {
  const opened = serverAndBrowser();

  async function open(query) {
    const page = await opened.browser.newPage();
    const messages = listen(page);
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`http://127.0.0.1:${opened.local.port}/platform.html?${new URLSearchParams(query)}`);
    return { page, messages, ...(await exerciseFrame(page)) };
  }
  const recorded = (page) => page.evaluate(() => {
    const { core } = window.API.cmi;
    return { lesson_status: core.lesson_status, raw: core.score.raw };
  });

  // A finished attempt reopened for review, as Moodle does by default, or a platform that lets
  // the pupil browse: the exercise works in full, for practice, and the grade stays.
  // (Moodle's Preview is the browse mode, with no credit.)
  const preview = "Aperçu : cette tentative n'est pas notée";
  const readStatus = ["LMSGetValue", "cmi.core.lesson_status"];
  const ungraded = {
    "reviewed with no credit": {
      settings: { lesson_mode: "review", credit: "no-credit" }, line: review, asked: asked.slice(0, 2) },
    "browsed after a finished attempt": {
      settings: { lesson_mode: "browse", credit: "no-credit" }, line: preview,
      asked: [...asked.slice(0, 2), readStatus] },
    "with no credit": {
      settings: { lesson_mode: "normal", credit: "no-credit" }, line: review, asked: asked.slice(0, 3) },
  };
  for (const [how, { settings, line, asked: expected }] of Object.entries(ungraded)) {
    it(`${how}: says so, sends no score, no status and no answer, and keeps the grade`, async () => {
      const { page, messages, handle, context } =
        await open({ ...settings, lesson_status: "completed", raw: "5.5" });
      await find(context, "CONSIGNES", "dialog");
      assert.deepEqual(await notice(context), { shown: line, described: `${instructions} ${line}` });
      await runExercise(page, context);
      await leave(page, handle);
      await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSFinish"));
      assert.deepEqual(shown(exchanges(await calls(page))), [...expected, ["LMSFinish", ""]]);
      assert.deepEqual(await recorded(page), { lesson_status: "completed", raw: "5.5" });
      assert.deepEqual(await storedInteractions(page), []);
      assert.deepEqual(messages, []);
      await page.close();
    });
  }

  // Moodle's Preview of an attempt not yet made: left "not attempted", Moodle would close it as
  // completed and graded 0, and the pupil's real attempt would then open for review.
  it("previewed (browse mode) before any attempt: browsed at once, no score and no answer", async () => {
    const { page, messages, handle, context } =
      await open({ lesson_mode: "browse", credit: "no-credit", lesson_status: "not attempted" });
    await find(context, "CONSIGNES", "dialog");
    assert.deepEqual(await notice(context), { shown: preview, described: `${instructions} ${preview}` });
    await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSCommit"));
    assert.deepEqual(await recorded(page), { lesson_status: "browsed", raw: "" });
    await runExercise(page, context);
    await leave(page, handle);
    await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSFinish"));
    assert.deepEqual(shown(exchanges(await calls(page))), [
      ...asked.slice(0, 2), readStatus,
      ["LMSSetValue", "cmi.core.lesson_status", "browsed"], ["LMSCommit", ""], ["LMSFinish", ""],
    ]);
    assert.deepEqual(await recorded(page), { lesson_status: "browsed", raw: "" });
    assert.deepEqual(await storedInteractions(page), []);
    assert.deepEqual(messages, []);
    await page.close();
  });

  // A pasted page of text: the response is cut to SCORM 1.2's 255 characters, before a character
  // written as two UTF-16 units rather than through it, and the commit still succeeds.
  it("a 1 MiB paste in Réponse 1: its response cut cleanly to 255 characters, all saved", async () => {
    const { page, messages, context } = await open({});
    await clickCentre(page, await find(context, "OK", "button"));
    await clickCentre(page, await find(context, "Réponse 1", "textbox"));
    const pasted = `${"a".repeat(254)}\u{1F600}${"b".repeat(1024 * 1024)}`;
    await context.evaluate((text) => document.execCommand("insertText", false, text), pasted);
    await clickCentre(page, await find(context, "J'ai fini", "button"));
    await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSCommit"
      && window.calls.some((call) => call.values[0] === "cmi.core.score.raw")));
    const all = await calls(page);
    const response = all.find(({ values }) => values[0] === "cmi.interactions.0.student_response");
    assert.deepEqual(response.values, ["cmi.interactions.0.student_response", "A".repeat(254)]);
    for (const call of all.filter(({ name }) => /Set|Commit/.test(name))) {
      assert.equal(call.result, "true", shown([call]).join(" "));
    }
    assert.equal((await storedInteractions(page))[0][3], "A".repeat(254));
    assert.deepEqual(messages, []);
    await page.close();
  });

  it("left before J'ai fini: incomplete from the start, never completed, with its time", async () => {
    const { page, messages, handle, context } = await open({});
    await clickCentre(page, await find(context, "OK", "button"));
    await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSCommit"));
    assert.deepEqual(await recorded(page), { lesson_status: "incomplete", raw: "" });
    await leave(page, handle);
    await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSFinish"));
    assert.deepEqual(shown(exchanges(await calls(page))), [...asked, ...startedUngraded, ...finished]);
    assert.deepEqual(await recorded(page), { lesson_status: "incomplete", raw: "" });
    assert.deepEqual(messages, []);
    await page.close();
  });
});

// A group's own platform server and browser, for as long as the group runs.
function serverAndBrowser() {
  const opened = {};
  before(async () => {
    opened.local = await serve();
    opened.browser = await launch();
  });
  after(async () => {
    await opened.browser?.close();
    opened.local?.server.close();
  });
  return opened;
}

describe(`${engine}: the page with no platform makes no call and writes nothing to the console`, () => {
  const opened = serverAndBrowser();

  const places = [
    { where: "opened as a file", url: () => pathToFileURL(join(unpacked, launchFile)).href, framed: false },
    { where: "alone from http://127.0.0.1", url: (port) => `http://127.0.0.1:${port}/package/${launchFile}`, framed: false },
    { where: "in a frame of the same site with no platform", url: (port) => `http://127.0.0.1:${port}/viewer.html`, framed: true },
    // The platform is another site's: reading it throws, so it is not found.
    { where: "in a frame of another site's platform", url: (port) => `http://localhost:${port}/platform.html`, framed: true },
  ];
  for (const { where, url, framed } of places) {
    it(where, async () => {
      const page = await opened.browser.newPage();
      const messages = listen(page);
      await page.setViewport({ width: 1280, height: 800 });
      opened.local.requests.length = 0;
      await page.goto(url(opened.local.port));
      const { handle, context } = framed ? await exerciseFrame(page) : { context: page };
      await runExercise(page, context);
      const stored = await context.evaluate(() => ({
        cookie: document.cookie, local: localStorage.length, session: sessionStorage.length }));
      assert.deepEqual(stored, { cookie: "", local: 0, session: 0 });
      if (framed) await leave(page, handle);
      else await page.goto("about:blank");
      assert.deepEqual(messages, []);
      if (framed) {
        assert.deepEqual(await page.evaluate(() => window.calls ?? []), [], "no call to the platform");
      }
      assert.ok(opened.local.requests.every((path) => !path.startsWith("/package/") || path === `/package/${launchFile}`),
        `only the page was asked for: ${opened.local.requests}`);
      await page.close();
    });
  }
});

describe(`${engine}: a platform that fails leaves the exercise working, with console warnings only`, () => {
  const opened = serverAndBrowser();

  const faults = {
    false: {
      how: 'returns "false"',
      warning: (call) => new RegExp(`^SCORM platform: ${call} returned "false": error 101, General Exception$`),
    },
    throw: {
      how: "throws",
      warning: (call) => new RegExp(`^SCORM platform: ${call} failed: Error: the platform is down$`),
    },
    // An object whose toString throws: the message about it cannot be built from it.
    hostile: {
      how: "throws what cannot be written",
      warning: (call) => new RegExp(`^SCORM platform: ${call} failed: \\(a value that cannot be shown\\)$`),
    },
  };
  for (const [fault, { how, warning }] of Object.entries(faults)) {
    it(`when every call ${how}`, async () => {
      const page = await opened.browser.newPage();
      const messages = listen(page);
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(`http://127.0.0.1:${opened.local.port}/faulty.html?fault=${fault}`);
      const { handle, context } = await exerciseFrame(page);
      await runExercise(page, context);
      await leave(page, handle);
      await page.waitForFunction(() => window.calls.some(({ name }) => name === "LMSFinish"));
      // A platform that cannot say whether the attempt counts is taken to grade it; one that
      // answers "false" has not said "not attempted" either, so the status waits for the marking.
      const time = '"@TIME@"';
      const expected = [
        'LMSInitialize("")',
        ...(fault !== "false" ? ["lesson_mode", "credit", "lesson_status"]
          .map((name) => `LMSGetValue("cmi.core.${name}")`) : []),
        `LMSSetValue("cmi.core.score.raw", "${markedPoints}")`,
        'LMSSetValue("cmi.core.score.min", "0")',
        'LMSSetValue("cmi.core.score.max", "14")',
        'LMSSetValue("cmi.core.lesson_status", "completed")',
        ...interactionCalls(heartInteractions).map(([name, ...values]) =>
          `${name}(${values.map((value) => JSON.stringify(value)).join(", ")})`),
        `LMSSetValue("cmi.core.session_time", ${time})`,
        'LMSCommit("")',
        `LMSSetValue("cmi.core.session_time", ${time})`,
        'LMSFinish("")',
      ].map((call) => call.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")
        .replace("@TIME@", timeSpan.source.slice(1, -1)));
      assert.equal(messages.length, expected.length, JSON.stringify(messages));
      for (const [index, message] of messages.entries()) {
        assert.equal(message.type, "warn", JSON.stringify(message));
        assert.match(message.text, warning(expected[index]));
      }
      await page.close();
    });
  }
});
