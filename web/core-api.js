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
  let text = "";
  for (let start = 0; start < length; start += 8192) {
    const end = Math.min(length, start + 8192);
    text += String.fromCharCode.apply(null, HEAPU16.subarray(first + start, first + end));
  }
  return text;
}

let counts = { boxes: 0, arrows: 0 };

// Hands over the key of an exercise, as JSON.parse reads its file (checked when the page was
// built): the boxes' accepted answers, the arrows' directions, the marking's scale and wording.
// The rules below then follow that key.
Module["setKey"] = ({ boxes, arrows, marking }) => {
  Module._core_new_key(boxes.length, arrows.length);
  boxes.forEach((box, number) => {
    [box.full, box.half].forEach((answers, half) => answers.forEach((answer) =>
      withText(answer, (text, length) => Module._core_add_answer(number, half, text, length))));
  });
  arrows.forEach((arrow, number) => {
    const keywords = arrow.directions.map((direction) => direction.keyword);
    keywords.forEach((keyword) =>
      withText(keyword, (text, length) => Module._core_add_direction(number, text, length)));
    arrow.directions.forEach(({ description }, direction) => withText(description ?? "",
      (text, length) => Module._core_set_description(number, direction, text, length)));
    Module._core_set_arrow(number, keywords.indexOf(arrow.initial),
                           keywords.indexOf(arrow.scoring));
  });
  Module._core_set_scale(marking.scale, marking.outOf);
  [marking.pointsCaption, marking.markCaption].forEach((wording, caption) =>
    withText(wording, (text, length) => Module._core_set_caption(caption, text, length)));
  counts = { boxes: boxes.length, arrows: arrows.length };
};
Module["normalise"] = (raw) => resultText(withText(raw, Module._core_normalise));
Module["classify"] = (box, normalised) =>
  withText(normalised, (text, length) => Module._core_classify(box, text, length));
Module["flip"] = (arrow, keyword) =>
  resultText(withText(keyword, (text, length) => Module._core_flip(arrow, text, length)));
Module["isCorrect"] = (arrow, keyword) =>
  withText(keyword, (text, length) => Module._core_is_correct(arrow, text, length)) !== 0;
// answers: the boxes' texts by box number; keywords: the arrows', in the exercise's order.
Module["markExercise"] = (answers, keywords, decimalSeparator) => {
  const texts = [...Array(counts.boxes).keys()].map((box) => answers[box] ?? "")
    .concat([...Array(counts.arrows).keys()].map((arrow) => keywords[arrow] ?? ""),
            [decimalSeparator]);
  texts.forEach((text, slot) =>
    withText(text, (address, length) => Module._core_set_marking_text(slot, address, length)));
  return JSON.parse(resultText(Module._core_mark()));
};
