// The registry of active components: who is listed when, the lists' scene order, the main
// camera, and the renderer drawing from the list in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/World.h"
#include "engine/render/ActiveComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

class Registered : public ::testing::Test {
 protected:
  void SetUp() override { world.log.echo = false; }
  // A switched-off object with a sprite.
  SpriteRenderer* sprite(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent);
    o->setActive(false);
    return o->addComponent<SpriteRenderer>();
  }
  std::vector<Drawable*> listed() { return active.list<Drawable>(); }
  // What a walk over the whole scene finds, in its order.
  std::vector<Drawable*> walked() const {
    std::vector<Drawable*> out;
    world.forEachObject([&](SceneObject& o) {
      if (!o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->enabled()) out.push_back(d);
    });
    return out;
  }

  World world;
  ActiveComponents active{world};
};

TEST_F(Registered, ASpriteIsListedWhileActiveAndEnabled) {
  SpriteRenderer* s = sprite("Hero");
  SceneObject& o = s->object();
  EXPECT_FALSE(active.contains<Drawable>(*s)) << "built switched off";
  o.setActive(true);
  EXPECT_TRUE(active.contains<Drawable>(*s));
  s->setEnabled(false);
  EXPECT_FALSE(active.contains<Drawable>(*s));
  s->setEnabled(true);
  EXPECT_TRUE(active.contains<Drawable>(*s));
  SceneObject* parent = world.createObject("Parent");
  o.setParent(parent);
  parent->setActive(false);
  EXPECT_FALSE(active.contains<Drawable>(*s)) << "a parent switched off takes it off";
  parent->setActive(true);
  EXPECT_EQ(listed(), std::vector<Drawable*>{s});

  // A destroyed component and a destroyed object leave at the end of the frame.
  SpriteRenderer* other = sprite("Other");
  other->object().setActive(true);
  world.destroy(s);
  world.runFrame(0.02);
  EXPECT_EQ(listed(), std::vector<Drawable*>{other});
  world.destroy(&other->object());
  world.runFrame(0.02);
  EXPECT_TRUE(listed().empty());
}

TEST_F(Registered, ListsKeepSceneOrderWhateverOrderThingsSwitchOnIn) {
  SpriteRenderer* a = sprite("A");
  SpriteRenderer* b = sprite("B");
  SpriteRenderer* c = sprite("C");
  // Several kinds on one object keep the object's component order.
  auto* trail = b->object().addComponent<TrailRenderer>();
  auto* fx = b->object().addComponent<ParticleSystem>();
  fx->playOnAwake = false;
  SpriteRenderer* childOfA = sprite("A1", &a->object());
  SpriteRenderer* grandchild = sprite("A11", &childOfA->object());
  childOfA->object().setActive(true);
  grandchild->object().setActive(true);
  for (SceneObject* o : {&c->object(), &b->object(), &a->object()}) o->setActive(true);
  // Added under A after C existed: walked before B and C.
  SpriteRenderer* late = sprite("A2", &a->object());
  late->object().setActive(true);
  std::vector<Drawable*> expected{a, childOfA, grandchild, late, b, trail, fx, c};
  EXPECT_EQ(listed(), expected);
  EXPECT_EQ(listed(), walked());

  // Switched off and on again: back in its place, not at the end.
  b->object().setActive(false);
  b->object().setActive(true);
  EXPECT_EQ(listed(), expected);
  // Siblings come and go before a newcomer; the order still matches a walk.
  world.destroy(&childOfA->object());
  world.runFrame(0.02);
  SpriteRenderer* newcomer = sprite("A3", &a->object());
  newcomer->object().setActive(true);
  trail->setEnabled(false);
  EXPECT_EQ(listed(), (std::vector<Drawable*>{a, late, newcomer, b, fx, c}));
  EXPECT_EQ(listed(), walked());
  // Joining at the end of the scene, and under an early object as its newest child.
  SpriteRenderer* lastRoot = sprite("D");
  lastRoot->object().setActive(true);
  EXPECT_EQ(listed().back(), lastRoot);
  SpriteRenderer* newestOfA = sprite("A4", &a->object());
  newestOfA->object().setActive(true);
  EXPECT_EQ(listed(), (std::vector<Drawable*>{a, late, newcomer, newestOfA, b, fx, c, lastRoot}));
  EXPECT_EQ(listed(), walked());
}

