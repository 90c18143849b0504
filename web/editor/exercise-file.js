// The exercise file (docs/exercise-format.md) written from the editor's state, and the state
// read back from a file. Pure: no page, no DOM.
import { DIRECTIONS, arrowPictureName, arrowSvg, describeDirection } from "./arrows.js";
import { base64FromText } from "./bytes.js";
import { blankState, drawingArea, findElement, isBox, lineStart, overlaps,
  tabOrder } from "./state.js";

// What the points caption shows before the marking: the most the pupil can get.
const bestText = (scale) => `score maxi : ${scale} ${scale < 2 ? "point" : "points"}`;
const BEST_TEXT = /^score maxi : \d+ points?$/;

// The buttons the options after the marking ask for, by role: their name, text and width.
const OPTION_BUTTONS = [["correction", "correctionButton", "voir", "Voir la correction", 150],
  ["tryAgain", "tryAgainButton", "encore", "Recommencer", 120]];
const rectOf = ({ rect: [x, y, w, h], text = "" }) => ({ x, y, w: w ?? text.length * 7,
  h: h ?? 20 });

// The extras and window with the buttons of the options switched on and without the others'.
// A button added goes beside "J'ai fini" or one added before, where it covers nothing in the
// window, else in a row below everything, the window growing to hold it.
export function withOptionButtons(state, extras = state.extras, window = state.window) {
  const after = state.afterMarking ?? {};
  let kept = extras.filter((e) => !OPTION_BUTTONS.some(([option, role]) =>
    e.role === role && !after[option]));
  let grown = window;
  for (const [option, role, name, text, w] of OPTION_BUTTONS) {
    if (!after[option] || kept.some((e) => e.role === role))
      continue;
    const h = 30;
    // A new exercise's drawing is the teacher's, all of it.
    const taken = [...state.boxes, ...state.arrows, state.window ? state.picture : drawingArea(state),
      ...kept.map(rectOf)].filter(Boolean);
    const anchors = kept.filter((e) => e.kind === "button" && e.role).map(rectOf);
    const beside = (height) => anchors.flatMap((a) => [{ x: a.x, y: a.y - h - 6 },
      { x: a.x + a.w + 8, y: a.y }, { x: a.x - w - 8, y: a.y }, { x: a.x, y: a.y + a.h + 6 }])
      .map((r) => ({ ...r, w, h })).find((r) => r.x >= 0 && r.y >= 0 && r.x + w <= grown.width
        && r.y + h <= height && !taken.some((other) => overlaps(r, other)));
    let place = beside(grown.height);
    if (!place && (place = beside(grown.height + h + 8)))
      grown = { ...grown, height: grown.height + h + 8 };
    if (!place) {
      place = { x: anchors[0]?.x ?? 8, y: Math.max(...taken.map((r) => r.y + r.h)) + 8 };
      grown = { ...grown, height: place.y + h + 8, width: Math.max(grown.width, place.x + w + 8) };
    }
    kept = [...kept, { name, kind: "button", rect: [place.x, place.y, w, h], text,
      spokenName: text, fontSize: 10, background: "#E0E0E0", role }];
  }
  return { extras: kept, window: grown };
}

// What a file written here carries when the state has none of an opened file's own: the points'
// and mark's captions and the button "J'ai fini", in a band below the drawing.
function finishBand(state, boxes, arrows, scale) {
  const area = drawingArea(state);
  const all = [...boxes, ...arrows];
  const width = Math.max(320, area.x + area.w, ...all.map((i) => i.x + i.w)) + 8;
  const bottom = Math.max(area.y + area.h, ...all.map((i) => i.y + i.h)) + 8;
  return withOptionButtons(state, [
      { name: "points", kind: "label", rect: [130, bottom + 4, width - 138, 20],
        text: bestText(scale), role: "pointsCaption" },
      { name: "note", kind: "label", rect: [130, bottom + 24, width - 138, 20],
        role: "markCaption" },
      { name: "fini", kind: "button", rect: [8, bottom + 6, 110, 34], text: "J'ai fini",
        spokenName: "J'ai fini", fontSize: 12, background: "#E0E0E0", role: "finishButton" },
  ], { width, height: bottom + 50, background: state.background });
}

