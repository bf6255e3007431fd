# Installing the game like a desktop program: the program, its assets, a desktop entry, icons,
# software-centre metadata, a manual page made from --help and the licences of what it ships;
# a Debian package of the same through CPack; and --version's build information.
include(GNUInstallDirs)

set(LANTERN_APP_ID studio.yemo.lantern)
# The date of the release PROJECT_VERSION names (metadata release entry, manual page).
set(LANTERN_DATE 2026-12-25)
set(LANTERN_COMMIT "" CACHE STRING "The commit --version names (empty: asked of git at every build)")
set(LANTERN_SCREENSHOT_URL "https://yemo-studio.example/yin-deng/screenshots" CACHE STRING
  "Where the software-centre screenshots (docs/screenshots/) are published")
set(LANTERN_MAINTAINER "YEMO STUDIO <games@yemo-studio.example>" CACHE STRING
  "The Debian package's maintainer")
set(LANTERN_LICENSE_NLOHMANN_JSON /usr/share/doc/nlohmann-json3-dev/copyright CACHE FILEPATH
  "The licence of nlohmann/json, compiled into the program")
set(LANTERN_LICENSE_GLM /usr/share/doc/libglm-dev/copyright CACHE FILEPATH
  "The licence of GLM, compiled into the program")

set(LANTERN_ASSETS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/lantern)
set(LANTERN_INSTALLED_ASSETS ${CMAKE_INSTALL_FULL_DATADIR}/lantern)
file(RELATIVE_PATH LANTERN_ASSETS_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${LANTERN_INSTALLED_ASSETS})

# The build folder's program finds the source tree's assets beside it.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/assets AND NOT IS_SYMLINK ${CMAKE_BINARY_DIR}/assets)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
endif()

# --version: written at every build, compiled into the program alone.
set(LANTERN_GENERATED ${CMAKE_BINARY_DIR}/generated)
add_custom_target(lantern_build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUT=${LANTERN_GENERATED}/BuildInfo.cpp
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cpp.in
          -DLANTERN_VERSION=${PROJECT_VERSION} -DLANTERN_COMMIT=${LANTERN_COMMIT}
          -DLANTERN_ASSETS_FROM_PROGRAM=${LANTERN_ASSETS_FROM_PROGRAM}
          -DLANTERN_INSTALLED_ASSETS=${LANTERN_INSTALLED_ASSETS}
          -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake
  BYPRODUCTS ${LANTERN_GENERATED}/BuildInfo.cpp
  VERBATIM)
target_sources(lantern PRIVATE ${LANTERN_GENERATED}/BuildInfo.cpp)
add_dependencies(lantern lantern_build_info)

# The icon, drawn from the title picture by the engine's own SVG loader.
add_library(lantern_icon OBJECT tools/icon/SquareSvg.cpp)
target_include_directories(lantern_icon PUBLIC tools)
add_executable(lantern-icon tools/icon/main.cpp)
target_link_libraries(lantern-icon PRIVATE lantern_icon lantern_platform)
if(TARGET test_icon)
  target_link_libraries(test_icon PRIVATE lantern_icon)
endif()
set(LANTERN_ICONS ${CMAKE_BINARY_DIR}/icons)
set(LANTERN_LOGO ${CMAKE_SOURCE_DIR}/assets/SpriteAtlas/Logo/Title.svg)
add_custom_command(
  OUTPUT ${LANTERN_ICONS}/${LANTERN_APP_ID}.svg ${LANTERN_ICONS}/${LANTERN_APP_ID}.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LANTERN_ICONS}
  COMMAND lantern-icon ${LANTERN_LOGO} 256 ${LANTERN_ICONS}/${LANTERN_APP_ID}.svg
          ${LANTERN_ICONS}/${LANTERN_APP_ID}.png
  DEPENDS lantern-icon ${LANTERN_LOGO}
  VERBATIM)

