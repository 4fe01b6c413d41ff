/*
 * Tests animation clips, the Animation clip player and the Animator state machine, first on small
 * JSON texts and then on the game's own content. The fixtures register component types before any
 * clip is read, because a curve's component and field are checked against the described types at
 * load. Tests then either sample a clip at a chosen time or step the world and let the player or
 * state machine advance it. Results are read back from object fields, from the calls a listener
 * records and from the world's log. AnimatorTest builds on the objects of Anim, while
 * ShippedAnimations builds a world for the files in the content folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Counts the operations animation events call.
class Listener : public Component {
 public:
  // Kept in call order with the argument in the text, so a test can check which events fired, how
  // often and in what sequence.
  std::vector<std::string> calls;
  void Spawn(int n) { calls.push_back("Spawn " + std::to_string(n)); }
  void Hurt() { calls.push_back("Hurt"); }
  static void describe(TypeInfo<Listener>& t) {
    // An event's "operation" is matched against these names, and the check for missing receivers
    // looks for them too.
    t.name("Listener").op("Spawn", &Listener::Spawn).op("Hurt", &Listener::Hurt);
  }
};

// A game-like component the animation code knows nothing about.
class Lantern : public Component {
 public:
  // The fields cover the kinds a curve can meet: numbers and channels that blend, text and whole
  // numbers that hold, and kinds a curve must refuse.
  float glow = 0.f;
  Color tint;
  std::string mood = "calm";
  int level = 0;
  glm::vec2 sway{0.f, 0.f};
  // A reference and a list are there to be refused: a curve on either is a content error.
  Ref<SceneObject> target;
  std::vector<float> steps;
  // Registered with state() instead of field(), which makes it run-time state that no clip may
  // animate.
  float burnt = 0.f;
  static void describe(TypeInfo<Lantern>& t) {
    // The second argument gives the type its qualified name; kBounce uses both "Lantern" and
    // "Velorra.Lantern" for it.
    t.name("Lantern", "Velorra")
        .field("glow", &Lantern::glow)
        .field("tint", &Lantern::tint)
        .field("mood", &Lantern::mood)
        .field("level", &Lantern::level)
        .field("sway", &Lantern::sway)
        .field("target", &Lantern::target)
        .field("steps", &Lantern::steps)
        .state("burnt", &Lantern::burnt);
  }
};

// The number curves on Body are tied to each other so that one expected value gives the rest:
// tint.g is 1 - glow and sway.y is -2 * (1 - glow). At 0.25 that is glow 0.75, tint.g 0.25 and
// sway.y -0.5. The "Gone" curve has no matching child in the fixture on purpose.
constexpr const char* kBounce = R"J({"length": 1, "curves": [
  {"path": "", "field": "position.y", "keys": [[0, 0], [0.5, 2], [1, 0]]},
  {"path": "Body", "component": "Lantern", "field": "glow", "keys": [[0, 1], [1, 0]]},
  {"path": "Body", "component": "Velorra.Lantern", "field": "tint.g", "keys": [[0, 0], [1, 1]]},
  {"path": "Body", "component": "Lantern", "field": "sway.y", "keys": [[0, 0], [1, -2]]},
  {"path": "Body", "component": "Lantern", "field": "mood", "keys": [[0, "a"], [0.5, "b"]]},
  {"path": "Body", "component": "Lantern", "field": "level", "keys": [[0, 1], [0.5, 2]]},
  {"path": "Body", "field": "active", "keys": [[0, true], [0.9, false]]},
  {"path": "Gone", "field": "rotation", "keys": [[0, 0]]}],
  "events": [{"time": 0, "operation": "Hurt"}, {"time": 0.5, "operation": "Spawn", "argument": 3}]})J";

class Anim : public ::testing::Test {
 protected:
  // The types come first: adding kBounce before Lantern is registered would be refused as an
  // unknown component.
  void SetUp() override {
    world.log.echo = false;
    world.types.add<Listener>();
    world.types.add<Lantern>();
    library.addClipText("Bounce", kBounce);
    hero = world.createObject("Hero");
    body = world.createObject("Body", hero);
    lantern = body->addComponent<Lantern>();
    listener = hero->addComponent<Listener>();
  }
  // With the default step of 0.1 s the frame count reads as tenths of a second.
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) world.runFrame(dt);
  }
  World world;
  // Declared after the world it refers to, so it is built after it and destroyed before it. The
  // clips of this fixture come from addClipText.
  AnimationLibrary library{world, ""};
  SceneObject* hero = nullptr;
  SceneObject* body = nullptr;
  Lantern* lantern = nullptr;
  Listener* listener = nullptr;
};

TEST_F(Anim, ClipAnimatesFieldsOfAnyDescribedComponent) {
  const AnimationClip* clip = library.clip("Bounce");
  ASSERT_NE(clip, nullptr);
  struct Case {
    float t, y, glow;
    const char* mood;
    int level;
    bool active;
  };
  // Numbers blend between keys while text, whole numbers and flags keep the last key reached. At
  // 0.95 the height is nine tenths of the way from 2 down to 0, so 0.2, and mood and level have
  // held their second key since 0.5. Times outside the clip take the nearest end: -1 gives the
  // first keys and 7 the last.
  const Case cases[] = {{0.f, 0.f, 1.f, "a", 1, true},   {0.25f, 1.f, 0.75f, "a", 1, true},
                        {0.5f, 2.f, 0.5f, "b", 2, true}, {0.95f, 0.2f, 0.05f, "b", 2, false},
                        {-1.f, 0.f, 1.f, "a", 1, true},  {7.f, 0.f, 0.f, "b", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // One curve names a child that does not exist: counted, not fatal.
    EXPECT_EQ(clip->sample(*hero, c.t), 1);
    EXPECT_NEAR(hero->localPosition().y, c.y, 1e-5);
    EXPECT_NEAR(lantern->glow, c.glow, 1e-5);
    // Both expected values follow from glow, as the curves in kBounce are laid out.
    EXPECT_NEAR(lantern->tint.g, 1.f - c.glow, 1e-5);
    EXPECT_NEAR(lantern->sway.y, -2.f * (1.f - c.glow), 1e-5);
    EXPECT_EQ(lantern->mood, c.mood);
    EXPECT_EQ(lantern->level, c.level);
    EXPECT_EQ(body->activeSelf(), c.active);
  }
  // Only the animated channels change.
  EXPECT_EQ(lantern->tint.r, 1.f);
  // Curves on tint.g and sway.y write that one channel; the others keep the values the component
  // was built with.
  EXPECT_EQ(lantern->tint.a, 1.f);
  EXPECT_EQ(lantern->sway.x, 0.f);

  // A whole colour holds each key, read as in scene files; an object without the component is
  // counted as missing.
  library.addClipText("Tint", R"({"curves": [
    {"component": "Lantern", "field": "tint", "keys": [[0, "#ff000080"], [1, [0, 0, 1, 1]]]}]})");
  const AnimationClip* tint = library.clip("Tint");
  ASSERT_NE(tint, nullptr);
  // Halfway between the keys the colour is still the first one: a curve on the whole field does
  // not blend, unlike one on tint.g.
  EXPECT_EQ(tint->sample(*body, 0.5f), 0);
  // The last two hex digits are alpha: 80 is 128, so 128/255.
  EXPECT_EQ(lantern->tint, (Color{1.f, 0.f, 0.f, 128 / 255.f}));
  tint->sample(*body, 1.f);
  EXPECT_EQ(lantern->tint, (Color{0.f, 0.f, 1.f, 1.f}));
  // The hero has no Lantern of its own. The one on its child does not count for a curve with no
  // path.
  EXPECT_EQ(tint->sample(*hero, 0.f), 1);
}

// Each text has one mistake, and the error must name the clip, the exact place in the JSON and the
// word or rule that was broken.
TEST_F(Anim, ClipFilesThatDoNotFitNameTheCurveAndTheName) {
  struct Case {
    const char* json;
    const char* field;
    const char* says;
  };
  // The cases go from names that do not resolve, through fields that cannot be animated, to key
  // values of the wrong type, missing or misspelt members, and numbers out of range. 10000000000
  // does not fit a 32-bit int, and 18446744073709551615 is the largest unsigned 64-bit value,
  // which does not fit a signed one either.
  const Case cases[] = {
      {R"({"curves": [{"field": "position.w", "keys": [[0, 1]]}]})", "curves[0].field", "'position.w'"},
      {R"({"curves": [{"field": "glow", "keys": [[0, 1]]}]})", "curves[0].field", "\"component\""},
      {R"({"curves": [{"component": "Lamp", "field": "glow", "keys": [[0, 1]]}]})", "curves[0].component", "'Lamp'"},
      {R"({"curves": [{"component": "Lantern", "field": "shine", "keys": [[0, 1]]}]})", "curves[0].field", "'shine'"},
      {R"({"curves": [{"component": "Lantern", "field": "tint.q", "keys": [[0, 1]]}]})", "curves[0].field",
       "'Lantern.tint' has no numeric channel 'q'"},
      {R"({"curves": [{"component": "Lantern", "field": "mood.x", "keys": [[0, "a"]]}]})", "curves[0].field",
       "'Lantern.mood' has no numeric channel 'x'"},
      {R"({"curves": [{"component": "Lantern", "field": "target", "keys": [[0, null]]}]})", "curves[0].field",
       "'Lantern.target' is not animatable"},
      {R"({"curves": [{"component": "Lantern", "field": "steps", "keys": [[0, []]]}]})", "curves[0].field",
       "'Lantern.steps' is not animatable"},
      {R"({"curves": [{"component": "Lantern", "field": "burnt", "keys": [[0, 1]]}]})", "curves[0].field",
       "run-time state"},
      {R"({"curves": [{"component": "Lantern", "field": "mood", "keys": [[0, 3]]}]})", "curves[0].keys[0]",
       "expected a string"},
      {R"({"curves": [{"component": "Lantern", "field": "tint", "keys": [[0, "#12"]]}]})", "curves[0].keys[0]",
       "colour"},
      {R"({"curves": [{"component": "Lantern", "field": "glow", "keys": [[0, "x"]]}]})", "curves[0].keys[0]", "number"},
      {R"({"curves": [{"field": "active", "keys": [[0, 1]]}]})", "curves[0].keys[0]", "true or false"},
      {R"({"curves": [{"field": "scale", "keys": []}]})", "curves[0].keys", "non-empty"},
      {R"({"curves": [{"property": "scale", "keys": [[0, 1]]}]})", "curves[0]", "field"},
      {R"({"curves": [{"field": "scale", "compnent": "Lantern", "keys": [[0, 1]]}]})", "curves[0].compnent", "unknown"},
      {R"({"events": [{"time": 1}]})", "events[0]", "operation"},
      {R"({"events": [{"time": 1, "operation": "Hurt", "argument": 10000000000}]})", "events[0].argument", "range"},
      {R"({"events": [{"time": 1, "operation": "Hurt", "argument": [18446744073709551615]}]})", "events[0].argument",
       "range"},
      {R"({"curves": [{"component": "Lantern", "field": "level", "keys": [[0, 18446744073709551615]]}]})",
       "curves[0].keys[0]", "range"},
      {R"({"length": "long"})", "length", "number"},
      {R"({"lenght": 1})", "lenght", "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      library.addClipText("Bad", c.json);
      // Reached only when nothing was thrown. ADD_FAILURE does not stop the loop, so the remaining
      // cases are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      // For a clip given as text, the name passed to addClipText stands in for the file name.
      EXPECT_EQ(e.file, "Bad");
      EXPECT_EQ(e.field, c.field);
      EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
    }
  }
  EXPECT_EQ(library.clip("NotThere"), nullptr);
  // The second lookup is the point: it must fail again without a second log line.
  EXPECT_EQ(library.clip("NotThere"), nullptr);
  int lines = 0;
  // The comparison counts as 1 for a line that names the clip and 0 otherwise.
  for (const auto& l : world.log.lines()) lines += l.text.find("NotThere") != std::string::npos;
  EXPECT_EQ(lines, 1);  // reported once
}

TEST_F(Anim, ClipPlayerPlaysStopsAndFiresEvents) {
  auto* player = hero->addComponent<Animation>();
  // Without this the player could start by itself, and the frame below could not show that it
  // waits for play().
  player->playAutomatically = false;
  player->clip = "Bounce";
  frames(1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->clipLength("Bounce"), 1.f);
  ASSERT_TRUE(player->play());
  frames(1);  // t = 0.1: the event at 0 has fired
  EXPECT_EQ(listener->calls, std::vector<std::string>{"Hurt"});
  EXPECT_NEAR(player->stateTime("Bounce"), 0.1f, 1e-5);
  // Four more steps of 0.1 bring the time from 0.1 to 0.5, which is both the second event and the
  // top of the height curve.
  frames(4);  // t = 0.5
  EXPECT_EQ(listener->calls.back(), "Spawn 3");
  EXPECT_NEAR(hero->localPosition().y, 2.f, 1e-4);
  // Six steps would reach 1.1. The clip does not loop, so the player stops and leaves the height
  // at its last key, 0.
  frames(6);  // past the end: stops on the last pose
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(hero->localPosition().y, 0.f, 1e-4);
  // Stopping at the end fires nothing again: one Hurt and one Spawn in total.
  EXPECT_EQ(listener->calls.size(), 2u);

  // Driving the state by hand (real-time intros): set its time and sample.
  player->play("Bounce");
  // Setting the time alone is not relied on to move anything; sample() applies the pose. A quarter
  // of the way in, the height is halfway to 2, so 1.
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
  // The same clip can be added under a second name, which then is a state of its own.
  EXPECT_TRUE(player->addClip("Bounce", "Again"));
  EXPECT_TRUE(player->hasState("Again"));
  EXPECT_FALSE(player->addClip("NoSuchClip"));
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
}

// An event nobody on the object receives is an error line each time it fires in a run; the
// check finds it on the clip player's fields.
TEST_F(Anim, TheCheckWantsAReceiverForEveryEventOfTheClips) {
  auto* player = hero->addComponent<Animation>();
  player->playAutomatically = false;
  // The hero lists the clip in 'clips' and Deaf names it in 'clip', so both fields are used. The
  // hero's Listener has both operations, so only Deaf may be reported.
  player->clips = {"Bounce"};
  SceneObject* deaf = world.createObject("Deaf");
  deaf->addComponent<Animation>()->clip = "Bounce";
  engine::ContentCheck check("Hero.json", {hero, deaf});
  check.run();
  // One error for each of the clip's two events, in the order of the events.
  ASSERT_EQ(check.errors().size(), 2u) << ::testing::PrintToString(check.errors());
  EXPECT_NE(check.errors()[0].find("object 'Deaf', component 'Animation', field 'clip': clip 'Bounce' sends 'Hurt'"),
            std::string::npos)
      << check.errors()[0];
  EXPECT_NE(check.errors()[1].find("sends 'Spawn', which no component of the object has"), std::string::npos)
      << check.errors()[1];
}

// Clips and controllers on disk load by name; each one that does not fit is one error naming it.
TEST_F(Anim, FilesThatDoNotFitAreOneErrorEachNamingThem) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time apart; a folder left under the same name is cleared
  // first.
  fs::path root = fs::temp_directory_path() / ("velorra-anim-check-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "animations" / "more");
  // The stream is a temporary, closed at the end of the statement, so each file is complete on
  // disk before the library looks for it.
  auto write = [&](const fs::path& file, const char* text) { std::ofstream(root / "animations" / file) << text; };
  write("more/Glow.anim.json", R"({"curves": [{"component": "Lantern", "field": "glow", "keys": [[0, 1]]}]})");
  // Only Lantern is registered in this test's world, so the component 'Lamp' is unknown.
  write("Flicker.anim.json", R"({"curves": [{"component": "Lamp", "field": "glow", "keys": [[0, 1]]}]})");
  write("Broken.anim.json", "{");
  // State "On" uses the clip in the subfolder and loads; "Off" names a clip that has no file,
  // which fails the whole controller.
  write("Lamp.controller.json", R"({"states": [{"name": "On", "clip": "Glow"}, {"name": "Off", "clip": "Dark"}]})");
  // A world of its own: one animation library per world.
  World diskWorld;
  diskWorld.log.echo = false;
  diskWorld.types.add<Lantern>();
  AnimationLibrary onDisk(diskWorld, root.string());
  EXPECT_NE(onDisk.clip("Glow"), nullptr) << "found in a subfolder";
  struct Case {
    const char* name;
    bool controller;
    const char* says;
    std::size_t errors;  // the cause, and for a controller the state its missing clip fails
  };
  const Case cases[] = {
      {"Flicker", false,
       "Flicker.anim.json, component 'Lamp', field 'curves[0].component': unknown component type 'Lamp'", 1},
      {"Broken", false, "Broken.anim.json", 1},
      {"Lamp", true, "animation clip 'Dark' not found", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the counts below are that case's errors alone.
    diskWorld.log.clear();
    // The two lookups return different pointer types; the cast gives both branches one type to
    // compare with null.
    EXPECT_EQ(c.controller ? static_cast<const void*>(onDisk.controller(c.name)) : onDisk.clip(c.name), nullptr);
    EXPECT_EQ(diskWorld.log.errorCount(), c.errors);
    EXPECT_TRUE(diskWorld.log.contains(c.says));
    // Asked again, it is not reported again.
    EXPECT_EQ(c.controller ? static_cast<const void*>(onDisk.controller(c.name)) : onDisk.clip(c.name), nullptr);
    // An unchanged count shows that the failure is remembered, for controllers as well as clips.
    EXPECT_EQ(diskWorld.log.errorCount(), c.errors);
  }
  fs::remove_all(root);
}

// Each clip holds position.x at a number of its own (Idle 0, Jump 1, Run 2, Die 3), so the hero's
// x shows which clip is really posing it, besides the state's name.
class AnimatorTest : public Anim {
 protected:
  void SetUp() override {
    // An override replaces the base SetUp, so it has to be called here, and first: the clips need
    // the library's types and the animator needs the hero.
    Anim::SetUp();
    library.addClipText("Idle",
                        R"({"length": 1, "loop": true, "curves": [{"field": "position.x", "keys": [[0, 0]]}]})");
    // At half a second, this clip ends soon enough for its exit to be reached in a few frames. Its
    // event lies strictly inside it.
    library.addClipText("Jump", R"({"length": 0.5, "curves": [{"field": "position.x", "keys": [[0, 1]]}],
      "events": [{"time": 0.2, "operation": "Spawn", "argument": 7}]})");
    library.addClipText("Run", R"({"length": 1, "loop": true, "curves": [{"field": "position.x", "keys": [[0, 2]]}]})");
    library.addClipText("Die", R"({"length": 1, "curves": [{"field": "position.x", "keys": [[0, 3]]}]})");
    // Die can be entered from any state, Jump only from Idle. Leaving Jump has no condition, only
    // the exit time, where 1 means one full length of the clip, here 0.5 s.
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
  // The first frame enters the default state.
  frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->setTrigger("Jump");
  frames(1);
  EXPECT_EQ(animator->currentState(), "Jump");
  EXPECT_FALSE(animator->isTriggerSet("Jump"));  // used up by the transition
  // The new state's pose is applied in the same frame as the transition.
  EXPECT_NEAR(hero->localPosition().x, 1.f, 1e-5);
  // The frame that enters a state already advances it by 0.1, so two more reach 0.3 and pass the
  // event once.
  frames(2);  // the event at 0.2 of the jump clip
  EXPECT_EQ(listener->calls, std::vector<std::string>{"Spawn 7"});
  // Three more frames take the jump to 0.6, past its length of 0.5.
  frames(3);  // exit time reached: back to Idle
  EXPECT_EQ(animator->currentState(), "Idle");

  animator->setFloat("Speed", 3.f);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Run");
  // A trigger with no transition from this state stays set.
  animator->setTrigger("Jump");
  // The only transition on Jump starts from Idle, so nothing uses the trigger up while the state
  // is Run.
  frames(2);
  EXPECT_EQ(animator->currentState(), "Run");
  EXPECT_TRUE(animator->isTriggerSet("Jump"));

  animator->setTrigger("Die");
  frames(1);
  EXPECT_EQ(animator->currentState(), "Die");
  frames(2);  // the any-state transition does not restart the state it leads to
  // The entering frame and two more make 0.3. A restart would have set the time back.
  EXPECT_NEAR(animator->stateTime(), 0.3f, 1e-4);
  // The count stays at the one call made, although the transition has been taken.
  EXPECT_EQ(animator->triggerCount("Die"), 1);
}

// A controller that does not fit throws when added as text, whereas one that an animator cannot
// find is a log line and the game goes on.
TEST_F(AnimatorTest, ControllerErrorsAreLoggedOnce) {
  // The transition leads to a state that does not exist.
  EXPECT_THROW(
      library.addControllerText(
          "Bad", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})"),
      ContentError);
  EXPECT_THROW(library.addControllerText("Bad", R"({"states": []})"), ContentError);
  // Both states exist, but with neither a condition nor an exit time nothing says when to take the
  // transition.
  EXPECT_THROW(
      library.addControllerText("Bad", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})"),
      ContentError);
  animator->controller = "Unknown";
  // Three frames, so that an error logged on each one would show up as three lines.
  frames(3);
  int lines = 0;
  for (const auto& l : world.log.lines()) lines += l.text.find("'Unknown'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  animator->setTrigger("Jump");  // parameters still work
  EXPECT_TRUE(animator->isTriggerSet("Jump"));
}

}  // namespace

namespace {

// Poses the game's real clips on small stand-alone objects, without loading a scene. The child
// names a test uses must match the paths in the clips.
class ShippedAnimations : public ::testing::Test {
 protected:
  // An object with a sprite renderer, as the game's templates build them.
  SceneObject* spriteObject(const char* name, SceneObject* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent);
    o->addComponent<SpriteRenderer>();
    return o;
  }
  const AnimationClip& clip(const char* name) {
    const AnimationClip* c = library.clip(name);
    // Throwing lets the helper return a reference; the test framework reports the exception as a
    // failure that names the clip.
    if (!c) throw std::runtime_error(std::string("clip ") + name + " does not load");
    return *c;
  }
  // The object must have a SpriteRenderer, as those from spriteObject() do: the pointer is not
  // checked.
  static SpriteRenderer& sprite(SceneObject* o) { return *o->getComponent<SpriteRenderer>(); }

  World world;
  // The component types the shipped clips animate, known before the library reads a clip.
  struct Types {
    // Members are built in the order they are declared, so this constructor runs after the world
    // exists and before the library does. Moving the member would break that order.
    explicit Types(World& w) {
      w.log.echo = false;
      w.types.add<SpriteRenderer>();
      w.types.add<CanvasGroup>();
      w.types.add<RectTransform>();
      w.types.add<Image>();
    }
  } types{world};
  AnimationLibrary library{world, VELORRA_SOURCE_CONTENT};
};

// Every clip and controller the game ships loads, and the controllers' clips exist.
TEST_F(ShippedAnimations, AllLoad) {
  int files = 0;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(VELORRA_SOURCE_CONTENT) + "/animations")) {
    std::string name = e.path().filename().string();
    // Gives the name without the suffix, or an empty string when the suffix is absent or is the
    // whole name: "HeroRun.anim.json" with ".anim.json" gives "HeroRun". Files of other kinds and
    // folders therefore fall through both branches.
    auto cut = [&](const std::string& suffix) {
      return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
                 ? name.substr(0, name.size() - suffix.size())
                 : std::string();
    };
    if (std::string clipName = cut(".anim.json"); !clipName.empty()) {
      EXPECT_NE(library.clip(clipName), nullptr) << clipName;
      ++files;
    } else if (std::string ctrl = cut(".controller.json"); !ctrl.empty()) {
      const AnimatorController* c = library.controller(ctrl);
      ASSERT_NE(c, nullptr) << ctrl;
      for (const auto& s : c->states) {
        // A state may have no clip; then there is nothing to look up.
        if (!s.clip.empty()) {
          EXPECT_NE(library.clip(s.clip), nullptr) << ctrl << "/" << s.name;
        }
      }
      ++files;
    }
  }
  // Without this, a folder with no matching files would pass with nothing checked.
  EXPECT_GT(files, 0);
  // Every line in the log fails the test, not just errors, so a warning about a shipped file
  // counts too.
  for (const auto& l : world.log.lines()) ADD_FAILURE() << l.text;
}

TEST_F(ShippedAnimations, HeroPartsMove) {
  SceneObject* hero = world.createObject("Hero");
  SceneObject* parts = world.createObject("Parts", hero);
  std::map<std::string, SceneObject*> part;
  for (const char* name : {"Body", "Face", "Hat", "HandL", "HandR", "Shoe", "ShoeR", "Gun"})
    part[name] = spriteObject(name, parts);

  // A result of 0 means that each curve found its object and component. A part missing from the
  // list above, or renamed in the clip, would raise it.
  EXPECT_EQ(clip("HeroRun").sample(*hero, 0.1f), 0);
  EXPECT_NEAR(part["Body"]->localPosition().y, 0.06f, 1e-5);
  clip("HeroRun").sample(*hero, 0.2f);
  // The shoes are at equal distances on opposite sides at this moment of the run.
  EXPECT_NEAR(part["Shoe"]->localPosition().x, 0.08f, 1e-5);
  EXPECT_NEAR(part["ShoeR"]->localPosition().x, -0.08f, 1e-5);

  EXPECT_EQ(clip("HeroIdle").sample(*hero, 0.5f), 0);
  EXPECT_NEAR(part["Body"]->localScale().y, 0.97f, 1e-5);
  EXPECT_EQ(clip("HeroJump").sample(*hero, 0.12f), 0);
  EXPECT_NEAR(part["Body"]->localScale().y, 1.1f, 1e-5);
  EXPECT_NEAR(part["Shoe"]->localPosition().y, 0.08f, 1e-5);
  EXPECT_EQ(clip("HeroShoot").sample(*hero, 0.05f), 0);
  EXPECT_NEAR(part["Gun"]->localPosition().x, 0.26f, 1e-5);
  EXPECT_NEAR(part["HandR"]->localPosition().x, -0.1f, 1e-5);

  // The clips are sampled one after the other on the same hero, and a pose stays until something
  // writes that channel again. The checks after each clip therefore look at channels that clip
  // sets.
  EXPECT_EQ(clip("HeroDie").sample(*hero, 0.6f), 0);
  EXPECT_EQ(sprite(part["Body"]).sprite, "hero_dead");
  for (const char* name : {"Face", "Hat", "HandL", "HandR", "Shoe", "ShoeR", "Gun"})
    EXPECT_FALSE(part[name]->activeSelf()) << name;
  // The body has to stay active, since it carries the dead sprite while the other parts are
  // hidden.
  EXPECT_TRUE(part["Body"]->activeSelf());
  EXPECT_NEAR(hero->localEulerAngles().z, 25.f, 1e-3);
}

TEST_F(ShippedAnimations, EffectsAndPanelsAnimate) {
  SceneObject* explosion = spriteObject("Explosion");
  EXPECT_EQ(clip("Explosion").sample(*explosion, 0.15f), 0);
  EXPECT_EQ(sprite(explosion).sprite, "explosion_1");
  EXPECT_NEAR(explosion->localScale().x, 1.2f, 1e-5);
  EXPECT_NEAR(sprite(explosion).color.a, 1.f, 1e-5);
  clip("Explosion").sample(*explosion, 0.45f);
  EXPECT_EQ(sprite(explosion).sprite, "explosion_3");
  EXPECT_NEAR(sprite(explosion).color.a, 0.f, 1e-5);
  // The event is read from the clip's list, not fired: sampling is only used here for the pose.
  ASSERT_EQ(clip("Explosion").events.size(), 1u);
  EXPECT_EQ(clip("Explosion").events[0].operation, "DestroyOwnObject");

  SceneObject* hit = spriteObject("HitEffect");
  EXPECT_EQ(clip("HitEffect").sample(*hit, 0.2f), 0);
  EXPECT_EQ(sprite(hit).sprite, "hit_2");
  EXPECT_NEAR(sprite(hit).color.a, 0.5f, 1e-5);

  SceneObject* points = world.createObject("Points");
  SceneObject* star = spriteObject("Star", points);
  // The inner call makes Flare under Star first, and Glow goes under Flare, so the clip must reach
  // it two levels below the star.
  SceneObject* glow = spriteObject("Glow", world.createObject("Flare", star));
  EXPECT_EQ(clip("PointsRise").sample(*points, 0.4f), 0);
  EXPECT_NEAR(star->localPosition().y, 0.45f, 1e-5);
  EXPECT_NEAR(sprite(star).color.a, 1.f, 1e-5);
  clip("PointsRise").sample(*points, 0.65f);
  EXPECT_NEAR(sprite(star).color.a, 0.5f, 1e-5);
  // The value differs from the star's 0.5, so the glow's own alpha is animated; the star's is not
  // copied to it.
  EXPECT_NEAR(sprite(glow).color.a, 0.45f, 1e-5);  // the flare behind the star fades with it

  SceneObject* panel = world.createObject("Panel");
  auto* group = panel->addComponent<CanvasGroup>();
  // The panel needs its CanvasGroup before this: without it the alpha curve would be counted as
  // missing.
  EXPECT_EQ(clip("PanelIntro").sample(*panel, 0.1f), 0);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
  clip("PanelIntro").sample(*panel, 0.25f);
  EXPECT_NEAR(panel->localScale().x, 1.08f, 1e-5);

  // The game-over and level-up panels drop in while their dimmed backdrop stays in place.
  SceneObject* canvas = world.createObject("GameOverCanvas");
  auto* canvasRect = canvas->addComponent<RectTransform>();
  auto* canvasGroup = canvas->addComponent<CanvasGroup>();
  // Dim is a child of the canvas and so moves with it, which is why the clip has to animate both
  // rects.
  auto* dimRect = world.createObject("Dim", canvas)->addComponent<RectTransform>();
  EXPECT_EQ(clip("PanelDropIn").sample(*canvas, 0.f), 0);
  EXPECT_NEAR(canvasRect->anchoredPosition.y, 160.f, 1e-4);
  EXPECT_NEAR(canvasGroup->alpha, 0.f, 1e-5);
  clip("PanelDropIn").sample(*canvas, 0.16f);
  // The two offsets must cancel during the drop, not only at its end: with the canvas still 40 up,
  // the backdrop would have to be 40 down. 0.16 is a moment between the first pose and the last
  // one checked.
  EXPECT_NEAR(canvasRect->anchoredPosition.y + dimRect->anchoredPosition.y, 0.f, 1e-4);
  clip("PanelDropIn").sample(*canvas, 0.5f);
  EXPECT_NEAR(canvasRect->anchoredPosition.y, 0.f, 1e-5);
  EXPECT_NEAR(canvasGroup->alpha, 1.f, 1e-5);

  SceneObject* landed = world.createObject("Dust");
  // The object has no extra component, so a count of 0 also shows that this clip needs none. It
  // widens x and flattens y by the same 0.2.
  EXPECT_EQ(clip("Land").sample(*landed, 0.1f), 0);
  EXPECT_NEAR(landed->localScale().x, 1.2f, 1e-5);
  EXPECT_NEAR(landed->localScale().y, 0.8f, 1e-5);
}

}  // namespace