// The exercise file's object for the state.
export function exerciseFromState(state) {
  const order = tabOrder(state);
  const boxIds = order.filter((id) => isBox(state, id));
  const boxes = boxIds.map((id) => findElement(state, id));
  const arrows = order.filter((id) => !isBox(state, id)).map((id) => findElement(state, id));
  const pictureFiles = {};
  const pictures = [];
  const elements = [];
  const carry = (name, data) => {
    if (!pictures.includes(name)) {
      pictures.push(name);
      pictureFiles[name] = data;
    }
  };
  if (state.picture) {
    carry(state.picture.name, state.picture.data);
    elements.push({ name: "schema", kind: "picture", rect: [state.picture.x, state.picture.y,
      state.picture.w, state.picture.h], picture: state.picture.name, spokenName: "Schéma" });
  }
  boxes.forEach((box, n) => {
    if (box.line)
      elements.push({ name: `trait${n + 1}`, kind: "line", from: lineStart(box).map(Math.round),
        to: [box.line.x, box.line.y] });
  });
  const exerciseArrows = arrows.map((arrow, n) => {
    const directions = [...new Set(arrow.pair)].map((keyword) => {
      const name = arrowPictureName(keyword, arrow.w, arrow.h);
      carry(name, base64FromText(arrowSvg(keyword, arrow.w, arrow.h)));
      return { keyword, picture: name, description: describeDirection(keyword) };
    });
    elements.push({ name: arrow.id, kind: "arrow", rect: [arrow.x, arrow.y, arrow.w, arrow.h],
      spokenName: `Flèche ${n + 1}` });
    return { element: arrow.id, directions, initial: arrow.initial, scoring: arrow.scoring };
  });
  boxes.forEach((box, n) => elements.push({ name: box.id, kind: "answerBox",
    rect: [box.x, box.y, box.w, box.h], spokenName: `Réponse ${n + 1}` }));
  const scale = state.scale ?? boxes.length + arrows.length;
  const opened = state.extras.some((e) => e.role === "finishButton");
  // An opened file's best score, as the editor wrote it, follows the scale; the teacher's own
  // wording stays as it is.
  const { window, extras } = opened ? withOptionButtons(state, state.extras.map((e) =>
    (e.role === "pointsCaption" && BEST_TEXT.test(e.text ?? "") ? { ...e, text: bestText(scale) }
      : e))) : finishBand(state, boxes, arrows, scale);
  elements.push(...extras);
  // "J'ai fini" first of the buttons.
  const buttons = extras.filter((e) => e.kind === "button")
    .sort((a, b) => (b.role === "finishButton") - (a.role === "finishButton")).map((e) => e.name);
  return {
    format: 1, title: state.title, window, font: state.font, lineWidth: state.lineWidth,
    instructions: { title: state.instructionsTitle, lines: state.lines },
    pictures, pictureFiles, elements,
    boxes: boxes.map((b) => ({ element: b.id, full: b.full, half: b.half,
      ...(b.tip ? { tip: b.tip } : {}) })),
    arrows: exerciseArrows,
    marking: { scale, outOf: state.outOf, highlight: state.highlight,
      pointsCaption: state.pointsCaption, markCaption: state.markCaption },
    ...(Object.values(state.afterMarking ?? {}).some(Boolean) ? { afterMarking: state.afterMarking }
      : {}),
    tabOrder: [...boxIds, ...buttons, ...order.filter((id) => !isBox(state, id))],
  };
}

// The file's text, as the editor saves it.
export const exerciseText = (state) => `${JSON.stringify(exerciseFromState(state), null, 2)}\n`;

// Whether point [x, y] lies on rect [x, y, w, h] or within 3 pixels of it.
const near = (rect, [x, y]) =>
  x >= rect[0] - 3 && x <= rect[0] + rect[2] + 3 && y >= rect[1] - 3 && y <= rect[1] + rect[3] + 3;

