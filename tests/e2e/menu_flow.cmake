# The whole loop through the executable: logo -> start menu (Arabic chosen, help closed, play)
# -> game -> game over -> the menu key -> start menu -> play again; then a second launch on the
# same stored preferences starts in Arabic. Each step is a run of its own length of the same
# deterministic timeline, checked in its dump.
# Called with -DVELORRA=<exe> -DINPUT=<input timeline> -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/dump_checks.cmake")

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
  run_game(${frames} prefs d --input "${INPUT}")
  string(JSON name GET "${d}" scene)
  expect("scene after ${frames} frames" "${name}" EQ "${scene}")
  object_field("${d}" "${path}" a activeSelf)
  expect("${path} after ${frames} frames" "${a}" EQ "${active}")
  stored("${d}" Language l)
  expect("stored language after ${frames} frames" "${l}" EQ "${language}")
  stored("${d}" skullsCollected s)
  expect("stored skulls after ${frames} frames" "${s}" EQ "${skulls}")
  if(NOT scene STREQUAL "Preload")
    count_objects("${d}" tag Music music_objects)
    expect("music objects after ${frames} frames" "${music_objects}" EQ 1)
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
expect("music in the game" "${clip}" EQ "music_menu")

# A second launch on the stored preferences of the last run: the menu is in Arabic at once.
run_game(3 prefs d KEEP_PREFS --scene VLRStartMenu)
object_field("${d}" "Canvas/Prompt AR" a activeSelf)
expect("Arabic prompt after a relaunch" "${a}" EQ ON)
object_field("${d}" "Canvas/HelpPanel" a activeSelf)
expect("first-run help after a relaunch" "${a}" EQ OFF)
