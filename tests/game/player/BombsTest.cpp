/*
 * Tests two weapons in simulated time of 0.02 s a frame. The bomb tests lay bombs through a touch
 * button and follow the count, the one-at-a-time lock, the fuse and the blast, or spawn a bomb
 * directly when no hero is needed. The sentry tests switch a gun on at a chosen moment and read
 * its rhythm from the frames in which new shots appear. Both fixtures set fields on objects before
 * switching them on.
 */
#include "../GameFixture.h"

#include <cmath>

#include "engine/core/ContentCheck.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/Bomb.h"
#include "game/player/LayBombs.h"
#include "game/player/SentryGun.h"

class Bombs : public GameFixture {
 protected:
  Bombs() {
    world.project.tags.push_back("ExplosionFX");
    // The explosion is named Boom, so counting objects of that name tells how many bombs went off.
    library.addTemplateText("TestBomb", R"J({"name": "TestBomb", "components": [
      {"type": "Bomb", "fields": {"explosion": "Boom"}}]})J");
  }
  // A floating hero with bombs, the indicator and the count label.
  LayBombs* bomber(int count) {
    engine::SceneObject* h = hero(0.f, 5.f, 0.f);
    auto* lay = h->addComponent<LayBombs>();
    lay->bombCount = count;
    lay->bomb.name = "TestBomb";
    lay->bombsAway = engine::AudioClip{"bomb_laid"};
    hud = world.createObject("BombHUD");
    lay->bombHUD.reset(hud);
    label = world.createObject("BombCount")->addComponent<engine::Text>();
    lay->bombCountText.reset(label);
    on(h);
    return lay;
  }
  // One frame held and one released, so that the next call is a new press. A press therefore takes
  // 0.04 s of fuse time.
  void press() {
    input.setTouchButton("Fire22", true);
    frame();
    input.setTouchButton("Fire22", false);
    frame();
  }
  // A standing enemy on the "Enemies" layer.
  Enemy* target(float x, float y) {
    engine::SceneObject* e = enemy(x, y);
    // Stopped before it is switched on, so its distance from the bomb stays what the test worked
    // out.
    e->getComponent<Enemy>()->moveSpeed = 0.f;
    on(e);
    return e->getComponent<Enemy>();
  }
  Bomb* bombAt(float x, float y) {
    engine::SceneObject* b = world.spawn({"TestBomb"}, {x, y, 0.f}, glm::quat(1, 0, 0, 0));
    return b->getComponent<Bomb>();
  }

  engine::SceneObject* hud = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(Bombs, OneBombInPlayAtATimeAndTheIndicatorGoesWithEachLaidBomb) {
  LayBombs* lay = bomber(2);
  press();
  EXPECT_EQ(countNamed("TestBomb"), 1);
  EXPECT_EQ(lay->bombCount, 1);
  EXPECT_TRUE(lay->bombLaid);
  EXPECT_FALSE(hud->activeSelf());  // off although one bomb remains
  EXPECT_EQ(std::string(label->text), "x1");
  frames(23);  // 0.5 s later: the first is still on fuse
  press();
  // The refused press must not cost a bomb either, so the count stays at 1.
  EXPECT_EQ(countNamed("TestBomb"), 1);
  EXPECT_EQ(lay->bombCount, 1);
  // With the two presses and the earlier wait this makes 2 + 23 + 2 + 55 = 82 frames, or 1.64 s.
  frames(55);  // past the 1.5 s fuse
  EXPECT_EQ(countNamed("TestBomb"), 0);
  EXPECT_EQ(countNamed("Boom"), 1);
  EXPECT_FALSE(lay->bombLaid);
  press();
  EXPECT_EQ(countNamed("TestBomb"), 1);
  EXPECT_EQ(lay->bombCount, 0);
  EXPECT_EQ(std::string(label->text), "x0");
  frames(80);
  press();  // none left: nothing happens
  EXPECT_EQ(countNamed("TestBomb"), 0);
  // Four presses but two sounds: the one during the fuse and the one with no bombs left are
  // silent.
  EXPECT_EQ(audio->pointPlayCount(), 2);
}

