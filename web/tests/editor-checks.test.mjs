// The editor's checks and its suggested spellings, in node, over the tools module: each fault
// as the teacher reads it, and two answers taken for one exactly when the marking (the page's
// core) takes them for one, whatever blanks or letters they differ by.
// Usage: node editor-checks.test.mjs TOOLS_JS CORE_JS
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { findFaults, offeredVariants, sameAnswer } from "../editor/checks.js";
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
    const found = findFaults(state({
      title: "  ",
      boxes: [box("case1", 10, 10, { full: [] }), box("case2", 20, 20, { full: ["aorte"],
        half: ["Aorte "] }), box("case3", 350, 200, { full: ["tige"] })],
      arrows: [arrow("fleche4", 200, 200, { scoring: "haut" }),
        arrow("fleche5", 200, 100, { pair: ["bas", "bas"], initial: "bas", scoring: "bas" })],
    }), tools);
    assert.deepEqual(found.filter(([, target]) => target !== null), [
      ["Le titre est vide.", "title"],
      ["Réponse 1 n'a aucune réponse juste.", "case1"],
      ["Réponse 2 : « Aorte  » est à la fois juste et à moitié juste.", "case2"],
      ["Flèche 2 : la bonne direction est celle de départ.", "fleche4"],
      ["Flèche 1 : ses deux directions sont les mêmes.", "fleche5"],
      ["Réponse 1 et Réponse 2 se chevauchent.", "case1"],
      ["Réponse 3 dépasse du schéma.", "case3"],
    ]);
    // Then the loader's own, for the file as a whole.
    const fromLoader = texts(found.filter(([, target]) => target === null));
    assert.ok(fromLoader.length > 0);
    assert.ok(fromLoader.every((text) => text.startsWith("Vérification du fichier : ")),
      fromLoader.join("\n"));
  });

  it("check an opened exercise within its own window", () => {
    const inWindow = state({ window: { width: 600, height: 500 }, boxes: [box("case1", 450, 400)] });
    assert.deepEqual(texts(findFaults(inWindow, tools)).filter((t) => t.includes("dépasse")), []);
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
