# Spending coins through the executable: with 1000 coins at player level 5 the player opens the
# levels screen, buys the sentry's first upgrade, opens the shop, buys the second hat and plays;
# the hero wears the hat and the sentry stays 6 s longer. Back in the menu a full reset leaves
# the shops' first-launch balance and the default screen.
# Called with -DVELORRA=<exe> -DINPUT=<input timeline> -DWORK=<scratch folder>.

include("${CMAKE_CURRENT_LIST_DIR}/dump_checks.cmake")

# 1000 coins at player level 5, the input timeline.
set(start --pref Money=float:1000 --pref currentLevel=int:5 --input "${INPUT}")

run_game(450 prefs d ${start})
string(JSON scene GET "${d}" scene)
expect("scene while playing" "${scene}" EQ "Game")
object_field("${d}" "Hero/Parts/Hat" hat components SpriteRenderer sprite)
expect("the hero's hat" "${hat}" EQ "hero_hat_1")
object_field("${d}" "Sentry" sentry components DeActiveWaitSentry DeActivetime)
expect("the sentry's lifetime (15 s and one step)" "${sentry}" EQ "21.0")
foreach(pair "Money;750.0" "SentryLevel;1" "PlayerHatIndex;1" "hatItem1;1" "currentLevel;5" "WaterLevel;NONE")
  list(GET pair 0 key)
  list(GET pair 1 value)
  stored("${d}" ${key} v)
  expect("stored ${key}" "${v}" EQ "${value}")
endforeach()

run_game(900 prefs d ${start})
string(JSON scene GET "${d}" scene)
expect("scene after the reset" "${scene}" EQ "VLRStartMenu")
stored("${d}" Money money)
expect("the balance after the reset (the shops' first-launch balance)" "${money}" EQ "300.0")
foreach(key SentryLevel PlayerHatIndex hatItem1 currentLevel)
  stored("${d}" ${key} v)
  expect("stored ${key} after the reset" "${v}" EQ "NONE")
endforeach()
set(levels "PlayerLevelsCanvas/Base TUT/Line H2/Level Button")
object_field("${d}" "${levels}/Lock5" lock activeSelf)
expect("the level 5 lock after the reset" "${lock}" EQ "ON")
object_field("${d}" "${levels}/Lvl5/Upgrade1" up activeSelf)
expect("the sentry's first upgrade button after the reset" "${up}" EQ "ON")
object_field("${d}" "ShopCanvas/HatPanel/Grid/hatItem1/Text" price components Text text)
expect("the second hat's price after the reset" "${price}" EQ "150")
