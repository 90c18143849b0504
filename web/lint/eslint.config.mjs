// eslint over the page's and the editor's scripts, the build scripts, the tests and the
// benchmarks (web/tests/CMakeLists.txt runs it, from the project's folder): eslint's recommended
// rules, and one style of quotes, of semicolons and of constant names.
import js from "@eslint/js";
import globals from "globals";

// camelCase, or UPPER_CASE for a constant.
const NAMES = "^([a-z_$][a-zA-Z0-9$]*|[A-Z][A-Z0-9_]*)$";

export default [
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022 },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    rules: {
      quotes: ["error", "double", { avoidEscape: true }],
      semi: ["error", "always"],
      eqeqeq: ["error", "always", { null: "ignore" }],
      "no-var": "error",
      "prefer-const": "error",
      "id-match": ["error", NAMES, { properties: false, onlyDeclarations: true }],
    },
  },
  // The pupil's page: plain scripts, over the core's module.
  {
    files: ["web/page/*.js"],
    languageOptions: { sourceType: "script",
      globals: { ...globals.browser, createExerciseCore: "readonly" } },
  },
  // What emscripten appends to each module, inside its factory.
  {
    files: ["web/core-api.js", "web/tools-api.js"],
    languageOptions: { sourceType: "script",
      globals: { ...globals["shared-node-browser"], Module: "writable", HEAPU8: "readonly",
        HEAPU16: "readonly" } },
  },
  // The build's own function, appended after tools-api.js, whose helpers it uses.
  {
    files: ["web/tools-file-api.js"],
    languageOptions: { sourceType: "script",
      globals: { ...globals["shared-node-browser"], Module: "writable", toolsWithBytes: "readonly",
        toolsResult: "readonly", toolsGive: "readonly" } },
  },
  // The editor's modules, which build-editor.mjs puts after the tools module's script.
  {
    files: ["web/editor/*.js"],
    languageOptions: { sourceType: "module",
      globals: { ...globals.browser, createExerciseTools: "readonly" } },
  },
  // The build scripts, the tests and the benchmarks run in node; the tests' and benchmarks'
  // functions that a browser runs see a page's globals.
  {
    files: ["web/**/*.mjs", "bench/web/*.mjs"],
    languageOptions: { sourceType: "module", globals: globals.node },
  },
  {
    files: ["web/tests/*.mjs", "bench/web/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
