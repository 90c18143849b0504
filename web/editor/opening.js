// Opening an exercise: its file, a page written from one (the editor's or the library's, which
// carries its exercise and its pictures), or the heart as a worked example. The exercise loader
// checks it first: a file it finds faults in is not opened, its faults are said and the work in
// the editor stays as it was.
import { bytesFromBase64 } from "./bytes.js";
import { stateFromExercise } from "./exercise-file.js";
import { cleanSvg } from "./picture.js";

const $ = (id) => document.getElementById(id);

const SVG_NAMESPACE = "http://www.w3.org/2000/svg";
const SVG_IMAGE = /^data:image\/svg\+xml;base64,([A-Za-z0-9+/=\s]*)$/;

// The SVG texts of the pictures a page draws from its symbols ({"name.svg": text}): a drawing's
// own markup in an <svg> of its view box, or the bytes of an SVG the page shows as an image
// (a symbol with no view box), each cleaned as a chosen picture is; one that is no SVG is left
// out, so that the teacher is asked for it.
function pagePictures(page) {
  const texts = {};
  for (const symbol of page.querySelectorAll("svg symbol[id^='picture-']")) {
    const name = `${symbol.id.slice("picture-".length)}.svg`;
    const image = symbol.getAttribute("viewBox") === null && symbol.querySelector("image");
    let text;
    if (image) {
      const data = (image.getAttribute("href") || "").match(SVG_IMAGE);
      try {
        text = data && new TextDecoder("utf-8", { fatal: true }).decode(bytesFromBase64(data[1]));
      } catch {
        text = null;
      }
    } else {
      const svg = document.createElementNS(SVG_NAMESPACE, "svg");
      svg.setAttribute("viewBox", symbol.getAttribute("viewBox"));
      svg.append(...[...symbol.childNodes].map((node) => document.importNode(node, true)));
      text = new XMLSerializer().serializeToString(svg);
    }
    const clean = text && cleanSvg(text);
    if (clean)
      texts[name] = clean;
  }
  return texts;
}

// mayReplace(): whether the work in hand may give way to the file, asked once it is known to open.
export function createOpening({ store, tools, say, warn, mayReplace }) {
  const limits = tools.limits();

  // Opens an exercise file, its text or its bytes as read (so that the loader, not the browser's
  // decoder, judges its encoding), named name for the teacher; pictureTexts: the SVG texts of
  // the pictures it names but does not carry.
  function open(content, name, pictureTexts = {}) {
    const text = typeof content === "string" ? content : new TextDecoder().decode(content);
    try {
      JSON.parse(text);
    } catch {
      return warn(`« ${name} » n'est pas un fichier d'exercice lisible : rien n'a changé.`);
    }
    const problems = tools.check(content);
    if (problems.length)
      return warn(`« ${name} » a des défauts, rien n'a changé : ${problems.join(" ; ")}`);
    let opened;
    try {
      opened = stateFromExercise(text, pictureTexts);
    } catch {
      return warn(`« ${name} » n'est pas un fichier d'exercice lisible : rien n'a changé.`);
    }
    if (!mayReplace())
      return say(`« ${name} » n'a pas été ouvert : rien n'a changé.`);
    store.replace(opened.state);
    // Opened as it is saved: nothing to lose until it changes.
    store.markSaved();
    say(`Exercice ouvert : ${name}.`);
    if (opened.pictureMissing)
      warn("Son schéma n'est pas dans le fichier : choisissez-le à nouveau.");
    return undefined;
  }

  // "Ouvrir" and the examples of the library, whose pages are opened as any other.
  const choose = async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file)
      return undefined;
    if (file.size > limits.fileBytes)
      return warn(`« ${file.name} » est trop grand : rien n'a changé.`);
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.html?$/i.test(file.name)) {
      const text = new TextDecoder().decode(bytes);
      const page = new DOMParser().parseFromString(text, "text/html");
      const block = page.getElementById("exercise");
      if (!block)
        return warn(`« ${file.name} » n'est pas une page d'exercice : rien n'a changé.`);
      return open(block.textContent, file.name, pagePictures(page));
    }
    return open(bytes, file.name);
  };
  $("open").addEventListener("change", choose);
  $("open-library").addEventListener("change", choose);
  return { open };
}
