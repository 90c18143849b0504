// The editor's state and its exercise file, in node: a file written from a state reads back to
// the same file, which the exercise loader takes; the heart and a faulty file read as a teacher
// would expect; the history keeps and tells each change. The loader is the tools module's.
// Usage: node editor-file.test.mjs TOOLS_JS
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { exerciseFromState, exerciseText, stateFromExercise, withOptionButtons }
  from "../editor/exercise-file.js";
import { blankState, createStore, freePlace, lineStart, newLineEnd, spokenName, tabOrder }
  from "../editor/state.js";

const tools = await createRequire(import.meta.url)(resolve(process.argv[2]))();
const heartFile = new URL("../../exercises/coeur/coeur.json", import.meta.url);
const heart = readFileSync(heartFile, "utf8");
const heartPictures = { "heart.svg": readFileSync(new URL("heart.svg", heartFile), "utf8") };

const PNG = Buffer.from("89504e470d0a1a0a0000000d49484452000000010000000108020000009077" +
  "53de0000000c4944415408d763f8cfc000000301010018dd8db00000000049454e44ae426082", "hex")
  .toString("base64");
const box = (id, x, y, fields = {}) => ({ id, x, y, w: 120, h: 34, line: null, full: ["aorte"],
  half: [], variants: [], ...fields });
const arrow = (id, x, y, fields = {}) => ({ id, x, y, w: 40, h: 40, pair: ["haut", "bas"],
  initial: "haut", scoring: "bas", ...fields });
function state(fields) {
  return { ...blankState(), title: "Un schéma",
    picture: { name: "schema.png", data: PNG, x: 0, y: 0, w: 400, h: 300 }, ...fields };
}

