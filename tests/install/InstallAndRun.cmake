# Installs the build into a fresh prefix and plays the installed program headless for a few frames
# from an unrelated working directory, without --assets: it must find its assets beside its own
# folder and leave them as they were. Then checks what the desktop reads: the desktop entry, the
# software-centre metadata, the icons and the manual page.
#   cmake -DBUILD=DIR -DWORK=DIR -DAPP_ID=ID -DDESKTOP_FILE_VALIDATE=PROGRAM -DAPPSTREAMCLI=PROGRAM
#         -P InstallAndRun.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install into ${prefix} failed (${rc})")
endif()

set(share ${prefix}/share)
foreach(file bin/lantern share/lantern/Scenes/build.json share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml share/icons/hicolor/scalable/apps/${APP_ID}.svg
             share/icons/hicolor/256x256/apps/${APP_ID}.png share/man/man6/lantern.6
             share/doc/lantern/copyright share/doc/lantern/licenses/nlohmann-json
             share/doc/lantern/licenses/glm)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
endforeach()
foreach(file share/lantern/STORY.md share/lantern/Audio/Test share/lantern/Shaders/Test-Broken.frag)
  if(EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installation holds ${file}, which the game does not use")
  endif()
endforeach()

# Every file of the assets with its time and size, to see that a run leaves them as they were.
function(snapshot out)
  file(GLOB_RECURSE files LIST_DIRECTORIES true ${share}/lantern/*)
  list(SORT files)
  set(result "")
  foreach(f IN LISTS files)
    file(TIMESTAMP ${f} stamp "%s")
    set(size "")
    if(NOT IS_DIRECTORY ${f})
      file(SIZE ${f} size)
    endif()
    string(APPEND result "${f} ${stamp} ${size}\n")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
snapshot(before)

# A working directory with an assets folder of its own that must not be taken for the game's.
file(MAKE_DIRECTORY ${WORK}/elsewhere/assets/Scenes ${WORK}/home ${WORK}/data ${WORK}/cache)
file(WRITE ${WORK}/elsewhere/assets/Scenes/build.json "[\"NoSuchScene\"]")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/data
          XDG_CACHE_HOME=${WORK}/cache
          ${prefix}/bin/lantern --headless --frames 30 --size 320x180
          --log ${WORK}/run.log --screenshot ${WORK}/shot.png
  WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program exited with ${rc}; see ${WORK}/run.log")
endif()
file(READ ${WORK}/run.log log)
foreach(fault "assets not found" "scene not found" "no scenes in the build list" "sprite missing"
              "sprite unreadable" "shader not found" "template unreadable")
  string(FIND "${log}" "${fault}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the installed program logged '${fault}':\n${log}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${WORK}/data/lantern)
  message(FATAL_ERROR "the installed program made no data folder under XDG_DATA_HOME")
endif()
snapshot(after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the run changed the installed assets")
endif()

# The 256 px icon: a PNG whose header says 256 × 256.
file(READ ${share}/icons/hicolor/256x256/apps/${APP_ID}.png header LIMIT 24 HEX)
if(NOT header STREQUAL "89504e470d0a1a0a0000000d494844520000010000000100")
  message(FATAL_ERROR "the PNG icon is not a 256 x 256 PNG (header ${header})")
endif()

if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate and appstreamcli are needed (packages desktop-file-utils, appstream)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${share}/applications/${APP_ID}.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                        ${share}/metainfo/${APP_ID}.metainfo.xml
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate:\n${out}")
endif()

# The manual page reads without a warning and lists the options of --help.
execute_process(COMMAND groff -k -man -Tutf8 -ww -z ${share}/man/man6/lantern.6
                RESULT_VARIABLE rc ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff reads the manual page with warnings:\n${warnings}")
endif()
file(READ ${share}/man/man6/lantern.6 page)
foreach(option "\\-\\-data\\-dir" "\\-\\-assets" "\\-\\-version" "\\-\\-help")
  string(FIND "${page}" "\\fB${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page does not list ${option}")
  endif()
endforeach()
