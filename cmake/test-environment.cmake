# Sets environment variables of a test. Wine hands the Linux environment to Windows programs
# but keeps back every variable whose name starts with QT_, so that the build machine's Qt
# settings never reach a Windows Qt; a variable named WINEQT_... reaches them as QT_... instead.
# Usage: exercise_test_environment(TEST NAME=VALUE...)
function(exercise_test_environment test)
  set(entries)
  foreach(entry IN LISTS ARGN)
    if(WIN32 AND CMAKE_CROSSCOMPILING AND entry MATCHES "^QT_")
      string(PREPEND entry "WINE")
    endif()
    list(APPEND entries "${entry}")
  endforeach()
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${entries})
endfunction()
