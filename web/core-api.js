// The exercise's rules as JavaScript functions, over the module's C interface (bindings.cpp).
// Added to the module object that createExerciseCore() resolves to.

// Writes a text into the module's memory as UTF-16 units, unit for unit, for the call's length.
function withText(text, call) {
  const units = String(text);
  const address = Module._malloc(units.length * 2 + 2);
  try {
    const first = address >> 1;
    for (let i = 0; i < units.length; ++i)
      HEAPU16[first + i] = units.charCodeAt(i);
    return call(address, units.length);
  } finally {
    Module._free(address);
  }
}

// The last result as a string, unit for unit: a NUL inside it stays.
function resultText(length) {
  const first = Module._core_result() >> 1;
  let text = '';
  for (let start = 0; start < length; start += 8192) {
    const end = Math.min(length, start + 8192);
    text += String.fromCharCode.apply(null, HEAPU16.subarray(first + start, first + end));
  }
  return text;
}

let counts = { boxes: 0, arrows: 0 };

// Loads the exercise from its file's text, and gives the loader's faults, a text each: none
// when the exercise loaded whole. The rules below then follow that exercise's key.
Module['load'] = (fileText) => {
  const bytes = new TextEncoder().encode(String(fileText));
  const address = Module._malloc(bytes.length + 1);
  let faults;
  try {
    HEAPU8.set(bytes, address);
    faults = Module._core_load(address, bytes.length);
  } finally {
    Module._free(address);
  }
  if (faults > 0) {
    counts = { boxes: 0, arrows: 0 };
    const first = Module._core_result_utf8();
    const text = new TextDecoder().decode(
      HEAPU8.slice(first, first + Module._core_result_utf8_length()));
    return text.split('\n').filter((line) => line !== '');
  }
  const exercise = JSON.parse(fileText);
  counts = { boxes: exercise.boxes.length, arrows: exercise.arrows.length };
  return [];
};
Module['normalise'] = (raw) => resultText(withText(raw, Module._core_normalise));
Module['classify'] = (box, normalised) =>
  withText(normalised, (text, length) => Module._core_classify(box, text, length));
Module['flip'] = (arrow, keyword) =>
  resultText(withText(keyword, (text, length) => Module._core_flip(arrow, text, length)));
Module['isCorrect'] = (arrow, keyword) =>
  withText(keyword, (text, length) => Module._core_is_correct(arrow, text, length)) !== 0;
// answers: the boxes' texts by box number; keywords: the arrows', in the exercise's order.
Module['markExercise'] = (answers, keywords, decimalSeparator) => {
  const texts = [...Array(counts.boxes).keys()].map((box) => answers[box] ?? '')
    .concat([...Array(counts.arrows).keys()].map((arrow) => keywords[arrow] ?? ''),
            [decimalSeparator]);
  texts.forEach((text, slot) =>
    withText(text, (address, length) => Module._core_set_marking_text(slot, address, length)));
  return JSON.parse(resultText(Module._core_mark()));
};
