# lantern-savecheck on small folders: what it says and its exit status.
#   cmake -DCHECK=<lantern-savecheck> -DWORK=<scratch dir> -P SaveCheck.cmake
file(REMOVE_RECURSE ${WORK})

function(expect name status text)
  execute_process(COMMAND ${CHECK} ${WORK}/${name} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL status)
    message(FATAL_ERROR "${name}: exit status ${rc}, not ${status}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no '${text}' in\n${out}${err}")
  endif()
endfunction()

# A folder never played in: nothing to resume, nothing wrong.
file(MAKE_DIRECTORY ${WORK}/empty)
expect(empty 0 "offered\n")

# The store offers slot 2 but its file is gone.
file(WRITE ${WORK}/lost/prefs.json "{\"ints\": {\"SaveGame2\": 1, \"Charter\": 2}, \"strings\": {}}")
expect(lost 1 "fault slot 2 is offered but cannot be read")
expect(lost 1 "charter 2")

# A store that is not JSON: kept aside, and a fault (a save never leaves one).
file(WRITE ${WORK}/torn/prefs.json "{\"ints\": {\"SaveGa")
expect(torn 1 "fault the store could not be read")

# A slot file that is not a save: kept aside by the repair, and named.
file(WRITE ${WORK}/damaged/game_SaveData/GameData1.txt "not a save")
expect(damaged 0 "kept-aside ")

# No folder at all.
expect(missing 2 "not a data folder")
