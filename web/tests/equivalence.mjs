// Runs every case the native rules wrote (one JSON object a line) through the page's WebAssembly
// core, handed the heart's key as the page hands it over (its file read by JSON.parse), and
// compares each result field by field: normalise and classify box by box, flip and isCorrect
// arrow by arrow, then the whole marking with the case's decimal separator.
// Usage: node equivalence.mjs exercise-core.js coeur.json cases.jsonl
import { createReadStream, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createInterface } from "node:readline";

const [modulePath, exercisePath, casesPath] = process.argv.slice(2);
const createExerciseCore = createRequire(import.meta.url)(modulePath);
const core = await createExerciseCore();
core.setKey(JSON.parse(readFileSync(exercisePath, "utf8")));

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
// A text can be a million characters long: a difference shows where it starts.
const shown = (value) => {
  const text = JSON.stringify(value);
  return text.length > 160 ? `${text.slice(0, 160)}… (${text.length} characters)` : text;
};

let cases = 0;
let fields = 0;
const differences = [];
const compare = (origin, field, wasm, native) => {
  ++fields;
  if (!same(wasm, native))
    differences.push(`${origin}: ${field}: module ${shown(wasm)}, native ${shown(native)}`);
};

const lines = createInterface({ input: createReadStream(casesPath), crlfDelay: Infinity });
for await (const line of lines) {
  if (line === "")
    continue;
  const c = JSON.parse(line);
  ++cases;
  c.answers.forEach((answer, box) => {
    const normalised = core.normalise(answer);
    compare(c.origin, `normalise ${box}`, normalised, c.normalised[box]);
    compare(c.origin, `classify ${box}`, core.classify(box, normalised), c.credit[box]);
  });
  c.keywords.forEach((keyword, arrow) => {
    compare(c.origin, `flip ${arrow}`, core.flip(arrow, keyword), c.flipped[arrow]);
    compare(c.origin, `isCorrect ${arrow}`, core.isCorrect(arrow, keyword), c.correct[arrow]);
  });
  const marked = core.markExercise(c.answers, c.keywords, c.separator);
  for (const field of ["points", "mark", "fullyCorrect", "pointsCaption", "markCaption"])
    compare(c.origin, field, marked[field], c[field]);
}

console.log(`${cases} cases, ${fields} results compared, ${differences.length} differ`);

// A cross-check only: the browser's own upper-casing follows a newer Unicode than the rules.
const newer = [];
for (let code = 0; code <= 0x10ffff; ++code) {
  if ((code >= 0xd800 && code <= 0xdfff) || code === 0x20)
    continue;
  const text = String.fromCodePoint(code);
  if (core.normalise(text) !== text.toUpperCase())
    newer.push(code.toString(16).toUpperCase().padStart(4, "0"));
}
console.log(`the browser's toUpperCase differs from the rules on ${newer.length} code points` +
            (newer.length > 0 ? `: U+${newer.slice(0, 8).join(", U+")}${newer.length > 8 ? "…" : ""}` : ""));
for (const difference of differences.slice(0, 20))
  console.log(`  ${difference}`);
if (cases === 0 || differences.length > 0)
  process.exit(1);
