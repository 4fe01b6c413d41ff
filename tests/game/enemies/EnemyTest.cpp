/*
 * Builds small scenes from GameFixture, steps the physics with frame() or frames(), and checks how
 * Enemy and EnemyAnim walk, turn, take hits and die. Objects are configured first and only then
 * passed to on(), so settings such as moveSpeed, tags and layers are in place when the scene takes
 * them over. In EnemyTest the score object is created before the enemy, because deaths are counted
 * in its ScoreAdd. Hits are delivered by calling Hurt() directly or by message, and their outcome
 * is read after at least one more frame.
 */
#include "../GameFixture.h"

#include "game/enemies/EnemyAnim.h"

struct LevelCase {
  int level;  // -1: no stored level
  int hp;
};
// Hit points are read with no frame run after on(), so they must be settled by the time it
// returns, and the level has to be stored before that.
class EnemyLevels : public GameFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EnemyLevels, HitPointsGrowFromPlayerLevel14) {
  // A negative level leaves the key unwritten, which tests the fallback: it gives 2 hit points,
  // the same as level 13.
  if (GetParam().level >= 0) prefs.setInt("currentLevel", GetParam().level);
  scoreObject();
  engine::SceneObject* e = on(enemy(0.f, 0.f));
  EXPECT_EQ(e->getComponent<Enemy>()->HP, GetParam().hp);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyLevels,
                         ::testing::Values(LevelCase{-1, 2}, LevelCase{13, 2}, LevelCase{14, 3}, LevelCase{17, 3},
                                           LevelCase{18, 4}));

class EnemyTest : public GameFixture {
 protected:
  void SetUp() override { score = scoreObject(); }
  // The wall is 0.4 wide, so one placed at x = 3 has its near face at 2.8. Tag and layer are
  // separate settings because an enemy's turn can depend on both.
  engine::SceneObject* obstacle(float x, float y, const std::string& layerName = "Default") {
    engine::SceneObject* o = make("Wall", x, y);
    o->tag = "Obstacle";
    o->layer = layer(layerName);
    box(o, {0.4f, 3.f});
    return on(o);
  }
  Score* score = nullptr;
};

// The sign of the scale gives the direction and its size multiplies the speed: -1.5 times the
// default speed of 2 gives -3.
TEST_F(EnemyTest, WalksByItsHorizontalScale) {
  engine::SceneObject* e = enemy(0.f, 0.f);
  e->setLocalScale({-1.5f, 1.f, 1.f});
  on(e);
  frame();
  EXPECT_FLOAT_EQ(e->getComponent<engine::Rigidbody2D>()->getVelocity().x, -3.f);
}

TEST_F(EnemyTest, TurnsOnceForTwoObstaclesAndIgnoresOtherLayers) {
  engine::SceneObject* e = enemy(0.f, 0.f);
  // Standing still keeps the distance to the walls fixed, so the turn comes from the front probe
  // and not from walking into something.
  e->getComponent<Enemy>()->moveSpeed = 0.f;
  on(e);
  obstacle(0.6f, 0.f, "Ground");  // not on the default layer: no turn
  frame();
  EXPECT_GT(e->localScale().x, 0.f);
  obstacle(0.6f, 0.f);
  // This wall spans 0.45 to 0.85 and the other 0.4 to 0.8, so they overlap. A flip for each would
  // turn the scale twice and leave it positive again.
  obstacle(0.65f, 0.f);
  frame();
  EXPECT_LT(e->localScale().x, 0.f);  // one flip, not two
}

TEST_F(EnemyTest, WalksUpToAWallTurnsAndWalksBack) {
  engine::SceneObject* e = on(enemy(0.f, 0.f));
  obstacle(3.f, 0.f);
  // One hundred frames are 2 s, enough for 4 units at speed 2, so the enemy reaches the wall and
  // has time to come back.
  frames(100);
  EXPECT_LT(e->localScale().x, 0.f);
  EXPECT_LT(e->getComponent<engine::Rigidbody2D>()->getVelocity().x, 0.f);
  EXPECT_LT(e->position().x, 2.5f);
}

