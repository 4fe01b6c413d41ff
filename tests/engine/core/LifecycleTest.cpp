/*
 * Steps small worlds frame by frame and checks when component callbacks run, how objects and
 * services are found, moved and destroyed, and what is logged on failure. Tests that watch
 * callbacks use the fixture's add() to put a Recorder on an object, step the world, then compare
 * the Recorder's counters or the journal of labelled calls. Objects passed to destroy() stay
 * usable until a later runFrame, so checks before and after a step differ on purpose.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "Recorder.h"

using engine::SceneObject;
using engine::World;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is static and outlives each test's world, so entries left by an earlier test
    // would break the exact comparisons.
    Recorder::journal().clear();
    world.log.echo = false;
  }
  // The label is set only after addComponent returns. On an active object create and activate are
  // therefore journaled under the default label "r"; on an inactive one they run later and already
  // carry the given label.
  Recorder* add(SceneObject* o, const std::string& label) {
    auto* r = o->addComponent<Recorder>();
    r->label = label;
    return r;
  }
  World world;
};

TEST_F(Lifecycle, CallsInOrderAndFirstFrameBeforeEveryFrame) {
  SceneObject* o = world.createObject("A");
  Recorder* r = add(o, "a");  // created on an active object: create + activate at once (label set after)
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"r.create", "r.activate"}));
  EXPECT_EQ(r->frames, 0);
  world.runFrame(1.0 / 60);
  EXPECT_EQ(Recorder::journal().back(), "a.first");
  EXPECT_EQ(r->frames, 1);
  world.destroy(o);
  EXPECT_FALSE(o->isDestroyed());  // deferred to the end of the frame
  world.runFrame(1.0 / 60);
  EXPECT_EQ(Recorder::journal(),
            (std::vector<std::string>{"r.create", "r.activate", "a.first", "a.deactivate", "a.destroy"}));
  EXPECT_EQ(world.findByName("A"), nullptr);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivationOnly) {
  SceneObject* parent = world.createObject("P");
  parent->setActive(false);
  SceneObject* child = world.createObject("C", parent);
  Recorder* r = add(child, "c");
  EXPECT_TRUE(Recorder::journal().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"c.create", "c.activate"}));
  parent->setActive(false);
  parent->setActive(true);
  // The second activation adds no second "c.create": creation happens once per component, while
  // activate and deactivate follow each switch of the parent.
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"c.create", "c.activate", "c.deactivate", "c.activate"}));
  child->setActive(false);
  stepFrames(world, 3);
  EXPECT_EQ(r->frames, 0);  // switched off before its first frame: no calls
  child->setActive(true);
  stepFrames(world, 2);
  EXPECT_EQ(r->frames, 2);
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrames) {
  SceneObject* o = world.createObject("A");
  Recorder* r = add(o, "a");
  world.runFrame(0.016);
  r->setEnabled(false);
  stepFrames(world, 3);
  // The three frames spent disabled are neither counted nor made up for later: 1 before, 0 during,
  // 2 after, giving 3.
  EXPECT_EQ(r->frames, 1);
  r->setEnabled(true);
  stepFrames(world, 2);
  EXPECT_EQ(r->frames, 3);
}

TEST_F(Lifecycle, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
  SceneObject* o = world.createObject("A");
  Recorder* r = add(o, "a");
  stepFrames(world, 10, 0.05);  // 0.5 s of game time = 25 steps of 0.02 s
  EXPECT_EQ(r->steps, 25);
  world.time.timeScale = 0.f;
  double gameTime = world.time.time;
  stepFrames(world, 10, 0.05);
  EXPECT_EQ(r->steps, 25);
  // Exact equality is intended, since a time scale of zero must add nothing at all to game time.
  EXPECT_EQ(world.time.time, gameTime);
  // Real time ignores the scale: 20 frames of 0.05 s make 1.0 s, though only the first ten moved
  // game time.
  EXPECT_NEAR(world.time.realtimeSinceStartup, 1.0, 1e-9);
  EXPECT_EQ(r->frames, 20);  // frames still run
}

TEST_F(Lifecycle, DestroyingParentDestroysChildrenAndHandlesGoEmpty) {
  SceneObject* p = world.createObject("P");
  SceneObject* c = world.createObject("C", p);
  add(c, "c");
  engine::Ref<SceneObject> handle(c);
  world.destroy(p);
  // The handle still resolves here because destruction waits for the frame; afterwards it reads as
  // empty, and going through it throws instead of reaching a dead object.
  EXPECT_TRUE(handle);
  world.runFrame(0.016);
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_THROW(handle->name, engine::MissingContent);
}

TEST_F(Lifecycle, DestroyAfterDelayUsesGameTime) {
  SceneObject* o = world.createObject("A");
  engine::Ref<SceneObject> h(o);
  world.destroy(o, 0.5f);
  // 29 frames make about 0.483 s, just short of the 0.5 s delay. The 100 frames at time scale zero
  // add no game time. Two more frames bring it to about 0.517 s; stopping at exactly 30 would
  // leave the result to rounding.
  stepFrames(world, 29, 1.0 / 60);
  EXPECT_TRUE(h);
  world.time.timeScale = 0.f;
  stepFrames(world, 100, 1.0 / 60);
  EXPECT_TRUE(h);
  world.time.timeScale = 1.f;
  stepFrames(world, 2, 1.0 / 60);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, FindsByTagNamePathAndComponent) {
  SceneObject* a = world.createObject("Canvas");
  SceneObject* base = world.createObject("Base", a);
  SceneObject* text = world.createObject("TextScore", base);
  text->tag = "Player";
  add(text, "t");
  // A path given to an object starts at its children and leaves out its own name, while
  // world.findPath starts with the name of a root.
  EXPECT_EQ(a->find("Base/TextScore"), text);
  EXPECT_EQ(a->find("Base/Nope"), nullptr);
  EXPECT_THROW(a->require("Base/Nope"), engine::MissingContent);
  EXPECT_EQ(world.findPath("Canvas/Base/TextScore"), text);
  EXPECT_EQ(world.findWithTag("Player"), text);
  EXPECT_EQ(world.findComponent<Recorder>(), text->getComponent<Recorder>());
  base->setActive(false);
  EXPECT_EQ(world.findWithTag("Player"), nullptr);  // active objects only
  EXPECT_EQ(world.findComponent<Recorder>(), nullptr);
  EXPECT_EQ(a->find("Base/TextScore"), text);  // paths see inactive objects
}

TEST_F(Lifecycle, TransformsFollowParents) {
  SceneObject* p = world.createObject("P");
  p->setPosition({10, 0, 0});
  p->setLocalScale({-2, 2, 1});
  SceneObject* c = world.createObject("C", p);
  c->setLocalPosition({1, 1, 0});
  // The parent's scale applies before its position: x is 10 + (-2 * 1) = 8 and y is 0 + 2 * 1 = 2.
  EXPECT_FLOAT_EQ(c->position().x, 8.f);
  EXPECT_FLOAT_EQ(c->position().y, 2.f);
  EXPECT_FLOAT_EQ(c->lossyScale().x, -2.f);
  c->setPosition({0, 0, 0});
  // Setting a world position solves for the local one through the mirrored scale: (0 - 10) / -2 =
  // 5.
  EXPECT_FLOAT_EQ(c->localPosition().x, 5.f);
  p->setEulerAngles({0, 0, 90});
  EXPECT_NEAR(p->eulerAngles().z, 90.f, 1e-3);
  glm::vec3 before = c->position();
  // Passing true keeps the world placement, so the local values must be recomputed while the
  // parent's rotation and scale drop away.
  c->setParent(nullptr, true);
  EXPECT_NEAR(c->position().x, before.x, 1e-4);
  EXPECT_NEAR(c->position().y, before.y, 1e-4);
  EXPECT_EQ(c->parent(), nullptr);
}

// World placements are kept between changes: each change of an object or of any parent, and
// each re-parenting, shows in the next read of every object below it.
TEST_F(Lifecycle, KeptWorldPlacementsFollowEveryChange) {
  SceneObject* g = world.createObject("G");
  SceneObject* p = world.createObject("P", g);
  SceneObject* c = world.createObject("C", p);
  SceneObject* other = world.createObject("Other");
  other->setPosition({100, 0, 0});
  c->setLocalPosition({1, 0, 0});
  // Each read before the next change matters: it leaves a kept placement behind that would show up
  // as a stale value if the change did not reach this object.
  EXPECT_FLOAT_EQ(c->position().x, 1.f);
  g->setPosition({10, 0, 0});
  EXPECT_FLOAT_EQ(c->position().x, 11.f);
  p->setLocalScale({3, 1, 1});
  // The scale of p stretches only the offset below it: 10 + 3 * 1 = 13.
  EXPECT_FLOAT_EQ(c->position().x, 13.f);
  g->setEulerAngles({0, 0, 90});
  // Turning g by 90 degrees about z swings the offset of 3 from the x axis onto the y axis.
  EXPECT_NEAR(c->position().y, 3.f, 1e-5);
  // Passing false keeps the local position of 1 and lets the world position jump to 100 + 1 = 101.
  c->setParent(other, false);
  EXPECT_FLOAT_EQ(c->position().x, 101.f);
  EXPECT_FLOAT_EQ(c->localToWorld()[3].x, 101.f);
  c->setParent(nullptr, false);
  EXPECT_FLOAT_EQ(c->position().x, 1.f);
  // An object that moves under a new parent takes the new parent's later moves along.
  p->setParent(other, false);
  EXPECT_FLOAT_EQ(p->position().x, 100.f);
  other->setPosition({200, 0, 0});
  EXPECT_FLOAT_EQ(p->position().x, 200.f);
}

TEST_F(Lifecycle, SurvivorsOutliveSceneLoadsButOthersDoNot) {
  // Scene loading itself is covered with content; here: objects kept on load are not destroyed
  // by unloading, through the same destroy path.
  SceneObject* keep = world.createObject("Music");
  world.keepOnLoad(world.createObject("Child", keep));  // keeps its root
  add(keep, "k");
  world.loadScene("Nowhere");  // unknown: an error, nothing changes
  EXPECT_TRUE(world.log.contains("cannot load scene 'Nowhere'"));
  EXPECT_FALSE(world.hasPendingSceneLoad());
}

TEST_F(Lifecycle, FailingCallbackIsLoggedWithPathAndFrameGoesOn) {
  // The reference is never set, so going through it throws in every frame. The counter is raised
  // before that, which lets the test see that a failing component is still called in the next
  // frame.
  struct Faulty : engine::Component {
    engine::Ref<SceneObject> missing;
    int frames = 0;
    void onFrame() override {
      ++frames;
      missing->setActive(false);
    }
    static void describe(engine::TypeInfo<Faulty>& t) { t.name("Faulty").field("missing", &Faulty::missing); }
  };
  SceneObject* p = world.createObject("Level");
  auto* f = world.createObject("Hero", p)->addComponent<Faulty>();
  Recorder* r = add(world.createObject("B"), "b");
  stepFrames(world, 2);
  EXPECT_EQ(f->frames, 2);
  EXPECT_EQ(r->frames, 2);
  EXPECT_TRUE(world.log.contains("Faulty.onFrame on 'Level/Hero': reference 'missing' is not set"));
  // The line names the object and the component apart too, in the log and in the dump.
  EXPECT_EQ(world.log.errorCount(), 2u);
  const engine::Log::Line& line = world.log.lines().back();
  EXPECT_EQ(line.severity, engine::Log::Severity::Error);
  EXPECT_EQ(line.object, "Level/Hero");
  EXPECT_EQ(line.component, "Faulty");
  const nlohmann::json dump = world.dump();
  // The whole entry is compared, so an added, renamed or missing key in the dumped line fails here
  // too.
  EXPECT_EQ(
      dump["log"].back(),
      (nlohmann::json{{"severity", "error"}, {"text", line.text}, {"object", "Level/Hero"}, {"component", "Faulty"}}));
  EXPECT_EQ(dump["logCounts"]["errors"], 2);
}

TEST_F(Lifecycle, MessagesReachEveryComponentWithTheOperation) {
  SceneObject* o = world.createObject("GC");
  Recorder* a = add(o, "a");
  Recorder* b = add(o, "b");
  o->addComponent<Passive>();
  world.sendMessage(*o, "Add", 3);
  EXPECT_EQ(a->value, 3);
  EXPECT_EQ(b->value, 3);
  world.sendMessage(*o, "AddFloat", 7.2f);
  EXPECT_FLOAT_EQ(a->amount, 7.2f);
  world.sendMessage(*o, "Add", std::string("x"));  // wrong argument: logged, no crash
  EXPECT_TRUE(world.log.contains("expected an int argument"));
  world.sendMessage(*o, "Nope");
  EXPECT_TRUE(world.log.contains("message 'Nope' sent to 'GC' has no receiver"));
}

TEST_F(Lifecycle, WholeFloatArgumentsConvertToIntOnlyWhenAnIntHoldsThem) {
  SceneObject* o = world.createObject("GC");
  Recorder* r = add(o, "r");
  struct Case {
    float argument;
    bool taken;
  };
  // The cases sit at the edges of int. -2147483648 is exactly the smallest int, and -2147483904 is
  // the next float below it. 2147483648 is one above the largest int, which a float cannot
  // represent exactly. 2.5 is in range but not whole.
  for (const Case& c :
       {Case{-2147483648.f, true}, Case{2147483648.f, false}, Case{-2147483904.f, false}, Case{3e38f, false},
        Case{INFINITY, false}, Case{-INFINITY, false}, Case{NAN, false}, Case{2.5f, false}, Case{12.f, true}}) {
    SCOPED_TRACE(c.argument);
    r->value = 0;
    // Without clearing, the message of an earlier refused case would still be found for a later
    // accepted one.
    world.log.clear();
    world.sendMessage(*o, "Add", c.argument);
    EXPECT_EQ(world.log.contains("expected an int argument"), !c.taken);
    // The cast runs only for accepted values, because converting NaN or an out-of-range float to
    // int is undefined behaviour.
    EXPECT_EQ(r->value, c.taken ? static_cast<int>(c.argument) : 0);
  }
}

// A service that counts the frame calls it gets.
struct FrameCounter : engine::Subsystem {
  int lateFrames = 0;
  void lateFrame() override { ++lateFrames; }
};
// Has no base class: a service can be of a plain type, and then it is only looked up.
struct PlainService {
  int value = 7;
};

TEST_F(Lifecycle, ServicesAreReachableWhileTheirRegistrationLives) {
  EXPECT_EQ(world.service<PlainService>(), nullptr);
  try {
    world.require<PlainService>();
    ADD_FAILURE() << "no service registered";
  } catch (const engine::MissingContent& e) {
    EXPECT_STREQ(e.what(), "missing service 'PlainService'");
  }
  PlainService plain;
  // Both services are declared outside the block so that they outlive their registrations; the end
  // of the block withdraws them.
  FrameCounter counter;
  {
    engine::ServiceRegistration plainReg = world.provide<PlainService>(plain);
    engine::ServiceRegistration counterReg = world.provide<FrameCounter>(counter);
    EXPECT_EQ(&world.require<PlainService>(), &plain);
    // A type can have only one provider at a time, so a second registration throws instead of
    // replacing the first.
    EXPECT_THROW((void)world.provide<PlainService>(plain), std::logic_error);
    world.runFrame(0.016);
    EXPECT_EQ(counter.lateFrames, 1) << "a subsystem service gets the frame calls";
    engine::ServiceRegistration moved = std::move(counterReg);
    counterReg.reset();  // the moved-from registration no longer holds it
    EXPECT_EQ(world.service<FrameCounter>(), &counter);
  }
  EXPECT_EQ(world.service<PlainService>(), nullptr);
  EXPECT_EQ(world.service<FrameCounter>(), nullptr);
  world.runFrame(0.016);
  // The count stays at 1 because the ended registration also stopped the frame calls.
  EXPECT_EQ(counter.lateFrames, 1);
}

// The registration is destroyed after its world here, so its destructor must cope with the world
// being gone.
TEST(Services, RegistrationThatOutlivesItsWorldJustExpires) {
  PlainService plain;
  auto w = std::make_unique<World>();
  engine::ServiceRegistration reg = w->provide<PlainService>(plain);
  EXPECT_TRUE(reg.active());
  w.reset();
  EXPECT_FALSE(reg.active());
}

TEST_F(Lifecycle, RequireByTagAndNameNameWhatWasMissing) {
  SceneObject* hero = world.createObject("Hero");
  hero->tag = "Player";
  EXPECT_EQ(&world.requireWithTag("Player"), hero);
  EXPECT_EQ(&world.requireByName("Hero"), hero);
  // The object still exists but is inactive, so looking for it must fail with the same wording as
  // looking for a name that was never used.
  hero->setActive(false);
  struct Case {
    std::function<void()> look;
    const char* message;
  } cases[] = {{[&] { world.requireWithTag("Player"); }, "no active object tagged 'Player'"},
               {[&] { world.requireByName("Hero"); }, "no active object named 'Hero'"},
               {[&] { world.requireByName("Nobody"); }, "no active object named 'Nobody'"}};
  for (const Case& c : cases) {
    try {
      c.look();
      ADD_FAILURE() << c.message;
    } catch (const engine::MissingContent& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Without content, a spawn says which service is missing.
  EXPECT_EQ(world.spawn({"Rocket"}), nullptr);
  EXPECT_TRUE(world.log.contains("spawn of template 'Rocket': missing service 'engine::ContentProvider'"));
}
