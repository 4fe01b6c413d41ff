# What the scripted end-to-end runs share: running the game headless and reading its state dumps.
# The scripts are called with -DVELORRA=<exe> -DWORK=<scratch folder> (and their own -D values).

# Runs the game headless and quiet for `frames` frames of 1/60 s with seed 1 on the preferences
# in ${WORK}/<prefs> (emptied first, unless KEEP_PREFS is given) and the further arguments; fails
# the script unless it exits with 0 and logs no error. The dump's text goes into `out` (and stays
# in ${WORK}/dump-<prefs>-<frames>.json).
function(run_game frames prefs out)
  cmake_parse_arguments(PARSE_ARGV 3 run "KEEP_PREFS" "" "")
  if(NOT run_KEEP_PREFS)
    file(REMOVE_RECURSE "${WORK}/${prefs}")
  endif()
  set(dump_file "${WORK}/dump-${prefs}-${frames}.json")
  execute_process(
    COMMAND "${VELORRA}" --headless --frames ${frames} --dt 0.0166667 --seed 1 --prefs "${WORK}/${prefs}"
            --dump "${dump_file}" --quiet ${run_UNPARSED_ARGUMENTS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "velorra failed (${rc}): ${stdout} ${stderr}")
  endif()
  file(READ "${dump_file}" dump)
  string(JSON errors GET "${dump}" logCounts errors)
  if(errors GREATER 0)
    string(JSON log GET "${dump}" log)
    message(FATAL_ERROR "the run of ${frames} frames logged ${errors} error(s): ${log}")
  endif()
  set(${out} "${dump}" PARENT_SCOPE)
endfunction()

# Fails the run with `what` unless `actual` is EQ (the same text as), GT or LT `expected`.
function(expect what actual op expected)
  if(op STREQUAL "EQ" AND NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}: expected ${expected}, got ${actual}")
  elseif(op STREQUAL "GT" AND NOT actual GREATER expected)
    message(FATAL_ERROR "${what}: expected more than ${expected}, got ${actual}")
  elseif(op STREQUAL "LT" AND NOT actual LESS expected)
    message(FATAL_ERROR "${what}: expected less than ${expected}, got ${actual}")
  endif()
endfunction()

# The object of the dump at `path` as JSON, or NOTFOUND.
function(find_object dump path out)
  string(JSON count LENGTH "${dump}" objects)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON p GET "${dump}" objects ${i} path)
    if(p STREQUAL path)
      string(JSON o GET "${dump}" objects ${i})
      set(${out} "${o}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} NOTFOUND PARENT_SCOPE)
endfunction()

# The value at the further arguments (`activeSelf`, `components Text text`, `position 0`) of the
# object at `path`; fails the script when there is no such object.
function(object_field dump path out)
  find_object("${dump}" "${path}" o)
  if(o STREQUAL "NOTFOUND")
    message(FATAL_ERROR "no object '${path}' in the dump")
  endif()
  string(JSON v GET "${o}" ${ARGN})
  set(${out} "${v}" PARENT_SCOPE)
endfunction()

# How many objects of the dump (anywhere in the hierarchy) have `value` as their `key` (name, tag).
function(count_objects dump key value out)
  string(JSON count LENGTH "${dump}" objects)
  math(EXPR last "${count} - 1")
  set(n 0)
  foreach(i RANGE ${last})
    string(JSON v GET "${dump}" objects ${i} ${key})
    if(v STREQUAL value)
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# The stored value under `key` (an int or float), or NONE.
function(stored dump key out)
  string(JSON v ERROR_VARIABLE missing GET "${dump}" prefs ${key} value)
  if(missing)
    set(v NONE)
  endif()
  set(${out} "${v}" PARENT_SCOPE)
endfunction()
