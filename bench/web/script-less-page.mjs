// The page the benchmark judges the exercise's page against: the same exercise written by the
// same writer (the tools module's writePage) from the same template, style, font and pictures,
// but with no script at all, its instructions open in the markup. What the browser must do
// anyway to paint the exercise: its markup, style, font and pictures. What the page's script
// does before its first frame, scaling the window to the screen, is written as a style instead,
// for the benchmark's screen (WIDTHxHEIGHT).
// Usage: node script-less-page.mjs TOOLS_JS EXERCISE_JSON PAGE_HTML WIDTHxHEIGHT
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { fontSubset, pageSources, stop, writeAll } from "../../web/build-files.mjs";

const web = join(dirname(fileURLToPath(import.meta.url)), "../../web");
const [toolsPath, exercisePath, pagePath, screen] = process.argv.slice(2);
if (!/^\d+x\d+$/.test(screen ?? ""))
  stop("usage: node script-less-page.mjs TOOLS_JS EXERCISE_JSON PAGE_HTML WIDTHxHEIGHT");
const tools = await createRequire(import.meta.url)(resolve(toolsPath))();

const text = readFileSync(exercisePath, "utf8");
const described = JSON.parse(text);
const source = (path) => readFileSync(join(web, path), "utf8");

// Every <script> of the page but the exercise's data block goes (the core's text too), the
// instructions are open as in the page's markup, and the window has the size and scale the
// page's script would give it.
const [screenWidth, screenHeight] = screen.split("x").map(Number);
const { width, height } = described.window;
const scale = Math.min(screenWidth / width, screenHeight / height);
const fitted = `<style>:root{--scale:${scale}}.stage{transform:scale(${scale})}` +
  `.frame{width:${Math.floor(width * scale)}px;height:${Math.floor(height * scale)}px}</style>`;
const withScripts = source("page/index.html");
const script = /<script(?: type="text\/plain")?>@[A-Z]+@<\/script>\n?/g;
const template = withScripts.replace(script, "").replace("</head>", `${fitted}\n</head>`);
if (template === withScripts || template.match(script) || !/<dialog [^>]*\bopen\b/.test(template))
  stop("script-less-page.mjs: web/page/index.html has no scripts or open dialog where expected");

const carried = (name) => Object.hasOwn(described.pictureFiles ?? {}, name);
const pictures = {};
for (const name of described.pictures.filter((name) => !carried(name)))
  pictures[name] = readFileSync(join(dirname(exercisePath), name), "utf8");
let page;
try {
  page = tools.writePage({
    template,
    style: pageSources().style,
    font: fontSubset(described.font.family, join(dirname(resolve(toolsPath)), "fonts"))
      .toString("base64"),
    exercise: text,
    pictures,
  });
} catch (failure) {
  stop(`${exercisePath}: ${failure.message}; no script-less page written`);
}
writeAll([[pagePath, page]]);
