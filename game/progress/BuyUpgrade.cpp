/*
 * Handles a press on an upgrade button: the selected object's parent names the group, the stored
 * step count decides whether this button is next, and the "Money" preference pays for it.
 * upgradeItem does these tests and the charge, then leaves the key in upgradedItem for
 * upgradeTheItem, which stores the step and updates the buttons.
 */
#include "game/progress/BuyUpgrade.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "game/progress/UpgradeGroups.h"

void BuyUpgrade::onFirstFrame() { audioData.reset(object().getComponent<engine::AudioSource>()); }

engine::SceneObject* BuyUpgrade::selection() const {
  engine::EventSystem* events = engine::EventSystem::current(world());
  return events ? events->currentSelectedGameObject() : nullptr;
}

void BuyUpgrade::upgradeItem(int price) {
  engine::SceneObject* pressed = selection();
  const upgrades::Group* group = pressed && pressed->parent() ? upgrades::groupNamed(pressed->parent()->name) : nullptr;
  if (!group) {
    log().warning("BuyUpgrade: the pressed button is in none of the upgrade groups; nothing is charged");
    return;
  }
  auto& prefs = world().require<engine::PreferenceStore>();
  // Only the next step of the group is sold; a press out of order keeps the coins.
  const int next = upgrades::storedSteps(prefs, group->key) + 1;
  // With 2 steps stored only "Upgrade3" is accepted; once kMaxSteps is reached, every button of
  // the group is refused.
  if (next > upgrades::kMaxSteps || pressed->name != "Upgrade" + std::to_string(next)) return;
  const float money = prefs.getFloat("Money");
  if (money < static_cast<float>(price)) return;
  prefs.setFloat("Money", money - static_cast<float>(price));
  upgradedItem = group->key;
  upgradeTheItem();
}

void BuyUpgrade::upgradeTheItem() {
  // The key is empty until a purchase has passed its tests, so a direct call before that changes
  // nothing.
  if (upgradedItem.empty()) return;
  auto& prefs = world().require<engine::PreferenceStore>();
  // Capped because this operation can also be called directly, without the limit test in
  // upgradeItem.
  const int steps = std::min(upgrades::storedSteps(prefs, upgradedItem) + 1, upgrades::kMaxSteps);
  prefs.setInt(upgradedItem, steps);
  if (engine::SceneObject* pressed = selection()) {
    if (engine::SceneObject* group = pressed->parent())
      if (engine::SceneObject* check = group->find("Check" + std::to_string(steps))) check->setActive(true);
    pressed->setActive(false);
  }
  if (audioData.get()) audioData->play();
}

void BuyUpgrade::describe(engine::TypeInfo<BuyUpgrade>& t) {
  t.name("BuyUpgrade")
      .state("upgradedItem", &BuyUpgrade::upgradedItem)
      .op("upgradeItem", &BuyUpgrade::upgradeItem)
      .op("upgradeTheItem", &BuyUpgrade::upgradeTheItem);
}
