// The enemies of the level as their real templates make them: what hurts whom, and how they
// stand next to the hero.

#include <cmath>

#include <gtest/gtest.h>

#include "../LevelLab.h"
#include "app/GameSession.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnim.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/Score.h"


namespace {

// A flat ground with a wall at each end, the hero, its health bar, the camera and the run score.
constexpr const char* kLab = R"J({"objects": [
  {"name": "Score", "components": [{"type": "ScreenText"}, {"type": "Score"}]},
  {"template": "CameraMain", "name": "CameraMain", "position": [0, 2, -10]},
  {"name": "HealthBar", "tag": "HealthBar", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "health_bar_fill"}}]},
  {"template": "Platform", "name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 1]},
  {"template": "Wall", "name": "Wall Left", "position": [-10.5, 1.5, 0]},
  {"template": "Wall", "name": "Wall Right", "position": [10.5, 1.5, 0]},
  {"template": "Hero", "name": "Hero", "position": [0, 0.6, 0]}
]})J";

class LevelEnemies : public LevelLab {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startLab("level-enemies", kLab));
    hero = session.world().findByName("Hero");
    ASSERT_NE(hero, nullptr);
  }
  void fireRocketAt(const engine::SceneObject& target) {
    glm::vec3 at = target.position();
    spawn("Rocket", {at.x - 2.f, at.y})->requireComponent<engine::Rigidbody2D>().setVelocity({20.f, 0.f});
  }
  // Every error line, for the failure message.
  std::string errors() {
    std::string out;
    for (const engine::Log::Line& line : session.world().log.lines())
      if (line.severity == engine::Log::Severity::Error) out += engine::Log::format(line) + "\n";
    return out;
  }
  float health() const { return hero->requireComponent<PlayerHealth>().health; }
  int skulls() { return session.world().requireByName("Score").requireComponent<Score>().ScoreAdd; }

  engine::SceneObject* hero = nullptr;
};

TEST_F(LevelEnemies, BruteHurtsTheHeroOnContactAndDiesFromRockets) {
  engine::SceneObject* brute = spawn("Brute", {3.f, 0.7f});
  auto& anim = brute->requireComponent<EnemyAnim>();
  int hp = anim.HP;
  ASSERT_GT(hp, 1);
  // Past the hero's first repeat period (no hits before it), the hero runs into it.
  frames(150);
  session.input().setTouchAxis("Horizontal", 1.f);
  frames(60);
  session.input().setTouchAxis("Horizontal", 0.f);
  EXPECT_LT(health(), 100.f);
  // Each rocket takes one hit point and bursts on it; the last kills it once.
  hero->setPosition({-8.f, 0.6f, 0.f});
  for (int i = 0; i < hp; ++i) {
    fireRocketAt(*brute);
    frames(20);
    EXPECT_EQ(anim.HP, hp - i - 1) << "rocket " << i;
  }
  EXPECT_TRUE(anim.isDead());
  EXPECT_EQ(skulls(), 1);
  EXPECT_EQ(errors(), "");
}

TEST_F(LevelEnemies, FlyerAndWalkerTakeRocketsThroughEnemy) {
  for (const char* name : {"Walker", "Flyer"}) {
    SCOPED_TRACE(name);
    engine::SceneObject* e = spawn(name, {5.f, 2.f});
    auto& enemy = e->requireComponent<Enemy>();
    enemy.moveSpeed = 0.f;
    int hp = enemy.HP;
    for (int i = 0; i < hp; ++i) {
      fireRocketAt(*e);
      frames(15);
    }
    EXPECT_TRUE(enemy.isDead());
    // The corpse falls (through the floor), the weightless flyer's too.
    float y = e->position().y;
    frames(30);
    EXPECT_LT(e->position().y, y - 0.5f);
  }
  EXPECT_EQ(skulls(), 2);
  EXPECT_EQ(errors(), "");
}

// Walkers keep upright while they push against the hero, each other and a wall, and never end
// up inside the hero.
TEST_F(LevelEnemies, WalkersStayUprightAndOutsideTheHero) {
  hero->setPosition({9.f, 0.6f, 0.f});  // against the right wall
  std::vector<engine::SceneObject*> walkers;
  for (float x : {3.f, 4.f, 5.5f}) walkers.push_back(spawn("Walker", {x, 0.5f}));
  for (int step = 0; step < 600; ++step) {
    frames(1);
    for (engine::SceneObject* w : walkers) {
      if (w->requireComponent<Enemy>().isDead()) continue;
      EXPECT_NEAR(w->eulerAngles().z, 0.f, 0.5f) << w->name << " at frame " << step;
      glm::vec2 apart = glm::abs(glm::vec2(w->position() - hero->position()));
      // Boxes 0.8 wide each: centres at least about 0.8 apart unless one stands on the other.
      if (apart.y < 0.9f) {
        EXPECT_GT(apart.x, 0.7f) << w->name << " inside the hero at frame " << step;
      }
    }
  }
  EXPECT_EQ(errors(), "");
}

}  // namespace
