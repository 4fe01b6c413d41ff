#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/VLRBodyShop.h"

namespace {

class Shop : public ShopFixture {
 protected:
  void SetUp() override {
    load("Menu");
    frames(2);
  }
};

TEST_F(Shop, FirstLaunchStoresTheContentBalanceAndBuildsOneButtonPerItem) {
  EXPECT_FLOAT_EQ(prefs.getFloat("Money", -1.f), 300.f);
  EXPECT_EQ(engine::labelText(*world.findPath("Canvas/Money")), "300");
  EXPECT_EQ(engine::labelText(*world.findPath("Canvas/Money2")), "300");  // the hat shop's second label
  engine::SceneObject& grid = *world.findPath("Canvas/BodyGrid");
  ASSERT_EQ(grid.childCount(), 5u);
  EXPECT_FALSE(grid.child(0)->activeSelf());  // the template hides
  // Four items in three columns take two rows.
  const auto& layout = grid.requireComponent<engine::GridLayout>();
  EXPECT_FLOAT_EQ(grid.requireComponent<engine::RectTransform>().sizeDelta.y, layout.heightFor(4));
  EXPECT_FLOAT_EQ(layout.heightFor(4), 240.f);
  // Owned from the start: no price. Pictures of the body and its hands on each copy.
  EXPECT_EQ(label("BodyGrid", 0), "");
  EXPECT_EQ(label("BodyGrid", 1), "200");
  EXPECT_EQ(icon("BodyGrid", 2, "BodyIcon"), "b2");
  EXPECT_EQ(icon("BodyGrid", 2, "HandrIcon"), "br2");
  EXPECT_EQ(icon("BodyGrid", 2, "HandlIcon"), "bl2");
  // The hand shop shows the price in "BodyText" with the icon on, and an empty text when owned.
  EXPECT_EQ(label("HandlGrid", 1, "BodyText"), "200");
  EXPECT_TRUE(itemButton("HandlGrid", 1).require("HandlIcon").activeSelf());
  EXPECT_TRUE(itemButton("HandlGrid", 0).require("BodyText").activeSelf());
  EXPECT_EQ(errors(), 0u);
}

struct PurchaseCase {
  float balance;
  int item;  // price 100 * (item + 1)
  bool bought;
  float after;
};

TEST_F(Shop, APurchaseNeedsMoreThanThePrice) {
  const PurchaseCase table[] = {
      {100.f, 0, true, 100.f},    // owned from the start: chosen for free
      {100.5f, 0, true, 100.5f},  // likewise
      {200.f, 1, false, 200.f},   // equal to the price: refused
      {200.5f, 1, true, 0.5f},    // the fraction is left over
      {150.f, 2, false, 150.f},   // too poor
  };
  for (const PurchaseCase& c : table) {
    SCOPED_TRACE(testing::Message() << "balance " << c.balance << " item " << c.item);
    prefs.deleteAll();
    frames(1);
    prefs.setFloat("Money", c.balance);
    prefs.setInt("PlayerBodyIndex", 3);
    const int sounds = soundPlays();
    press("BodyGrid", c.item);
    EXPECT_FLOAT_EQ(prefs.getFloat("Money"), c.after);
    EXPECT_EQ(prefs.getInt("PlayerBodyIndex"), c.bought ? c.item : 3);
    EXPECT_EQ(soundPlays(), sounds + 1);  // select, unlock or error
    if (c.item > 0) {
      EXPECT_EQ(prefs.getInt("bItem" + std::to_string(c.item)), c.bought ? 1 : 0);
    }
  }
}

TEST_F(Shop, ABoughtItemShowsAtOnceAndStaysOwned) {
  prefs.setFloat("Money", 1000.f);
  press("BodyGrid", 2);
  EXPECT_EQ(label("BodyGrid", 2), "");  // no price left on the button
  EXPECT_TRUE(itemButton("BodyGrid", 2).require("BodyIcon").activeSelf());
  EXPECT_EQ(engine::labelText(*world.findPath("Canvas/Money")), "700");
  frames(1);
  press("BodyGrid", 2);  // owned now: chosen without charge
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 700.f);
  EXPECT_EQ(world.findByName("BodyShop")->requireComponent<Velorra::VLRBodyShop>().items[2].lockState, 1);
}

TEST_F(Shop, APurchaseReadsTheBalanceStoredAtThatMoment) {
  // The shop copied 300 this frame; coins arriving before the press count.
  prefs.setFloat("Money", 1000.f);
  press("BodyGrid", 3);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 600.f);
}

TEST_F(Shop, MoneyIncreaseAddsFiveHundred) {
  world.findByName("BodyShop")->requireComponent<Velorra::VLRBodyShop>().MoneyIncrease();
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 800.f);
}

TEST_F(Shop, ShopsSurviveLoadsAndTheMenuOfANewVisitUsesThem) {
  prefs.setFloat("Money", 1000.f);
  press("BodyGrid", 1);
  world.loadScene("Game");
  frames(2);
  EXPECT_EQ(count("BodyShop"), 1);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 800.f);
  for (int visit = 0; visit < 3; ++visit) {
    world.loadScene("Menu");
    frames(3);
  }
  EXPECT_EQ(count("BodyShop"), 1);
  EXPECT_EQ(count("HatShop"), 1);
  // The survivor fills the new menu's grid: ownership shows and its buttons buy.
  EXPECT_EQ(label("BodyGrid", 1), "");
  EXPECT_EQ(label("BodyGrid", 2), "300");
  press("BodyGrid", 2);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 500.f);
  EXPECT_EQ(prefs.getInt("PlayerBodyIndex"), 2);
  EXPECT_EQ(errors(), 0u) << world.log.lines().back().text;
}

TEST_F(Shop, AfterAFullResetTheShopsTakeTheContentBalanceAndOwnership) {
  prefs.setFloat("Money", 1000.f);
  press("BodyGrid", 1);
  world.loadScene("Game");
  frames(2);
  prefs.deleteAll();  // the reset button of the menu
  frames(2);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money", -1.f), 300.f);
  EXPECT_FALSE(prefs.hasKey("bItem1"));
  world.loadScene("Menu");
  frames(3);
  EXPECT_EQ(label("BodyGrid", 1), "200");
  EXPECT_EQ(label("BodyGrid", 0), "");
  EXPECT_EQ(engine::labelText(*world.findPath("Canvas/Money")), "300");
}

TEST_F(Shop, ItemNamesMustNotBeStoredKeys) {
  library.addSceneText("Clash", R"J({"objects": [{"name": "S", "components": [{"type": "VLRHatShop", "fields": {
      "playerHats": [{"name": "Money"}, {"name": "GameHighScore"}, {"name": ""}, {"name": "fine"}]}}]}]})J");
  const std::vector<std::string> problems = library.checkAll(world);
  auto has = [&](const std::string& text) {
    return std::count_if(problems.begin(), problems.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(has("field 'playerHats[0].name': 'Money' is a key the game stores"), 1) << testing::PrintToString(problems);
  EXPECT_EQ(has("field 'playerHats[1].name'"), 1);
  EXPECT_EQ(has("field 'playerHats[2].name'"), 1);
  EXPECT_EQ(has("playerHats[3]"), 0);
  EXPECT_EQ(has("needs a template button"), 1);
}

}  // namespace
