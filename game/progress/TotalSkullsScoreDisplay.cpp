/*
 * Derives the player-levels screen from the stored skull total, player level and bought upgrade
 * steps. show() only moves the screen forward: it hides locks and bought buttons and switches on
 * the shop button and check marks, so it relies on starting from the default state. For that
 * reason onFrame(), on seeing a changed reset count, first puts all of these back and then calls
 * show(). Values that change without a reset are not picked up after the first frame.
 */
#include "game/progress/TotalSkullsScoreDisplay.h"

#include <string>

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/UpgradeGroups.h"

void TotalSkullsScoreDisplay::onFirstFrame() {
  // Remembers the count the screen is built from, so only a later reset makes onFrame() rebuild
  // it.
  seenResets_ = world().require<engine::PreferenceStore>().resetCount();
  show();
}

void TotalSkullsScoreDisplay::onFrame() {
  auto& prefs = world().require<engine::PreferenceStore>();
  if (prefs.resetCount() == seenResets_) return;
  seenResets_ = prefs.resetCount();
  // Back to the screen as the scene has it, then what the (now empty) store allows.
  for (int n = 1; n <= 18; ++n)
    PlayerLevelsCanvas->require(std::string(upgrades::kLevelButtonPath) + "/Lock" + std::to_string(n)).setActive(true);
  buttonShop->setActive(false);
  for (const upgrades::Group& g : upgrades::kGroups)
    for (int i = 1; i <= upgrades::kMaxSteps; ++i) {
      engine::SceneObject& button = PlayerLevelsCanvas->require(upgrades::buttonPath(g, i));
      button.setActive(true);
      // The check mark is a sibling of the button: "Lvl5/Upgrade2" pairs with "Lvl5/Check2", so it
      // is looked up through the parent.
      button.parent()->require("Check" + std::to_string(i)).setActive(false);
    }
  show();
}

void TotalSkullsScoreDisplay::show() {
  auto& prefs = world().require<engine::PreferenceStore>();
  if (totalSkullsScore.get()) engine::setLabelText(*totalSkullsScore, std::to_string(prefs.getInt("skullsCollected")));
  const int level = prefs.getInt("currentLevel");
  for (int n = 1; n <= 18; ++n) {
    // Level 5 hides Lock1 to Lock5 and leaves Lock6 to Lock18 as they are; level 0 hides none.
    if (level >= n)
      PlayerLevelsCanvas->require(std::string(upgrades::kLevelButtonPath) + "/Lock" + std::to_string(n))
          .setActive(false);
    if (n == 2 && level >= 2) buttonShop->setActive(true);
  }
  // The screen depends only on the stored steps, so one pass gives what eighteen would.
  checkBoughtUpgrades();
}

void TotalSkullsScoreDisplay::checkBoughtUpgrades() {
  auto& prefs = world().require<engine::PreferenceStore>();
  for (const upgrades::Group& g : upgrades::kGroups) {
    // Held to 0..3, so a stored 7 marks three steps and no path past "Upgrade3" is required.
    const int bought = upgrades::storedSteps(prefs, g.key);
    for (int i = 1; i <= bought; ++i) {
      engine::SceneObject& button = PlayerLevelsCanvas->require(upgrades::buttonPath(g, i));
      button.setActive(false);
      button.parent()->require("Check" + std::to_string(i)).setActive(true);
    }
  }
}

void TotalSkullsScoreDisplay::onCheck(engine::ContentCheck& check) const {
  const engine::SceneObject* root = PlayerLevelsCanvas.get();
  if (!root) {
    check.error(*this, "PlayerLevelsCanvas", "no player-levels screen is set");
    // Without the root none of the paths below can be looked up, so one error stands for them all.
    return;
  }
  for (int n = 1; n <= 18; ++n) {
    const std::string path = std::string(upgrades::kLevelButtonPath) + "/Lock" + std::to_string(n);
    if (!root->find(path)) check.error(*this, "PlayerLevelsCanvas", "has no '" + path + "'");
  }
  for (const upgrades::Group& g : upgrades::kGroups)
    for (int i = 1; i <= 3; ++i) {
      const std::string path = std::string(upgrades::kLevelButtonPath) + "/" + g.name;
      for (const std::string& child : {"Upgrade" + std::to_string(i), "Check" + std::to_string(i)})
        if (!root->find(path + "/" + child))
          check.error(*this, "PlayerLevelsCanvas", "has no '" + path + "/" + child + "'");
    }
  if (!buttonShop.get()) check.error(*this, "buttonShop", "no shop button is set");
}

void TotalSkullsScoreDisplay::describe(engine::TypeInfo<TotalSkullsScoreDisplay>& t) {
  t.name("TotalSkullsScoreDisplay")
      .field("totalSkullsScore", &TotalSkullsScoreDisplay::totalSkullsScore)
      .field("PlayerLevelsCanvas", &TotalSkullsScoreDisplay::PlayerLevelsCanvas)
      .field("buttonShop", &TotalSkullsScoreDisplay::buttonShop);
}