describe("the exercise file written from the editor's state", () => {
  const states = [
    ["one box", state({ boxes: [box("case1", 10, 10)] })],
    ["boxes with leader lines on each side, an arrow", state({
      boxes: [box("case1", 10, 10, { line: { x: 200, y: 20 }, full: ["oreillette", "oreillette droite"] }),
        box("case2", 250, 100, { line: { x: 100, y: 110 }, half: ["ventricule gauche"] }),
        box("case3", 150, 200, { line: { x: 160, y: 150 } }),
        box("case4", 150, 250, { line: { x: 170, y: 299 } })],
      arrows: [arrow("fleche5", 330, 20, { pair: ["gauche", "bas-droite"], initial: "bas-droite",
        scoring: "gauche" })],
      nextNumber: 6 })],
    ["a tab order of the teacher's, a scale and captions of the teacher's", state({
      boxes: [box("case1", 10, 10), box("case2", 10, 100)], arrows: [arrow("fleche3", 300, 10)],
      order: ["fleche3", "case2", "case1"], orderManual: true, scale: 5, outOf: 20,
      pointsCaption: "{points} / {scale}", markCaption: "{mark} sur {outOf}" })],
    ["no picture", { ...blankState(), title: "Sans schéma", boxes: [box("case1", 10, 10)] }],
    ["the marks and another try but no correction, a tip", state({
      afterMarking: { marks: true, correction: false, tryAgain: true },
      boxes: [box("case1", 10, 10, { tip: "Le sang arrive dans l'oreillette." }),
        box("case2", 10, 100)] })],
  ];
  for (const [name, edited] of states) {
    it(`${name}: reads back to the same file, which the loader takes`, () => {
      const text = exerciseText(edited);
      assert.deepEqual(tools.check(text), []);
      const { state: opened, pictureMissing } = stateFromExercise(text);
      assert.equal(pictureMissing, false);
      assert.equal(exerciseText(opened), text);
      // (The file tabs through the boxes first, then the arrows: so does the opened state.)
      const kept = (order, ids) => order.filter((id) => ids.includes(id));
      for (const ids of [edited.boxes.map((b) => b.id), edited.arrows.map((a) => a.id)])
        assert.deepEqual(kept(tabOrder(opened), ids), kept(tabOrder(edited), ids));
    });
  }

  it("names the elements as the pupil's screen reader will, in the tab order", () => {
    const [, edited] = states[2];
    const file = exerciseFromState(edited);
    const spoken = Object.fromEntries(file.elements.map((e) => [e.name, e.spokenName]));
    assert.deepEqual(file.tabOrder, ["case2", "case1", "fini", "voir", "encore", "fleche3"]);
    assert.deepEqual(["case2", "case1", "fleche3"].map((id) => spoken[id]),
      ["Réponse 1", "Réponse 2", "Flèche 1"]);
    assert.deepEqual(["case2", "case1", "fleche3"].map((id) => spokenName(edited, id)),
      ["Réponse 1", "Réponse 2", "Flèche 1"]);
    assert.deepEqual(file.marking, { scale: 5, outOf: 20, highlight: "#C0FFC0",
      pointsCaption: "{points} / {scale}", markCaption: "{mark} sur {outOf}" });
  });

  it("puts the buttons and the captions below everything, and carries every picture", () => {
    const [, edited] = states[1];
    const file = exerciseFromState(edited);
    // "Voir la correction" and "Recommencer" in a row under "J'ai fini" and the captions.
    assert.deepEqual(file.window, { width: 408, height: 396, background: "#FFFFFF" });
    const byName = Object.fromEntries(file.elements.map((e) => [e.name, e]));
    assert.deepEqual(["fini", "voir", "encore"].map((n) => [byName[n].rect, byName[n].text]),
      [[[8, 314, 110, 34], "J'ai fini"], [[8, 354, 150, 30], "Voir la correction"],
        [[166, 354, 120, 30], "Recommencer"]]);
    assert.equal(byName.points.text, "score maxi : 5 points");
    assert.equal(file.marking.pointsCaption, "{points} {point|points} sur {scale}");
    assert.deepEqual(file.pictures, ["schema.png", "fleche-gauche-40x40.svg",
      "fleche-bas-droite-40x40.svg"]);
    assert.deepEqual(Object.keys(file.pictureFiles), file.pictures);
    assert.deepEqual(file.arrows[0].directions.map((d) => [d.keyword, d.description]),
      [["gauche", "vers la gauche"], ["bas-droite", "vers le bas et la droite"]]);
  });
});

