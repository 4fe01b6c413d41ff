# The whole loop through the executable: logo -> start menu (Arabic chosen, help closed, play)
# -> game -> game over -> the menu key -> start menu -> play again; then a second launch on the
# same stored preferences starts in Arabic. Each step is a run of its own length of the same
# deterministic timeline, checked in its dump.
# Called with -DVELORRA=<exe> -DINPUT=<input timeline> -DWORK=<scratch folder>.

function(run_game frames prefs out)
  execute_process(
    COMMAND "${VELORRA}" --headless --frames ${frames} --dt 0.0166667 --seed 1 --prefs "${WORK}/${prefs}"
            --input "${INPUT}" --dump "${WORK}/dump-${frames}.json" --quiet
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

# Whether the object at `path` is switched on itself in the dump (ON, OFF or NOTFOUND); also
# counts the objects tagged "Music" into music_objects.
function(object_active dump path out)
  string(JSON count LENGTH "${dump}" objects)
  math(EXPR last "${count} - 1")
  set(result NOTFOUND)
  set(musics 0)
  foreach(i RANGE ${last})
    string(JSON p GET "${dump}" objects ${i} path)
    string(JSON tag GET "${dump}" objects ${i} tag)
    if(tag STREQUAL "Music")
      math(EXPR musics "${musics} + 1")
    endif()
    if(p STREQUAL path)
      string(JSON result GET "${dump}" objects ${i} activeSelf)
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
  set(music_objects ${musics} PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: expected ${expected}, got ${actual}")
  endif()
endfunction()

# Stored int or float under `key`, or NONE.
function(stored dump key out)
  string(JSON type ERROR_VARIABLE missing GET "${dump}" prefs ${key} value)
  if(missing)
    set(type NONE)
  endif()
  set(${out} "${type}" PARENT_SCOPE)
endfunction()

# step frames scene  path-to-check  its-activity  Language  skullsCollected  music-clip
foreach(step
    "150;Preload;Canvas/Logo;ON;NONE;NONE"
    "220;VLRStartMenu;Canvas/Prompt AR;ON;1;NONE"
    "300;Game;HUD/PauseCanvas/Arabic;ON;1;NONE"
    "400;Game;HUD/GameOverCanvas;ON;1;0"
    "460;VLRStartMenu;Canvas/Prompt EN;OFF;1;0"
    "600;Game;HUD/GameOverCanvas;OFF;1;0")
  list(GET step 0 frames)
  list(GET step 1 scene)
  list(GET step 2 path)
  list(GET step 3 active)
  list(GET step 4 language)
  list(GET step 5 skulls)
  file(REMOVE_RECURSE "${WORK}/prefs")
  run_game(${frames} prefs d)
  string(JSON name GET "${d}" scene)
  expect("scene after ${frames} frames" "${name}" "${scene}")
  object_active("${d}" "${path}" a)
  expect("${path} after ${frames} frames" "${a}" "${active}")
  stored("${d}" Language l)
  expect("stored language after ${frames} frames" "${l}" "${language}")
  stored("${d}" skullsCollected s)
  expect("stored skulls after ${frames} frames" "${s}" "${skulls}")
  if(NOT scene STREQUAL "Preload")
    expect("music objects after ${frames} frames" "${music_objects}" 1)
  endif()
endforeach()

# The menu music plays on into the game.
set(clip NONE)
string(JSON count LENGTH "${d}" objects)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON tag GET "${d}" objects ${i} tag)
  if(tag STREQUAL "Music")
    string(JSON clip GET "${d}" objects ${i} components AudioSource clip)
  endif()
endforeach()
expect("music in the game" "${clip}" "music_menu")

# A second launch on the stored preferences of the last run: the menu is in Arabic at once.
execute_process(
  COMMAND "${VELORRA}" --headless --scene VLRStartMenu --frames 3 --seed 1 --prefs "${WORK}/prefs"
          --dump "${WORK}/relaunch.json" --quiet
  RESULT_VARIABLE rc)
expect("relaunch exit code" "${rc}" 0)
file(READ "${WORK}/relaunch.json" d)
object_active("${d}" "Canvas/Prompt AR" a)
expect("Arabic prompt after a relaunch" "${a}" ON)
object_active("${d}" "Canvas/HelpPanel" a)
expect("first-run help after a relaunch" "${a}" OFF)
