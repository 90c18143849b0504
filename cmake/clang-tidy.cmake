# clang-tidy, with the committed .clang-tidy, over every C++ source of ours that this build
# compiles: one test, labelled tidy, which the tidy test presets run and the others leave out.
# Any finding fails it: .clang-tidy makes every warning an error.
# Usage: exercise_add_tidy_test(NAME SOURCE_FOLDER...)
function(exercise_add_tidy_test name)
  find_program(EXERCISE_RUN_CLANG_TIDY NAMES run-clang-tidy-14 run-clang-tidy)
  find_program(EXERCISE_CLANG_TIDY NAMES clang-tidy-14 clang-tidy)
  if(NOT EXERCISE_RUN_CLANG_TIDY OR NOT EXERCISE_CLANG_TIDY)
    return()
  endif()
  set(extra_arguments)
  if(EMSCRIPTEN)
    # What em++ adds to the compile commands it is given: the target, the defines, the sysroot.
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" --cflags
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      list(APPEND extra_arguments "-extra-arg=${flag}")
    endforeach()
  endif()
  list(JOIN ARGN "|" folders)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source "${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name}
           COMMAND "${EXERCISE_RUN_CLANG_TIDY}" -clang-tidy-binary "${EXERCISE_CLANG_TIDY}"
                   -p "${CMAKE_BINARY_DIR}" -quiet -j 2 ${extra_arguments}
                   "^${source}/(${folders})/")
  set_tests_properties(${name} PROPERTIES LABELS tidy TIMEOUT 3600)
endfunction()
