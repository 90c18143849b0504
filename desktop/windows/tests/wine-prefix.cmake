# The Wine prefix WINEPREFIX of the edition's check: made afresh (-DSTEP=make), so that the
# installer's check starts from a clean system, or its Wine stopped (-DSTEP=stop), with whatever
# a failed check left running.
cmake_minimum_required(VERSION 3.25)
if("$ENV{WINEPREFIX}" STREQUAL "")
  message(FATAL_ERROR "WINEPREFIX is not set")
endif()
if(STEP STREQUAL "make")
  file(REMOVE_RECURSE "$ENV{WINEPREFIX}")
  execute_process(COMMAND wineboot --init OUTPUT_QUIET ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND wineserver -w COMMAND_ERROR_IS_FATAL ANY)
elseif(STEP STREQUAL "stop")
  # (wineserver -k fails when no server runs any more.)
  execute_process(COMMAND wineserver -k OUTPUT_QUIET ERROR_QUIET)
else()
  message(FATAL_ERROR "STEP must be make or stop")
endif()
