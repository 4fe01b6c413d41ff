# A run of the opening ground with the real content, in three lengths of the same deterministic
# run: a jump, kills and hits from the arriving enemies, and game over.
# (string(JSON) reads JSON booleans as ON and OFF.)
# Called with -DVELORRA=<exe> -DINPUT=<input timeline> -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/dump_checks.cmake")

set(play --scene Game --input "${INPUT}")

# 1. The hero jumped straight up; the view held its height (it follows where the hero stands).
run_game(40 prefs-40 d ${play})
object_field("${d}" "Hero" y position 1)
expect("hero in the air" "${y}" GT 2)
object_field("${d}" "CameraMain" camY position 1)
expect("camera height during the jump" "${camY}" LT 1.7)

# 2. Standing and shooting to the right, the hero killed arriving enemies and took hits.
run_game(2400 prefs-2400 d ${play})
object_field("${d}" "Hero" health components PlayerHealth health)
expect("health after hits" "${health}" LT 100)
expect("health after hits" "${health}" GT 0)
object_field("${d}" "Score" skulls components Score ScoreAdd)
expect("skulls from rockets" "${skulls}" GT 0)

# 3. Then it ran right, jumping over the walkers that held it against the left wall (a lasting
#    contact hurts only once), into a pit of the section; the kill zone ended the run.
run_game(3600 prefs-3600 d ${play})
find_object("${d}" "Hero" hero)
expect("hero removed by the kill zone" "${hero}" EQ NOTFOUND)
object_field("${d}" "HUD/GameOverCanvas" shown active)
expect("game-over panel shown" "${shown}" EQ ON)
object_field("${d}" "HealthBar" barShown active)
expect("health bar hidden" "${barShown}" EQ OFF)
object_field("${d}" "CameraMain" following components CameraFollow enabled)
expect("camera frozen" "${following}" EQ OFF)
string(JSON timeScale GET "${d}" timeScale)
expect("game time stopped" "${timeScale}" LT 0.0001)
object_field("${d}" "Score" skulls components Score ScoreAdd)
string(JSON stored GET "${d}" prefs skullsCollected value)
expect("stored skullsCollected" "${stored}" EQ ${skulls})
string(JSON money ERROR_VARIABLE noMoney GET "${d}" prefs Money value)
if(noMoney)
  message(FATAL_ERROR "Money was not stored: ${noMoney}")
endif()
# The stored file on disk holds the same keys.
if(NOT EXISTS "${WORK}/prefs-3600/prefs.json")
  message(FATAL_ERROR "no stored preferences were written")
endif()
file(READ "${WORK}/prefs-3600/prefs.json" onDisk)
foreach(key skullsCollected Money)
  string(FIND "${onDisk}" "\"${key}\"" at)
  if(at LESS 0)
    message(FATAL_ERROR "the stored preferences file lacks ${key}")
  endif()
endforeach()