TEST_F(Bombs, TheLockClearsWhenTheLaidBombLeavesPlayWithoutExploding) {
  LayBombs* lay = bomber(3);
  press();
  std::vector<engine::SceneObject*> laid;
  world.forEachObject([&](engine::SceneObject& o) {
    if (o.name == "TestBomb") laid.push_back(&o);
  });
  ASSERT_EQ(laid.size(), 1u);
  world.destroy(laid[0]);  // as the kill zone does
  frame();
  press();
  EXPECT_EQ(countNamed("TestBomb"), 1);
  // Two of the three bombs have been laid, so the second press was accepted although the first
  // bomb never exploded.
  EXPECT_EQ(lay->bombCount, 1);
}

TEST_F(Bombs, BlastKillsEveryEnemyWhoseColliderReachesTheRadiusAndNoOther) {
  scoreObject();
  // Colliders are 0.8 wide: the one centred 10.3 away reaches to 9.9, the one at 10.6 starts at 10.2.
  Enemy* near = target(10.3f, 0.f);
  Enemy* far = target(-10.6f, 0.f);
  Enemy* above = target(0.f, 4.f);
  // This enemy shares the bomb's position, so the offset between them is zero and gives no
  // direction to push in. Dividing by its length would yield NaN, hence the isfinite check below.
  Enemy* onTop = target(0.f, 0.f);
  // Tagged "Enemy" but on another layer: the blast does not see it.
  engine::SceneObject* other = enemy(3.f, 0.f);
  other->layer = layer("Default");
  other->getComponent<Enemy>()->moveSpeed = 0.f;
  on(other);
  engine::SceneObject* fx = make("FX", 50.f, 50.f);
  fx->tag = "ExplosionFX";
  auto* particles = fx->addComponent<engine::ParticleSystem>();
  // With this off, particles found playing at the end must have been started by the blast.
  particles->playOnAwake = false;
  on(fx);

  Bomb* bomb = bombAt(0.f, 0.f);  // no hero in this scene: no lock to clear
  // Called directly, so the fuse plays no part and the damage can be read before another frame
  // runs.
  bomb->Explode();
  for (Enemy* e : {near, above, onTop}) EXPECT_EQ(e->HP, 0);
  EXPECT_EQ(far->HP, 2);
  EXPECT_EQ(other->getComponent<Enemy>()->HP, 2);
  // HP drops inside Explode(), while the dead state is read after the enemies have had a frame to
  // react.
  frame();
  EXPECT_TRUE(near->isDead());
  EXPECT_FALSE(far->isDead());
  // Pushed away from the blast; the one right on it goes straight up.
  glm::vec2 up = above->object().getComponent<engine::Rigidbody2D>()->getVelocity();
  glm::vec2 straight = onTop->object().getComponent<engine::Rigidbody2D>()->getVelocity();
  EXPECT_GT(up.y, 0.f);
  EXPECT_GT(straight.y, 0.f);
  EXPECT_TRUE(std::isfinite(straight.x));
  EXPECT_NEAR(straight.x, 0.f, 1e-4f);
  EXPECT_EQ(countNamed("Boom"), 1);
  EXPECT_EQ(countNamed("TestBomb"), 0);
  // The effect was made at x = 50, so 0 shows that the blast moved it to the bomb.
  EXPECT_FLOAT_EQ(fx->position().x, 0.f);
  EXPECT_TRUE(particles->isPlaying());
}

TEST_F(Bombs, ABombUnderAnotherObjectNeverGoesOff) {
  engine::SceneObject* holder = world.createObject("Holder");
  world.spawn({"TestBomb"}, holder);
  // 100 frames are 2 s, well past the 1.5 s fuse that sets off a bomb without a parent.
  frames(100);
  EXPECT_EQ(countNamed("TestBomb"), 1);
  EXPECT_EQ(countNamed("Boom"), 0);
}

