# Plays the same scripts twice, once drawing every frame with OpenGL and once without pictures,
# and fails unless both runs end in the same state (map, position, switches, bag): the null
# renderer that the long playthroughs use must not change how the game plays.
#   cmake -DLANTERN=<program> -DWORK=<scratch dir> -DSCRIPTS=<script>[,<script>...]
#         [-DSIZE=<WxH>] [-DDEV_START=ON] -DASSETS=<assets dir> -P CompareRenderers.cmake
set(defines -DLANTERN=${LANTERN} -DSCRIPTS=${SCRIPTS} -DASSETS=${ASSETS})
foreach(name SIZE DEV_START)
  if(DEFINED ${name})
    list(APPEND defines -D${name}=${${name}})
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
foreach(renderer gl null)
  execute_process(
    COMMAND ${CMAKE_COMMAND} ${defines} -DRENDERER=${renderer} -DWORK=${WORK}/${renderer}
            -DEND_STATE=${WORK}/${renderer}.state -P ${CMAKE_CURRENT_LIST_DIR}/RunPlaythrough.cmake
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run with the ${renderer} renderer failed")
  endif()
  file(READ ${WORK}/${renderer}.state state_${renderer})
endforeach()
if(NOT state_gl STREQUAL state_null)
  message(FATAL_ERROR "the two renderers end in different states\n"
                      "gl:\n${state_gl}\nnull:\n${state_null}")
endif()
message(STATUS "both renderers end in the same state:\n${state_gl}")
