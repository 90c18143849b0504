// Opening an exercise: its file, the page the editor saved (whose exercise it carries), or the
// heart as a worked example. The exercise loader checks it first: a file it finds faults in is
// not opened, its faults are said and the work in the editor stays as it was.
import { stateFromExercise } from "./exercise-file.js";

const $ = (id) => document.getElementById(id);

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

  $("open").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file)
      return undefined;
    if (file.size > limits.fileBytes)
      return warn(`« ${file.name} » est trop grand : rien n'a changé.`);
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.html?$/i.test(file.name)) {
      const text = new TextDecoder().decode(bytes);
      const block = new DOMParser().parseFromString(text, "text/html").getElementById("exercise");
      if (!block)
        return warn(`« ${file.name} » n'est pas une page d'exercice : rien n'a changé.`);
      return open(block.textContent, file.name);
    }
    return open(bytes, file.name);
  });
  return { open };
}