describe("what follows the marking", () => {
  const roles = (file) => file.elements.filter((e) => e.kind === "button").map((e) => e.role);
  const OFF = { marks: false, correction: false, tryAgain: false };
  it("a new exercise offers the marks, the correction and another try", () => {
    const file = exerciseFromState(state({ boxes: [box("case1", 10, 10)] }));
    assert.deepEqual(file.afterMarking, { marks: true, correction: true, tryAgain: true });
    assert.deepEqual(roles(file), ["finishButton", "correctionButton", "tryAgainButton"]);
    const none = exerciseFromState(state({ boxes: [box("case1", 10, 10)], afterMarking: OFF }));
    assert.equal("afterMarking" in none, false);
    assert.deepEqual(roles(none), ["finishButton"]);
  });
  it("the heart offers none, as its file says nothing of them", () => {
    const opened = stateFromExercise(heart, heartPictures).state;
    assert.deepEqual(opened.afterMarking, OFF);
    const file = exerciseFromState(opened);
    assert.equal("afterMarking" in file, false);
    assert.deepEqual(roles(file), ["finishButton"]);
  });
  it("the heart with the options on: its buttons cover nothing, in the tab order after J'ai fini",
    () => {
      const opened = stateFromExercise(heart, heartPictures).state;
      opened.afterMarking = { marks: true, correction: true, tryAgain: true };
      const file = exerciseFromState(opened);
      assert.deepEqual(tools.check(exerciseText(opened)), []);
      const rect = (e) => e.rect;
      const added = file.elements.filter((e) => ["voir", "encore"].includes(e.name)).map(rect);
      assert.equal(added.length, 2);
      const others = file.elements.filter((e) => e.rect && e.rect.length === 4
        && e.kind !== "picture" && !["voir", "encore"].includes(e.name)).map(rect);
      const apart = ([x, y, w, h], [u, v, s, t]) => x + w <= u || u + s <= x || y + h <= v
        || v + t <= y;
      for (const r of added) {
        assert.ok(others.every((o) => apart(r, o)), `${r} covers nothing`);
        assert.ok(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= file.window.width
          && r[1] + r[3] <= file.window.height, `${r} in the window`);
      }
      assert.ok(apart(...added));
      const { name } = file.elements.find((e) => e.role === "finishButton");
      const finish = file.tabOrder.indexOf(name);
      assert.deepEqual(file.tabOrder.slice(finish, finish + 3), [name, "voir", "encore"]);
      // Switched off again, they go.
      opened.afterMarking = OFF;
      assert.deepEqual(roles(exerciseFromState(opened)), ["finishButton"]);
      assert.equal(exerciseText(opened), exerciseText(stateFromExercise(heart, heartPictures).state));
    });
  it("an exercise's own buttons and tips stay where they are", () => {
    const fleur = readFileSync(new URL("fixtures/fleur/fleur.json", import.meta.url), "utf8");
    const file = JSON.parse(fleur);
    const opened = stateFromExercise(fleur).state;
    const again = exerciseFromState(opened);
    assert.deepEqual(again.afterMarking, file.afterMarking);
    const tips = (f) => Object.fromEntries(f.boxes.map((b) => [b.element, b.tip]));
    assert.deepEqual(tips(again), tips(file));
    const buttons = (f) => f.elements.filter((e) => e.kind === "button");
    assert.deepEqual(buttons(again), buttons(file));
    assert.deepEqual(withOptionButtons(opened).extras, opened.extras);
  });
});

describe("an opened exercise's best score follows its scale", () => {
  // The heart's page as the editor saved it, then one more box with its answer.
  const opened = stateFromExercise(heart, heartPictures).state;
  const caption = (edited) => exerciseFromState(edited).elements
    .find((e) => e.role === "pointsCaption").text;
  it("the heart as it is, then with one more box and with a scale of the teacher's", () => {
    assert.equal(caption(opened), "score maxi : 14 points");
    const file = JSON.parse(exerciseText(state({ boxes: [box("case1", 10, 10)] })));
    const saved = stateFromExercise(JSON.stringify(file)).state;
    assert.equal(caption(saved), "score maxi : 1 point");
    saved.boxes.push(box("case2", 10, 100));
    assert.equal(caption(saved), "score maxi : 2 points");
    saved.scale = 8;
    assert.equal(caption(saved), "score maxi : 8 points");
    assert.deepEqual(tools.check(exerciseText(saved)), []);
  });
  it("keeps a caption the teacher wrote", () => {
    const own = { ...opened, extras: opened.extras.map((e) => (e.role === "pointsCaption"
      ? { ...e, text: "sur 14" } : e)) };
    own.boxes = [...own.boxes, box("case99", 10, 10)];
    own.scale = 20;
    assert.equal(caption(own), "sur 14");
  });
});

describe("a new box's place and its line's end", () => {
  it("the boxes added one after the other cover none before them", () => {
    const edited = state({});
    for (let i = 0; i < 12; ++i)
      edited.boxes.push(box(`case${i}`, 0, 0, freePlace(edited, 120, 34)));
    const covers = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h
      && b.y < a.y + a.h;
    edited.boxes.forEach((a, i) => edited.boxes.slice(i + 1).forEach((b) =>
      assert.ok(!covers(a, b), `${a.id} covers ${b.id}`)));
    assert.deepEqual([edited.boxes[0].x, edited.boxes[0].y], [10, 10]);
  });
  // An 800 × 600 picture: the end goes toward its middle, and stays on it.
  const wide = state({ picture: { name: "schema.png", data: PNG, x: 0, y: 0, w: 800, h: 600 } });
  for (const [where, at, end] of [
    ["on the left", [10, 10], { x: 170, y: 27 }],
    ["near the right edge", [665, 200], { x: 625, y: 217 }],
    ["at the right edge", [680, 300], { x: 640, y: 317 }],
    ["past the bottom", [300, 590], { x: 460, y: 600 }],
    ["on the far left, past the top", [-30, -40], { x: 130, y: 0 }],
  ])
    it(where, () => assert.deepEqual(newLineEnd(wide, box("b", ...at)), end));
});

