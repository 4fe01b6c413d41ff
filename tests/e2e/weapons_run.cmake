# Bombs, pickups and the support weapons in the real Game scene, read from state dumps of
# deterministic headless runs of several lengths.
# 1. With the input timeline: the hero stands, lays a bomb as the first walker reaches it (the
#    blast is the only weapon used, so its skull is the bomb's), is knocked back, then walks
#    through the drops: the ordered heart, the first crate, the bomb spawner's crate, the gift
#    spawner's gift (whose reward appears at its fixed point) and that reward.
# 2. At player level 12 with two bought UAV steps: sentry, water weapon and UAV from the start;
#    sentry and water off after their base 15 s, the UAV after 12 s + 2 x 6 s.
# Called with -DVELORRA=<exe> -DINPUT=<input timeline> -DWORK=<scratch folder>.

function(run_game name frames out)
  file(REMOVE_RECURSE "${WORK}/prefs-${name}-${frames}")
  execute_process(
    COMMAND "${VELORRA}" --headless --scene Game --frames ${frames} --dt 0.0166667 --seed 1
            --prefs "${WORK}/prefs-${name}-${frames}" --dump "${WORK}/dump-${name}-${frames}.json" --quiet ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "velorra failed (${rc}): ${stdout} ${stderr}")
  endif()
  file(READ "${WORK}/dump-${name}-${frames}.json" dump)
  string(JSON errors GET "${dump}" logCounts errors)
  if(errors GREATER 0)
    string(JSON log GET "${dump}" log)
    message(FATAL_ERROR "the run logged ${errors} error(s): ${log}")
  endif()
  set(${out} "${dump}" PARENT_SCOPE)
endfunction()

# How many objects of the dump are named `name` (anywhere in the hierarchy).
function(count_named dump name out)
  string(JSON count LENGTH "${dump}" objects)
  math(EXPR last "${count} - 1")
  set(n 0)
  foreach(i RANGE ${last})
    string(JSON o GET "${dump}" objects ${i} name)
    if(o STREQUAL name)
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# Field `args` of the object at `path`.
function(field dump path out)
  string(JSON count LENGTH "${dump}" objects)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON p GET "${dump}" objects ${i} path)
    if(p STREQUAL path)
      string(JSON v GET "${dump}" objects ${i} ${ARGN})
      set(${out} "${v}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no object '${path}' in the dump")
endfunction()

function(expect what actual op expected)
  if(op STREQUAL "EQ" AND NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}: expected ${expected}, got ${actual}")
  elseif(op STREQUAL "GT" AND NOT actual GREATER expected)
    message(FATAL_ERROR "${what}: expected more than ${expected}, got ${actual}")
  elseif(op STREQUAL "LT" AND NOT actual LESS expected)
    message(FATAL_ERROR "${what}: expected less than ${expected}, got ${actual}")
  endif()
endfunction()

function(hero_state dump health bombs)
  field("${dump}" Hero h components PlayerHealth health)
  field("${dump}" Hero b components LayBombs bombCount)
  set(${health} ${h} PARENT_SCOPE)
  set(${bombs} ${b} PARENT_SCOPE)
endfunction()

set(play --input "${INPUT}")

# Before the bomb: two bombs, no skull; the label shows the count.
run_game(play 300 d ${play})
hero_state("${d}" health bombs)
expect("bombs at the start" "${bombs}" EQ 2)
field("${d}" Score skulls components Score ScoreAdd)
expect("skulls before the blast" "${skulls}" EQ 0)
field("${d}" HUD/GameCanvas/BombCount label components Text text)
expect("bomb label" "${label}" EQ "x2")

# After the blast (laid at frame 330, 1.5 s fuse): one walker killed, the indicator hidden.
run_game(play 480 d ${play})
hero_state("${d}" health bombs)
expect("bombs after laying one" "${bombs}" EQ 1)
field("${d}" Score skulls components Score ScoreAdd)
expect("skulls from the blast" "${skulls}" EQ 1)
count_named("${d}" Bomb bombsLeft)
expect("bombs in play after the blast" "${bombsLeft}" EQ 0)
field("${d}" HUD/GameCanvas/BombIndicator shown activeSelf)
expect("bomb indicator after laying" "${shown}" EQ OFF)
expect("health after the walker's hit" "${health}" LT 100)
set(hurt ${health})

# The heart has landed and waits; then the walk picks it up, and the first crate.
run_game(play 1100 d ${play})
count_named("${d}" Heart hearts)
expect("landed hearts" "${hearts}" EQ 1)
run_game(play 1180 d ${play})
hero_state("${d}" health bombs)
expect("health after the heart" "${health}" GT ${hurt})
expect("bombs after the first crate" "${bombs}" EQ 2)
field("${d}" HUD/GameCanvas/BombIndicator shown activeSelf)
expect("bomb indicator after a crate" "${shown}" EQ ON)
run_game(play 1280 d ${play})
hero_state("${d}" health bombs)
expect("bombs after the second crate" "${bombs}" EQ 3)

# The gift is caught on the way back; its reward waits at its fixed point, and is taken last.
run_game(play 1500 d ${play})
count_named("${d}" GiftBox gifts)
expect("gifts left" "${gifts}" EQ 0)
count_named("${d}" GiftBombs rewards)
expect("rewards released" "${rewards}" EQ 1)
field("${d}" GiftBombs x position 0)
expect("reward left of its point" "${x}" GT 0.6)
expect("reward right of its point" "${x}" LT 0.8)
run_game(play 1780 d ${play})
hero_state("${d}" health bombs)
expect("bombs after the gift's reward" "${bombs}" EQ 4)

# Support weapons at level 12 with two UAV steps, 60 frames a second.
set(levels --pref currentLevel=int:12 --pref UAVLevel=int:2)
function(expect_weapons frames sentry water uav space)
  run_game(levels ${frames} d ${levels})
  foreach(pair "Sentry;${sentry}" "WaterGun;${water}" "UAV;${uav}" "SpaceGun;${space}")
    list(GET pair 0 name)
    list(GET pair 1 expected)
    field("${d}" ${name} on activeSelf)
    expect("${name} at frame ${frames}" "${on}" EQ ${expected})
  endforeach()
endfunction()
expect_weapons(2 ON ON ON OFF)
expect_weapons(894 ON ON ON OFF)   # 14.9 s
expect_weapons(912 OFF OFF ON OFF) # 15.2 s
expect_weapons(1434 OFF OFF ON OFF) # 23.9 s
expect_weapons(1452 OFF OFF OFF OFF) # 24.2 s