class Sentry : public GameFixture {
 protected:
  SentryGun* sentry(int timeShot) {
    engine::SceneObject* s = make("Sentry", 0.f, 20.f);
    s->addComponent<engine::AudioSource>();
    auto* gun = s->addComponent<SentryGun>();
    gun->rocket.name = "Shot";
    gun->speedY = 3.f;
    gun->TimeShot = timeShot;
    return gun;
  }
  // Game times of the frames in which a shot was fired.
  std::vector<double> shotTimes(int frameCount) {
    std::vector<double> times;
    int before = countNamed("Shot");
    for (int i = 0; i < frameCount; ++i) {
      frame();
      int now = countNamed("Shot");
      // Compares the number of shots in play around each frame. Several shots in one frame give
      // one time, and a shot that vanishes as another appears would hide it.
      if (now > before) times.push_back(world.time.time);
      before = now;
    }
    return times;
  }
};

TEST_F(Sentry, SwitchedOnMidRunItFiresAtOnceThenOnWholeSeconds) {
  SentryGun* gun = sentry(2);
  frames(1870);  // 37.4 s
  on(&gun->object());
  // 200 frames are 4 s, up to 41.4 s: enough for the shot at 41 but not for one at 43.
  std::vector<double> times = shotTimes(200);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 37.42, 0.011);
  // The interval runs from the whole second 37, giving 37 + 2 = 39. Counted from the first shot it
  // would be 39.42.
  EXPECT_NEAR(times[1], 39.0, 0.021);
  EXPECT_NEAR(times[2], 41.0, 0.021);
  EXPECT_GE(times[1], 39.0);
  EXPECT_GE(times[2], 41.0);
  EXPECT_EQ(gun->object().getComponent<engine::AudioSource>()->playCount(), 3);
  world.forEachObject([](engine::SceneObject& o) {
    if (o.name != "Shot") return;
    glm::vec2 v = o.getComponent<engine::Rigidbody2D>()->getVelocity();
    EXPECT_FLOAT_EQ(v.x, 20.f);
    EXPECT_FLOAT_EQ(v.y, 3.f);
  });
  EXPECT_TRUE(world.log.contains(">=1"));
}

TEST_F(Sentry, ATimeShotBelowOneFiresEveryFrameAndCheckWarns) {
  SentryGun* gun = sentry(0);
  on(&gun->object());
  frames(5);
  EXPECT_EQ(countNamed("Shot"), 0);           // not before the first second
  std::vector<double> times = shotTimes(60);  // to 1.3 s
  // The run ends at 1.30 s, so fifteen shots in a row begin at 1.30 - 14 * 0.02 = 1.02 s, inside
  // the bounds below.
  ASSERT_EQ(times.size(), 15u);               // every frame from 1.0 s on
  EXPECT_GE(times.front(), 1.0);
  EXPECT_LT(times.front(), 1.03);
  engine::ContentCheck check("Game.json", {&gun->object()});
  check.run();
  ASSERT_EQ(check.warnings().size(), 1u);
  EXPECT_NE(check.warnings()[0].find("TimeShot"), std::string::npos);
  EXPECT_TRUE(check.errors().empty());
  // 1 is the smallest interval that passes the check without a warning.
  gun->TimeShot = 1;
  engine::ContentCheck fine("Game.json", {&gun->object()});
  fine.run();
  EXPECT_TRUE(fine.warnings().empty());
}

TEST_F(Sentry, AHugeTimeShotStopsTheSentryRatherThanWrapping) {
  // Adding a whole second to the largest int overflows. A wrapped, negative next time would always
  // be due and fire every frame, so a single shot in 4 s shows that the sum is guarded.
  SentryGun* gun = sentry(std::numeric_limits<int>::max());
  on(&gun->object());
  EXPECT_EQ(shotTimes(200).size(), 1u);
}
