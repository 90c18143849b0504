// The panels beside the stage: the chosen element's fields, the exercise's texts and marking,
// the list of faults, and the buttons that add, delete and reorder elements. They draw
// themselves from the store each time it tells them of a change, and change the state through
// it.
import { DIRECTIONS, describeDirection } from "./arrows.js";
import { findFaults, findRemarks, offeredVariants } from "./checks.js";
import { withOptionButtons } from "./exercise-file.js";
import { findElement, freePlace, isBox, newLineEnd, spokenName, tabOrder } from "./state.js";

const SMALLEST_SIDE = 8;
const AFTER = [["after-marks", "marks"], ["after-correction", "correction"],
  ["after-try-again", "tryAgain"]];
const $ = (id) => document.getElementById(id);
// A list typed a line each: its lines without their blanks, the empty ones left out.
const listLines = (text) => text.split("\n").map((l) => l.trim()).filter((l) => l !== "");
const wholeNumber = (input) => Math.round(Number(input.value) || 0);
// A field shows the state's value, but not while the teacher is typing in it.
function show(input, value) {
  if (document.activeElement !== input)
    input.value = value;
}

export function createPanels({ store, tools, stage }) {
  const chosen = () => findElement(store.state, store.selected);

  function showVariants(box) {
    const list = $("variant-list");
    list.replaceChildren();
    for (const [variant, which, ticked] of offeredVariants(box, tools)) {
      const row = document.createElement("label");
      const tick = document.createElement("input");
      tick.type = "checkbox";
      tick.checked = ticked;
      tick.addEventListener("change", () => {
        const element = chosen();
        if (tick.checked) {
          element[which].push(variant);
          element.variants.push(variant);
        } else {
          element[which] = element[which].filter((a) => a !== variant);
          element.variants = element.variants.filter((a) => a !== variant);
        }
        store.commit();
      });
      row.append(tick, ` ${variant}`);
      list.append(row, document.createElement("br"));
    }
    if (!list.childNodes.length)
      list.textContent = "Aucune";
  }

  function draw() {
    const { state, selected } = store;
    $("undo").disabled = !store.canUndo;
    $("redo").disabled = !store.canRedo;
    show($("title"), state.title);
    show($("lines"), state.lines.join("\n"));
    show($("scale"), state.scale ?? state.boxes.length + state.arrows.length);
    show($("outof"), state.outOf);
    show($("points-caption"), state.pointsCaption);
    show($("mark-caption"), state.markCaption);
    for (const [id, option] of AFTER)
      $(id).checked = state.afterMarking[option];
    const element = selected && findElement(state, selected);
    $("item-panel").hidden = !element;
    if (!element)
      return;
    $("item-legend").textContent = spokenName(state, selected);
    show($("item-x"), element.x);
    show($("item-y"), element.y);
    show($("item-w"), element.w);
    show($("item-h"), element.h);
    const box = isBox(state, selected);
    $("box-fields").hidden = !box;
    $("arrow-fields").hidden = box;
    if (box) {
      $("line-on").checked = Boolean(element.line);
      $("line-x").disabled = $("line-y").disabled = !element.line;
      show($("line-x"), element.line ? element.line.x : "");
      show($("line-y"), element.line ? element.line.y : "");
      show($("full"), element.full.join("\n"));
      show($("half"), element.half.join("\n"));
      show($("tip"), element.tip ?? "");
      showVariants(element);
      return;
    }
    for (const [select, value] of [[$("arrow-first"), element.pair[0]],
      [$("arrow-second"), element.pair[1]]]) {
      if (!select.options.length)
        for (const [keyword, description] of DIRECTIONS)
          select.add(new Option(description, keyword));
      select.value = value;
    }
    // The start and the right one, each of the two directions.
    for (const [select, value] of [[$("arrow-initial"), element.initial],
      [$("arrow-scoring"), element.scoring]]) {
      select.replaceChildren(...[...new Set(element.pair)].map((keyword) =>
        new Option(describeDirection(keyword), keyword)));
      select.value = value;
    }
  }

  // A field whose change the state takes: apply(input) changes it, then it is kept.
  function field(id, apply) {
    $(id).addEventListener("change", () => {
      apply($(id));
      store.commit();
    });
  }
  for (const [id, key] of [["item-x", "x"], ["item-y", "y"], ["item-w", "w"], ["item-h", "h"]])
    field(id, (input) => {
      chosen()[key] = Math.max("wh".includes(key) ? SMALLEST_SIDE : 0, wholeNumber(input));
    });
  field("line-on", (input) => {
    const box = chosen();
    box.line = input.checked ? newLineEnd(store.state, box) : null;
  });
  field("line-x", (input) => { chosen().line.x = wholeNumber(input); });
  field("line-y", (input) => { chosen().line.y = wholeNumber(input); });
  field("full", (input) => { chosen().full = listLines(input.value); });
  field("half", (input) => { chosen().half = listLines(input.value); });
  field("tip", (input) => { chosen().tip = input.value.trim(); });
  // The spellings to accept are offered as the answers are typed; the change is kept on leaving
  // the field, as one step.
  for (const which of ["full", "half"])
    $(which).addEventListener("input", () => {
      chosen()[which] = listLines($(which).value);
      showVariants(chosen());
    });
  // One of an arrow's two directions changed: its start and its right one follow it.
  function changeDirection(which, value) {
    const arrow = chosen();
    const old = arrow.pair[which];
    arrow.pair[which] = value;
    if (arrow.initial === old)
      arrow.initial = value;
    if (arrow.scoring === old)
      arrow.scoring = value;
  }
  field("arrow-first", (input) => changeDirection(0, input.value));
  field("arrow-second", (input) => changeDirection(1, input.value));
  field("arrow-initial", (input) => { chosen().initial = input.value; });
  field("arrow-scoring", (input) => { chosen().scoring = input.value; });
  field("title", (input) => { store.state.title = input.value.trim(); });
  field("lines", (input) => { store.state.lines = listLines(input.value); });
  field("scale", (input) => { store.state.scale = wholeNumber(input); });
  field("outof", (input) => { store.state.outOf = wholeNumber(input); });
  field("points-caption", (input) => { store.state.pointsCaption = input.value; });
  field("mark-caption", (input) => { store.state.markCaption = input.value; });
  // An opened exercise's window takes the option's button, or loses it, where the stage shows it.
  for (const [id, option] of AFTER)
    field(id, (input) => {
      const { state } = store;
      state.afterMarking = { ...state.afterMarking, [option]: input.checked };
      if (state.extras.some((e) => e.role === "finishButton"))
        Object.assign(state, withOptionButtons(state));
    });

  // The chosen element one place earlier (-1) or later (1) in the tab order.
  function reorder(step) {
    const order = tabOrder(store.state);
    const i = order.indexOf(store.selected);
    if (i + step < 0 || i + step >= order.length)
      return;
    [order[i], order[i + step]] = [order[i + step], order[i]];
    store.state.order = order;
    store.state.orderManual = true;
    store.commit();
  }
  $("earlier").addEventListener("click", () => reorder(-1));
  $("later").addEventListener("click", () => reorder(1));

  function add(element, list) {
    list.push(element);
    store.select(element.id);
    store.commit();
    stage.focus();
  }
  // A new box, blank or with the answers and size of another (a box or a copy of one).
  function addBox(from = { w: 120, h: 34, full: [], half: [], variants: [] }) {
    const { full, half, variants, w, h } = JSON.parse(JSON.stringify(from));
    const box = { id: `case${store.state.nextNumber++}`, ...freePlace(store.state, w, h), full,
      half, variants };
    box.line = newLineEnd(store.state, box);
    add(box, store.state.boxes);
  }
  $("add-box").addEventListener("click", () => addBox());
  $("add-arrow").addEventListener("click", () => {
    add({ id: `fleche${store.state.nextNumber++}`, ...freePlace(store.state, 40, 40),
      pair: ["haut", "bas"], initial: "haut", scoring: "bas" }, store.state.arrows);
  });
  function remove() {
    const { state, selected } = store;
    if (!selected)
      return;
    state.boxes = state.boxes.filter((b) => b.id !== selected);
    state.arrows = state.arrows.filter((a) => a.id !== selected);
    state.order = state.order.filter((i) => i !== selected);
    store.select(null);
    store.commit();
    $("stage").focus();
  }
  $("delete").addEventListener("click", remove);

  // On the stage: Delete removes the chosen element, Ctrl+D makes a copy of a box beside it
  // (its answers with it), Ctrl+C and Ctrl+V copy one and paste it.
  let copied = null;
  $("stage").addEventListener("keydown", (event) => {
    const element = chosen();
    const key = event.key.toLowerCase();
    const control = event.ctrlKey || event.metaKey;
    const box = element && isBox(store.state, element.id);
    if (event.key === "Delete" && element) {
      event.preventDefault();
      remove();
    } else if (control && key === "d" && box) {
      event.preventDefault();
      addBox(element);
    } else if (control && key === "c" && box) {
      copied = JSON.parse(JSON.stringify(element));
    } else if (control && key === "v" && copied) {
      event.preventDefault();
      addBox(copied);
    }
  });

  // An entry of the list: a button that chooses its element or field, or a text.
  function entry(text, target) {
    const item = document.createElement("li");
    if (!target) {
      item.textContent = text;
      return item;
    }
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = text;
    button.addEventListener("click", () => {
      if (!findElement(store.state, target))
        return $(target).focus();
      store.select(target);
      return stage.focus();
    });
    item.append(button);
    return item;
  }
  // The faults found, listed, then the remarks: each that names an element or a field chooses it.
  function showFaults() {
    const found = findFaults(store.state, tools);
    const remarks = findRemarks(store.state);
    $("faults").replaceChildren(...found.map(([text, target]) => entry(text, target)));
    if (!found.length)
      $("faults").append(entry("Aucun problème trouvé."));
    $("remarks").replaceChildren(...remarks.map(([text, target]) => entry(text, target)));
    return found;
  }
  $("check").addEventListener("click", showFaults);

  store.listen(draw);
  return { showFaults };
}