// The editor's direction keyword for one of an arrow's directions in a file: the one it
// describes the same way or names the same, else up.
function editorDirection(key, keyword) {
  const direction = key && key.directions.find((d) => d.keyword === keyword);
  const found = direction && DIRECTIONS.find(([k, description]) =>
    description === direction.description || k === direction.keyword);
  return found ? found[0] : "haut";
}

// The state for an exercise file's text, and whether its picture was missing: neither carried
// by the file nor among pictureTexts ({"name.svg": its SVG text}). Throws on a text that is not
// JSON; takes whatever else it can of a faulty file.
export function stateFromExercise(text, pictureTexts = {}) {
  const file = JSON.parse(text);
  const state = blankState();
  state.title = file.title || "";
  state.lines = (file.instructions && file.instructions.lines) || [];
  state.instructionsTitle = (file.instructions && file.instructions.title) || "CONSIGNES";
  state.window = file.window;
  state.background = (file.window && file.window.background) || "#FFFFFF";
  state.font = file.font || state.font;
  state.lineWidth = file.lineWidth || 2;
  const elements = file.elements || [];
  const pictureFiles = file.pictureFiles || {};
  const picture = elements.find((e) => e.kind === "picture");
  let pictureMissing = false;
  if (picture) {
    const data = pictureFiles[picture.picture] ||
      (pictureTexts[picture.picture] && base64FromText(pictureTexts[picture.picture]));
    const [x, y, w, h] = picture.rect;
    if (data)
      state.picture = { name: picture.picture, data, x, y, w, h };
    else
      pictureMissing = true;
  }
  // Each box takes the first line left that starts or ends on it.
  const lines = elements.filter((e) => e.kind === "line");
  for (const e of elements.filter((e) => e.kind === "answerBox")) {
    const key = (file.boxes || []).find((b) => b.element === e.name) || { full: [], half: [] };
    const line = lines.find((l) => near(e.rect, l.from) || near(e.rect, l.to));
    if (line)
      lines.splice(lines.indexOf(line), 1);
    const end = line && (near(e.rect, line.from) ? line.to : line.from);
    state.boxes.push({ id: e.name, x: e.rect[0], y: e.rect[1], w: e.rect[2], h: e.rect[3],
      line: end ? { x: end[0], y: end[1] } : null, full: key.full, half: key.half,
      tip: key.tip ?? "", variants: [] });
  }
  for (const e of elements.filter((e) => e.kind === "arrow")) {
    const key = (file.arrows || []).find((a) => a.element === e.name);
    const pair = key ? key.directions.slice(0, 2).map((d) => editorDirection(key, d.keyword))
      : ["haut", "bas"];
    state.arrows.push({ id: e.name, x: e.rect[0], y: e.rect[1], w: e.rect[2], h: e.rect[3],
      pair: pair.length === 2 ? pair : ["haut", "bas"],
      initial: editorDirection(key, key && key.initial),
      scoring: editorDirection(key, key && key.scoring) });
  }
  state.extras = elements.filter((e) => e.kind === "label" || e.kind === "button");
  if (file.tabOrder) {
    state.order = file.tabOrder.filter((name) => state.boxes.some((b) => b.id === name) ||
      state.arrows.some((a) => a.id === name));
    state.orderManual = true;
  }
  const marking = file.marking || {};
  state.scale = marking.scale === state.boxes.length + state.arrows.length
    ? null : marking.scale ?? null;
  Object.assign(state, { outOf: marking.outOf ?? 10, highlight: marking.highlight || "#C0FFC0",
    pointsCaption: marking.pointsCaption || state.pointsCaption,
    markCaption: marking.markCaption || state.markCaption });
  const after = file.afterMarking ?? {};
  state.afterMarking = { marks: Boolean(after.marks), correction: Boolean(after.correction),
    tryAgain: Boolean(after.tryAgain) };
  state.nextNumber = state.boxes.length + state.arrows.length + 1;
  return { state, pictureMissing };
}