describe("a leader line leaves its box from the side facing its end", () => {
  const area = { x: 100, y: 100, w: 120, h: 34 };
  for (const [where, end, start] of [
    ["left", { x: 50, y: 40 }, [100, 117]],
    ["right", { x: 300, y: 200 }, [220, 117]],
    ["above", { x: 150, y: 20 }, [160, 100]],
    ["below", { x: 150, y: 200 }, [160, 134]],
    ["on it", { x: 150, y: 110 }, [160, 134]],
  ])
    it(where, () => assert.deepEqual(lineStart({ ...area, line: end }), start));
});

describe("an exercise file opened in the editor", () => {
  it("the heart: its boxes and answers, its arrows by their descriptions, its own texts", () => {
    const { state: opened, pictureMissing } = stateFromExercise(heart, heartPictures);
    const file = JSON.parse(heart);
    assert.equal(pictureMissing, false);
    assert.equal(opened.title, "Légender un schéma");
    assert.equal(opened.boxes.length, 9);
    assert.equal(opened.arrows.length, 4);
    assert.deepEqual(opened.boxes.map((b) => [b.full, b.half]),
      opened.boxes.map((b) => file.boxes.find((key) => key.element === b.id))
        .map((key) => [key.full, key.half]));
    assert.ok(opened.boxes.every((b) => b.line !== null), "each box has its leader line");
    // Up, down... as the editor's keywords, found by the directions' descriptions.
    assert.deepEqual(opened.arrows.map((a) => [a.pair, a.initial, a.scoring]), [
      [["haut", "bas"], "haut", "bas"],
      [["gauche", "droite"], "gauche", "gauche"],
      [["haut-droite", "bas-gauche"], "bas-gauche", "haut-droite"],
      [["haut", "bas"], "haut", "haut"],
    ]);
    assert.equal(opened.extras.find((e) => e.role === "finishButton").text, "J'ai fini");
    assert.equal(opened.scale, 14, "the heart's, not one point an element");
    assert.equal(opened.nextNumber, 14);
    // Saved again, the loader takes it, with the same answers in the same boxes.
    const saved = exerciseText(opened);
    assert.deepEqual(tools.check(saved), []);
    const again = JSON.parse(saved);
    assert.deepEqual(again.boxes.map((b) => [b.element, b.full, b.half]).sort(),
      file.boxes.map((b) => [b.element, b.full, b.half]).sort());
    assert.deepEqual(again.marking, file.marking);
  });

  it("says the picture is missing when the file neither carries nor finds it", () => {
    const { state: opened, pictureMissing } = stateFromExercise(heart);
    assert.equal(pictureMissing, true);
    assert.equal(opened.picture, null);
    assert.equal(opened.boxes.length, 9);
  });

  it("refuses a text that is not JSON", () => {
    for (const text of ["", "{", "<html></html>", "{\"title\": \"x\",}"])
      assert.throws(() => stateFromExercise(text), SyntaxError, JSON.stringify(text));
  });

  it("takes what it can of a faulty file", () => {
    const { state: empty } = stateFromExercise("{}");
    assert.deepEqual([empty.title, empty.boxes, empty.arrows, empty.lines, empty.outOf],
      ["", [], [], [], 10]);
    const { state: opened } = stateFromExercise(JSON.stringify({
      elements: [
        { name: "b", kind: "answerBox", rect: [10, 10, 100, 30] },
        { name: "f", kind: "arrow", rect: [200, 10, 40, 40] },
        { name: "g", kind: "arrow", rect: [300, 10, 40, 40] },
      ],
      arrows: [{ element: "g", directions: [{ keyword: "up", description: "vers le haut" },
        { keyword: "x", description: "vers le bas et la gauche" }], initial: "x",
      scoring: "up" }],
      marking: { scale: 7 },
    }));
    assert.deepEqual(opened.boxes.map((b) => [b.id, b.full, b.half, b.line]),
      [["b", [], [], null]]);
    assert.deepEqual(opened.arrows.map((a) => [a.id, a.pair, a.initial, a.scoring]),
      [["f", ["haut", "bas"], "haut", "haut"], ["g", ["haut", "bas-gauche"], "bas-gauche", "haut"]]);
    assert.equal(opened.scale, 7);
    assert.notDeepEqual(tools.check(exerciseText(opened)), [], "the faults stay for the checks");
  });
});

