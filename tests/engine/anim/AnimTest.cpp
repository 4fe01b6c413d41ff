#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

// Counts the operations animation events call.
class Listener : public Component {
 public:
  std::vector<std::string> calls;
  void Spawn(int n) { calls.push_back("Spawn " + std::to_string(n)); }
  void Hurt() { calls.push_back("Hurt"); }
  static void describe(TypeInfo<Listener>& t) {
    t.name("Listener").op("Spawn", &Listener::Spawn).op("Hurt", &Listener::Hurt);
  }
};

constexpr const char* kBounce = R"J({"length": 1, "curves": [
  {"path": "", "property": "position.y", "keys": [[0, 0], [0.5, 2], [1, 0]]},
  {"path": "Body", "property": "sprite", "keys": [[0, "a"], [0.5, "b"]]},
  {"path": "Body", "property": "alpha", "keys": [[0, 1], [1, 0]]},
  {"path": "Body", "property": "active", "keys": [[0, true], [0.9, false]]},
  {"path": "Gone", "property": "rotation", "keys": [[0, 0]]}],
  "events": [{"time": 0, "operation": "Hurt"}, {"time": 0.5, "operation": "Spawn", "argument": 3}]})J";

class Anim : public ::testing::Test {
 protected:
  void SetUp() override {
    world.log.echo = false;
    world.types.add<Listener>();
    library.addClipText("Bounce", kBounce);
    hero = world.createObject("Hero");
    body = world.createObject("Body", hero);
    sprite = body->addComponent<SpriteRenderer>();
    listener = hero->addComponent<Listener>();
  }
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) world.runFrame(dt);
  }
  World world;
  AnimationLibrary library{world, ""};
  SceneObject* hero = nullptr;
  SceneObject* body = nullptr;
  SpriteRenderer* sprite = nullptr;
  Listener* listener = nullptr;
};

