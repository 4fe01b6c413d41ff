/*
 * Tests the upgrade shop of the player-levels screen in a small scene written as JSON text. Each
 * test stores progress or money in prefs, loads the scene and runs one frame so the screen reads
 * them, then checks locks, check marks, buttons, sounds and the stored values after a press. Prefs
 * outlive a load, so a table case sets its own values again before it calls open().
 */
#include <gtest/gtest.h>

#include <string>

#include "../menus/MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLabel.h"
#include "game/progress/BuyUpgrade.h"
#include "game/progress/MoneyIncrease.h"

namespace {

// The player-levels screen: 18 lock marks and the four upgrade groups at their fixed paths, each
// upgrade button bound to BuyUpgrade with its price (100, 200, 300), plus a stray priced button.
std::string levelsScene() {
  // The pieces are joined as JSON text, so commas matter: each lock and group ends with one, and
  // the stray button, added last without one, closes the list.
  std::string levels;
  for (int n = 1; n <= 18; ++n) levels += R"({"name": "Lock)" + std::to_string(n) + "\"},";
  for (const char* group : {"Lvl5", "Lvl8", "Lvl12", "Lvl16"}) {
    levels += R"({"name": ")" + std::string(group) + R"(", "children": [)";
    // Step i costs 100 * i, so the third button passes 300. The check marks that follow start
    // hidden, so a group with nothing bought reads UUU.
    for (int i = 1; i <= 3; ++i)
      levels +=
          R"({"name": "Upgrade)" + std::to_string(i) +
          R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "fields": {"onClick": [
                   {"target": "Shop", "component": "BuyUpgrade", "operation": "upgradeItem", "argument": )" +
          std::to_string(100 * i) + "}]}}]},";
    levels +=
        R"({"name": "Check1", "active": false}, {"name": "Check2", "active": false}, {"name": "Check3", "active": false}]},)";
  }
  levels +=
      R"({"name": "Upgrade1", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "fields": {"onClick": [
       {"target": "Shop", "component": "BuyUpgrade", "operation": "upgradeItem", "argument": 1}]}}]})";
  return R"J({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Shop", "components": [{"type": "AudioSource"}, {"type": "BuyUpgrade"},
       {"type": "MoneyIncrease", "fields": {"AmountOfMoneyIncrease": 50}},
       {"type": "TotalSkullsScoreDisplay", "fields": {"totalSkullsScore": "Levels/Skulls",
          "PlayerLevelsCanvas": "Levels", "buttonShop": "ShopButton"}}]},
    {"name": "ShopButton", "active": false},
    {"name": "Levels", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Skulls", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Base TUT", "children": [{"name": "Line H2", "children": [{"name": "Level Button", "children": [)J" +
         levels + R"J(]}]}]}]}]})J";
}

class Upgrades : public MenuFixture {
 protected:
  Upgrades() { scene("Menu", levelsScene()); }
  void open() {
    load("Menu");
    frames(1);
  }
  static std::string group(const std::string& g) { return "Levels/Base TUT/Line H2/Level Button/" + g; }
  void press(const std::string& path) { world.findPath(path)->requireComponent<engine::Button>().Click(); }
  // As the button's click does, also for a button the screen has hidden.
  void pressHidden(const std::string& path, int price) {
    // The four groups share the same prices, so the price alone can't name a step. The selected
    // button tells upgradeItem which group and step is meant, and it has to be set first.
    engine::EventSystem::current(world)->setSelectedGameObject(world.findPath(path));
    component<BuyUpgrade>("Shop").upgradeItem(price);
  }
  int locksShown() {
    int n = 0;
    for (int i = 1; i <= 18; ++i) n += isOn("Levels/Base TUT/Line H2/Level Button/Lock" + std::to_string(i));
    return n;
  }
  // "UUU" / "CCU": per step, its check mark (C) or its button (U).
  std::string steps(const std::string& g) {
    std::string out;
    for (int i = 1; i <= 3; ++i) {
      const bool check = isOn(group(g) + "/Check" + std::to_string(i));
      const bool button = isOn(group(g) + "/Upgrade" + std::to_string(i));
      // A step with both or neither of its two objects on gives '?', which matches no expected
      // string, so a half-updated screen fails the test.
      out += check && !button ? 'C' : !check && button ? 'U' : '?';
    }
    return out;
  }
};

TEST_F(Upgrades, TheScreenShowsLevelsReachedAndTheShopFromLevelTwo) {
  const struct {
    int level;
    int locks;
    bool shop;
  } cases[] = {{0, 18, false}, {1, 17, false}, {2, 16, true}, {18, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The skull count moves with the level, from 70 to 88, so a label left over from the previous
    // case can't pass.
    prefs.setInt("currentLevel", c.level);
    prefs.setInt("skullsCollected", 70 + c.level);
    open();
    EXPECT_EQ(locksShown(), c.locks);
    EXPECT_EQ(isOn("ShopButton"), c.shop);
    EXPECT_EQ(engine::labelText(*world.findPath("Levels/Skulls")), std::to_string(70 + c.level));
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Upgrades, BoughtStepsShowTheirCheckMarksWithStoredValuesHeldInRange) {
  // The keys don't name their groups: SentryLevel belongs to Lvl5, WaterLevel to Lvl8, UAVLevel to
  // Lvl12 and spaceLevel to Lvl16. The screen holds values to 0 to 3, so 99 shows three check
  // marks and -4 shows none.
  prefs.setInt("SentryLevel", 3);
  prefs.setInt("UAVLevel", 1);
  prefs.setInt("spaceLevel", 99);
  prefs.setInt("WaterLevel", -4);
  open();
  EXPECT_EQ(steps("Lvl5"), "CCC");
  EXPECT_EQ(steps("Lvl8"), "UUU");
  EXPECT_EQ(steps("Lvl12"), "CUU");
  EXPECT_EQ(steps("Lvl16"), "CCC");
  EXPECT_EQ(errors(), 0u);
}

struct BuyCase {
  const char* what;
  float money;
  int waterBefore;
  const char* button;  // path below the level buttons
  int price;
  float moneyAfter;
  int waterAfter;
};

TEST_F(Upgrades, AStepIsChargedOnlyWhenItIsApplied) {
  // A press buys only the step just above the stored level: with 0 stored, Upgrade1 buys while
  // Upgrade2 and Upgrade3 are refused. A refusal leaves the stored number as it was, so 7 stays 7,
  // while a purchase from -2 writes 1.
  const BuyCase cases[] = {
      {"next step, enough coins", 500.f, 0, "Lvl8/Upgrade1", 100, 400.f, 1},
      {"a balance equal to the price buys", 200.f, 1, "Lvl8/Upgrade2", 200, 0.f, 2},
      {"too few coins", 199.f, 1, "Lvl8/Upgrade2", 200, 199.f, 1},
      {"out of order keeps the coins", 500.f, 0, "Lvl8/Upgrade2", 200, 500.f, 0},
      {"two steps ahead keeps the coins", 500.f, 0, "Lvl8/Upgrade3", 300, 500.f, 0},
      {"an already bought step keeps the coins", 500.f, 2, "Lvl8/Upgrade1", 100, 500.f, 2},
      {"all bought", 500.f, 3, "Lvl8/Upgrade3", 300, 500.f, 3},
      {"a stored value past 3 reads as 3", 500.f, 7, "Lvl8/Upgrade3", 300, 500.f, 7},
      {"a negative stored value reads as 0", 500.f, -2, "Lvl8/Upgrade1", 100, 400.f, 1},
      {"a button outside the groups is refused", 500.f, 0, "Upgrade1", 1, 500.f, 0},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.setFloat("Money", c.money);
    prefs.setInt("WaterLevel", c.waterBefore);
    open();
    const int sounds = world.findByName("Shop")->requireComponent<engine::AudioSource>().playCount();
    pressHidden(group(c.button), c.price);
    EXPECT_FLOAT_EQ(prefs.getFloat("Money"), c.moneyAfter);
    EXPECT_EQ(prefs.getInt("WaterLevel"), c.waterAfter);
    const bool applied = c.waterAfter != c.waterBefore;
    EXPECT_EQ(world.findByName("Shop")->requireComponent<engine::AudioSource>().playCount(), sounds + applied);
    // No frame has run since the press, so the button and its check mark have to swap inside
    // upgradeItem itself.
    if (applied) {
      EXPECT_FALSE(isOn(group(c.button)));
      EXPECT_TRUE(isOn(group("Lvl8/Check") + std::to_string(c.waterAfter)));
    }
  }
  EXPECT_FALSE(prefs.hasKey("SentryLevel"));  // other groups untouched
}

TEST_F(Upgrades, StepsOfOneGroupGoInOrderAndTheScreenFollows) {
  // The three steps cost 100 + 200 + 300 = 600, so the last press spends the exact balance. No
  // frame runs between presses, so each one must see the level stored by the one before.
  prefs.setFloat("Money", 600.f);
  prefs.setInt("currentLevel", 5);
  open();
  press(group("Lvl5/Upgrade1"));
  press(group("Lvl5/Upgrade2"));
  press(group("Lvl5/Upgrade3"));
  EXPECT_EQ(prefs.getInt("SentryLevel"), 3);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 0.f);
  EXPECT_EQ(steps("Lvl5"), "CCC");
  EXPECT_EQ(steps("Lvl16"), "UUU");
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Upgrades, MoneyIncreseAddsItsAmount) {
  prefs.setFloat("Money", 12.5f);
  open();
  // The scene sets AmountOfMoneyIncrease to 50, and 12.5 + 50 gives 62.5, so the fraction is kept.
  component<MoneyIncrease>("Shop").MoneyIncrese();
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 62.5f);
}

}  // namespace

namespace {

TEST_F(Upgrades, AResetShowsTheDefaultScreenAgain) {
  prefs.setInt("currentLevel", 6);
  prefs.setInt("skullsCollected", 150);
  prefs.setInt("SentryLevel", 2);
  open();
  EXPECT_EQ(locksShown(), 12);
  EXPECT_EQ(steps("Lvl5"), "CCU");
  // The scene isn't loaded again: one frame after the keys vanish, the open screen must fall back
  // to level 0, no skulls and no steps bought.
  prefs.deleteAll();
  frames(1);
  EXPECT_EQ(locksShown(), 18);
  EXPECT_FALSE(isOn("ShopButton"));
  EXPECT_EQ(steps("Lvl5"), "UUU");
  EXPECT_EQ(engine::labelText(*world.findPath("Levels/Skulls")), "0");
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
