/*
 * Checks the hero's gun, the enemy gun, their projectiles and BulletPew by running whole frames of
 * a small world and looking at what is left in it. A test builds its objects, sets their fields,
 * switches them on and then steps time. Projectiles are found again by template name through
 * named(). The expected distances rest on frames of 0.02 s. The last test runs no frames and
 * checks scene content instead.
 */
#include "../GameFixture.h"

#include <algorithm>

#include "game/player/BulletPew.h"
#include "game/player/Gun.h"
#include "game/player/GunEnemy.h"
#include "game/player/PlayerHealth.h"

class Weapons : public GameFixture {
 protected:
  // A floating hero facing `right`, with its gun 0.5 ahead.
  Gun* armedHero(bool right) {
    engine::SceneObject* h = hero(0.f, 5.f, 0.f);
    engine::SceneObject* g = world.createObject("Gun", h);
    // The gun is a child of the hero, so a hero that turns round carries this offset to its other
    // side: the gun then sits at a negative x.
    g->setLocalPosition({0.5f, 0.f, 0.f});
    g->addComponent<engine::AudioSource>();
    auto* gun = g->addComponent<Gun>();
    gun->rocket.name = "Shot";
    on(h);
    if (!right) {
      // A slight push for one frame turns the hero with hardly any movement. The axis goes back to
      // zero so that it does not walk on during the test.
      input.setTouchAxis("Horizontal", -0.01f);
      frame();
      input.setTouchAxis("Horizontal", 0.f);
    }
    return gun;
  }
  // Leaves out objects already marked for destruction, because the world still lists them. The
  // pointers hold only while the objects live, so ask again after running frames.
  std::vector<engine::SceneObject*> named(const std::string& name) {
    std::vector<engine::SceneObject*> out;
    world.forEachObject([&](engine::SceneObject& o) {
      if (o.name == name && !o.isDestroyPending()) out.push_back(&o);
    });
    return out;
  }
};

