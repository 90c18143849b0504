// What would go wrong with the exercise as it stands: the editor's own checks of what a teacher
// may have missed, then the exercise loader's faults in the file it would save. Pure: the tools
// module (tools-api.js) is handed in.
import { exerciseText } from "./exercise-file.js";
import { drawingArea, spokenName } from "./state.js";

// Whether the marking takes two answers for one: the same once normalised as it normalises.
export const sameAnswer = (tools, a, b) => tools.normalise(a) === tools.normalise(b);

// The faults found, each [what the teacher reads, the element at fault: a box's or arrow's id,
// "title", or null for the file as a whole].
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
    else if (arrow.initial === arrow.scoring)
      found.push([`${name(arrow.id)} : la bonne direction est celle de départ.`, arrow.id]);
  const area = drawingArea(state);
  const all = [...state.boxes, ...state.arrows];
  all.forEach((a, i) => {
    if (a.x < area.x || a.y < area.y || a.x + a.w > area.x + area.w || a.y + a.h > area.y + area.h)
      found.push([`${name(a.id)} dépasse du schéma.`, a.id]);
    for (const b of all.slice(i + 1))
      if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
        found.push([`${name(a.id)} et ${name(b.id)} se chevauchent.`, a.id]);
  });
  for (const fault of tools.check(exerciseText(state)))
    found.push([`Vérification du fichier : ${fault}`, null]);
  return found;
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