TEST_F(EnemyTest, TwoHitsInOneStepDieOnceIntoACorpse) {
  engine::SceneObject* e = enemy(0.f, 0.f);
  auto* en = e->getComponent<Enemy>();
  en->deadEnemy = "enemy_dead";
  en->damagedEnemy = "enemy_hurt";
  en->GemSpawn = {engine::TemplateRef{"Gem"}};
  engine::SceneObject* weapon = world.createObject("Weapon", e);
  weapon->addComponent<engine::SpriteRenderer>();
  en->Weaponz.reset(weapon);
  engine::SceneObject* eye = world.createObject("Eye", e);
  auto* eyeSprite = eye->addComponent<engine::SpriteRenderer>();
  on(e);
  auto* bodySprite = e->find("body")->getComponent<engine::SpriteRenderer>();
  // With no stored level the enemy has 2 hit points: this hit leaves 1 and shows the hurt sprite.
  en->Hurt();
  frame();
  EXPECT_EQ(bodySprite->sprite, "enemy_hurt");
  en->Hurt();
  // The second hit arrives before any frame has run, so the damage goes past zero. Score, drop and
  // corpse must still happen once.
  en->Hurt();
  frame();
  frame();
  EXPECT_TRUE(en->isDead());
  EXPECT_EQ(score->ScoreAdd, 1);
  EXPECT_EQ(bodySprite->sprite, "enemy_dead");
  EXPECT_TRUE(bodySprite->enabled());
  EXPECT_FALSE(eyeSprite->enabled());
  EXPECT_TRUE(e->getComponent<engine::Collider2D>()->isTrigger);
  EXPECT_EQ(e->find("Weapon"), nullptr);
  EXPECT_EQ(countNamed("Gem"), 1);
  // The corpse keeps walking while it falls, and further hits change nothing.
  EXPECT_FLOAT_EQ(e->getComponent<engine::Rigidbody2D>()->getVelocity().x, 2.f);
  en->Hurt();
  frames(3);
  EXPECT_EQ(score->ScoreAdd, 1);
  EXPECT_EQ(countNamed("Gem"), 1);
}

TEST_F(EnemyTest, DeathWithAnEmptyDropListStillRuns) {
  engine::SceneObject* e = on(enemy(0.f, 0.f));
  e->getComponent<Enemy>()->HP = 0;
  frame();
  EXPECT_TRUE(e->getComponent<Enemy>()->isDead());
  EXPECT_EQ(score->ScoreAdd, 1);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(EnemyTest, FlipAlwaysTurnsOnCollisionWithAnObstacle) {
  engine::SceneObject* e = enemy(0.f, 0.f);
  e->getComponent<Enemy>()->FlipAlways = true;
  // The probe is kept away from the wall so only the collision can turn it.
  e->find("frontCheck")->setLocalPosition({0.f, 5.f, 0.f});
  on(e);
  engine::SceneObject* wall = make("Crate", 1.5f, 0.f);
  wall->tag = "Obstacle";
  wall->layer = layer("Ground");
  box(wall, {1.f, 3.f});
  on(wall);
  frames(30);
  EXPECT_LT(e->localScale().x, 0.f);
}

TEST_F(EnemyTest, AnimatedEnemyShowsPointsAboveAndNeverSpins) {
  engine::SceneObject* e = make("Blob", 3.f, 2.f);
  e->tag = "Enemy";
  // Rotation is left free here, so the zero angular velocity checked after the death comes from
  // the enemy's own handling and not from the body's setting.
  body(e, 0.f)->fixedRotation = false;
  box(e, {1.f, 1.f});
  auto* ea = e->addComponent<EnemyAnim>();
  ea->hundredPointsUI.name = "Points";
  ea->deathClips = {engine::AudioClip{"enemy_death"}};
  ea->deadEnemy = "blob_dead";
  world.createObject("body", e)->addComponent<engine::SpriteRenderer>();
  on(e);
  world.sendMessage(*e, "Hurt");
  world.sendMessage(*e, "Hurt");
  frame();
  EXPECT_TRUE(ea->isDead());
  EXPECT_EQ(score->ScoreAdd, 1);
  engine::SceneObject* points = world.findByName("Points");
  ASSERT_NE(points, nullptr);
  // The points appear 1.5 above the enemy's y of 2, at its own x.
  EXPECT_FLOAT_EQ(points->position().y, 3.5f);
  EXPECT_FLOAT_EQ(points->position().x, 3.f);
  EXPECT_EQ(audio->pointPlayCount(), 1);
  frames(5);
  EXPECT_FLOAT_EQ(e->getComponent<engine::Rigidbody2D>()->getAngularVelocity(), 0.f);
  EXPECT_EQ(e->find("body")->getComponent<engine::SpriteRenderer>()->sprite, "blob_dead");
}

// Speeds past any play are content errors at load, naming the field: at run time the physics
// would refuse the velocity each step and the object would stand still.
TEST_F(EnemyTest, SpeedsPastPlayAreContentErrors) {
  struct Case {
    const char* component;
    const char* field;
  };
  for (const Case& c : {Case{"Enemy", "moveSpeed"}, Case{"Gun", "speed"}, Case{"GunEnemy", "speed"},
                        Case{"BulletPew", "speed"}, Case{"PlayerControl", "maxSpeed"}}) {
    SCOPED_TRACE(c.component);
    for (const char* value : {"-2147483649", "1e5"}) {
      library.addTemplateText("Fast", std::string(R"J({"name": "Fast", "components": [{"type": ")J") + c.component +
                                          R"J(", "fields": {")J" + c.field + "\": " + value + "}}]}");
      // Both values of a component expect the same text, so without this clear the second could
      // match the line left by the first.
      world.log.clear();
      EXPECT_EQ(world.spawn(engine::TemplateRef{"Fast"}), nullptr);
      EXPECT_TRUE(world.log.contains(std::string("component '") + c.component + "', field '" + c.field + "'"))
          << (world.log.lines().empty() ? "" : world.log.lines().back().text);
    }
  }
}