TEST_F(Weapons, FacingLeftOnePressIsOneRocketTurnedRoundGoingLeft) {
  Gun* gun = armedHero(false);
  glm::vec3 at = gun->object().position();
  input.setTouchButton("Fire1", true);
  frame();
  std::vector<engine::SceneObject*> shots = named("Shot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0]->eulerAngles().z, 180.f, 1e-3f);
  EXPECT_FLOAT_EQ(shots[0]->getComponent<engine::Rigidbody2D>()->getVelocity().x, -20.f);
  EXPECT_LT(at.x, 0.f);  // the mirrored hero carries its gun behind it
  // The rocket's flight shows one frame after the shot: 20 units/s for 0.02 s puts it 0.4 to the
  // left of the gun.
  frame();
  EXPECT_NEAR(named("Shot")[0]->position().x, at.x - 20.f * 0.02f, 0.01f);
  EXPECT_EQ(gun->object().getComponent<engine::AudioSource>()->playCount(), 1);
  EXPECT_EQ(gun->object().parent()->getComponent<engine::Animator>()->triggerCount("Shoot"), 1);
}

TEST_F(Weapons, EachPressIsOneRocketHoldingFiresNoMore) {
  armedHero(true);
  input.setTouchButton("Fire1", true);
  frame();
  frames(5);  // held
  EXPECT_EQ(named("Shot").size(), 1u);
  // A frame with the button up has to come between two presses, otherwise the second would count
  // as holding.
  input.setTouchButton("Fire1", false);
  frame();
  input.setTouchButton("Fire1", true);
  frame();
  input.setTouchButton("Fire1", false);
  frame();
  input.setTouchButton("Fire1", true);
  frame();
  std::vector<engine::SceneObject*> shots = named("Shot");
  ASSERT_EQ(shots.size(), 3u);
  for (auto* s : shots) {
    EXPECT_FLOAT_EQ(s->getComponent<engine::Rigidbody2D>()->getVelocity().x, 20.f);
    EXPECT_NEAR(s->eulerAngles().z, 0.f, 1e-3f);
  }
}

TEST_F(Weapons, RocketsHurtThenKillAnEnemyAndPassTheHero) {
  Score* score = scoreObject();
  engine::SceneObject* e = enemy(6.f, 5.f);
  // Standing still at x = 6, the enemy is 9 units from the first rocket's start. Thirty frames at
  // 20 units/s cover 12, enough to reach it.
  e->getComponent<Enemy>()->moveSpeed = 0.f;
  on(e);
  // A rocket from behind the hero flies through it.
  engine::SceneObject* h = hero(0.f, 5.f, 0.f);
  h->addComponent<PlayerHealth>();
  on(h);
  world.spawn({"Shot"}, {-3.f, 5.f, 0.f}, glm::quat(1, 0, 0, 0))
      ->getComponent<engine::Rigidbody2D>()
      ->setVelocity({20.f, 0.f});
  frames(30);
  EXPECT_EQ(e->getComponent<Enemy>()->HP, 1);
  EXPECT_EQ(named("Boom").size(), 1u);  // one burst, at the enemy, none at the hero
  EXPECT_GT(named("Boom")[0]->position().x, 4.f);
  EXPECT_TRUE(named("Shot").empty());
  EXPECT_FLOAT_EQ(h->getComponent<PlayerHealth>()->health, 100.f);
  // Starts beyond the hero, 3 units short of the enemy; ten frames cover 4. This second hit takes
  // the last HP and adds one to the score.
  world.spawn({"Shot"}, {3.f, 5.f, 0.f}, glm::quat(1, 0, 0, 0))
      ->getComponent<engine::Rigidbody2D>()
      ->setVelocity({20.f, 0.f});
  frames(10);
  EXPECT_TRUE(e->getComponent<Enemy>()->isDead());
  EXPECT_EQ(score->ScoreAdd, 1);
}

TEST_F(Weapons, WaterShotCrossesTwoEnemiesAndEndsOnTheWall) {
  scoreObject();
  std::vector<Enemy*> enemies;
  for (float x : {3.f, 6.f}) {
    engine::SceneObject* e = enemy(x, 5.f);
    e->getComponent<Enemy>()->moveSpeed = 0.f;
    // With 3 HP neither enemy dies from the single hit it takes, so both can still be read
    // afterwards.
    e->getComponent<Enemy>()->HP = 3;
    enemies.push_back(e->getComponent<Enemy>());
    on(e);
  }
  engine::SceneObject* wall = make("Wall", 10.f, 5.f);
  wall->tag = "Obstacle";
  box(wall, {1.f, 4.f});
  on(wall);
  world.spawn({"Water"}, {0.f, 5.f, 0.f}, glm::quat(1, 0, 0, 0))
      ->getComponent<engine::Rigidbody2D>()
      ->setVelocity({20.f, 0.f});
  // 0.8 s at 20 units/s is 16 units, past the wall at x = 10. All three bursts must still exist at
  // the end of it to be counted.
  frames(40);
  EXPECT_EQ(enemies[0]->HP, 2);
  EXPECT_EQ(enemies[1]->HP, 2);
  EXPECT_EQ(named("Boom").size(), 3u);  // one per enemy, one at the wall
  EXPECT_TRUE(named("Water").empty());
}

TEST_F(Weapons, EnemyGunFiresEveryFrameAlongWorldXWhateverItsRotation) {
  engine::SceneObject* g = make("Turret", 0.f, 20.f);
  // The turn must show in the rocket's own rotation but not in its flight: the velocity stays on
  // world x with the sign of `speed`.
  g->setEulerAngles({0.f, 0.f, 90.f});
  g->addComponent<engine::AudioSource>();
  auto* gun = g->addComponent<GunEnemy>();
  gun->rocket.name = "Shot";
  gun->speed = -7.f;
  on(g);
  frames(3);
  std::vector<engine::SceneObject*> shots = named("Shot");
  ASSERT_EQ(shots.size(), 3u);
  for (auto* s : shots) {
    EXPECT_FLOAT_EQ(s->getComponent<engine::Rigidbody2D>()->getVelocity().x, -7.f);
    EXPECT_NEAR(s->eulerAngles().z, 90.f, 1e-3f);
  }
  // A switched-off gun stops firing, while the three rockets already in flight stay.
  g->setActive(false);
  frames(2);
  EXPECT_EQ(named("Shot").size(), 3u);
}

TEST_F(Weapons, BulletPewSetsItsVelocityAlongItsFacingOnce) {
  engine::SceneObject* b = make("Pew", 0.f, 0.f);
  // Turned by 90 degrees, the facing (1, 0) becomes (0, 1), so a speed of 4 must give the velocity
  // (0, 4).
  b->setEulerAngles({0.f, 0.f, 90.f});
  auto* rb = body(b, 0.f);
  box(b, {0.2f, 0.2f}, true);
  auto* pew = b->addComponent<BulletPew>();
  pew->speed = 4.f;
  pew->rb.reset(rb);
  on(b);
  frame();
  EXPECT_NEAR(rb->getVelocity().x, 0.f, 1e-5f);
  EXPECT_NEAR(rb->getVelocity().y, 4.f, 1e-5f);
  // Clearing the velocity by hand exposes a second write: if it were set each frame, 4 would be
  // back after the next one.
  rb->setVelocity({0.f, 0.f});
  frame();
  EXPECT_FLOAT_EQ(rb->getVelocity().y, 0.f);
}

// A projectile template without a body fails every shot in a run; the check names the gun's
// field. A template that is fine, or missing (reported where the field is read), adds nothing.
TEST_F(Weapons, TheCheckWantsABodyOnEveryGunsProjectile) {
  library.addSceneText("Armoury", R"J({"objects": [
    {"name": "Hero", "children": [
      {"name": "Good", "components": [{"type": "Gun", "fields": {"rocket": "Shot"}}]},
      {"name": "Bodiless", "components": [{"type": "Gun", "fields": {"rocket": "Gem"}}]},
      {"name": "Turret", "components": [{"type": "GunEnemy", "fields": {"rocket": "Boom"}}]}]}]})J");
  const std::vector<std::string> problems = library.checkAll(world);
  // Counts the matching problems rather than finding one, so a report given twice fails as well.
  auto has = [&](const std::string& text) {
    return std::count_if(problems.begin(), problems.end(),
                         [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  // Two in total means that the gun firing "Shot", whose template has a body, added nothing.
  EXPECT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
  EXPECT_EQ(has("object 'Hero/Bodiless', component 'Gun', field 'rocket': template 'Gem' has no Rigidbody2D"), 1);
  EXPECT_EQ(has("object 'Hero/Turret', component 'GunEnemy', field 'rocket': template 'Boom' has no Rigidbody2D"), 1);
}