# The manual page, its options from the table --help prints.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/lantern.6
  COMMAND ${CMAKE_COMMAND} -DLANTERN=$<TARGET_FILE:lantern>
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/lantern.6.in -DOUT=${CMAKE_BINARY_DIR}/lantern.6
          -DLANTERN_VERSION=${PROJECT_VERSION} -DLANTERN_DATE=${LANTERN_DATE}
          -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS lantern ${CMAKE_SOURCE_DIR}/packaging/lantern.6.in ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  VERBATIM)
add_custom_target(lantern_desktop_files ALL
  DEPENDS ${LANTERN_ICONS}/${LANTERN_APP_ID}.svg ${LANTERN_ICONS}/${LANTERN_APP_ID}.png
          ${CMAKE_BINARY_DIR}/lantern.6)

configure_file(packaging/lantern.desktop.in ${CMAKE_BINARY_DIR}/packaging/${LANTERN_APP_ID}.desktop
  @ONLY)
configure_file(packaging/lantern.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${LANTERN_APP_ID}.metainfo.xml @ONLY)

install(TARGETS lantern RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Everything the game reads; the story plan and the test-only clips and shaders stay behind.
install(DIRECTORY assets/ DESTINATION ${LANTERN_ASSETS_INSTALL_DIR}
  REGEX "/assets/STORY\\.md$" EXCLUDE
  REGEX "/Audio/Test$" EXCLUDE
  REGEX "/Shaders/Test-[^/]*$" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${LANTERN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${LANTERN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LANTERN_ICONS}/${LANTERN_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${LANTERN_ICONS}/${LANTERN_APP_ID}.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_BINARY_DIR}/lantern.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(pair "nlohmann-json=${LANTERN_LICENSE_NLOHMANN_JSON}" "glm=${LANTERN_LICENSE_GLM}")
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${pair}")
  if(EXISTS "${CMAKE_MATCH_2}")
    install(FILES "${CMAKE_MATCH_2}" DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses
      RENAME ${CMAKE_MATCH_1})
  else()
    message(WARNING "the licence of ${CMAKE_MATCH_1} (${CMAKE_MATCH_2}) is missing; an installation lacks it")
  endif()
endforeach()

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME lantern)
set(CPACK_PACKAGE_VENDOR "YEMO STUDIO")
set(CPACK_PACKAGE_CONTACT "${LANTERN_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Yin Deng (引灯), a horror and mystery adventure in Chinese")
set(CPACK_PACKAGE_DESCRIPTION "A single-player 2D side-scrolling horror and mystery adventure, \
told in Chinese: walk a mountain village at night, read and answer dialogs, carry items in a \
bag and solve hand-made puzzles.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads without linking it: OpenGL and EGL (through libepoxy) and the CJK font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-wqy-microhei")
include(CPack)

# The installed game, run from elsewhere; and the Debian package's dependencies and contents. The
# two take turns: both install from the build folder, which keeps one install manifest.
add_test(NAME program_version COMMAND lantern --version)
set_tests_properties(program_version PROPERTIES PASS_REGULAR_EXPRESSION
  "^lantern ${PROJECT_VERSION} \\(commit ([0-9a-f]+(-dirty)?|unknown)\\)\n$")
find_program(LANTERN_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(LANTERN_APPSTREAMCLI appstreamcli)
add_test(NAME install_and_run
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/install-test
          -DAPP_ID=${LANTERN_APP_ID}
          -DDESKTOP_FILE_VALIDATE=${LANTERN_DESKTOP_FILE_VALIDATE}
          -DAPPSTREAMCLI=${LANTERN_APPSTREAMCLI}
          -P ${CMAKE_SOURCE_DIR}/tests/install/InstallAndRun.cmake)
add_test(NAME install_debian_package
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/package-test
          -DAPP_ID=${LANTERN_APP_ID}
          -P ${CMAKE_SOURCE_DIR}/tests/install/DebianPackage.cmake)
set_tests_properties(install_and_run install_debian_package
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 600
             RESOURCE_LOCK lantern_install_manifest)
