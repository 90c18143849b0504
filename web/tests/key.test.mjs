// The key as the page hands it over: answers written in the file as a teacher types them are
// accepted as the loader accepts them (trimmed of spaces, upper-cased letter by letter), and each
// arrow starts, turns and scores by its own directions.
// Usage: node key.test.mjs exercise-core.js
import { strict as assert } from "node:assert";
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { test } from "node:test";

const createExerciseCore = createRequire(import.meta.url)(resolve(process.argv[2]));
const core = await createExerciseCore();
const CREDIT = { None: 0, Half: 1, Full: 2 };

core.setKey({
  boxes: [
    { full: ["  Veine cave ", "œsophage"], half: ["straße"] },
    { full: ["AORTE"], half: [] },
  ],
  arrows: [
    {
      directions: [{ keyword: "left" }, { keyword: "up" }, { keyword: "right" }],
      initial: "up",
      scoring: "right",
    },
  ],
  marking: { scale: 5, outOf: 20, pointsCaption: "{points} / {scale}", markCaption: "{mark} sur {outOf}" },
});

const typed = (box, answer) => core.classify(box, core.normalise(answer));

for (const [box, answer, credit] of [
  [0, "veine cave", CREDIT.Full],
  [0, " VEINE CAVE  ", CREDIT.Full],
  [0, "Œsophage", CREDIT.Full],
  [0, "STRASSE", CREDIT.Half],
  [0, "aorte", CREDIT.None],
  [1, "aorte", CREDIT.Full],
  [1, "veine cave", CREDIT.None],
]) {
  test(`box ${box}, "${answer}"`, () => assert.equal(typed(box, answer), credit));
}

test("an arrow turns through its own directions, in order, and scores by its own", () => {
  assert.equal(core.flip(0, "up"), "right");
  assert.equal(core.flip(0, "right"), "left");
  assert.equal(core.flip(0, "left"), "up");
  assert.equal(core.isCorrect(0, "right"), true);
  assert.equal(core.isCorrect(0, "up"), false);
});

test("the marking follows its scale, its mark out of and its wording", () => {
  const marked = core.markExercise(["veine cave", "aorte"], ["right"], ",");
  assert.equal(marked.points, 3);
  assert.equal(marked.mark, 12);
  assert.deepEqual(marked.fullyCorrect, [0, 1]);
  assert.equal(marked.pointsCaption, "3 / 5");
  assert.equal(marked.markCaption, "12 sur 20");
});
