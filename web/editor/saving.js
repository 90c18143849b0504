// Saving: the exercise file, the pupil's page and its SCORM package, written by the tools module
// from the same parts the build uses; and the page tried in the editor as a pupil will see it.
import { exerciseText } from "./exercise-file.js";

const $ = (id) => document.getElementById(id);

// The files' name, from the title: "Légender un carré" saves as legender-un-carre.json.
export const fileBase = (title) => (title || "exercice").normalize("NFD")
  .replace(/[\u0300-\u036f]/g, "").replace(/[^A-Za-z0-9]+/g, "-").replace(/^-|-$/g, "")
  .toLowerCase() || "exercice";

function download(data, name, type) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([data], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// parts: what build-editor.mjs packed for writing pages; coreScript: the pupil's page's core,
// its wasm inline.
export function createSaving({ store, tools, parts, coreScript, showFaults, say, warn }) {
  const base = () => fileBase(store.state.title);

  // The pupil's page of the exercise; null when the tools cannot write pages, undefined, said
  // why, when this one cannot be written.
  function page() {
    if (typeof tools.writePage !== "function")
      return null;
    const family = store.state.font.family;
    const font = parts.fonts[family];
    if (font === undefined) {
      warn(`La page n'a pas pu être écrite : l'éditeur n'a pas la police « ${family} » `
        + `(il a ${Object.keys(parts.fonts).join(" et ")}).`);
      return undefined;
    }
    try {
      return tools.writePage({ template: parts.template, style: parts.style, core: coreScript,
        scorm: parts.scorm, script: parts.script, font, exercise: exerciseText(store.state),
        pictures: {} });
    } catch (error) {
      warn(`La page n'a pas pu être écrite : ${error.message}`);
      return undefined;
    }
  }

  // A faulty exercise is saved as asked, and said to be unfinished, with what is still wrong.
  $("export-json").addEventListener("click", () => {
    const faults = showFaults();
    download(exerciseText(store.state), `${base()}.json`, "application/json");
    store.markSaved();
    if (!faults.length)
      return say(`Exercice enregistré : ${base()}.json`);
    say("");
    return warn(`Exercice enregistré (${base()}.json), mais pas encore prêt pour l'élève : `
      + `${faults.map(([text]) => text).join(" ; ")} (voir « Vérifier »).`);
  });
  $("export-page").addEventListener("click", () => {
    const bytes = page();
    if (bytes === null)
      return warn("Export de la page indisponible.");
    if (!bytes)
      return undefined;
    download(bytes, `${base()}.html`, "text/html");
    return say(`Page enregistrée : ${base()}.html`);
  });
  $("export-package").addEventListener("click", () => {
    const bytes = page();
    if (bytes === null || typeof tools.writePackage !== "function")
      return warn("Export de la page indisponible.");
    if (!bytes)
      return undefined;
    let zip;
    try {
      zip = tools.writePackage(bytes, { licence: parts.licence, copyright: parts.copyright,
        manifestTemplate: parts.manifest });
    } catch (error) {
      return warn(`Le paquet n'a pas pu être écrit : ${error.message}`);
    }
    download(zip, `${base()}-scorm12.zip`, "application/zip");
    return say(`Paquet enregistré : ${base()}-scorm12.zip`);
  });
  $("try").addEventListener("click", () => {
    const bytes = page();
    if (bytes === null)
      return warn("Essai indisponible : l'export de la page est indisponible.");
    if (!bytes)
      return undefined;
    $("trial-frame").srcdoc = new TextDecoder().decode(bytes);
    return $("trial").showModal();
  });
  $("trial-close").addEventListener("click", () => $("trial").close());
}