TEST_F(Anim, ClipSampledAtATimePosesObjectAndChildren) {
  const AnimationClip* clip = library.clip("Bounce");
  ASSERT_NE(clip, nullptr);
  struct Case {
    float t, y, alpha;
    const char* sprite;
    bool active;
  };
  const Case cases[] = {{0.f, 0.f, 1.f, "a", true},       {0.25f, 1.f, 0.75f, "a", true}, {0.5f, 2.f, 0.5f, "b", true},
                        {0.95f, 0.2f, 0.05f, "b", false}, {-1.f, 0.f, 1.f, "a", true},    {7.f, 0.f, 0.f, "b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // One curve names a child that does not exist: counted, not fatal.
    EXPECT_EQ(clip->sample(*hero, c.t), 1);
    EXPECT_NEAR(hero->localPosition().y, c.y, 1e-5);
    EXPECT_NEAR(sprite->color.a, c.alpha, 1e-5);
    EXPECT_EQ(sprite->sprite, c.sprite);
    EXPECT_EQ(body->activeSelf(), c.active);
  }
  // Alpha drives a canvas group when the object has one.
  auto* group = body->addComponent<CanvasGroup>();
  clip->sample(*hero, 0.5f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
}

TEST_F(Anim, ClipFilesThatDoNotFitNameTheField) {
  struct Case {
    const char* json;
    const char* field;
  };
  const Case cases[] = {
      {R"({"curves": [{"property": "position.w", "keys": [[0, 1]]}]})", "curves[0].property"},
      {R"({"curves": [{"property": "alpha", "keys": []}]})", "curves[0].keys"},
      {R"({"curves": [{"property": "sprite", "keys": [[0, 3]]}]})", "curves[0].keys[0]"},
      {R"({"events": [{"time": 1}]})", "events[0]"},
      {R"({"length": "long"})", "length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      library.addClipText("Bad", c.json);
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.field, c.field);
    }
  }
  EXPECT_EQ(library.clip("NotThere"), nullptr);
  EXPECT_EQ(library.clip("NotThere"), nullptr);
  int lines = 0;
  for (const auto& l : world.log.lines()) lines += l.text.find("NotThere") != std::string::npos;
  EXPECT_EQ(lines, 1);  // reported once
}

TEST_F(Anim, ClipPlayerPlaysStopsAndFiresEvents) {
  auto* player = hero->addComponent<Animation>();
  player->playAutomatically = false;
  player->clip = "Bounce";
  frames(1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->clipLength("Bounce"), 1.f);
  ASSERT_TRUE(player->play());
  frames(1);  // t = 0.1: the event at 0 has fired
  EXPECT_EQ(listener->calls, std::vector<std::string>{"Hurt"});
  EXPECT_NEAR(player->stateTime("Bounce"), 0.1f, 1e-5);
  frames(4);  // t = 0.5
  EXPECT_EQ(listener->calls.back(), "Spawn 3");
  EXPECT_NEAR(hero->localPosition().y, 2.f, 1e-4);
  frames(6);  // past the end: stops on the last pose
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(hero->localPosition().y, 0.f, 1e-4);
  EXPECT_EQ(listener->calls.size(), 2u);

  // Driving the state by hand (real-time intros): set its time and sample.
  player->play("Bounce");
  player->setStateTime("Bounce", 0.25f);
  player->sample();
  EXPECT_NEAR(hero->localPosition().y, 1.f, 1e-4);

  // A paused game does not advance the clip.
  world.time.timeScale = 0.f;
  frames(3);
  EXPECT_NEAR(player->stateTime("Bounce"), 0.25f, 1e-5);
  world.time.timeScale = 1.f;

  EXPECT_FALSE(player->play("Missing"));
  EXPECT_TRUE(world.log.contains("no clip 'Missing'"));
  EXPECT_TRUE(player->addClip("Bounce", "Again"));
  EXPECT_TRUE(player->hasState("Again"));
  EXPECT_FALSE(player->addClip("NoSuchClip"));
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
}

class AnimatorTest : public Anim {
 protected:
  void SetUp() override {
    Anim::SetUp();
    library.addClipText("Idle",
                        R"({"length": 1, "loop": true, "curves": [{"property": "position.x", "keys": [[0, 0]]}]})");
    library.addClipText("Jump", R"({"length": 0.5, "curves": [{"property": "position.x", "keys": [[0, 1]]}],
      "events": [{"time": 0.2, "operation": "Spawn", "argument": 7}]})");
    library.addClipText("Run",
                        R"({"length": 1, "loop": true, "curves": [{"property": "position.x", "keys": [[0, 2]]}]})");
    library.addClipText("Die", R"({"length": 1, "curves": [{"property": "position.x", "keys": [[0, 3]]}]})");
    library.addControllerText("Hero", R"({"defaultState": "Idle",
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Jump", "clip": "Jump"}, {"name": "Run", "clip": "Run"},
                 {"name": "Die", "clip": "Die"}],
      "transitions": [
        {"from": "Any", "to": "Die", "conditions": [{"parameter": "Die", "mode": "if"}]},
        {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "if"}]},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
        {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})");
    animator = hero->addComponent<Animator>();
    animator->controller = "Hero";
  }
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerTransitionExitTimeAndAnyState) {
  frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->setTrigger("Jump");
  frames(1);
  EXPECT_EQ(animator->currentState(), "Jump");
  EXPECT_FALSE(animator->isTriggerSet("Jump"));  // used up by the transition
  EXPECT_NEAR(hero->localPosition().x, 1.f, 1e-5);
  frames(2);  // the event at 0.2 of the jump clip
  EXPECT_EQ(listener->calls, std::vector<std::string>{"Spawn 7"});
  frames(3);  // exit time reached: back to Idle
  EXPECT_EQ(animator->currentState(), "Idle");

  animator->setFloat("Speed", 3.f);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Run");
  // A trigger with no transition from this state stays set.
  animator->setTrigger("Jump");
  frames(2);
  EXPECT_EQ(animator->currentState(), "Run");
  EXPECT_TRUE(animator->isTriggerSet("Jump"));

  animator->setTrigger("Die");
  frames(1);
  EXPECT_EQ(animator->currentState(), "Die");
  frames(2);  // the any-state transition does not restart the state it leads to
  EXPECT_NEAR(animator->stateTime(), 0.3f, 1e-4);
  EXPECT_EQ(animator->triggerCount("Die"), 1);
}

TEST_F(AnimatorTest, ControllerErrorsAreLoggedOnce) {
  EXPECT_THROW(
      library.addControllerText(
          "Bad", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})"),
      ContentError);
  EXPECT_THROW(library.addControllerText("Bad", R"({"states": []})"), ContentError);
  EXPECT_THROW(
      library.addControllerText("Bad", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})"),
      ContentError);
  animator->controller = "Unknown";
  frames(3);
  int lines = 0;
  for (const auto& l : world.log.lines()) lines += l.text.find("'Unknown'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  animator->setTrigger("Jump");  // parameters still work
  EXPECT_TRUE(animator->isTriggerSet("Jump"));
}

}  // namespace

namespace {

// Every clip and controller the game ships loads, and the controllers' clips exist.
TEST(ShippedAnimations, AllLoad) {
  World world;
  world.log.echo = false;
  AnimationLibrary library(world, VELORRA_SOURCE_CONTENT);
  int files = 0;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(VELORRA_SOURCE_CONTENT) + "/animations")) {
    std::string name = e.path().filename().string();
    auto cut = [&](const std::string& suffix) {
      return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
                 ? name.substr(0, name.size() - suffix.size())
                 : std::string();
    };
    if (std::string clip = cut(".anim.json"); !clip.empty()) {
      EXPECT_NE(library.clip(clip), nullptr) << clip;
      ++files;
    } else if (std::string ctrl = cut(".controller.json"); !ctrl.empty()) {
      const AnimatorController* c = library.controller(ctrl);
      ASSERT_NE(c, nullptr) << ctrl;
      for (const auto& s : c->states) {
        if (!s.clip.empty()) {
          EXPECT_NE(library.clip(s.clip), nullptr) << ctrl << "/" << s.name;
        }
      }
      ++files;
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

}  // namespace
