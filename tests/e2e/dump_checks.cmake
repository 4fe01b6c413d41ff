# Checks shared by the scripted end-to-end runs that read state dumps.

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
