/*
 * Drops objects into a trigger zone below the level and checks what the zone does with them. Two
 * set-ups are used: one with a probe that records the game-over message, and one with the real
 * controller, where the stored preferences show how often a run was booked. Anything but the hero
 * just disappears. The hero also ends the run, which has to happen once even if several of its
 * colliders enter together.
 */
#include "../GameFixture.h"

#include "game/camera_fx/CameraFollow.h"
#include "game/progress/KillArea.h"
#include "game/progress/VLRGameController.h"

// Stands in for the game controller: counts the game-over messages it receives.
class GameOverProbe : public engine::Component {
 public:
  // One entry per message received, so the size tells how often the run was ended and the value
  // which delay was asked for.
  std::vector<float> delays;
  void GameOver(float delay) { delays.push_back(delay); }
  // Messages are sent by name; registering the method under "GameOver" is what lets one reach the
  // probe.
  static void describe(engine::TypeInfo<GameOverProbe>& t) {
    t.name("GameOverProbe").op("GameOver", &GameOverProbe::GameOver);
  }
};

class KillAreaTest : public GameFixture {
 protected:
  void SetUp() override {
    engine::SceneObject* gc = world.createObject("GameController");
    gc->tag = "GameController";
    probe = gc->addComponent<GameOverProbe>();
    engine::SceneObject* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    follow = cam->addComponent<CameraFollow>();
    bar = world.createObject("HealthBar");
    bar->tag = "HealthBar";
    // Centred at y = -20 and 4 high, the zone reaches from -22 to -18, so a body starting at -10
    // has 8 units to fall to its upper edge.
    engine::SceneObject* zone = make("KillZone", 0.f, -20.f);
    box(zone, {100.f, 4.f}, true);
    zone->addComponent<KillArea>();
    on(zone);
  }
  GameOverProbe* probe = nullptr;
  CameraFollow* follow = nullptr;
  engine::SceneObject* bar = nullptr;
};

TEST_F(KillAreaTest, AnythingButTheHeroIsRemovedQuietly) {
  engine::SceneObject* rock = make("Rock", 0.f, -10.f);
  body(rock);
  box(rock, {0.5f, 0.5f});
  on(rock);
  // Two seconds of falling. The camera and the health bar must be untouched at the end, as this
  // was not the hero.
  frames(100);
  EXPECT_EQ(world.findByName("Rock"), nullptr);
  EXPECT_TRUE(probe->delays.empty());
  EXPECT_TRUE(follow->enabled());
  EXPECT_TRUE(bar->activeSelf());
}

TEST_F(KillAreaTest, TheHeroFallingInEndsTheRunOnce) {
  engine::SceneObject* h = hero(0.f, -10.f);
  on(h);
  // Dead: its collider is a trigger, as after its last hit.
  h->getComponent<engine::Collider2D>()->setTrigger(true);
  int frame = 0;
  // Stops at the first message, or after 200 frames if none comes. The local counter hides the
  // fixture's frame(), hence `this->`.
  for (; frame < 200 && probe->delays.empty(); ++frame) this->frame();
  ASSERT_EQ(probe->delays, std::vector<float>{0.5f});
  EXPECT_EQ(world.findByName("Hero"), nullptr);  // gone by the end of that frame
  EXPECT_FALSE(follow->enabled());
  EXPECT_FALSE(bar->activeSelf());
  // More frames after the hero is gone would reveal a repeated message.
  frames(10);
  EXPECT_EQ(probe->delays.size(), 1u);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

// A level with the real game controller, its game-over panel and the kill zone.
class KillZoneRun : public GameFixture {
 protected:
  void SetUp() override {
    // The controller's fields name their panels by path, so renaming an object here means changing
    // the field that points to it. The zone has the same place and size as in the fixture above.
    library.addSceneText("Level", R"J({"objects": [
      {"name": "GC", "tag": "GameController", "components": [{"type": "VLRGameController", "fields": {
         "gameOverCanvas": "UI/Over", "congratulationsCanvas": "UI/Congrats", "scoreScript": "Score",
         "HighscroeCongratText": "UI/Over/NewRecord", "Phrase": "UI/Over/Phrase",
         "SkullHigh": "UI/Over/SkullHigh", "CoinHigh": "UI/Over/CoinHigh"}}]},
      {"name": "Score", "components": [{"type": "ScreenText"}, {"type": "Score"}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "CameraFollow"}]},
      {"name": "UI", "children": [
        {"name": "Over", "children": [
          {"name": "Base", "children": [{"name": "TextScore", "components": [{"type": "Text"}]},
                                        {"name": "Skull Score", "components": [{"type": "Text"}]}]},
          {"name": "TextHighScore", "components": [{"type": "Text"}]},
          {"name": "SkullTextHighScore", "components": [{"type": "Text"}]},
          {"name": "NewRecord", "active": false}, {"name": "Phrase"},
          {"name": "SkullHigh", "components": [{"type": "Animator", "enabled": false}]},
          {"name": "CoinHigh", "components": [{"type": "Animator", "enabled": false}]}]},
        {"name": "Congrats", "active": false, "children": [{"name": "Yellow page", "children": [
          {"name": "Number of Player Level", "components": [{"type": "Text"}]}]}]}]},
      {"name": "KillZone", "position": [0, -20, 0], "components": [
        {"type": "BoxCollider2D", "fields": {"size": [100, 4], "isTrigger": true}}, {"type": "KillArea"}]}
    ]})J");
    ASSERT_TRUE(world.loadSceneNow("Level"));
  }
};

TEST_F(KillZoneRun, HeroWithTwoCollidersStoresTheRunOnce) {
  auto* gc = world.findByName("GC")->getComponent<Velorra::VLRGameController>();
  // Amounts that are not zero make a double booking visible: storing twice would leave 6 skulls
  // and 10 money instead of 3 and 5.
  world.findByName("Score")->getComponent<Score>()->ScoreAdd = 3;
  gc->score = 5.f;
  engine::SceneObject* h = hero(0.f, -10.f);
  box(h, {0.4f, 1.f});  // its bottom level with the first: both enter in one step
  on(h);
  // Four seconds, enough for the fall and for the delay before the run is stored.
  frames(200);
  EXPECT_EQ(world.findByName("Hero"), nullptr);
  EXPECT_EQ(prefs.getInt("skullsCollected"), 3);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 5.f);
  EXPECT_TRUE(world.findPath("UI/Over")->activeInHierarchy());
  // The streamed text is evaluated only when the check fails, so back() is not called on a log
  // without lines.
  EXPECT_EQ(world.log.errorCount(), 0u) << world.log.lines().back().text;
}
