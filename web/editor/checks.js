// What would go wrong with the exercise as it stands: the editor's own checks of what a teacher
// may have missed, then the exercise loader's faults in the file it would save. Pure: the tools
// module (tools-api.js) is handed in.
import { exerciseFromState, exerciseText } from "./exercise-file.js";
import { drawingArea, findElement, isBox, spokenName } from "./state.js";

// Whether the marking takes two answers for one: the same once normalised as it normalises.
export const sameAnswer = (tools, a, b) => tools.normalise(a) === tools.normalise(b);

// The panels' fields a fault may name, and what the teacher reads them as.
export const FIELDS = { title: "Titre", lines: "Consignes", scale: "Barème", outof: "Note sur",
  "points-caption": "Texte des points", "mark-caption": "Texte de la note" };

// The element or field of the editor a place in the saved file stands for: boxes[3],
// elements[1].to, marking.scale... (null for none the teacher edits, such as the picture).
export function targetOfPlace(state, place) {
  const found = /^([A-Za-z]+)(?:\[(\d+)\])?(?:\.([A-Za-z]+))?/.exec(place);
  if (!found)
    return null;
  const [, list, index, field] = found;
  const exercise = exerciseFromState(state);
  const at = Number(index);
  if (list === "boxes" || list === "arrows")
    return index === undefined ? null : exercise[list][at]?.element ?? null;
  if (list === "elements" && index !== undefined) {
    const element = exercise.elements[at];
    if (!element)
      return null;
    if (element.kind === "line")
      return exercise.boxes[Number(element.name.replace("trait", "")) - 1]?.element ?? null;
    return findElement(state, element.name) ? element.name : null;
  }
  if (list === "marking")
    return { scale: "scale", outOf: "outof", pointsCaption: "points-caption",
      markCaption: "mark-caption" }[field] ?? null;
  return { title: "title", instructions: "lines" }[list] ?? null;
}

// What the teacher reads an element or field as: "Réponse 2", "Barème".
export const targetName = (state, target) =>
  (findElement(state, target) ? spokenName(state, target) : FIELDS[target]);

// A place in the file, as the loader's faults begin: "boxes[5].full", "marking.scale", "title".
const PLACE = /^(?:[a-z]+(?:\[\d+\]|\.[A-Za-z]+)+|title|format|window|tabOrder)(?=\s?:)/;

// The faults found, each [what the teacher reads, the element at fault: a box's or arrow's id,
// a field of FIELDS, or null]: the editor's own checks first, then those of the exercise
// loader over the file it would save, each said once, in the loader's words, after the name of
// the element it is about, and left out when the editor already said what is wrong there.
export function findFaults(state, tools) {
  const found = [];
  const name = (id) => spokenName(state, id);
  if (!state.title.trim())
    found.push(["Le titre est vide.", "title"]);
  for (const box of state.boxes) {
    if (!box.full.length)
      found.push([`${name(box.id)} n'a aucune réponse juste.`, box.id]);
    for (const answer of box.half)
      if (box.full.some((full) => sameAnswer(tools, full, answer)))
        found.push([`${name(box.id)} : « ${answer} » est à la fois juste et à moitié juste.`,
          box.id]);
  }
  for (const arrow of state.arrows)
    if (arrow.pair[0] === arrow.pair[1])
      found.push([`${name(arrow.id)} : ses deux directions sont les mêmes.`, arrow.id]);
  const area = drawingArea(state);
  const all = [...state.boxes, ...state.arrows];
  const within = ({ x, y }) => x >= area.x && y >= area.y && x <= area.x + area.w
    && y <= area.y + area.h;
  all.forEach((a, i) => {
    if (a.x < area.x || a.y < area.y || a.x + a.w > area.x + area.w || a.y + a.h > area.y + area.h)
      found.push([`${name(a.id)} dépasse du schéma.`, a.id]);
    if (isBox(state, a.id) && a.line && !within(a.line))
      found.push([`${name(a.id)} : le bout de son trait est hors du schéma.`, a.id]);
    for (const b of all.slice(i + 1))
      if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
        found.push([`${name(a.id)} et ${name(b.id)} se chevauchent.`, a.id]);
  });
  const said = new Set(found.map(([, target]) => target));
  for (const fault of tools.check(exerciseText(state))) {
    const place = PLACE.exec(fault);
    const target = place && targetOfPlace(state, place[0]);
    if (target && said.has(target))
      continue;
    const words = place ? fault.slice(place[0].length).replace(/^\s?:\s*/, "") : fault;
    const text = target ? `${targetName(state, target)} : ${words}` : words;
    if (!found.some(([seen]) => seen === text))
      found.push([text, target]);
  }
  return found;
}

// What the teacher may have meant, but may want to look at again, each [what the teacher reads,
// the element]: never a fault, the exercise is whole with them.
export function findRemarks(state) {
  return state.arrows.filter((arrow) => arrow.pair[0] !== arrow.pair[1]
    && arrow.initial === arrow.scoring)
    .map((arrow) => [`${spokenName(state, arrow.id)} commence dans sa bonne direction `
      + "(à laisser si c'est voulu).", arrow.id]);
}

// The spellings to offer beside a box's answers, each [spelling, which list it goes in, whether
// it is ticked]: the tools' suggestions for each answer the teacher typed, but those the box
// already takes for one of its answers, each once.
export function offeredVariants(box, tools) {
  const taken = [...box.full, ...box.half];
  const offered = [];
  for (const which of ["full", "half"]) {
    for (const answer of box[which].filter((a) => !box.variants.includes(a))) {
      for (const variant of tools.suggestVariants(answer)) {
        if (offered.some(([seen]) => sameAnswer(tools, seen, variant)))
          continue;
        const ticked = box.variants.includes(variant);
        if (!ticked && taken.some((t) => sameAnswer(tools, t, variant)))
          continue;
        offered.push([variant, which, ticked]);
      }
    }
  }
  return offered;
}
