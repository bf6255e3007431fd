# Makes the Debian package of the build (as `cpack -G DEB` in the build folder does) into WORK and
# checks what a player's system reads of it: the libraries it needs declared as dependencies, and
# the program, its assets and its desktop files where the system keeps them.
#   cmake -DBUILD=DIR -DWORK=DIR -DAPP_ID=ID -P DebianPackage.cmake
file(REMOVE_RECURSE ${WORK})
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
set(cpack ${cmake_bin}/cpack)
execute_process(COMMAND ${cpack} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}")
endif()
file(GLOB packages ${WORK}/lantern_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages in ${WORK}, not one:\n${out}")
endif()

execute_process(COMMAND dpkg-deb --field ${packages} Depends Section
                OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${packages}")
endif()
foreach(need "libsdl2-2.0-0" "libsdl2-image-2.0-0" "libsdl2-ttf-2.0-0" "libsdl2-mixer-2.0-0"
             "libepoxy0" "libfontconfig1" "libstdc++6" "libc6" "libgl1" "fonts-wqy-microhei"
             "Section: games")
  string(FIND "${fields}" "${need}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not declare ${need}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
foreach(path "./usr/bin/lantern" "./usr/share/lantern/Scenes/build.json"
             "./usr/share/applications/${APP_ID}.desktop" "./usr/share/metainfo/${APP_ID}.metainfo.xml"
             "./usr/share/icons/hicolor/256x256/apps/${APP_ID}.png" "./usr/share/man/man6/lantern.6"
             "./usr/share/doc/lantern/copyright")
  string(FIND "${contents}" " ${path}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${contents}")
  endif()
endforeach()
