# eslint, pinned in web/lint/package-lock.json with the committed web/lint/eslint.config.mjs,
# over the page's and the editor's scripts, the build scripts, the tests and the benchmarks:
# one test, labelled tidy beside clang-tidy's, which the tidy-web preset runs. Any finding fails
# it. The pinned packages are installed first (npm ci, from npm's cache once it has them).
# Usage: exercise_add_eslint_test(NAME)
function(exercise_add_eslint_test name)
  find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
  find_program(NPM_EXECUTABLE npm)
  if(NOT NPM_EXECUTABLE)
    set(NPM_EXECUTABLE npm)
  endif()
  set(lint "${PROJECT_SOURCE_DIR}/web/lint")
  add_test(NAME ${name}_npm_packages
           COMMAND "${NPM_EXECUTABLE}" ci --no-audit --no-fund
           WORKING_DIRECTORY "${lint}")
  set_tests_properties(${name}_npm_packages PROPERTIES FIXTURES_SETUP ${name}_npm LABELS tidy)
  add_test(NAME ${name}
           COMMAND "${NODE_EXECUTABLE}" "${lint}/node_modules/eslint/bin/eslint.js"
                   --config "${lint}/eslint.config.mjs" --max-warnings 0
                   web/page web/editor "web/*.js" "web/*.mjs" "web/tests/*.mjs" "bench/web/*.mjs"
           WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}_npm LABELS tidy)
endfunction()
