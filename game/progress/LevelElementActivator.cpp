/*
 * Switches on level content according to the stored player level. The level is read once, on the
 * first frame, and each list whose threshold it has reached is activated, so lists add up as the
 * level rises. Nothing is switched off here: objects meant to stay hidden have to start inactive.
 */
#include "game/progress/LevelElementActivator.h"

#include <utility>

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void LevelElementActivator::onFirstFrame() {
  // Without a stored level the value is 0, below the lowest threshold, so no list opens.
  const int level = world().require<engine::PreferenceStore>().getInt("currentLevel", 0);
  // The thresholds decide, not the numbers in the list names: levelSixElements opens at 7 and
  // levelTwelveElements at 16. At level 8 the lists One, Three, Four, Five, Six and Seven are on.
  const std::pair<const Objects*, int> gates[] = {
      {&levelOneElements, 1},     {&levelThreeElements, 3},    {&levelFourElements, 4},   {&levelFiveElements, 5},
      {&levelSixElements, 7},     {&levelSevenElements, 8},    {&levelEightElements, 10}, {&levelNineElements, 12},
      {&levelTwelveElements, 16}, {&levelThirteenElements, 18}};
  for (const auto& [objects, threshold] : gates) {
    if (level < threshold) continue;
    // An empty slot in a list is skipped; the rest of the list still opens.
    for (const auto& o : *objects)
      if (engine::SceneObject* target = o.get()) target->setActive(true);
  }
}

void LevelElementActivator::onCheck(engine::ContentCheck& check) const {
  // This list has no entry in the gates table, so filling it has no effect at run time.
  if (!levelElevenElements.empty())
    check.warning(*this, "levelElevenElements", "no player level switches this list on");
}

void LevelElementActivator::describe(engine::TypeInfo<LevelElementActivator>& t) {
  t.name("LevelElementActivator")
      .field("levelOneElements", &LevelElementActivator::levelOneElements)
      .field("levelThreeElements", &LevelElementActivator::levelThreeElements)
      .field("levelFourElements", &LevelElementActivator::levelFourElements)
      .field("levelFiveElements", &LevelElementActivator::levelFiveElements)
      .field("levelSixElements", &LevelElementActivator::levelSixElements)
      .field("levelSevenElements", &LevelElementActivator::levelSevenElements)
      .field("levelEightElements", &LevelElementActivator::levelEightElements)
      .field("levelNineElements", &LevelElementActivator::levelNineElements)
      .field("levelElevenElements", &LevelElementActivator::levelElevenElements)
      .field("levelTwelveElements", &LevelElementActivator::levelTwelveElements)
      .field("levelThirteenElements", &LevelElementActivator::levelThirteenElements);
}
