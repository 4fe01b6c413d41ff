#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class Appearance : public ShopFixture {
 protected:
  std::string worn(const std::string& part) {
    return world.findPath("Hero/" + part)->requireComponent<engine::SpriteRenderer>().sprite.name;
  }
  // Through the menu, whose shops survive, into the game.
  void play() {
    load("Menu");
    frames(2);
  }
  void enterGame() {
    world.loadScene("Game");
    frames(2);
  }
};

struct DressCase {
  int bodyIndex;  // -1: nothing stored
  const char* body;
  const char* handR;
  const char* handL;
};

TEST_F(Appearance, TheHeroWearsTheChosenBodyWithItsHands) {
  const DressCase cases[] = {
      {-1, "b0", "br0", "bl0"},  // nothing stored: the first item
      {2, "b2", "br2", "bl2"},
      {9, "b0", "br0", "bl0"},  // past the list (a shorter list than the stored choice)
      {-3, "b0", "br0", "bl0"},
  };
  play();
  for (const DressCase& c : cases) {
    SCOPED_TRACE(c.bodyIndex);
    if (c.bodyIndex == -1)
      prefs.deleteKey("PlayerBodyIndex");
    else
      prefs.setInt("PlayerBodyIndex", c.bodyIndex);
    enterGame();
    EXPECT_EQ(worn("Body"), c.body);
    EXPECT_EQ(worn("HandR"), c.handR);
    EXPECT_EQ(worn("HandL"), c.handL);
  }
  EXPECT_EQ(worn("Hat"), "h0");
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Appearance, WithoutTheMenuTheHeroKeepsItsOwnPictures) {
  load("Game");
  frames(2);
  EXPECT_EQ(worn("Body"), "plain");
  EXPECT_EQ(worn("Hat"), "plain");
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Appearance, TheLatestChoiceOfHandOrBodyDecidesTheHands) {
  play();
  prefs.setFloat("Money", 1000.f);
  press("HandlGrid", 1);  // bought and chosen
  EXPECT_EQ(prefs.getInt("PlayerHandlIndex"), 1);
  enterGame();
  EXPECT_EQ(worn("HandL"), "l1");
  EXPECT_EQ(worn("HandR"), "br0");  // no right-hand choice: the body's
  world.loadScene("Menu");
  frames(3);
  press("BodyGrid", 0);  // a body choice brings its own hands back
  EXPECT_FALSE(prefs.hasKey("PlayerHandlIndex"));
  enterGame();
  EXPECT_EQ(worn("HandL"), "bl0");
}

TEST_F(Appearance, TheMenuPreviewChangesWithTheChoice) {
  play();
  auto previewHat = [&] { return world.findPath("Preview/Hat")->requireComponent<engine::Image>().sprite.name; };
  EXPECT_EQ(previewHat(), "h0");
  prefs.setFloat("Money", 1000.f);
  press("HatGrid", 2);
  EXPECT_EQ(previewHat(), "h2");
  EXPECT_EQ(prefs.getInt("PlayerHatIndex"), 2);
}

}  // namespace
