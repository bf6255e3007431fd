# Writes the build's version, commit and installed assets folder into OUT (a C++ source), run at
# every build so the commit is never stale; the file is rewritten only when its text changes.
#   cmake -DSOURCE=DIR -DOUT=FILE -DTEMPLATE=FILE -DLANTERN_VERSION=V -DLANTERN_COMMIT=C
#         -DLANTERN_ASSETS_FROM_PROGRAM=REL -DLANTERN_INSTALLED_ASSETS=DIR -P BuildInfo.cmake
if(NOT LANTERN_COMMIT)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} describe --always --dirty --abbrev=12
                            --exclude=*
                    OUTPUT_VARIABLE LANTERN_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE rc ERROR_QUIET)
    if(NOT rc EQUAL 0)
      set(LANTERN_COMMIT "")
    endif()
  endif()
  if(NOT LANTERN_COMMIT)
    set(LANTERN_COMMIT unknown)
  endif()
endif()
configure_file(${TEMPLATE} ${OUT} @ONLY)
