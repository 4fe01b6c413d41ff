# Bombs, pickups and the support weapons on the WeaponsRange scene (the Game scene's opening
# stretch with its hand-placed walkers, kept as a fixed range), read from state dumps of
# deterministic headless runs of several lengths.
# 1. With the input timeline: the hero stands, lays a bomb as the first walker reaches it (the
#    blast is the only weapon used, so its skull is the bomb's), is knocked back, then walks
#    through the drops: the ordered heart, the first crate, the bomb spawner's crate, the gift
#    spawner's gift (whose reward appears at its fixed point) and that reward.
# 2. At player level 12 with two bought UAV steps: sentry, water weapon and UAV from the start;
#    sentry and water off after their base 15 s, the UAV after 12 s + 2 x 6 s.
# Called with -DVELORRA=<exe> -DINPUT=<input timeline> -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/dump_checks.cmake")

function(hero_state dump health bombs)
  object_field("${dump}" Hero h components PlayerHealth health)
  object_field("${dump}" Hero b components LayBombs bombCount)
  set(${health} ${h} PARENT_SCOPE)
  set(${bombs} ${b} PARENT_SCOPE)
endfunction()

set(play --scene WeaponsRange --input "${INPUT}")

# Before the bomb: two bombs, no skull; the label shows the count.
run_game(300 prefs-play d ${play})
hero_state("${d}" health bombs)
expect("bombs at the start" "${bombs}" EQ 2)
object_field("${d}" Score skulls components Score ScoreAdd)
expect("skulls before the blast" "${skulls}" EQ 0)
object_field("${d}" HUD/GameCanvas/BombCount label components Text text)
expect("bomb label" "${label}" EQ "x2")

# After the blast (laid at frame 330, 1.5 s fuse): one walker killed, the indicator hidden.
run_game(480 prefs-play d ${play})
hero_state("${d}" health bombs)
expect("bombs after laying one" "${bombs}" EQ 1)
object_field("${d}" Score skulls components Score ScoreAdd)
expect("skulls from the blast" "${skulls}" EQ 1)
count_objects("${d}" name Bomb bombsLeft)
expect("bombs in play after the blast" "${bombsLeft}" EQ 0)
object_field("${d}" HUD/GameCanvas/BombIndicator shown activeSelf)
expect("bomb indicator after laying" "${shown}" EQ OFF)
expect("health after the walker's hit" "${health}" LT 100)
set(hurt ${health})

# The heart has landed and waits; then the walk picks it up, and the first crate.
run_game(1100 prefs-play d ${play})
count_objects("${d}" name Heart hearts)
expect("landed hearts" "${hearts}" EQ 1)
run_game(1180 prefs-play d ${play})
hero_state("${d}" health bombs)
expect("health after the heart" "${health}" GT ${hurt})
expect("bombs after the first crate" "${bombs}" EQ 2)
object_field("${d}" HUD/GameCanvas/BombIndicator shown activeSelf)
expect("bomb indicator after a crate" "${shown}" EQ ON)
run_game(1280 prefs-play d ${play})
hero_state("${d}" health bombs)
expect("bombs after the second crate" "${bombs}" EQ 3)

# The gift is caught on the way back; its reward waits at its fixed point, and is taken last.
run_game(1500 prefs-play d ${play})
count_objects("${d}" name GiftBox gifts)
expect("gifts left" "${gifts}" EQ 0)
count_objects("${d}" name GiftBombs rewards)
expect("rewards released" "${rewards}" EQ 1)
object_field("${d}" GiftBombs x position 0)
expect("reward left of its point" "${x}" GT 0.6)
expect("reward right of its point" "${x}" LT 0.8)
run_game(1780 prefs-play d ${play})
hero_state("${d}" health bombs)
expect("bombs after the gift's reward" "${bombs}" EQ 4)

# Support weapons at level 12 with two UAV steps, 60 frames a second.
set(levels --scene WeaponsRange --pref currentLevel=int:12 --pref UAVLevel=int:2)
function(expect_weapons frames sentry water uav space)
  run_game(${frames} prefs-levels d ${levels})
  foreach(pair "Sentry;${sentry}" "WaterGun;${water}" "UAV;${uav}" "SpaceGun;${space}")
    list(GET pair 0 name)
    list(GET pair 1 expected)
    object_field("${d}" ${name} on activeSelf)
    expect("${name} at frame ${frames}" "${on}" EQ ${expected})
  endforeach()
endfunction()
expect_weapons(2 ON ON ON OFF)
expect_weapons(894 ON ON ON OFF)   # 14.9 s
expect_weapons(912 OFF OFF ON OFF) # 15.2 s
expect_weapons(1434 OFF OFF ON OFF) # 23.9 s
expect_weapons(1452 OFF OFF OFF OFF) # 24.2 s
