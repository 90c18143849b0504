// Checks an exercise file with the exercise loader (the tools module) before a page is built from
// it, and that the pictures it does not carry lie beside it (the module has no files): prints
// each fault, "FILE: where: what", as the loader words them, and exits with 1 if there is any. The page's core
// reads the file unchecked: this check is what makes that safe.
// Usage: node check-exercise.mjs TOOLS_JS EXERCISE_JSON
import { readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';

const [toolsPath, exercisePath] = process.argv.slice(2);
const createExerciseTools = createRequire(import.meta.url)(resolve(toolsPath));
const tools = await createExerciseTools();
let text;
try {
  text = readFileSync(exercisePath, 'utf8');
} catch (failure) {
  console.error(`${exercisePath}: cannot read it: ${failure.message}`);
  process.exit(1);
}
const faults = tools.check(text);
if (faults.length === 0) {
  const { pictures, pictureFiles = {} } = JSON.parse(text);
  pictures.forEach((name, index) => {
    if (!Object.hasOwn(pictureFiles, name) && !statSync(join(dirname(exercisePath), name), { throwIfNoEntry: false })?.isFile())
      faults.push(`pictures[${index}]: "${name}" is not beside the exercise file`);
  });
}
for (const fault of faults)
  console.error(`${exercisePath}: ${fault}`);
process.exit(faults.length > 0 ? 1 : 0);
