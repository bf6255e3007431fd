# Plays scripts one after another in the program, headless and small, over the shipped assets,
# with one fresh data folder for all of them: a later run starts where an earlier one saved.
#   cmake -DLANTERN=<program> -DWORK=<scratch dir> -DSCRIPTS=<script>[,<script>...]
#         [-DSIZE=<WxH, default 320x180>] [-DFRAMES=<frame cap per run, default 400000>]
#         [-DRENDERER=<null (default): the game's logic without pictures | gl>]
#         [-DEND_STATE=<file the last run writes its end state to>]
#         [-DDEV_START=ON] -DASSETS=<assets dir> -P RunPlaythrough.cmake
# With DEV_START each script starts with the developer start written in its header: the options
# after "# dev-start:", continued on the comment lines below it that begin with "#   --".
if(NOT DEFINED SIZE)
  set(SIZE 320x180)
endif()
if(NOT DEFINED FRAMES)
  set(FRAMES 400000)
endif()
if(NOT DEFINED RENDERER)
  set(RENDERER null)
endif()
string(REPLACE "," ";" scripts "${SCRIPTS}")
list(LENGTH scripts runs)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(run 0)
foreach(script ${scripts})
  math(EXPR run "${run} + 1")
  set(log ${WORK}/run-${run}.log)
  set(options "")
  if(DEV_START)
    file(STRINGS ${script} header REGEX "^# (dev-start:|  +--)")
    set(reading OFF)
    foreach(line ${header})
      if(line MATCHES "^# dev-start:(.*)")
        set(reading ON)
        string(APPEND options " ${CMAKE_MATCH_1}")
      elseif(reading AND line MATCHES "^#  +(--.*)")
        string(APPEND options " ${CMAKE_MATCH_1}")
      endif()
    endforeach()
    separate_arguments(options UNIX_COMMAND "${options}")
  endif()
  if(DEFINED END_STATE AND run EQUAL runs)
    list(APPEND options --end-state ${END_STATE})
  endif()
  execute_process(
    COMMAND ${LANTERN} --headless --renderer ${RENDERER} --size ${SIZE} --frames ${FRAMES} --assets ${ASSETS}
            --data-dir ${WORK}/data --log ${log} --script ${script} ${options}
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
  message(STATUS "${script}: passed (${RENDERER} renderer)")
endforeach()
