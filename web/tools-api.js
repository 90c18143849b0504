// The exercise tools as JavaScript functions, over the module's C interface (tools.cpp).
// Added to the module object that createExerciseTools() resolves to.

// The loader's faults in an exercise file's text, a text each: none when the file is whole.
Module['check'] = (fileText) => {
  const bytes = new TextEncoder().encode(String(fileText));
  const address = Module._malloc(bytes.length + 1);
  let faults;
  try {
    HEAPU8.set(bytes, address);
    faults = Module._tools_check(address, bytes.length);
  } finally {
    Module._free(address);
  }
  if (faults === 0)
    return [];
  const first = Module._tools_faults();
  const text = new TextDecoder().decode(
    HEAPU8.slice(first, first + Module._tools_faults_length()));
  return text.split('\n').filter((line) => line !== '');
};

// Other spellings the teacher may accept beside an answer (rules/variants.h), none of which the
// marking already takes for it.
Module['suggestVariants'] = (answer) => {
  const text = String(answer);
  const address = Module._malloc(2 * text.length + 2);
  let count;
  try {
    for (let i = 0; i < text.length; ++i)
      HEAPU16[(address >> 1) + i] = text.charCodeAt(i);
    count = Module._tools_suggest_variants(address, text.length);
  } finally {
    Module._free(address);
  }
  if (count === 0)
    return [];
  const first = Module._tools_variants() >> 1;
  return String.fromCharCode(...HEAPU16.subarray(first, first + Module._tools_variants_length()))
    .split('\n').filter((line) => line !== '');
};
