// The "walkers" workload run through the engine (each walker an ordinary component on its own
// scene object) and on bare Box2D, in one binary; prints the time of both and their ratio.
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

// Both runs take these constants, so they simulate the same scene: 3000 steps of 0.02 s, or 60 s
// of simulated time.
constexpr float kStep = 0.02f;
constexpr int kSteps = 3000;
constexpr int kPerSegment = 40;
constexpr float kSegment = 50.f;
// Measured from the walker's centre; with a half width of 0.4 the probed point lies 0.2 beyond its
// leading side.
constexpr float kProbe = 0.6f;
constexpr float kSpeed = 2.f;
constexpr float kFriction = 0.4f;

// Rounds up, so a partly filled segment counts as a whole one: 100 walkers give 139 / 40 = 3
// segments.
int segments(int n) { return (n + kPerSegment - 1) / kPerSegment; }
// The 2000 floor holds up to 40 segments (1600 walkers); 5000 walkers need 125 segments, so 6250.
float groundWidth(int n) { return std::max(2000.f, kSegment * static_cast<float>(segments(n))); }
// Slots in a segment run from 1.5 to 48.3, which keeps the 0.8 wide walkers clear of the obstacles
// at multiples of 50 and 0.4 apart from each other. Walker 41 starts at 50 + 1.5 + 1.2 = 52.7.
float walkerX(int i) {
  return kSegment * static_cast<float>(i / kPerSegment) + 1.5f + 1.2f * static_cast<float>(i % kPerSegment);
}

// One walker: turns round at an obstacle just ahead, then walks on at its speed.
class Walker : public engine::Component {
 public:
  float dir = 1.f;
  uint32_t obstacles = 0;
  engine::PhysicsWorld2D* physics = nullptr;
  engine::Rigidbody2D* rb = nullptr;

  // The turn comes before the velocity is set, so a walker reverses in the same step. The vertical
  // velocity is passed through, which leaves falling to gravity.
  void onPhysicsStep() override {
    glm::vec3 p = object().position();
    if (physics->overlapPoint({p.x + dir * kProbe, p.y}, obstacles)) dir = -dir;
    rb->setVelocity({dir * kSpeed, rb->getVelocity().y});
  }
  static void describe(engine::TypeInfo<Walker>& t) { t.name("Walker"); }
};

double runEngine(int n) {
  engine::World world;
  world.log.echo = false;
  world.project.layers = {"Default", "Obstacles", "Walkers"};
  world.project.gravityY = -9.81f;
  world.time.fixedDeltaTime = kStep;
  world.time.maximumDeltaTime = 1.f;
  engine::PhysicsWorld2D physics(world);
  // The same iteration counts as the Step call in runBare; change both together or the solvers do
  // unequal work.
  physics.velocityIterations = 8;
  physics.positionIterations = 3;
  const uint32_t obstacleMask = physics.layerMask("Obstacles");

  auto staticBox = [&](const char* name, int layer, float x, float y, glm::vec2 size) {
    engine::SceneObject* o = world.createObject(name);
    // The object stays inactive until its layer, position and collider values are all set.
    o->setActive(false);
    o->layer = layer;
    o->setPosition({x, y, 0.f});
    auto* b = o->addComponent<engine::BoxCollider2D>();
    b->size = size;
    b->friction = kFriction;
    o->setActive(true);
  };
  float w = groundWidth(n);
  staticBox("Ground", 0, w * 0.5f, -0.5f, {w, 1.f});
  // Obstacles stand at both ends of the ground as well, 0 and w included, and so fence the walkers
  // in.
  for (float x = 0.f; x <= w; x += kSegment) staticBox("Obstacle", 1, x, 1.5f, {1.f, 3.f});
  for (int i = 0; i < n; ++i) {
    engine::SceneObject* o = world.createObject("Walker");
    o->setActive(false);
    o->layer = 2;
    o->setPosition({walkerX(i), 0.5f, 0.f});
    auto* rb = o->addComponent<engine::Rigidbody2D>();
    rb->useAutoMass = true;
    rb->fixedRotation = true;
    rb->canSleep = false;
    auto* b = o->addComponent<engine::BoxCollider2D>();
    b->size = {0.8f, 1.f};
    b->density = 1.f;
    b->friction = kFriction;
    auto* walker = o->addComponent<Walker>();
    walker->dir = i % 2 == 0 ? 1.f : -1.f;
    walker->obstacles = obstacleMask;
    // onPhysicsStep uses both pointers unchecked, so they are set before the object is activated.
    walker->physics = &physics;
    walker->rb = rb;
    o->setActive(true);
  }
  // A frame of zero length adds no simulated time, so the step count checked below should still be
  // exactly kSteps.
  world.runFrame(0.0);  // first-frame calls, outside the timing
  auto start = std::chrono::steady_clock::now();
  for (int s = 0; s < kSteps; ++s) world.runFrame(kStep);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A different count would mean the two runs did unequal work; it is only reported, and the time
  // is still returned.
  if (world.time.physicsStepCount != static_cast<uint64_t>(kSteps))
    std::fprintf(stderr, "bench_walkers: engine ran %llu steps, not %d\n",
                 static_cast<unsigned long long>(world.time.physicsStepCount), kSteps);
  return seconds;
}

