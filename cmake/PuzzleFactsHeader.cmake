# Writes a C++ header of the numbers one puzzle's facts file names, so that the puzzle's code
# takes them from the facts and never writes them a second time. Run at build time:
#   cmake -DFACTS=src/minigames/MiniGameN.facts.json -DHEADER=.../MiniGameNFacts.h -P this file
# Each table ("switches", "groups", "items") becomes a namespace of `constexpr int` named after
# its keys, "opens" the constant `opens`, and "arrival" the namespace `arrival` (`map`, `x`, `y`),
# all in `lantern::facts::minigameN`. A key that is no C++ name, or a value of the wrong kind,
# stops the build with the file and the key.
get_filename_component(name ${FACTS} NAME)
string(REGEX REPLACE "^MiniGame([0-9]+)\\.facts\\.json$" "\\1" number ${name})
file(READ ${FACTS} text)
string(JSON kind ERROR_VARIABLE fault TYPE "${text}")
if(fault OR NOT kind STREQUAL "OBJECT")
  message(FATAL_ERROR "${name}: not a JSON object")
endif()

function(whole_number key value)
  if(NOT value MATCHES "^-?[0-9]+$")
    message(FATAL_ERROR "${name}: \"${key}\" is not a whole number")
  endif()
endfunction()

set(body "")
foreach(table switches groups items)
  string(JSON count ERROR_VARIABLE missing LENGTH "${text}" ${table})
  if(missing OR count EQUAL 0)
    continue()
  endif()
  string(APPEND body "namespace ${table} {\n")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${text}" ${table} ${i})
    string(JSON value GET "${text}" ${table} ${key})
    if(NOT key MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${name}: \"${table}\": \"${key}\" is not a C++ name")
    endif()
    whole_number("${table}\": \"${key}" "${value}")
    string(APPEND body "inline constexpr int ${key} = ${value};\n")
  endforeach()
  string(APPEND body "}  // namespace ${table}\n")
endforeach()

string(JSON opens ERROR_VARIABLE missing GET "${text}" opens)
if(NOT missing)
  whole_number(opens "${opens}")
  string(APPEND body "inline constexpr int opens = ${opens};\n")
endif()

string(JSON arrival ERROR_VARIABLE missing GET "${text}" arrival)
if(NOT missing)
  string(JSON map GET "${arrival}" map)
  whole_number("arrival\": \"map" "${map}")
  string(APPEND body "namespace arrival {\ninline constexpr int map = ${map};\n")
  foreach(axis x y)
    string(JSON value GET "${arrival}" ${axis})
    if(NOT value MATCHES "^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$")
      message(FATAL_ERROR "${name}: \"arrival\": \"${axis}\" is not a number")
    endif()
    if(NOT value MATCHES "[.eE]")
      string(APPEND value ".0")
    endif()
    string(APPEND body "inline constexpr float ${axis} = ${value}f;\n")
  endforeach()
  string(APPEND body "}  // namespace arrival\n")
endif()

set(header "// Made by CMake from src/minigames/${name}: the numbers puzzle ${number} declares.
#pragma once

namespace lantern::facts::minigame${number} {

${body}
}  // namespace lantern::facts::minigame${number}
")
# Rewritten only when it changes, so that nothing is rebuilt for nothing.
file(CONFIGURE OUTPUT ${HEADER} CONTENT "${header}" @ONLY)
