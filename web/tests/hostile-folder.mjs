// A colleague's exercise folder that tries everything a file can, for the hostile page tests:
// the heart's, each picture beside the file holding a script, a style that hides the answer
// boxes, an import, an image, a link over the whole picture and a refresh, all towards ORIGIN,
// and every text a script and an image. Built as scripts/web.sh builds a page (build-page.mjs).
// As a command, for webkit_hostile_test.py, it prints the page's path:
//   node hostile-folder.mjs FILE_TOOLS_JS CORE_JS FOLDER ORIGIN
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const web = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const heartFolder = join(web, "..", "exercises", "coeur");

// Writes the folder afresh and its page; gives the page's path.
export function buildHostileFolder(folder, origin, fileToolsPath, corePath) {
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
  const page = join(folder, "hostile.html");
  execFileSync(process.execPath, [join(web, "build-page.mjs"), fileToolsPath, corePath, file,
    page, join(folder, "hostile-scorm12.zip")], { stdio: ["ignore", "ignore", "inherit"] });
  return page;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [fileToolsPath, corePath, folder, origin] = process.argv.slice(2);
  console.log(buildHostileFolder(resolve(folder), origin, resolve(fileToolsPath),
    resolve(corePath)));
}
