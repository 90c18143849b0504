// The editor's checks and its suggested spellings, in node, over the tools module: each fault
// as the teacher reads it, and two answers taken for one exactly when the marking (the page's
// core) takes them for one, whatever blanks or letters they differ by.
// Usage: node editor-checks.test.mjs TOOLS_JS CORE_JS
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { findFaults, findRemarks, offeredVariants, sameAnswer, targetOfPlace }
  from "../editor/checks.js";
import { exerciseText } from "../editor/exercise-file.js";
import { blankState } from "../editor/state.js";

const require = createRequire(import.meta.url);
const tools = await require(resolve(process.argv[2]))();
const core = await require(resolve(process.argv[3]))();
const FULL = 2;

const box = (id, x, y, fields = {}) => ({ id, x, y, w: 120, h: 34, line: null, full: ["aorte"],
  half: [], variants: [], ...fields });
const arrow = (id, x, y, fields = {}) => ({ id, x, y, w: 40, h: 40, pair: ["haut", "bas"],
  initial: "haut", scoring: "bas", ...fields });
const state = (fields) => ({ ...blankState(), title: "Un schéma", window: null,
  picture: { name: "schema.svg", data: btoa("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
    x: 0, y: 0, w: 400, h: 300 }, ...fields });
const texts = (found) => found.map(([text]) => text);

describe("the editor's checks", () => {
  it("find nothing in a whole exercise", () => {
    assert.deepEqual(findFaults(state({ boxes: [box("case1", 10, 10)],
      arrows: [arrow("fleche2", 300, 10)] }), tools), []);
  });

  it("say each fault, naming the element the pupil will hear, in the order of the list", () => {
    const edited = state({
      title: "  ",
      boxes: [box("case1", 10, 10, { full: [] }), box("case2", 20, 20, { full: ["aorte"],
        half: ["Aorte "] }), box("case3", 350, 200, { full: ["tige"] })],
      arrows: [arrow("fleche4", 200, 200, { scoring: "haut" }),
        arrow("fleche5", 200, 100, { pair: ["bas", "bas"], initial: "bas", scoring: "bas" })],
    });
    const found = findFaults(edited, tools);
    assert.deepEqual(found, [
      ["Le titre est vide.", "title"],
      ["Réponse 1 n'a aucune réponse juste.", "case1"],
      ["Réponse 2 : « Aorte  » est à la fois juste et à moitié juste.", "case2"],
      ["Flèche 1 : ses deux directions sont les mêmes.", "fleche5"],
      ["Réponse 1 et Réponse 2 se chevauchent.", "case1"],
      ["Réponse 3 dépasse du schéma.", "case3"],
    ]);
    // The loader's faults of the same elements (the title, the box without an answer, the
    // arrow's two same directions...) are the editor's: each said once, by the editor.
    assert.ok(tools.check(exerciseText(edited)).length > 0, "the loader finds faults there too");
  });

  it("say the loader's other faults in its words, each after the element or field it is about",
    () => {
      const edited = state({ boxes: [box("case1", 10, 10), box("case2", 10, 100)],
        arrows: [arrow("fleche3", 300, 10)], scale: 0, pointsCaption: "{points} {sur} {scale}" });
      const found = findFaults(edited, tools);
      const loader = tools.check(exerciseText(edited));
      assert.equal(found.length, loader.length, JSON.stringify([found, loader]));
      for (const [[text, target], fault] of found.map((f, i) => [f, loader[i]])) {
        assert.ok(["scale", "points-caption"].includes(target), JSON.stringify(found));
        const name = { scale: "Barème", "points-caption": "Texte des points" }[target];
        // The place in the file is left out: the name of the field stands for it.
        assert.ok(text.startsWith(`${name} : `), text);
        assert.ok(!/marking|\[\d+\]/.test(text), text);
        assert.ok(fault.endsWith(text.slice(name.length + 3)), `${text} / ${fault}`);
      }
    });

  it("say a line's end off the picture once, linked to its box, and show the whole drawing's",
    () => {
      // The end past the right edge, as a box at x = 665 once got it.
      const edited = state({ boxes: [box("case1", 265, 10, { line: { x: 425, y: 27 } }),
        box("case2", 10, 100)] });
      assert.deepEqual(findFaults(edited, tools),
        [["Réponse 1 : le bout de son trait est hors du schéma.", "case1"]]);
      assert.deepEqual(findFaults({ ...edited, boxes: [{ ...edited.boxes[0],
        line: { x: 400, y: 300 } }] }, tools), [], "on the edge is on the picture");
    });
  it("check an opened exercise within its own window", () => {
    const inWindow = state({ window: { width: 600, height: 500 }, boxes: [box("case1", 450, 400)] });
    assert.deepEqual(texts(findFaults(inWindow, tools)).filter((t) => t.includes("dépasse")), []);
  });
});

describe("the places the loader names, as the editor's elements and fields", () => {
  const edited = state({ boxes: [box("case1", 10, 10, { line: { x: 200, y: 100 } }),
    box("case2", 10, 100, { line: { x: 200, y: 200 } })], arrows: [arrow("fleche3", 300, 10)] });
  // The file: the picture, the two lines, the arrow, the boxes, then the captions and button.
  for (const [place, target] of [
    ["boxes[1].full", "case2"], ["boxes[0]", "case1"], ["arrows[0].scoring", "fleche3"],
    ["elements[0].rect", null], ["elements[1].to", "case1"], ["elements[2].from", "case2"],
    ["elements[3].rect", "fleche3"], ["elements[5]", "case2"], ["elements[6].text", null],
    ["elements[40]", null], ["marking.scale", "scale"], ["marking.pointsCaption", "points-caption"],
    ["marking.markCaption", "mark-caption"], ["title", "title"], ["instructions.lines", "lines"],
    ["tabOrder[2]", null],
  ])
    it(place, () => assert.equal(targetOfPlace(edited, place), target));
});

describe("remarks, which are no faults", () => {
  it("an arrow that starts in its right direction: a remark, the exercise whole", () => {
    const edited = state({ boxes: [box("case1", 10, 10)],
      arrows: [arrow("fleche2", 300, 10, { scoring: "haut" })] });
    assert.deepEqual(findFaults(edited, tools), []);
    assert.deepEqual(findRemarks(edited).map(([text, target]) => [text.split(" (")[0], target]),
      [["Flèche 1 commence dans sa bonne direction", "fleche2"]]);
  });
});

describe("two answers are one for the editor exactly when they are for the marking", () => {
  // Each pair, and whether the marking gives the copy the answer's point: it trims U+0020
  // spaces alone and upper-cases letter by letter, without normalising.
  const pairs = [
    ["aorte", "AORTE", true],
    ["aorte", "  aorte  ", true],
    ["artère", "ARTÈRE", true],
    ["aorte", "aorte\u00A0", false],
    ["aorte", "\u00A0aorte", false],
    ["aorte", "aorte\t", false],
    ["aorte", "aorte\n", false],
    ["aorte", "aorte\u2009", false],
    ["veine cave", "veine  cave", false],
    ["œsophage", "ŒSOPHAGE", true],
    ["straße", "STRASSE", true],
    ["ǆ", "Ǆ", true],
    ["ﬁn", "FIN", true],
    ["e\u0301", "é", false],
  ];
  for (const [answer, copy, taken] of pairs) {
    it(`${JSON.stringify(answer)} and ${JSON.stringify(copy)}`, () => {
      core.setKey({ boxes: [{ full: [answer], half: [] }], arrows: [],
        marking: { scale: 1, outOf: 1, pointsCaption: "", markCaption: "" } });
      const marked = core.classify(0, core.normalise(copy)) === FULL;
      assert.equal(marked, taken, "the marking");
      assert.equal(sameAnswer(tools, answer, copy), marked);
      // Both lists of one box: a fault for the editor exactly when the marking takes the copy.
      const both = state({ boxes: [box("case1", 10, 10, { full: [answer], half: [copy] })] });
      const doubled = texts(findFaults(both, tools)).some((t) => t.includes("à la fois juste"));
      assert.equal(doubled, marked);
    });
  }
});

describe("the spellings offered beside a box's answers", () => {
  const offered = (fields) => offeredVariants(box("case1", 10, 10, fields), tools)
    .map(([spelling, which, ticked]) => `${spelling} (${which}${ticked ? ", cochée" : ""})`);

  it("offer each once, unticked, in the list of the answer they come from", () => {
    const shown = offered({ full: ["oreillette droite"], half: ["oreillette"] });
    assert.ok(shown.includes("oreilette droite (full)"), shown.join("\n"));
    assert.ok(shown.includes("oreilette (half)"), shown.join("\n"));
    assert.equal(new Set(shown).size, shown.length);
  });

  it("leave out one the box already takes, as the marking compares answers", () => {
    assert.ok(!offered({ full: ["oreillette droite", "OREILETTE DROITE"] })
      .some((s) => s.startsWith("oreilette droite")));
    // With a no-break space after it, the marking takes the typed one for another answer.
    assert.ok(offered({ full: ["oreillette droite", "oreilette droite\u00A0"] })
      .includes("oreilette droite (full)"));
  });

  it("show a ticked one as ticked, and suggest nothing from it", () => {
    const shown = offered({ full: ["oreillette droite", "oreilette droite"],
      variants: ["oreilette droite"] });
    assert.ok(shown.includes("oreilette droite (full, cochée)"), shown.join("\n"));
  });
});
