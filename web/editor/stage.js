// The stage: the picture with the boxes, leader lines and arrows drawn over it, each box or
// arrow a button to choose it, dragged by mouse or moved from the keyboard. It draws itself
// from the store each time the store tells it of a change.
import { arrowSvg } from "./arrows.js";
import { base64FromText } from "./bytes.js";
import { drawingArea, findElement, inside, isBox, lineStart, spokenName, tabOrder } from "./state.js";

const SVG_NAMESPACE = "http://www.w3.org/2000/svg";
const SMALLEST_SIDE = 8;

function svgElement(name, attributes, parent) {
  const node = document.createElementNS(SVG_NAMESPACE, name);
  for (const [key, value] of Object.entries(attributes))
    node.setAttribute(key, value);
  if (parent)
    parent.append(node);
  return node;
}

// What an opened exercise's label or button shows: its text, its line of the instructions, or a
// stand-in for the mark's caption.
function extraText(extra, lines) {
  if (extra.instruction !== undefined && extra.text == null)
    return lines[extra.instruction] ?? "";
  return extra.text ?? (extra.role === "markCaption" ? "(note)" : "");
}

// stage: the element to draw in; caption: the one that says what is chosen; zoom: the select of
// the drawing's scale ("fit", or a factor); pictureUrl(picture): the data: URL of the state's
// picture.
export function createStage({ store, stage, caption, zoom, pictureUrl }) {
  // The picture's node is kept from one drawing to the next: a large picture is decoded once,
  // not at every step of a drag.
  let pictureNode = null;
  let pictureData = null;
  // The drawing's pixels per screen pixel, as last drawn; the numbers stay the drawing's.
  let scale = 1;
  // While a box is dragged, its number stays the one it had: the tab order is the one before.
  let heldOrder = null;
  const name = (state, id) => spokenName(state, id, heldOrder || tabOrder(state));

  // The screen pixels a drawing pixel takes: the chosen zoom, or the largest that shows the
  // whole drawing in the stage (never more than 1).
  function zoomFor(width, height) {
    if (zoom.value !== "fit")
      return Number(zoom.value);
    // (From the stage's place in the page, not on the screen: a scrolled page keeps the zoom.)
    const high = Math.max(200, innerHeight - stage.getBoundingClientRect().top - scrollY - 80);
    return Math.min(1, (stage.clientWidth || width) / width, high / height);
  }

  function draw() {
    const { state, selected } = store;
    const area = drawingArea(state);
    const all = [...state.boxes, ...state.arrows];
    // Wide enough for every element and line end, so that each can be reached and dragged.
    const ends = state.boxes.filter((b) => b.line).map((b) => b.line);
    const width = Math.max(area.x + area.w, ...all.map((i) => i.x + i.w), ...ends.map((e) => e.x + 6));
    const height = Math.max(area.y + area.h, ...all.map((i) => i.y + i.h),
      ...ends.map((e) => e.y + 6));
    scale = zoomFor(width, height);
    const svg = svgElement("svg", { width: Math.round(width * scale),
      height: Math.round(height * scale), viewBox: `0 0 ${width} ${height}` });
    svgElement("rect", { x: area.x, y: area.y, width: area.w, height: area.h,
      fill: state.background, stroke: "#ccc" }, svg);
    if (state.picture) {
      const picture = state.picture;
      if (!pictureNode || pictureData !== picture.data) {
        pictureNode = svgElement("image", { href: pictureUrl(picture) });
        pictureData = picture.data;
      }
      for (const [key, value] of Object.entries({ x: picture.x, y: picture.y, width: picture.w,
        height: picture.h }))
        pictureNode.setAttribute(key, value);
      svg.append(pictureNode);
    }
    // An opened exercise's own texts and button, where they stand, for the eye alone.
    for (const extra of state.extras) {
      const [x, y, w, h] = extra.rect;
      if (w && h)
        svgElement("rect", { class: "extra", x, y, width: w, height: h }, svg);
      const text = svgElement("text", { class: "extra", x: x + 3, y: y + 13, "aria-hidden": "true" },
        svg);
      text.textContent = extraText(extra, state.lines);
    }
    for (const box of state.boxes) {
      if (box.line) {
        const [x1, y1] = lineStart(box);
        svgElement("line", { x1, y1, x2: box.line.x, y2: box.line.y, class: "leader" }, svg);
      }
    }
    for (const element of all) {
      const box = isBox(state, element.id);
      const spoken = name(state, element.id);
      const chosen = element.id === selected;
      const g = svgElement("g", { class: `item${chosen ? " selected" : ""}`, tabindex: 0,
        role: "button", "aria-label": spoken, "aria-pressed": String(chosen),
        "data-id": element.id }, svg);
      svgElement("rect", { class: "frame", x: element.x, y: element.y, width: element.w,
        height: element.h }, g);
      if (box) {
        // The box's first answer, as a reminder for the eye: the name says which box it is.
        const text = svgElement("text", { x: element.x + 4, y: element.y + 14,
          "aria-hidden": "true" }, svg);
        text.textContent = `${spoken.replace("Réponse ", "")}. ${element.full[0] || ""}`;
      } else {
        const picture = base64FromText(arrowSvg(element.initial, element.w, element.h));
        svgElement("image", { href: `data:image/svg+xml;base64,${picture}`, x: element.x,
          y: element.y, width: element.w, height: element.h }, g);
      }
      svgElement("rect", { class: "handle", x: element.x + element.w - 6,
        y: element.y + element.h - 6, width: 8, height: 8, "data-drag": "resize" }, g);
    }
    // The line ends over everything, the chosen box's over the others, so that it can be taken
    // even where another end lies.
    const byChoice = [...state.boxes].sort((a, b) => (a.id === selected) - (b.id === selected));
    for (const box of byChoice.filter((b) => b.line))
      svgElement("circle", { class: "line-end", cx: box.line.x, cy: box.line.y, r: 5,
        "data-drag": "line", "data-id": box.id, "aria-hidden": "true" }, svg);
    // Redrawn, the stage keeps the keyboard focus on the chosen element.
    const focused = stage.contains(document.activeElement) && document.activeElement !== stage;
    stage.replaceChildren(svg);
    if (focused)
      focusChosen();
    caption.textContent = (selected ? `Choisi : ${name(state, selected)}`
      : "Aucun élément choisi") + (scale === 1 ? "" : ` (zoom ${Math.round(scale * 100)} %)`)
      + (reordered ? " ; numéros changés : ordre de tabulation." : "");
  }
  const focusChosen = () =>
    (store.selected && stage.querySelector(`[data-id="${CSS.escape(store.selected)}"]`) || stage)
      .focus();

  stage.addEventListener("focusin", (event) => {
    const id = event.target.dataset && event.target.dataset.id;
    if (id && id !== store.selected)
      store.select(id);
  });

  // Where the pointer is, in the drawing's pixels.
  function point(event) {
    const box = stage.querySelector("svg").getBoundingClientRect();
    return [Math.round((event.clientX - box.left) / scale),
      Math.round((event.clientY - box.top) / scale)];
  }
  // The drag under way: what it does (move, resize, line), where it began, the element then.
  let drag = null;
  stage.addEventListener("pointerdown", (event) => {
    const g = event.target.closest("[data-id]");
    if (!g)
      return;
    event.preventDefault();
    const element = findElement(store.state, g.dataset.id);
    drag = { mode: event.target.dataset.drag || "move", from: point(event),
      start: JSON.parse(JSON.stringify(element)) };
    heldOrder = tabOrder(store.state);
    stage.setPointerCapture(event.pointerId);
    store.select(g.dataset.id);
    focusChosen();
  });
  stage.addEventListener("pointermove", (event) => {
    if (!drag)
      return;
    const [x, y] = point(event);
    const dx = x - drag.from[0];
    const dy = y - drag.from[1];
    const element = findElement(store.state, store.selected);
    // A box moves alone: its line's end stays on the structure it names.
    if (drag.mode === "move") {
      element.x = Math.max(0, drag.start.x + dx);
      element.y = Math.max(0, drag.start.y + dy);
    } else if (drag.mode === "resize") {
      element.w = Math.max(SMALLEST_SIDE, drag.start.w + dx);
      element.h = Math.max(SMALLEST_SIDE, drag.start.h + dy);
    } else {
      element.line = inside(store.state, [x, y]);
    }
    store.tell();
  });
  // Said once after a move that changed the tab order, and so the numbers.
  let reordered = false;
  const endDrag = () => {
    if (drag) {
      drag = null;
      reordered = heldOrder.join("\n") !== tabOrder(store.state).join("\n");
      heldOrder = null;
      store.commit();
      reordered = false;
    }
  };
  stage.addEventListener("pointerup", endDrag);
  stage.addEventListener("pointercancel", endDrag);

  // Enter on the chosen element takes the keyboard to its answers, or its directions.
  stage.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" || !store.selected || event.target === stage)
      return;
    event.preventDefault();
    document.getElementById(isBox(store.state, store.selected) ? "full" : "arrow-first").focus();
  });

  // The arrow keys move the chosen element, by 10 pixels with Shift; with Alt they resize it.
  const STEPS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  stage.addEventListener("keydown", (event) => {
    const element = store.selected && findElement(store.state, store.selected);
    if (!element || !STEPS[event.key])
      return;
    event.preventDefault();
    const size = event.shiftKey ? 10 : 1;
    const [dx, dy] = STEPS[event.key].map((s) => s * size);
    if (event.altKey) {
      element.w = Math.max(SMALLEST_SIDE, element.w + dx);
      element.h = Math.max(SMALLEST_SIDE, element.h + dy);
    } else {
      element.x = Math.max(0, element.x + dx);
      element.y = Math.max(0, element.y + dy);
    }
    // A run of presses on one element is one step of Annuler.
    store.commit(`keys ${element.id}`);
  });

  zoom.addEventListener("change", draw);
  window.addEventListener("resize", () => {
    if (zoom.value === "fit")
      draw();
  });

  store.listen(draw);
  return { draw, focus: focusChosen };
}
