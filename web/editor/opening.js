// Opening an exercise: its file, the page the editor saved (whose exercise it carries), or the
// heart as a worked example. A file the editor cannot read changes nothing; one the loader finds
// faults in is opened, with its faults said.
import { stateFromExercise } from "./exercise-file.js";

const $ = (id) => document.getElementById(id);

export function createOpening({ store, tools, say, warn }) {
  const limits = tools.limits();

  // Opens an exercise file's text, named name for the teacher; pictureTexts: the SVG texts of
  // the pictures it names but does not carry.
  function open(text, name, pictureTexts = {}) {
    let opened;
    try {
      opened = stateFromExercise(text, pictureTexts);
    } catch {
      return warn(`« ${name} » n'est pas un fichier d'exercice lisible : rien n'a changé.`);
    }
    const problems = tools.check(text);
    store.replace(opened.state);
    say(`Exercice ouvert : ${name}.`);
    const notes = [];
    if (problems.length)
      notes.push(`Ce fichier a des défauts : ${problems.join(" ; ")}`);
    if (opened.pictureMissing)
      notes.push("Son schéma n'est pas dans le fichier : choisissez-le à nouveau.");
    if (notes.length)
      warn(notes.join(" "));
    return undefined;
  }

  $("open").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file)
      return undefined;
    if (file.size > limits.fileBytes)
      return warn(`« ${file.name} » est trop grand : rien n'a changé.`);
    const text = await file.text();
    if (/\.html?$/i.test(file.name)) {
      const block = new DOMParser().parseFromString(text, "text/html").getElementById("exercise");
      if (!block)
        return warn(`« ${file.name} » n'est pas une page d'exercice : rien n'a changé.`);
      return open(block.textContent, file.name);
    }
    return open(text, file.name);
  });
  return { open };
}
