/*
 * Checks the scenery behind a level: layers that shift with the camera, props that drift across
 * the view, and an object that picks a random x when switched on. The parallax test moves a camera
 * once and compares the layers' shifts with hand-worked numbers. The prop tests load a scene with
 * a spawner, and follow() records where and when props appear and where they were last seen.
 * Settings that make no sense must fail the load, and equal seeds must give equal runs.
 */
#include <string>
#include <vector>

#include "../GameFixture.h"

#include "engine/render/Camera.h"
#include "game/enemies/BackgroundParallax.h"

// The expected moves follow -motion x scale x (1 + index x reduction). With a motion of 2, scale
// 0.5 and reduction 1 that is -1, -2 and -3. With scale -0.9 and reduction -0.25 it is 1.8 x 1,
// 0.75 and 0.5.
struct ParallaxCase {
  const char* name;
  float scale, reduction, smoothing;
  std::vector<float> moves;  // of layers 0, 1, 2 when the camera moves 2 units right in one frame
};
class Parallax : public GameFixture, public ::testing::WithParamInterface<ParallaxCase> {};

TEST_P(Parallax, LayersMoveByTheirShareOfTheCamerasMotion) {
  engine::SceneObject* cam = world.createObject("CameraMain");
  cam->tag = "MainCamera";
  cam->addComponent<engine::Camera>();
  std::vector<engine::SceneObject*> layers;
  engine::SceneObject* holder = make("Backdrops", 0.f, 0.f);
  auto* parallax = holder->addComponent<BackgroundParallax>();
  for (int i = 0; i < 3; ++i) {
    layers.push_back(world.createObject("Layer" + std::to_string(i)));
    layers.back()->setPosition({5.f, 1.f + static_cast<float>(i), 10.f});
    parallax->backgrounds.emplace_back(layers.back());
  }
  parallax->parallaxScale = GetParam().scale;
  parallax->parallaxReductionFactor = GetParam().reduction;
  parallax->smoothing = GetParam().smoothing;
  on(holder);
  // Gives the component a frame with the camera at its starting place. The shift is taken from the
  // difference to the frame before, so the move must come after this.
  frame();
  cam->setPosition({2.f, 0.f, -10.f});
  frame();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(layers[i]->position().x - 5.f, GetParam().moves[i], 1e-5f) << "layer " << i;
    EXPECT_FLOAT_EQ(layers[i]->position().y, 1.f + static_cast<float>(i));
    EXPECT_FLOAT_EQ(layers[i]->position().z, 10.f);
  }
  // In the smoothed case the layer stays at -0.2 and does not ease on towards -1: the target is
  // taken afresh from the layer's own place, and without camera motion the two are equal.
  frame();  // the camera stands still: so do the layers
  EXPECT_NEAR(layers[0]->position().x - 5.f, GetParam().moves[0], 1e-5f);
}

