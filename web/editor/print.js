// The worksheet and its answer key, printed: sheet() turns an exercise file, its pictures
// carried, into the markup of one A4 page; printSheet() prints it through the browser's print
// dialog. On a worksheet each arrow is a dashed frame to draw in: a printed arrow would point one
// way, the answer or a wrong hint, and paper cannot turn it.

const escaped = (text) => String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
// An element's place as attributes: x, y, width and height.
const place = ([x, y, width, height]) => `x="${x}" y="${y}" width="${width}" height="${height}"`;

// A picture the file carries, in its place; nothing for one it does not.
function image(file, name, rect) {
  const bytes = file.pictureFiles?.[name];
  const type = { svg: "svg+xml", jpg: "jpeg" }[name.split(".").pop()] ?? name.split(".").pop();
  return bytes ? `<image href="data:image/${type};base64,${bytes}" ${place(rect)} preserveAspectRatio="xMinYMin meet"/>` : "";
}

// kind: "worksheet" or "key". landscape: wider than tall, so printed across the sheet.
export function sheet(file, kind) {
  const key = kind === "key";
  const { width, height } = file.window;
  let drawing = "";
  for (const element of file.elements) {
    const box = file.boxes.findIndex((entry) => entry.element === element.name);
    const arrow = file.arrows.find((entry) => entry.element === element.name);
    const [x, y, w, h] = element.rect ?? [];
    if (element.kind === "picture") {
      drawing += image(file, element.picture, element.rect);
    } else if (element.kind === "line") {
      const [x1, y1, x2, y2] = [...element.from, ...element.to];
      drawing += `<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}" stroke="#000" `
        + `stroke-width="${file.lineWidth}"/>`;
    } else if (element.kind === "label" && element.text && !element.role) {
      // The diagram's own words; the captions and the instructions' lines are left out.
      drawing += `<text x="${x}" y="${y + 12}" font-size="11">${escaped(element.text)}</text>`;
    } else if (box >= 0) {
      const answer = key ? escaped(file.boxes[box].full[0]) : "";
      drawing += `<rect ${place(element.rect)} fill="#fff" stroke="#000"/><foreignObject `
        + `${place(element.rect)}><div xmlns="http://www.w3.org/1999/xhtml"><b>${box + 1}.</b> `
        + `${answer}</div></foreignObject>`;
    } else if (arrow && key) {
      const right = arrow.directions.find((direction) => direction.keyword === arrow.scoring);
      drawing += image(file, right.picture, element.rect);
    } else if (arrow) {
      drawing += `<rect ${place([x + 2, y + 2, w - 4, h - 4])} rx="4" fill="none" stroke="#000" `
        + 'stroke-dasharray="4 3"/>';
    }
  }
  const lines = (texts) => texts.map((text) => `<p>${text}</p>`).join("");
  const half = (box) => (box.half.length ? ` <i>(½ point : ${escaped(box.half.join(" · "))})</i>` : "");
  const below = key
    ? `<ol>${file.boxes.map((box) => `<li>${escaped(box.full.join(" · "))}${half(box)}</li>`).join("")}</ol>`
      + `<p>Barème : ${file.marking.scale} points, note sur ${file.marking.outOf}.</p>`
    : lines(file.instructions.lines.map(escaped)) + (file.arrows.length
      ? lines(["Dessine dans chaque cadre en pointillés la flèche dans la bonne direction."]) : "");
  const markup = `<h1>${escaped(file.title)}${key ? " — corrigé" : ""}</h1>`
    + (key ? "" : lines(["Nom : ______________________ Classe : __________"]))
    + `<svg viewBox="0 0 ${width} ${height}" role="img" aria-label="Schéma">${drawing}</svg>`
    + below;
  return { markup, landscape: width > height };
}

// The sheet in the page for the print dialog, alone (print.css hides the editor), then gone.
export function printSheet(file, kind) {
  const { markup, landscape } = sheet(file, kind);
  document.getElementById("print-sheet")?.remove();
  const area = Object.assign(document.createElement("section"), { id: "print-sheet" });
  area.innerHTML = `<style>@page { size: A4 ${landscape ? "landscape" : "portrait"}; margin: 10mm }`
    + `</style>${markup}`;
  area.classList.toggle("landscape", landscape);
  document.body.append(area);
  window.addEventListener("afterprint", () => area.remove(), { once: true });
  window.print();
}
