/*
 * Steps carousels of child objects left and right and checks which child is on, what a confirm
 * stores and when the game starts. The body, face and hat carousels read one shared key,
 * characterselction, when the menu opens, and a confirm on one of them overwrites it, so the last
 * confirm decides where all of them open next. A requested load needs a frame to happen, so tests
 * run one before they look at the scene name.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/shop/CharacterSelectionFace.h"
#include "game/shop/CharacterSelectionbody.h"
#include "game/shop/CharacterSelectionhat.h"
#include "game/shop/MainMenux.h"
#include "game/shop/ShopUi.h"

namespace {

class Carousel : public MenuFixture {
 protected:
  Carousel() {
    scene("Menu", R"J({"objects": [
      {"name": "Bodies", "components": [{"type": "CharacterSelectionbody"}],
       "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}]},
      {"name": "Faces", "components": [{"type": "CharacterSelectionFace"}],
       "children": [{"name": "F0"}, {"name": "F1"}, {"name": "F2"}, {"name": "F3"}]},
      {"name": "Hats", "components": [{"type": "CharacterSelectionhat"}], "children": [{"name": "H0"}, {"name": "H1"}]},
      {"name": "Empty", "components": [{"type": "CharacterSelectionhat"}]},
      {"name": "Buttons", "components": [{"type": "ShopUi"}, {"type": "MainMenux"}]}]})J");
    scene("Game", R"J({"objects": [{"name": "Level"}]})J");
  }
  // Joins the names of all active children, so two left on at once give a string such as B0B1 and
  // none gives an empty one.
  std::string shown(const std::string& carousel) {
    std::string out;
    for (const auto& c : world.findPath(carousel)->children())
      if (c->activeSelf()) out += c->name;
    return out;
  }
};

TEST_F(Carousel, OpensAtTheStoredPositionWrappedToItsChildren) {
  // -1: nothing stored. The hats carousel has two children, the bodies three.
  const std::pair<int, const char*> cases[] = {{-1, "B0F0H0"}, {2, "B2F2H0"}, {3, "B0F3H1"}};
  for (auto [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    if (stored < 0)
      prefs.deleteKey("characterselction");
    else
      prefs.setInt("characterselction", stored);
    load("Menu");
    frames(1);
    EXPECT_EQ(shown("Bodies") + shown("Faces") + shown("Hats"), expected);
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Carousel, TogglesWrapBothWaysAndAnEmptyOneDoesNothing) {
  load("Menu");
  frames(1);
  auto& bodies = component<CharacterSelectionbody>("Bodies");
  bodies.ToggleLeft();
  EXPECT_EQ(shown("Bodies"), "B2");
  bodies.ToggleRight();
  EXPECT_EQ(shown("Bodies"), "B0");
  bodies.ToggleRight();
  EXPECT_EQ(shown("Bodies"), "B1");
  EXPECT_FALSE(prefs.hasKey("characterselction"));  // only a confirm stores
  // With no children there is nothing to wrap by, yet a confirm still stores 0. The -1 default
  // tells that apart from a missing key.
  auto& empty = component<CharacterSelectionhat>("Empty");
  empty.ToggleLeft();
  empty.ToggleRight();
  empty.ConfirmButton();
  EXPECT_EQ(prefs.getInt("characterselction", -1), 0);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Carousel, FaceAndHatConfirmsStayWhileTheBodyConfirmStartsTheGame) {
  load("Menu");
  frames(1);
  component<CharacterSelectionFace>("Faces").ToggleLeft();
  component<CharacterSelectionFace>("Faces").ConfirmButton();
  frames(1);
  EXPECT_EQ(prefs.getInt("characterselction"), 3);
  EXPECT_EQ(world.sceneName(), "Menu");
  // The bodies carousel still stands at 0, so its confirm replaces the 3 that the face stored.
  // Time is stopped first, so a scale of 1 afterwards proves that starting the game restored it.
  world.time.timeScale = 0.f;
  component<CharacterSelectionbody>("Bodies").ConfirmButton();
  EXPECT_EQ(prefs.getInt("characterselction"), 0);  // stored before the load
  frames(1);
  EXPECT_EQ(world.sceneName(), "Game");
  EXPECT_FLOAT_EQ(world.time.timeScale, 1.f);
}

TEST_F(Carousel, PlayButtonsLoadTheGameAtFullSpeed) {
  for (int which = 0; which < 2; ++which) {
    load("Menu");
    frames(1);
    world.time.timeScale = 0.f;
    if (which == 0)
      component<ShopUi>("Buttons").ConfirmButton();
    else
      component<MainMenux>("Buttons").PlayGame();
    frames(1);
    EXPECT_EQ(world.sceneName(), "Game");
    EXPECT_FLOAT_EQ(world.time.timeScale, 1.f);
  }
}

}  // namespace
