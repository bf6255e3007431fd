# Plays a script in the program, headless and without pictures, over the game's assets with the
# small content tables of tests/flow/fixtures (the rest of assets/ is linked in), with a fresh data
# folder, and checks the exit code.
#   cmake -DLANTERN=<program> -DSOURCE=<source dir> -DWORK=<scratch dir> -DSCRIPT=<script>
#         [-DEXPECT=<exit code, default 0>] [-DFRAMES=<frame cap, default 3000>]
#         [-DEXTRA="<more options, separated by spaces>"]
#         [-DEXPECT_STATE="<line>|<line>..."] -P RunScript.cmake
# With EXPECT_STATE the run writes its end state (--end-state) and each line must be in it.
cmake_policy(SET CMP0057 NEW)
if(NOT DEFINED EXPECT)
  set(EXPECT 0)
endif()
if(NOT DEFINED FRAMES)
  set(FRAMES 3000)
endif()
separate_arguments(extra UNIX_COMMAND "${EXTRA}")
if(DEFINED EXPECT_STATE)
  list(APPEND extra --end-state ${WORK}/end-state.txt)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets ${WORK}/data)
file(GLOB entries RELATIVE ${SOURCE}/assets ${SOURCE}/assets/*)
foreach(entry ${entries})
  if(NOT entry STREQUAL "Json")
    file(CREATE_LINK ${SOURCE}/assets/${entry} ${WORK}/assets/${entry} SYMBOLIC)
  endif()
endforeach()
file(CREATE_LINK ${SOURCE}/tests/flow/fixtures/Json ${WORK}/assets/Json SYMBOLIC)
execute_process(
  COMMAND ${LANTERN} --headless --renderer null --frames ${FRAMES} --assets ${WORK}/assets --data-dir ${WORK}/data
          --script ${SCRIPT} ${extra}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "${SCRIPT}: exit code ${rc}, expected ${EXPECT}")
endif()
if(DEFINED EXPECT_STATE)
  file(STRINGS ${WORK}/end-state.txt state)
  string(REPLACE "|" ";" expected "${EXPECT_STATE}")
  foreach(line ${expected})
    if(NOT line IN_LIST state)
      list(JOIN state "\n" shown)
      message(FATAL_ERROR "${SCRIPT}: the end state has no line '${line}':\n${shown}")
    endif()
  endforeach()
endif()
