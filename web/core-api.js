// The exercise's rules and design as JavaScript functions, over the module's C interface
// (bindings.cpp). Added to the module object that createExerciseCore() resolves to.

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

let designed = null;

Module['normalise'] = (raw) => resultText(withText(raw, Module._core_normalise));
Module['classify'] = (box, normalised) =>
  withText(normalised, (text, length) => Module._core_classify(box, text, length));
Module['flip'] = (arrow, keyword) =>
  resultText(withText(keyword, (text, length) => Module._core_flip(arrow, text, length)));
Module['isCorrect'] = (arrow, keyword) =>
  withText(keyword, (text, length) => Module._core_is_correct(arrow, text, length)) !== 0;
// answers: nine texts by box number; keywords: those of Image2 to Image5.
Module['markExercise'] = (answers, keywords, decimalSeparator) => {
  const texts = [...Array(9).keys()].map((box) => answers[box] ?? '')
    .concat([...Array(4).keys()].map((arrow) => keywords[arrow] ?? ''), [decimalSeparator]);
  texts.forEach((text, slot) =>
    withText(text, (address, length) => Module._core_set_marking_text(slot, address, length)));
  return JSON.parse(resultText(Module._core_mark()));
};
Module['design'] = () => {
  designed ??= JSON.parse(resultText(Module._core_design()));
  return designed;
};
Module['direction'] = (keyword) =>
  Module['design']().directions.find((direction) => direction.keyword === keyword) ?? null;
