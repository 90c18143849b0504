// Writes the library's index: one offline page listing the exercises whose pages and packages
// lie beside it, each named by its diagram's spoken name (the heart's title alone, "Légender un
// schéma", would not tell it from the others), with a small picture of its diagram (its first picture element's
// SVG, as an image: it runs no script and loads nothing) and links to its page and its SCORM
// package.
//
// Usage: node build-library.mjs INDEX_HTML EXERCISE_JSON...
// Each exercise's page is NAME.html and its package NAME-scorm12.zip, NAME its file's name.
import { readFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { stop, writeAll } from "./build-files.mjs";

const me = basename(fileURLToPath(import.meta.url));
const [indexPath, ...exercisePaths] = process.argv.slice(2);
if (exercisePaths.length === 0)
  stop(`usage: node ${me} INDEX_HTML EXERCISE_JSON...`);

const escaped = (text) => String(text).replace(/[&<>"]/g,
  (character) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[character]);

const entries = exercisePaths.map((path) => {
  const exercise = JSON.parse(readFileSync(path, "utf8"));
  const name = basename(path, ".json");
  const diagram = exercise.elements.find((element) => element.kind === "picture");
  let thumbnail = "";
  if (diagram && diagram.picture.endsWith(".svg")) {
    const carried = exercise.pictureFiles?.[diagram.picture];
    const svg = carried ?? readFileSync(join(dirname(path), diagram.picture)).toString("base64");
    thumbnail = `<img src="data:image/svg+xml;base64,${svg}" alt="">`;
  }
  const caption = diagram?.spokenName ?? exercise.title;
  return `    <li>
      <a class="page" href="${escaped(name)}.html">${thumbnail}<span>${escaped(caption)}</span></a>
      <a class="package" href="${escaped(name)}-scorm12.zip">Paquet SCORM 1.2 (${escaped(caption)})</a>
    </li>`;
});

const page = `<!DOCTYPE html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src data:; style-src 'unsafe-inline'">
<title>Légender un schéma : les exercices</title>
<style>
  body { font-family: "DejaVu Sans", sans-serif; margin: 1.5rem; color: #1a1a1a; background: #fff; }
  h1 { font-size: 1.5rem; margin: 0 0 0.5rem; }
  p { margin: 0 0 1.5rem; max-width: 48rem; }
  ul { list-style: none; padding: 0; margin: 0; display: grid; gap: 1rem;
       grid-template-columns: repeat(auto-fill, minmax(14rem, 1fr)); }
  li { border: 1px solid #b0b0b0; border-radius: 6px; padding: 0.75rem; }
  a { color: #0b4f9c; }
  .page { display: flex; flex-direction: column; align-items: center; gap: 0.5rem;
          font-weight: bold; text-decoration: none; }
  /* The whole card's width: a title on one line starts at the left, as those on two. */
  .page span { align-self: stretch; }
  .page:hover span, .page:focus span { text-decoration: underline; }
  img { width: 12rem; height: 9rem; object-fit: contain; }
  .package { display: block; margin-top: 0.5rem; font-size: 0.85rem; }
</style>
</head>
<body>
<main>
<h1>Légender un schéma : les exercices</h1>
<p>Chaque exercice s'ouvre dans le navigateur, sans connexion. Son paquet SCORM 1.2 se dépose
tel quel sur Moodle ou une autre plateforme.</p>
<ul>
${entries.join("\n")}
</ul>
</main>
</body>
</html>
`;
writeAll([[indexPath, page]]);