// A smoothing of 1000 times 0.02 s is 20, far beyond 1, and the layer still stops at its target,
// so the share is capped at the full way. The last argument turns the name field into the test's
// name, which has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parallax,
    ::testing::Values(ParallaxCase{"AgainstTheCamera", 0.5f, 1.f, 1000.f, {-1.f, -2.f, -3.f}},
                      // A negative scale follows the camera; the far layer first, nearly at its pace.
                      ParallaxCase{"FollowingTheCamera", -0.9f, -0.25f, 1000.f, {1.8f, 1.35f, 0.9f}},
                      // 10 per second over a 0.02 s frame: a fifth of the way.
                      ParallaxCase{"Smoothed", 0.5f, 1.f, 10.f, {-0.2f, -0.4f, -0.6f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Props drift at 25 units per second: 0.5 per physics step, so positions land on halves.
class Props : public GameFixture {
 protected:
  // The template must exist before a scene with the spawner is loaded, as the spawner refers to it
  // by name. Its x scale of 2 makes mirroring visible as -2, and without gravity a prop keeps its
  // height.
  Props() {
    library.addTemplateText("Cloud", R"J({"name": "Cloud", "scale": [2, 1, 1], "components": [
        {"type": "Rigidbody2D", "fields": {"gravityScale": 0}}]})J");
  }
  // fields is JSON text that begins with a comma and is put after the defaults in the same object.
  // A key given again there has to override the earlier one, which most callers rely on. The
  // result is false when the settings are rejected.
  bool load(const std::string& fields) {
    library.addSceneText("P", R"J({"objects": [{"name": "Spawner", "position": [0, 0, 5], "components": [
        {"type": "BackgroundPropSpawner", "fields": {"backgroundProp": "Cloud", "leftSpawnPosX": -30,
         "rightSpawnPosX": 30, "minSpawnPosY": 4, "maxSpawnPosY": 4, "minTimeBetweenSpawns": 0.5,
         "maxTimeBetweenSpawns": 0.5, "minSpeed": 25, "maxSpeed": 25)J" +
                                  fields + "}}]}]}");
    return world.loadSceneNow("P");
  }
  // The record of one prop. The handle turns empty when the prop is destroyed, while the numbers
  // stay: lastX is where it was last seen alive, and bornAt counts from the start of follow().
  struct Tracked {
    engine::Ref<engine::SceneObject> prop;
    float startX, scaleX, lastX;
    glm::vec3 bornAtPosition;
    double bornAt;
  };
  // Follows every prop for `n` frames.
  std::vector<Tracked> follow(int n) {
    std::vector<Tracked> seen;
    // The world's clock keeps running from one load to the next, so birth times are taken relative
    // to this to make runs comparable.
    const double start = world.time.time;
    for (int i = 0; i < n; ++i) {
      frame();
      world.forEachObject([&](engine::SceneObject& o) {
        // Props about to be removed are skipped, so lastX keeps the position from their last
        // living frame.
        if (o.name != "Cloud" || o.isDestroyPending()) return;
        for (Tracked& t : seen)
          if (t.prop.get() == &o) {
            t.lastX = o.position().x;
            return;
          }
        // Reached when no record holds this object, which means it was born in this frame.
        seen.push_back({engine::Ref<engine::SceneObject>(&o), o.position().x, o.localScale().x, o.position().x,
                        o.position(), world.time.time - start});
      });
    }
    return seen;
  }
};

TEST_F(Props, CrossTheStretchMirroredWhenMovingRightAndGoPastTheFarEdge) {
  ASSERT_TRUE(load(""));
  const std::vector<Tracked> props = follow(2000);  // 40 s: about 80 props
  int left = 0, right = 0, gone = 0;
  for (const Tracked& t : props) {
    const bool movingRight = t.startX < 0.f;
    (movingRight ? right : left)++;
    // A prop is seen first in the frame of its birth and before it has moved, so it stands exactly
    // on its edge.
    EXPECT_FLOAT_EQ(t.startX, movingRight ? -30.f : 30.f);
    EXPECT_FLOAT_EQ(t.scaleX, movingRight ? -2.f : 2.f);
    EXPECT_FLOAT_EQ(t.bornAtPosition.y, 4.f);
    EXPECT_FLOAT_EQ(t.bornAtPosition.z, 5.f);
    // Crossing 60 units at 25 per second takes 2.4 s, so about five props are still on their way
    // at the end and have no last position to check.
    if (t.prop.get()) continue;
    ++gone;
    // Seen last half a unit past the edge (at 30.5, not at 30); gone on the next step.
    EXPECT_NEAR(t.lastX, movingRight ? 30.5f : -30.5f, 1e-3f);
  }
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
  EXPECT_GT(gone, 40);
  // Equal ranges give fixed waits: one prop every 0.5 s from the first frame.
  for (std::size_t i = 1; i < props.size(); ++i) EXPECT_NEAR(props[i].bornAt - props[i - 1].bornAt, 0.5, 0.021);
}

TEST_F(Props, APropThatTurnsIsRemovedAtTheOtherEdgeToo) {
  ASSERT_TRUE(load(R"J(, "minTimeBetweenSpawns": 100, "maxTimeBetweenSpawns": 100)J"));
  // Coarse frames bring the clock to 100 s in about 400 calls. With waits of 100 s and a crossing
  // of 2.4 s, a prop found then has only just set out.
  world.runFrame(0.25);
  while (world.time.time < 100.2) world.runFrame(0.25);
  engine::SceneObject* prop = world.findByName("Cloud");
  ASSERT_NE(prop, nullptr);
  auto* body = prop->getComponent<engine::Rigidbody2D>();
  body->setVelocity(-body->getVelocity());  // back the way it came
  // 0.2 s at 25 units per second carries it 5 units back, out over the edge it came from. The next
  // prop is far off, so finding none means this one was removed.
  frames(10);
  EXPECT_EQ(world.findByName("Cloud"), nullptr);
}

TEST_F(Props, TheSameSeedSendsTheSamePropsAndAnotherSeedOthers) {
  auto run = [&](uint32_t seed) {
    // Seeded before the load, so that draws made while loading belong to the seed too.
    world.random.seed(seed);
    EXPECT_TRUE(load(R"J(, "minSpawnPosY": 0, "maxSpawnPosY": 8, "minTimeBetweenSpawns": 0.2,
                         "maxTimeBetweenSpawns": 1.5, "minSpeed": 2, "maxSpeed": 9)J"));
    std::string trace;
    // 600 frames are 12 s. With waits of at most 1.5 s that gives more than the five props asked
    // for below.
    for (const Tracked& t : follow(600)) {
      const engine::SceneObject* p = t.prop.get();
      // Props already gone are written with height and speed 0, which keeps their birth time and
      // direction in the comparison.
      trace += std::to_string(t.bornAt) + (t.startX < 0 ? " right " : " left ") +
               std::to_string(p ? p->position().y : 0.f) + " " +
               std::to_string(p ? p->getComponent<engine::Rigidbody2D>()->getVelocity().x : 0.f) + "\n";
    }
    return trace;
  };
  const std::string first = run(11);
  EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 5);
  EXPECT_EQ(run(11), first);
  EXPECT_NE(run(12), first);
}

// fields is a fragment for load(), and expected is a part of the log line that must name the
// faulty field.
struct BadProps {
  const char* name;
  const char* fields;
  const char* expected;
};
class PropSettings : public Props, public ::testing::WithParamInterface<BadProps> {};

TEST_P(PropSettings, AreRejectedAtLoadNamingTheField) {
  EXPECT_FALSE(load(GetParam().fields));
  EXPECT_TRUE(world.log.contains(GetParam().expected)) << world.log.lines().back().text;
}

// Most cases change one bound and let it clash with the default of the other, such as a left edge
// of 40 against a right edge of 30. Equal bounds are accepted, since the defaults themselves use
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropSettings,
    ::testing::Values(
        BadProps{"SpeedZero", R"J(, "minSpeed": 0)J",
                 "component 'BackgroundPropSpawner', field 'minSpeed': must be more than 0"},
        BadProps{"SpeedRangeThroughZero", R"J(, "minSpeed": -3, "maxSpeed": 3)J", "field 'minSpeed': must be more"},
        BadProps{"SpeedsSwapped", R"J(, "minSpeed": 30, "maxSpeed": 25)J",
                 "field 'minSpeed': must not be above maxSpeed (30 > 25)"},
        BadProps{"NoWait", R"J(, "minTimeBetweenSpawns": 0)J", "field 'minTimeBetweenSpawns': must be more than 0"},
        BadProps{"WaitsSwapped", R"J(, "maxTimeBetweenSpawns": 0.1)J",
                 "field 'minTimeBetweenSpawns': must not be above maxTimeBetweenSpawns"},
        BadProps{"EdgesSwapped", R"J(, "leftSpawnPosX": 40)J",
                 "field 'leftSpawnPosX': must not be above rightSpawnPosX"},
        BadProps{"HeightsSwapped", R"J(, "minSpawnPosY": 5)J", "field 'minSpawnPosY': must not be above maxSpawnPosY"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, RandomXposDrawsItsXOnEveryActivation) {
  library.addSceneText("R", R"J({"objects": [{"name": "Drop", "position": [0, 7, 2], "active": false,
      "components": [{"type": "RandomXpos", "fields": {"dropRangeLeft": -3, "dropRangeRight": 5}}]}]})J");
  ASSERT_TRUE(world.loadSceneNow("R"));
  engine::SceneObject* drop = world.findPath("Drop");
  // Both start outside the range of -3 to 5, on the wrong side, so the first draw replaces them.
  float lowest = 10.f, highest = -10.f;
  for (int i = 0; i < 100; ++i) {
    drop->setActive(true);
    // Read without running a frame: the x is set during the activation itself.
    lowest = std::min(lowest, drop->position().x);
    highest = std::max(highest, drop->position().x);
    EXPECT_FLOAT_EQ(drop->position().y, 7.f);
    EXPECT_FLOAT_EQ(drop->position().z, 2.f);
    drop->setActive(false);
  }
  EXPECT_GE(lowest, -3.f);
  EXPECT_LE(highest, 5.f);
  // The outermost unit at either end is an eighth of the range. For even draws the chance that 100
  // of them miss it is about 2 in a million.
  EXPECT_LT(lowest, -2.f);
  EXPECT_GT(highest, 4.f);
}