describe("the editor's history", () => {
  it("keeps each change once, tells the views, and goes back and forth", () => {
    const store = createStore();
    let told = 0;
    store.listen(() => { told += 1; });
    assert.deepEqual([store.canUndo, store.canRedo, store.unsaved], [false, false, false]);
    store.commit();
    assert.equal(told, 0, "nothing changed, nothing told");
    store.state.title = "Un";
    store.commit();
    store.state.title = "Deux";
    store.commit();
    assert.equal(told, 2);
    assert.deepEqual([store.canUndo, store.canRedo, store.unsaved], [true, false, true]);
    store.travel(-1);
    assert.equal(store.state.title, "Un");
    store.travel(-1);
    store.travel(-1);
    assert.equal(store.state.title, "");
    assert.equal(store.canUndo, false);
    store.travel(1);
    assert.equal(store.state.title, "Un");
    // A change after going back drops what came after it.
    store.state.title = "Trois";
    store.commit();
    assert.equal(store.canRedo, false);
    store.markSaved();
    assert.equal(store.unsaved, false);
  });

  it("keeps a run of changes of one kind as one step, and the next kind as another", () => {
    const store = createStore();
    store.state.boxes.push(box("case1", 10, 10));
    store.commit();
    for (let i = 0; i < 5; ++i) {
      store.state.boxes[0].x += 1;
      store.commit("keys case1");
    }
    store.state.boxes[0].y += 10;
    store.commit("keys case2");
    store.travel(-1);
    assert.deepEqual([store.state.boxes[0].x, store.state.boxes[0].y], [15, 10]);
    store.travel(-1);
    assert.deepEqual([store.state.boxes[0].x, store.state.boxes[0].y], [10, 10]);
    // Going back ends the run: the next press is a step of its own.
    store.travel(1);
    store.state.boxes[0].x += 1;
    store.commit("keys case1");
    store.travel(-1);
    assert.equal(store.state.boxes[0].x, 15);
  });

  it("forgets the chosen element when going back drops it, and when another exercise comes", () => {
    const store = createStore();
    store.state.boxes.push(box("case1", 10, 10));
    store.commit();
    store.select("case1");
    assert.equal(store.selected, "case1");
    store.travel(-1);
    assert.equal(store.selected, null);
    store.travel(1);
    store.select("case1");
    store.replace(stateFromExercise(heart).state);
    assert.equal(store.selected, null);
    assert.equal(store.state.boxes.length, 9);
    store.travel(-1);
    assert.equal(store.state.boxes.length, 1);
  });

  it("tabs in reading order, rows within half a box's height, until the teacher changes it", () => {
    const edited = state({ boxes: [box("a", 200, 15), box("b", 10, 10), box("c", 10, 100)],
      arrows: [arrow("d", 300, 20)] });
    assert.deepEqual(tabOrder(edited), ["b", "a", "d", "c"]);
    assert.deepEqual(tabOrder({ ...edited, order: ["c", "gone", "a"], orderManual: true }),
      ["c", "a", "b", "d"]);
  });
});
