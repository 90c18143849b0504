// The exercise tools as JavaScript functions, over the module's C interface (tools.cpp).
// Added to the module object that createExerciseTools() resolves to:
//
//   tools.check(fileText) -> [fault, ...]
//     The loader's faults in an exercise file's text, a text each: none when the file is whole.
//     Check a file before writing its page: the page's core reads it unchecked.
//
//   tools.writePage({template, style, core, scorm, script, font, exercise, pictures})
//       -> Uint8Array (the page, UTF-8)
//     template: web/page/index.html; style: web/page/style.css; core: the core module
//     (exercise-core.js, its wasm inlined); scorm: web/page/scorm.js; script:
//     web/page/exercise.js; font: the font's WOFF2 subset in base64; exercise: the exercise
//     file's text; pictures: {"name.svg": its SVG text, ...} for every picture the file lists
//     and does not carry itself (pictureFiles): the carried ones need no symbol.
//     Texts are strings or Uint8Arrays of their UTF-8 bytes. The font is the one file not in
//     the sources: build-page.mjs subsets the installed font (pyftsubset) and keeps it in
//     build/web/web/fonts/; the same bytes give the same page. Throws an Error saying what
//     stopped it.
//
//   tools.writePackage(page, {manifestTemplate, licence, copyright}) -> Uint8Array (a zip)
//     The SCORM 1.2 package of a page (a Uint8Array as writePage gives it, or a string):
//     manifestTemplate: web/scorm/imsmanifest.xml; licence: LICENSE; copyright:
//     debian/copyright. Throws an Error saying what stopped it.
//
//   tools.suggestVariants(answer) -> [spelling, ...]
//     Other spellings a teacher may accept beside an answer.
//
//   tools.normalise(answer) -> string
//     The answer as the marking compares it: two answers are one for the marking exactly when
//     their normalised forms are the same.
//
//   tools.limits() -> {fileBytes, pictureBytes, pictureSide}
//   tools.pictureKinds() -> [{ending: ".svg", type: "image/svg+xml"}, ...]
//     The exercise format's limits on a file and a picture, and the kinds of picture it takes.
//
// The same parts give the same bytes, in node at build time (web/build-page.mjs) as in a browser.

const toolsBytes = (value) => (value instanceof Uint8Array
  ? value : new TextEncoder().encode(value === undefined ? "" : String(value)));

// Calls a C function with a text's bytes copied into the module's memory, freed after.
const toolsWithBytes = (value, call) => {
  const bytes = toolsBytes(value);
  const address = Module._malloc(bytes.length + 1);
  try {
    HEAPU8.set(bytes, address);
    return call(address, bytes.length);
  } finally {
    Module._free(address);
  }
};

const toolsResult = () => {
  const first = Module._tools_result();
  return HEAPU8.slice(first, first + Module._tools_result_length());
};

const toolsGive = (status) => {
  const result = toolsResult();
  if (status !== 0)
    throw new Error(new TextDecoder().decode(result));
  return result;
};

// Hands over parts first, first + 1, ... (tools.cpp numbers them); one left out is empty.
const toolsSetParts = (first, texts) => texts.forEach((value, index) => {
  toolsWithBytes(value,
    (address, length) => Module._tools_set_part(first + index, address, length));
});

Module["check"] = (fileText) => {
  const faults = toolsWithBytes(fileText,
    (address, length) => Module._tools_check(address, length));
  if (faults === 0)
    return [];
  return new TextDecoder().decode(toolsResult()).split("\n").filter((line) => line !== "");
};

Module["writePage"] = (parts) => {
  // (Named one by one: this emscripten's minifier loses destructured names.)
  toolsSetParts(0, [parts.template, parts.style, parts.core, parts.scorm, parts.script,
    parts.font, parts.exercise]);
  const pictures = parts.pictures || {};
  Module._tools_clear_pictures();
  Object.keys(pictures).forEach((name) => {
    toolsWithBytes(name, (nameAddress, nameLength) => toolsWithBytes(pictures[name],
      (svgAddress, svgLength) =>
        Module._tools_add_picture(nameAddress, nameLength, svgAddress, svgLength)));
  });
  return toolsGive(Module._tools_write_page());
};

Module["writePackage"] = (page, parts) => {
  toolsSetParts(7, [parts.manifestTemplate, parts.licence, parts.copyright]);
  return toolsGive(toolsWithBytes(page,
    (address, length) => Module._tools_write_package(address, length)));
};

// Calls a C function with a text's UTF-16 units copied into the module's memory, freed after.
const toolsWithUnits = (value, call) => {
  const text = String(value);
  const address = Module._malloc(2 * text.length + 2);
  try {
    for (let i = 0; i < text.length; ++i)
      HEAPU16[(address >> 1) + i] = text.charCodeAt(i);
    return call(address, text.length);
  } finally {
    Module._free(address);
  }
};

// What the last call on UTF-16 units gave, unit for unit.
const toolsUnits = () => {
  const first = Module._tools_units() >> 1;
  let text = "";
  for (let start = 0; start < Module._tools_units_length(); start += 8192)
    text += String.fromCharCode(...HEAPU16.subarray(first + start,
      first + Math.min(Module._tools_units_length(), start + 8192)));
  return text;
};

// Other spellings the teacher may accept beside an answer (core/authoring/variants.h), none of
// which the marking already takes for it.
Module["suggestVariants"] = (answer) => {
  if (toolsWithUnits(answer, Module._tools_suggest_variants) === 0)
    return [];
  return toolsUnits().split("\n").filter((line) => line !== "");
};

// An answer as the marking compares it (core/rules/answers.h): two answers the marking takes
// for one have the same normalised form.
Module["normalise"] = (answer) => {
  toolsWithUnits(answer, Module._tools_normalise);
  return toolsUnits();
};

// The exercise format's limits that a teacher's picture or file must keep to:
// {fileBytes, pictureBytes, pictureSide} (the largest width or height, in pixels).
let toolsLimits;
Module["limits"] = () => {
  if (toolsLimits === undefined) {
    Module._tools_limits();
    toolsLimits = JSON.parse(new TextDecoder().decode(toolsResult()));
  }
  return toolsLimits;
};

// The kinds of picture an exercise can show: [{ending: ".svg", type: "image/svg+xml"}, ...].
let toolsPictureKinds;
Module["pictureKinds"] = () => {
  if (toolsPictureKinds === undefined) {
    Module._tools_picture_kinds();
    toolsPictureKinds = new TextDecoder().decode(toolsResult()).split("\n")
      .filter((line) => line !== "").map((line) => {
        // (Named one by one: this emscripten's minifier loses shorthand names.)
        const halves = line.split(" ");
        return { ending: halves[0], type: halves[1] };
      });
  }
  return toolsPictureKinds;
};
