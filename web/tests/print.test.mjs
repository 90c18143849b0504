// Printing: the editor's worksheet and answer key (web/editor/print.js) and the pupil's page,
// printed to PDF by Chromium (Page.printToPDF, as the print dialog's "Save as PDF" does), then
// read as a teacher would: the pages counted (pdfinfo), the texts (pdftotext), the diagram's
// pixels (pdftoppm). The PDFs and their pictures are left in OUTDIR to be looked at.
// Usage: node print.test.mjs EDITOR_HTML PAGE_HTML OUTDIR
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { clickCentre, find, launchBrowser } from "./browsers.mjs";

const [editorPath, pagePath, outdir] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..", "..");
const { sheet } = await import(pathToFileURL(join(root, "web", "editor", "print.js")).href);
mkdirSync(outdir, { recursive: true });

// The heart's file as the editor hands it over, its diagram carried.
const heart = JSON.parse(readFileSync(join(root, "exercises", "coeur", "coeur.json"), "utf8"));
heart.pictureFiles = Object.fromEntries(heart.pictures.map((name) => [name,
  readFileSync(join(root, "exercises", "coeur", name)).toString("base64")]));
// Words of the heart's key, as a teacher wrote them, that no worksheet may show.
const answers = ["veine cave", "artere pulmonaire", "oreillette droite", "myocarde", "aorte"];

describe("the sheets' markup (print.js), from an exercise file", () => {
  it("a worksheet: numbered empty boxes, the instructions, no answer, across the sheet", () => {
    const { markup, landscape } = sheet(heart, "worksheet");
    assert.equal(landscape, true);
    for (const answer of answers) assert.ok(!markup.toLowerCase().includes(answer), answer);
    for (let n = 1; n <= 9; ++n) assert.ok(markup.includes(`<b>${n}.</b>`), `box ${n}`);
    assert.ok(markup.includes("<p>1. Légender le schéma</p>"));
    assert.equal(markup.match(/stroke-dasharray/g).length, 4, "four frames to draw the arrows in");
  });
  it("an answer key: every full and half answer, the half ones marked, the right directions", () => {
    const { markup } = sheet(heart, "key");
    for (const box of heart.boxes) {
      for (const answer of [...box.full, ...box.half]) assert.ok(markup.includes(answer), answer);
    }
    assert.equal(markup.match(/½ point/g).length, 9);
    assert.ok(markup.includes("Barème : 14 points, note sur 10."));
    for (const arrow of heart.arrows) {
      const right = arrow.directions.find((direction) => direction.keyword === arrow.scoring);
      assert.ok(markup.includes(heart.pictureFiles[right.picture]), `${arrow.element} right way`);
    }
  });
  it("writes a hostile title or answer as text", () => {
    const hostile = structuredClone(heart);
    hostile.title = "<img src=x onerror=alert(1)>";
    hostile.boxes[0].full[0] = "</div><script>alert(1)</script>";
    const { markup } = sheet(hostile, "key");
    assert.ok(!/<img|<script/.test(markup));
  });
});

// What a printed PDF shows: its pages and their size in points, its text, and the share of its
// first page's pixels that are coloured (neither white nor grey).
function read(pdf, name) {
  const file = join(outdir, `${name}.pdf`);
  writeFileSync(file, pdf);
  const info = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  const [, w, h] = info.match(/Page size:\s+([\d.]+) x ([\d.]+)/);
  execFileSync("pdftoppm", ["-png", "-r", "60", "-singlefile", file, join(outdir, name)]);
  const ppm = execFileSync("pdftoppm", ["-r", "30", "-singlefile", file]);
  // A binary PPM: "P6\n<w> <h>\n255\n" and then the pixels.
  const header = ppm.subarray(0, 20).toString("latin1").match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const pixels = ppm.subarray(header[0].length);
  let coloured = 0;
  for (let i = 0; i < pixels.length; i += 3) {
    const [r, g, b] = pixels.subarray(i, i + 3);
    if (Math.max(r, g, b) - Math.min(r, g, b) > 40) ++coloured;
  }
  return {
    pages: Number(info.match(/Pages:\s+(\d+)/)[1]),
    size: [Math.round(w), Math.round(h)],
    text: execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" }),
    coloured: coloured / (pixels.length / 3),
  };
}
const a4Landscape = [842, 595];
const printed = (page) => page.pdf({ preferCSSPageSize: true, printBackground: true });