double runBare(int n) {
  b2World world(b2Vec2(0.f, -9.81f));
  // SetAsBox takes half extents, so hw and hh are half the sizes given to the engine's colliders.
  auto staticBox = [&](float x, float y, float hw, float hh, bool obstacle) {
    b2BodyDef bd;
    bd.position.Set(x, y);
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = kFriction;
    // This mark stands in for the engine run's obstacle layer mask; walker fixtures keep the
    // default 0, so the probe passes over them.
    fd.userData.pointer = obstacle ? 1 : 0;
    body->CreateFixture(&fd);
  };
  float w = groundWidth(n);
  staticBox(w * 0.5f, -0.5f, w * 0.5f, 0.5f, false);
  for (float x = 0.f; x <= w; x += kSegment) staticBox(x, 1.5f, 0.5f, 1.5f, true);
  struct BareWalker {
    b2Body* body;
    float dir;
  };
  std::vector<BareWalker> walkers;
  walkers.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(walkerX(i), 0.5f);
    bd.fixedRotation = true;
    bd.allowSleep = false;
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape shape;
    shape.SetAsBox(0.4f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.f;
    fd.friction = kFriction;
    body->CreateFixture(&fd);
    walkers.push_back({body, i % 2 == 0 ? 1.f : -1.f});
  }
  struct Probe final : b2QueryCallback {
    b2Vec2 p;
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
      // The query reports fixtures by their enlarged bounding boxes, so the exact point test is
      // still needed. Returning false ends the query at the first hit.
      if (f->GetUserData().pointer == 1 && f->TestPoint(p)) {
        found = true;
        return false;
      }
      return true;
    }
  };
  auto start = std::chrono::steady_clock::now();
  for (int s = 0; s < kSteps; ++s) {
    // All walkers are steered before the step, so their new velocities count in it.
    for (BareWalker& wk : walkers) {
      const b2Vec2& pos = wk.body->GetPosition();
      Probe probe;
      probe.p.Set(pos.x + wk.dir * kProbe, pos.y);
      b2AABB box;
      box.lowerBound = box.upperBound = probe.p;
      world.QueryAABB(&probe, box);
      if (probe.found) wk.dir = -wk.dir;
      wk.body->SetLinearVelocity(b2Vec2(wk.dir * kSpeed, wk.body->GetLinearVelocity().y));
    }
    world.Step(kStep, 8, 3);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100, 1000, 5000};
  if (argc > 1) {
    sizes.clear();
    // Text that is not a number becomes 0, which runs the scene without walkers.
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  }
  for (int n : sizes) {
    double bare = runBare(n);
    double eng = runEngine(n);
    std::printf("walkers n=%d engine_s=%.3f bare_s=%.3f ratio=%.3f\n", n, eng, bare, eng / bare);
    // Shows each result as soon as its size is done, even when the output is piped.
    std::fflush(stdout);
  }
  return 0;
}
