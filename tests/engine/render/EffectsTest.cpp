// Particle systems and trails, stepped by hand (no drawing needed).
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace {

class Effects : public ::testing::Test {
 protected:
  void SetUp() override { world.log.echo = false; }
  engine::ParticleSystem* makeSystem() {
    engine::SceneObject* o = world.createObject("FX");
    o->setActive(false);
    auto* p = o->addComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    return p;
  }
  engine::World world;
};

TEST_F(Effects, BurstsComeOutWhenTheirTimeIsCrossed) {
  auto* p = makeSystem();
  p->rateOverTime = 0.f;
  p->startLifetime = 5.f;
  p->bursts = {{0.f, 12.f}, {0.5f, 3.f}};
  p->object().setActive(true);
  p->Play();
  EXPECT_EQ(p->particles().size(), 12u);  // the burst at 0 shows on the frame it starts
  p->simulate(0.4f, 0.f);
  EXPECT_EQ(p->particles().size(), 12u);
  p->simulate(0.2f, 0.f);
  EXPECT_EQ(p->particles().size(), 15u);
}

TEST_F(Effects, RateOverOneCycleThenParticlesAgeOut) {
  auto* p = makeSystem();
  p->rateOverTime = 10.f;
  p->duration = 1.f;
  p->startLifetime = 2.f;
  p->object().setActive(true);
  p->Play();
  for (int i = 0; i < 12; ++i) p->simulate(0.1f, 0.f);
  EXPECT_EQ(p->particles().size(), 10u);  // ten a second, for one cycle only
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isAlive());
  p->simulate(2.f, 0.f);  // past the lifetime of the youngest
  EXPECT_TRUE(p->particles().empty());
  EXPECT_FALSE(p->isAlive());
}

// One setting of a hundred million particles took 6 GB; counts past what fits in an int were
// undefined. However large the numbers, a system holds at most ParticleCount::kMax.
TEST_F(Effects, HugeCountsAndRatesStopAtTheLimit) {
  struct Case {
    const char* name;
    float burst, rate;
  };
  const Case cases[] = {{"burst", 1e30f, 0.f}, {"rate", 0.f, 1e30f}, {"both", 3e9f, 3e38f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* p = makeSystem();
    p->maxParticles = 100000000;
    p->bursts = {{0.f, c.burst}, {0.5f, c.burst}};
    p->rateOverTime = c.rate;
    p->looping = true;
    p->startLifetime = 100.f;
    p->object().setActive(true);
    p->Play();
    for (int frame = 0; frame < 5; ++frame) p->simulate(0.3f, 0.f);
    EXPECT_EQ(p->particles().size(), std::size_t(engine::ParticleCount::kMax));
  }
}

TEST_F(Effects, CapGravityStopAndLoop) {
  auto* p = makeSystem();
  p->maxParticles = 5;
  p->bursts = {{0.f, 50.f}};
  p->rateOverTime = 0.f;
  p->startLifetime = 10.f;
  p->startSpeed = 0.f;
  p->gravityModifier = 1.f;
  p->looping = true;
  p->duration = 0.5f;
  p->object().setActive(true);
  p->Play();
  EXPECT_EQ(p->particles().size(), 5u);
  p->simulate(0.25f, -10.f);
  EXPECT_NEAR(p->particles()[0].velocity.y, -2.5f, 1e-4f);
  EXPECT_LT(p->particles()[0].position.y, 0.f);
  p->simulate(0.5f, -10.f);  // a new cycle: its burst is held back by the cap
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->particles().size(), 5u);
  p->Stop();
  EXPECT_TRUE(p->isAlive());  // stopped, but its particles still show
  p->Clear();
  EXPECT_FALSE(p->isAlive());
}

TEST_F(Effects, TrailKeepsPointsForItsTimeAndSkipsTinyMoves) {
  engine::SceneObject* o = world.createObject("Rocket");
  auto* t = o->addComponent<engine::TrailRenderer>();
  t->time = 0.3f;
  t->minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    o->setPosition({0.05f * static_cast<float>(i), 0.f, 0.f});
    t->record(0.1f * static_cast<float>(i));
  }
  // Moves of 0.05 record every second position; points older than 0.3 s are gone.
  ASSERT_FALSE(t->points().empty());
  EXPECT_GE(t->points().front().born, 0.9f - 0.3f - 1e-4f);
  EXPECT_LE(t->points().size(), 3u);
  for (std::size_t i = 1; i < t->points().size(); ++i)
    EXPECT_GE(t->points()[i].position.x - t->points()[i - 1].position.x, 0.1f - 1e-5f);
  t->Clear();
  EXPECT_TRUE(t->points().empty());
}

// Point ages are differences of game times: they stay exact however long the run has lasted.
TEST_F(Effects, TrailAgesHoldLongIntoARun) {
  engine::SceneObject* o = world.createObject("Rocket");
  auto* t = o->addComponent<engine::TrailRenderer>();
  t->time = 0.25f;
  t->minVertexDistance = 0.f;
  for (double start : {0.0, 1e6}) {
    t->Clear();
    for (int i = 0; i < 10; ++i) {
      o->setPosition({static_cast<float>(i), 0.f, 0.f});
      t->record(start + 0.1 * i);
    }
    // Points 7, 8 and 9 are at most 0.25 s old.
    ASSERT_EQ(t->points().size(), 3u) << start;
    EXPECT_FLOAT_EQ(t->points().front().position.x, 7.f) << start;
  }
}

}  // namespace
