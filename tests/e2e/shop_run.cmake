# Spending coins through the executable: with 1000 coins at player level 5 the player opens the
# levels screen, buys the sentry's first upgrade, opens the shop, buys the second hat and plays;
# the hero wears the hat and the sentry stays 6 s longer. Back in the menu a full reset leaves
# the shops' first-launch balance and the default screen.
# Called with -DVELORRA=<exe> -DINPUT=<input timeline> -DWORK=<scratch folder>.

function(run_game frames out)
  file(REMOVE_RECURSE "${WORK}/prefs")
  execute_process(
    COMMAND "${VELORRA}" --headless --frames ${frames} --dt 0.0166667 --seed 1 --prefs "${WORK}/prefs"
            --pref Money=float:1000 --pref currentLevel=int:5 --input "${INPUT}" --dump "${WORK}/dump-${frames}.json"
            --quiet
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "velorra failed (${rc}): ${stdout} ${stderr}")
  endif()
  file(READ "${WORK}/dump-${frames}.json" dump)
  string(JSON errors GET "${dump}" logCounts errors)
  if(errors GREATER 0)
    string(JSON log GET "${dump}" log)
    message(FATAL_ERROR "the run of ${frames} frames logged ${errors} error(s): ${log}")
  endif()
  set(${out} "${dump}" PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: expected ${expected}, got ${actual}")
  endif()
endfunction()

# The stored value under `key`, or NONE.
function(stored dump key out)
  string(JSON v ERROR_VARIABLE missing GET "${dump}" prefs ${key} value)
  if(missing)
    set(v NONE)
  endif()
  set(${out} "${v}" PARENT_SCOPE)
endfunction()

# Field `field` of component `component` on the object at `path` (or "activeSelf" with an empty
# component), NOTFOUND when there is no such object.
function(object_field dump path component field out)
  string(JSON count LENGTH "${dump}" objects)
  math(EXPR last "${count} - 1")
  set(result NOTFOUND)
  foreach(i RANGE ${last})
    string(JSON p GET "${dump}" objects ${i} path)
    if(p STREQUAL path)
      if(component STREQUAL "")
        string(JSON result GET "${dump}" objects ${i} ${field})
      else()
        string(JSON result GET "${dump}" objects ${i} components ${component} ${field})
      endif()
      break()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

run_game(450 d)
string(JSON scene GET "${d}" scene)
expect("scene while playing" "${scene}" "Game")
object_field("${d}" "Hero/Parts/Hat" SpriteRenderer sprite hat)
expect("the hero's hat" "${hat}" "hero_hat_1")
object_field("${d}" "Sentry" DeActiveWaitSentry DeActivetime sentry)
expect("the sentry's lifetime (15 s and one step)" "${sentry}" "21.0")
foreach(pair "Money;750.0" "SentryLevel;1" "PlayerHatIndex;1" "hatItem1;1" "currentLevel;5" "WaterLevel;NONE")
  list(GET pair 0 key)
  list(GET pair 1 value)
  stored("${d}" ${key} v)
  expect("stored ${key}" "${v}" "${value}")
endforeach()

run_game(900 d)
string(JSON scene GET "${d}" scene)
expect("scene after the reset" "${scene}" "VLRStartMenu")
stored("${d}" Money money)
expect("the balance after the reset (the shops' first-launch balance)" "${money}" "300.0")
foreach(key SentryLevel PlayerHatIndex hatItem1 currentLevel)
  stored("${d}" ${key} v)
  expect("stored ${key} after the reset" "${v}" "NONE")
endforeach()
set(levels "PlayerLevelsCanvas/Base TUT/Line H2/Level Button")
object_field("${d}" "${levels}/Lock5" "" activeSelf lock)
expect("the level 5 lock after the reset" "${lock}" "ON")
object_field("${d}" "${levels}/Lvl5/Upgrade1" "" activeSelf up)
expect("the sentry's first upgrade button after the reset" "${up}" "ON")
object_field("${d}" "ShopCanvas/HatPanel/Grid/hatItem1/Text" Text text price)
expect("the second hat's price after the reset" "${price}" "150")