TEST_F(Registered, MainCameraIsTheTaggedOneElseTheLowestDepth) {
  auto camera = [&](const std::string& name, int depth) {
    auto* cam = world.createObject(name)->addComponent<Camera>();
    cam->depth = depth;
    return cam;
  };
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera* deep = camera("Deep", 5);
  Camera* shallow = camera("Shallow", -1);
  Camera* alsoShallow = camera("AlsoShallow", -1);
  EXPECT_EQ(Camera::main(world), shallow) << "the first of equal depths";
  Camera* tagged = camera("Tagged", 9);
  tagged->object().tag = "MainCamera";
  EXPECT_EQ(Camera::main(world), tagged) << "the tag wins over depth";
  tagged->setEnabled(false);
  shallow->object().setActive(false);
  EXPECT_EQ(Camera::main(world), alsoShallow);
  alsoShallow->setEnabled(false);
  EXPECT_EQ(Camera::main(world), deep);

  World bare;  // no registry: nothing to find
  bare.createObject("Cam")->addComponent<Camera>();
  EXPECT_EQ(Camera::main(bare), nullptr);
}

// Two sprites on the same spot, layer and order: the one later in the scene is drawn on top,
// whichever switched on first.
class RegisteredDrawing : public test::RenderFixture {
 protected:
  void SetUp() override {
    test::RenderFixture::SetUp();
    world.log.echo = false;
    renderer = std::make_unique<RenderSystem>(world, *target);
    ASSERT_TRUE(renderer->sprites().addSvg("square", test::dataPath("white.svg"), 100.f));
  }
  SpriteRenderer* square(const std::string& name, Color colour, SceneObject* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent);
    o->setActive(false);
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite = "square";
    s->color = colour;
    return s;
  }
  uint32_t middle() {
    renderer->drawFrame();
    return frame().at(160, 90);
  }

  World world;
  ActiveComponents active{world};
  std::unique_ptr<RenderSystem> renderer;
};

TEST_F(RegisteredDrawing, LaterInTheSceneIsOnTop) {
  SpriteRenderer* red = square("Red", {1.f, 0.f, 0.f, 1.f});
  SpriteRenderer* blue = square("Blue", {0.f, 0.f, 1.f, 1.f});
  blue->object().setActive(true);
  red->object().setActive(true);
  EXPECT_TRUE(test::isBlue(middle()));
  // A child of the first root is walked before the second root.
  SpriteRenderer* green = square("Green", {0.f, 1.f, 0.f, 1.f}, &red->object());
  green->object().setActive(true);
  EXPECT_TRUE(test::isBlue(middle()));
  blue->setEnabled(false);
  EXPECT_TRUE(test::isGreen(middle()));
  green->object().setActive(false);
  EXPECT_TRUE(test::isRed(middle()));
  red->object().setActive(false);
  uint32_t empty = middle();
  EXPECT_FALSE(test::isRed(empty) || test::isGreen(empty) || test::isBlue(empty)) << "nothing listed, nothing drawn";
}

}  // namespace

namespace {

// Pooled objects go off and on again and again: the lists keep them in scene order, forget the
// ones destroyed, and stay right when many have left for good (their entries are dropped).
TEST_F(Registered, PooledSpritesComeBackInSceneOrderAndLeaversAreForgotten) {
  std::vector<SpriteRenderer*> pool;
  for (int i = 0; i < 5; ++i) {
    pool.push_back(sprite("Bullet" + std::to_string(i)));
    pool.back()->object().setActive(true);
  }
  for (int round = 0; round < 3; ++round) {
    for (int i : {3, 0, 4}) pool[i]->object().setActive(false);
    for (int i : {4, 0, 3}) pool[i]->object().setActive(true);
    EXPECT_EQ(listed(), walked());
  }
  world.destroy(&pool[2]->object());
  world.runFrame(0.02);
  EXPECT_EQ(listed(), walked());
  EXPECT_EQ(listed().size(), 4u);
  // Hundreds leave for good (a scene's worth), then the pool goes on.
  std::vector<SceneObject*> many;
  for (int i = 0; i < 600; ++i) {
    SpriteRenderer* s = sprite("Prop" + std::to_string(i));
    s->object().setActive(true);
    many.push_back(&s->object());
  }
  for (SceneObject* o : many) o->setActive(false);
  for (SceneObject* o : many) world.destroy(o);
  world.runFrame(0.02);
  pool[1]->object().setActive(false);
  pool[1]->object().setActive(true);
  EXPECT_EQ(listed(), walked());
  EXPECT_EQ(listed().size(), 4u);
}

}  // namespace