describe("chromium: printed to PDF, one A4 sheet each", () => {
  let browser;
  before(async () => {
    browser = await launchBrowser("chromium", "fr-FR");
  });
  after(() => browser?.close());

  async function editorSheet(button) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(pathToFileURL(editorPath).href);
    await page.waitForFunction(() => window.editorReady === true, { timeout: 30000 });
    await clickCentre(page, await find(page, "Exemple : le cœur", "button"));
    // The print dialog cannot be answered here: its opening is recorded, then the page printed.
    await page.evaluate(() => { window.print = () => { window.printed = (window.printed ?? 0) + 1; }; });
    const command = await find(page, button, "button");
    await command.scrollIntoView();
    await clickCentre(page, command);
    assert.equal(await page.evaluate(() => window.printed), 1, "the print dialog opened");
    return page;
  }

  it("Imprimer la fiche: the title, a line for the name, the diagram, the instructions, no answer", async () => {
    const page = await editorSheet("Imprimer la fiche");
    const pdf = read(await printed(page), "worksheet");
    assert.equal(pdf.pages, 1);
    assert.deepEqual(pdf.size, a4Landscape);
    for (const text of ["Légender un schéma", "Nom :", "Classe :", "1. Légender le schéma",
      "Dessine dans chaque cadre"]) assert.ok(pdf.text.includes(text), text);
    for (const answer of answers) assert.ok(!pdf.text.toLowerCase().includes(answer), answer);
    // The heart's red and blue: a good share of the sheet, not a blank page.
    assert.ok(pdf.coloured > 0.05, `coloured ${pdf.coloured}`);
    // Drawn, not a screenshot: the diagram is in the PDF as shapes, no picture in it.
    assert.equal(execFileSync("pdfimages", ["-list", join(outdir, "worksheet.pdf")], { encoding: "utf8" })
      .trim().split("\n").length, 2, "no raster image in the worksheet");
    await page.close();
  });

  it("Imprimer le corrigé: every answer, the half ones marked, the scale", async () => {
    const page = await editorSheet("Imprimer le corrigé");
    const pdf = read(await printed(page), "answer-key");
    assert.equal(pdf.pages, 1);
    assert.deepEqual(pdf.size, a4Landscape);
    for (const text of ["corrigé", "veine cave", "artère aorte", "½ point", "Barème : 14 points"]) {
      assert.ok(pdf.text.includes(text), text);
    }
    assert.ok(pdf.coloured > 0.05, `coloured ${pdf.coloured}`);
    await page.close();
  });

  it("the pupil's page, marked: the window alone with its answers and captions", async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(pathToFileURL(pagePath).href);
    await clickCentre(page, await find(page, "OK", "button"));
    await clickCentre(page, await find(page, "Réponse 1", "textbox"));
    await page.keyboard.type("veine cave");
    await clickCentre(page, await find(page, "J'ai fini", "button"));
    await page.waitForFunction(() => document.querySelector("[role=status]").textContent.includes("points sur"));
    const pdf = read(await printed(page), "pupil-page");
    assert.equal(pdf.pages, 1);
    assert.deepEqual(pdf.size, a4Landscape);
    for (const text of ["3 points sur 14", "J'ai fini"]) assert.ok(pdf.text.includes(text), text);
    assert.ok(!pdf.text.includes("CONSIGNES"), "no dialog");
    assert.ok(pdf.coloured > 0.05, `coloured ${pdf.coloured}`);
    await page.close();
  });
});
