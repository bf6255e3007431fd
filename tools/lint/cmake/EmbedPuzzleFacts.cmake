# Writes OUTPUT, a C++ source holding the text of every puzzle's facts file
# (src/minigames/MiniGameN.facts.json) for the content checker to read, as they stand in the
# source tree. Rewritten only when a file changes, so that nothing is rebuilt for nothing.
function(lantern_embed_puzzle_facts OUTPUT)
  file(GLOB facts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/minigames/MiniGame*.facts.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${facts})
  set(entries "")
  foreach(path ${facts})
    get_filename_component(name ${path} NAME)
    string(REGEX REPLACE "^MiniGame([0-9]+)\\.facts\\.json$" "\\1" number ${name})
    file(READ ${path} text)
    string(APPEND entries "        {${number}, \"${name}\", R\"facts(${text})facts\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${OUTPUT} CONTENT [[
// Made by CMake from src/minigames/MiniGame*.facts.json: the facts each written puzzle declares.
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

const std::vector<EmbeddedFacts>& EmbeddedPuzzleFacts() {
    static const std::vector<EmbeddedFacts> all{
@entries@    };
    return all;
}

}  // namespace lantern::lint
]] @ONLY)
endfunction()
