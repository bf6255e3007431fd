# Plays scripts one after another in the program, headless and small, over the shipped assets,
# with one fresh data folder for all of them: a later run starts where an earlier one saved.
#   cmake -DLANTERN=<program> -DWORK=<scratch dir> -DSCRIPTS=<script>[,<script>...]
#         [-DSIZE=<WxH, default 320x180>] [-DFRAMES=<frame cap per run, default 400000>]
#         -DASSETS=<assets dir> -P RunPlaythrough.cmake
if(NOT DEFINED SIZE)
  set(SIZE 320x180)
endif()
if(NOT DEFINED FRAMES)
  set(FRAMES 400000)
endif()
string(REPLACE "," ";" scripts "${SCRIPTS}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(run 0)
foreach(script ${scripts})
  math(EXPR run "${run} + 1")
  set(log ${WORK}/run-${run}.log)
  execute_process(
    COMMAND ${LANTERN} --headless --size ${SIZE} --frames ${FRAMES} --assets ${ASSETS}
            --data-dir ${WORK}/data --log ${log} --script ${script}
    OUTPUT_QUIET ERROR_QUIET
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(STRINGS ${log} lines)
    list(LENGTH lines count)
    math(EXPR from "${count} - 30")
    if(from LESS 0)
      set(from 0)
    endif()
    list(SUBLIST lines ${from} 30 tail)
    list(JOIN tail "\n" tail)
    message(FATAL_ERROR "${script}: exit code ${rc}; the end of its log (${log}):\n${tail}")
  endif()
  message(STATUS "${script}: passed")
endforeach()
