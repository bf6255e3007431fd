# Plays a script in the program, headless, over the game's assets with the small content tables
# of tests/flow/fixtures (the rest of assets/ is linked in), with a fresh data folder, and checks
# the exit code.
#   cmake -DLANTERN=<program> -DSOURCE=<source dir> -DWORK=<scratch dir> -DSCRIPT=<script>
#         [-DEXPECT=<exit code, default 0>] [-DFRAMES=<frame cap, default 3000>]
#         [-DEXTRA="<more options, separated by spaces>"] -P RunScript.cmake
if(NOT DEFINED EXPECT)
  set(EXPECT 0)
endif()
if(NOT DEFINED FRAMES)
  set(FRAMES 3000)
endif()
separate_arguments(extra UNIX_COMMAND "${EXTRA}")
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
  COMMAND ${LANTERN} --headless --frames ${FRAMES} --assets ${WORK}/assets --data-dir ${WORK}/data
          --script ${SCRIPT} ${extra}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "${SCRIPT}: exit code ${rc}, expected ${EXPECT}")
endif()
