// Checks an exercise file with the page's own core before a page is built from it, and that its
// pictures lie beside it (the core has no files): prints each fault, "FILE: where: what", as the
// loader words them, and exits with 1 if there is any.
// Usage: node check-exercise.mjs CORE_JS EXERCISE_JSON
import { readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';

const [corePath, exercisePath] = process.argv.slice(2);
const createExerciseCore = createRequire(import.meta.url)(resolve(corePath));
const core = await createExerciseCore();
let text;
try {
  text = readFileSync(exercisePath, 'utf8');
} catch (failure) {
  console.error(`${exercisePath}: cannot read it: ${failure.message}`);
  process.exit(1);
}
const faults = core.load(text);
if (faults.length === 0) {
  JSON.parse(text).pictures.forEach((name, index) => {
    if (!statSync(join(dirname(exercisePath), name), { throwIfNoEntry: false })?.isFile())
      faults.push(`pictures[${index}]: "${name}" is not beside the exercise file`);
  });
}
for (const fault of faults)
  console.error(`${exercisePath}: ${fault}`);
process.exit(faults.length > 0 ? 1 : 0);
