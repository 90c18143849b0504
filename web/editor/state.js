// The exercise being edited, as the editor holds it, and its history. Each change is kept in the
// history and told to whoever listens (the stage, the panels), which draw themselves from the
// state: the state knows nothing of them.

export function blankState() {
  return {
    title: "", lines: ["Écris le nom de chaque partie du schéma."], instructionsTitle: "CONSIGNES",
    window: null, background: "#FFFFFF",
    font: { family: "DejaVu Sans Condensed", size: 9, lineHeight: 15 }, lineWidth: 2,
    picture: null, boxes: [], arrows: [], order: [], orderManual: false, extras: [],
    scale: null, outOf: 10, highlight: "#C0FFC0",
    // What follows the marking: a new exercise offers it all, an opened file what it says.
    afterMarking: { marks: true, correction: true, tryAgain: true },
    // "1 point sur 7", "2 points sur 7": the core writes the first word below 2 points.
    pointsCaption: "{points} {point|points} sur {scale}", markCaption: "{mark} / {outOf}",
    // The number in the name of the next box or arrow added: case3, fleche4...
    nextNumber: 1,
  };
}

export const findElement = (state, id) =>
  state.boxes.find((b) => b.id === id) || state.arrows.find((a) => a.id === id);
export const isBox = (state, id) => state.boxes.some((b) => b.id === id);

// Where the boxes and arrows must lie: the window of an opened exercise, else the picture, else
// a blank sheet.
export function drawingArea(state) {
  if (state.window)
    return { x: 0, y: 0, w: state.window.width, h: state.window.height };
  if (state.picture)
    return { x: state.picture.x, y: state.picture.y, w: state.picture.w, h: state.picture.h };
  return { x: 0, y: 0, w: 640, h: 400 };
}

// The boxes' and arrows' ids in the order Tab goes through them: the teacher's, once changed,
// else the reading order, top to bottom, then left to right, rows within half a box's height.
export function tabOrder(state) {
  const all = [...state.boxes, ...state.arrows];
  const ids = all.map((element) => element.id);
  if (state.orderManual)
    return [...state.order.filter((id) => ids.includes(id)),
      ...ids.filter((id) => !state.order.includes(id))];
  return all.sort((a, b) => (Math.abs(a.y - b.y) < 12 ? a.x - b.x : a.y - b.y))
    .map((element) => element.id);
}

// "Réponse 2", "Flèche 1": the name the pupil's screen reader will give the element.
export function spokenName(state, id, order = tabOrder(state)) {
  if (isBox(state, id))
    return `Réponse ${order.filter((i) => isBox(state, i)).indexOf(id) + 1}`;
  return `Flèche ${order.filter((i) => !isBox(state, i)).indexOf(id) + 1}`;
}

// Where a box's leader line leaves it: the side facing the line's end.
export function lineStart(box) {
  const { x, y } = box.line;
  if (x < box.x)
    return [box.x, box.y + box.h / 2];
  if (x > box.x + box.w)
    return [box.x + box.w, box.y + box.h / 2];
  return [box.x + box.w / 2, y < box.y ? box.y : box.y + box.h];
}

export const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// A place for a new element of that size that covers no other: the first free one going down
// the drawing's columns from its top left corner, else that corner.
export function freePlace(state, w, h) {
  const area = drawingArea(state);
  const all = [...state.boxes, ...state.arrows];
  const corner = { x: area.x + 10, y: area.y + 10, w, h };
  for (let x = corner.x; x + w <= area.x + area.w; x += w + 10)
    for (let y = corner.y; y + h <= area.y + area.h; y += h + 10)
      if (!all.some((other) => overlaps({ x, y, w, h }, other)))
        return { x, y, w, h };
  return corner;
}

// A point held within the drawing area.
export function inside(state, [x, y]) {
  const area = drawingArea(state);
  return { x: Math.round(Math.min(Math.max(x, area.x), area.x + area.w)),
    y: Math.round(Math.min(Math.max(y, area.y), area.y + area.h)) };
}

// Where a new leader line ends: 40 pixels beside the box, on the side facing the drawing's
// middle, so that a box near an edge still has its end on the drawing, where it can be dragged.
export function newLineEnd(state, box) {
  const area = drawingArea(state);
  const right = box.x + box.w / 2 <= area.x + area.w / 2;
  return inside(state, [right ? box.x + box.w + 40 : box.x - 40, box.y + box.h / 2]);
}

// The state and the chosen element, with the history of the state for Annuler and Rétablir.
// The views change store.state, then commit() keeps it and tells them.
export function createStore(initial = blankState()) {
  let state = initial;
  let selected = null;
  let history = [JSON.stringify(state)];
  let at = 0;
  let saved = history[0];
  // The group of the last change kept: the next change of the same group (a run of arrow keys
  // on one element) is kept as the same step of the history.
  let group = null;
  const listeners = [];
  const tell = () => listeners.forEach((listener) => listener());
  return {
    get state() { return state; },
    get selected() { return selected; },
    get canUndo() { return at > 0; },
    get canRedo() { return at < history.length - 1; },
    // Whether the state differs from the one last saved.
    get unsaved() { return JSON.stringify(state) !== saved; },
    listen(listener) { listeners.push(listener); },
    // Keeps the state in the history, if it changed, and tells the views. A change of the same
    // runOf as the one before (a string) joins its step rather than making one more.
    commit(runOf = null) {
      const snapshot = JSON.stringify(state);
      if (snapshot === history[at])
        return;
      const joins = runOf !== null && runOf === group && at > 0 && at === history.length - 1;
      group = runOf;
      history = history.slice(0, joins ? at : at + 1);
      history.push(snapshot);
      at = history.length - 1;
      tell();
    },
    // Tells the views, without keeping the state: the first drawing, a drag on its way (which
    // commit() keeps once done).
    tell,
    // Chooses an element, or none (null).
    select(id) {
      selected = id;
      tell();
    },
    // Goes back (-1) or forth (1) in the history.
    travel(step) {
      if (at + step < 0 || at + step >= history.length)
        return;
      at += step;
      group = null;
      state = JSON.parse(history[at]);
      if (selected && !findElement(state, selected))
        selected = null;
      tell();
    },
    // Another exercise, nothing chosen in it, kept in the history.
    replace(next) {
      state = next;
      selected = null;
      this.commit();
    },
    markSaved() { saved = JSON.stringify(state); },
  };
}
