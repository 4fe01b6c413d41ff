/*
 * Checks four components that switch objects on or off, or destroy them, after a delay in game
 * time. Their delays start at the first frame after activation, not at the call that switches the
 * object on, so from a new world a delay of 1 s ends at 1.1 s. The tests also pin down what
 * happens to a running wait when its object is switched off or time stands still, and that waiting
 * does not pile up routines in the scheduler.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/menus/DeActiveWait.h"
#include "game/menus/TimeActivate.h"
#include "game/menus/TimeDeactivate.h"
#include "game/menus/TimeLife.h"

namespace {

// A world stepped in frames of 0.1 s; objects are built switched off and switched on when set up.
class TimedActivators : public ::testing::Test {
 protected:
  TimedActivators() { world.log.echo = false; }
  engine::SceneObject* make(const std::string& name) {
    engine::SceneObject* o = world.createObject(name);
    // Kept off so that a component can be added and its fields filled in before its first frame.
    o->setActive(false);
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(0.1);
  }
  // Frames until `done` holds (at most `limit`); the game time then.
  template <class F>
  double timeWhen(F done, int limit = 200) {
    // The condition is tested before each frame, so one that already holds returns the present
    // time without a step.
    for (int i = 0; i < limit && !done(); ++i) frames(1);
    // -1 marks the limit as reached and lies far from any expected time, so the comparison in the
    // test fails.
    return done() ? world.time.time : -1.0;
  }
  // An object marked for destruction can still be reached through its Ref for a while, so it
  // counts as gone from the moment it is marked.
  bool alive(const engine::Ref<engine::SceneObject>& o) const { return o.get() && !o->isDestroyPending(); }

  engine::World world;
};

TEST_F(TimedActivators, TimeActivateSwitchesItsObjectsOnAfterTheDelayInOrder) {
  engine::SceneObject* a = make("A");
  engine::SceneObject* b = make("B");
  engine::SceneObject* gone = world.createObject("Gone");
  engine::SceneObject* host = make("Host");
  auto* t = host->addComponent<TimeActivate>();
  t->Activetime = 1.f;
  t->TimedObjects = {engine::Ref<engine::SceneObject>(a), engine::Ref<engine::SceneObject>(gone),
                     engine::Ref<engine::SceneObject>(b)};
  // Leaves a dead reference in the middle of the list. It has to be skipped without an error, and
  // B behind it still has to be switched on.
  world.destroy(gone);
  host->setActive(true);
  // The first frame is at 0.1 s.
  EXPECT_NEAR(timeWhen([&] { return a->activeSelf(); }), 1.1, 1e-4);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(TimedActivators, TimeActivateWithNothingToSwitchOrSwitchedOffEarlyDoesNothing) {
  engine::SceneObject* empty = make("Empty");
  empty->addComponent<TimeActivate>()->Activetime = 0.5f;
  empty->setActive(true);
  engine::SceneObject* a = make("A");
  engine::SceneObject* host = make("Host");
  auto* t = host->addComponent<TimeActivate>();
  t->Activetime = 1.f;
  t->TimedObjects = {engine::Ref<engine::SceneObject>(a)};
  host->setActive(true);
  frames(5);
  // At 0.5 s the wait that began at 0.1 s has 0.6 s to go. Switching the host off ends it for
  // good.
  host->setActive(false);
  frames(10);
  // Its first frame does not come again.
  host->setActive(true);
  // 2 s, long enough for a fresh wait of 1 s to end if one had been started.
  frames(20);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(TimedActivators, TimeDeactivateSwitchesItsObjectOffAndTheDelayStandsStillWhilePaused) {
  engine::SceneObject* host = make("Host");
  host->addComponent<TimeDeactivate>()->DeActivetime = 1.f;
  host->setActive(true);
  frames(5);
  world.time.timeScale = 0.f;
  // Fifty frames pass but game time stays at 0.5 s.
  frames(50);
  EXPECT_TRUE(host->activeSelf());
  world.time.timeScale = 1.f;
  // Game time, so the pause leaves no trace in it: still 0.1 + 1.0.
  EXPECT_NEAR(timeWhen([&] { return !host->activeSelf(); }), 1.1, 1e-4);
}

TEST_F(TimedActivators, TimeLifeDestroysItsObjectEvenWhenSwitchedOffMeanwhile) {
  engine::SceneObject* host = make("Host");
  host->addComponent<TimeLife>()->LifeTimeDuration = 2.f;
  host->setActive(true);
  engine::Ref<engine::SceneObject> h(host);
  frames(5);
  host->setActive(false);
  // Switching the object off at 0.5 s does not stop this count, unlike that of TimeActivate: it
  // ends at 0.1 + 2.0.
  EXPECT_NEAR(timeWhen([&] { return !alive(h); }), 2.1, 1e-4);
}

// ---- DeActiveWait ----------------------------------------------------------------------------

TEST_F(TimedActivators, DeActiveWaitSwitchesItselfOffAfterTheDelayOfEachActivation) {
  engine::SceneObject* host = make("Host");
  host->addComponent<DeActiveWait>()->DeActivetime = 1.f;
  host->setActive(true);
  EXPECT_NEAR(timeWhen([&] { return !host->activeSelf(); }), 1.1, 1e-4);
  // Counted again from the first frame after it is switched on again.
  frames(3);
  const double shown = world.time.time;
  host->setActive(true);
  // The difference is 1.1 again: one frame until the count starts, then the full delay, with
  // nothing left over from the first round.
  EXPECT_NEAR(timeWhen([&] { return !host->activeSelf(); }) - shown, 1.1, 1e-4);
}

TEST_F(TimedActivators, DeActiveWaitKeepsOneWaitWhilePausedAndTheFirstActsWhenTimeRuns) {
  engine::SceneObject* host = make("Host");
  host->addComponent<DeActiveWait>()->DeActivetime = 1.f;
  host->setActive(true);
  frames(5);  // 0.5 s of its second
  // The number of routines with one wait running, taken as the upper bound for the long pause that
  // follows.
  const std::size_t waits = world.scheduler().liveRoutines();
  world.time.timeScale = 0.f;
  for (int i = 0; i < 10000; ++i) world.runFrame(0.1);
  EXPECT_LE(world.scheduler().liveRoutines(), waits);
  EXPECT_TRUE(host->activeSelf());
  world.time.timeScale = 1.f;
  // The pause did not count: off 1 s of game time after the first frame.
  EXPECT_NEAR(timeWhen([&] { return !host->activeSelf(); }), 1.1, 1e-4);
  // Once the object is off, no wait is left behind in the scheduler.
  EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(TimedActivators, DeActiveWaitWithActivaterKeepsItsObjectOnOnceTheFirstDelayHasPassed) {
  engine::SceneObject* target = make("Target");
  engine::SceneObject* host = make("Host");
  auto* w = host->addComponent<DeActiveWait>();
  w->DeActivetime = 1.f;
  w->Activater = true;
  // With Activater set, the component switches this object on instead of switching its own object
  // off.
  w->ObjectActivate.reset(target);
  host->setActive(true);
  EXPECT_NEAR(timeWhen([&] { return target->activeSelf(); }), 1.1, 1e-4);
  // Switched off by something else, it is on again in the next frame.
  for (int i = 0; i < 3; ++i) {
    target->setActive(false);
    // One frame is enough: the delay of 1 s applied only before the first switch-on and is not
    // waited out again.
    frames(1);
    EXPECT_TRUE(target->activeSelf());
  }
  // While time stands still no wait ends: it stays off, with one wait pending however long.
  const std::size_t waits = world.scheduler().liveRoutines();
  world.time.timeScale = 0.f;
  target->setActive(false);
  for (int i = 0; i < 1000; ++i) world.runFrame(0.1);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_LE(world.scheduler().liveRoutines(), waits);
  world.time.timeScale = 1.f;
  frames(1);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_TRUE(host->activeSelf());
}

TEST_F(TimedActivators, DeActiveWaitWithActivaterAndNoObjectDoesNothing) {
  engine::SceneObject* host = make("Host");
  auto* w = host->addComponent<DeActiveWait>();
  w->DeActivetime = 0.5f;
  w->Activater = true;
  host->setActive(true);
  // 3 s, several times the delay. Without an object to switch on, the host is not switched off in
  // its place, and at most one routine stays alive.
  frames(30);
  EXPECT_TRUE(host->activeSelf());
  EXPECT_EQ(world.log.errorCount(), 0u);
  EXPECT_LE(world.scheduler().liveRoutines(), 1u);
}

TEST_F(TimedActivators, DeActiveWaitOfZeroActsInEveryFrameAfterTheFirstEvenWhilePaused) {
  engine::SceneObject* target = make("Target");
  engine::SceneObject* host = make("Host");
  // DeActivetime keeps its default here, a delay of zero.
  auto* w = host->addComponent<DeActiveWait>();
  w->Activater = true;
  w->ObjectActivate.reset(target);
  host->setActive(true);
  // The first frame only starts the wait, so even without a delay the target comes on in the
  // second.
  frames(1);
  EXPECT_FALSE(target->activeSelf());
  frames(1);
  EXPECT_TRUE(target->activeSelf());
  world.time.timeScale = 0.f;
  target->setActive(false);
  frames(1);
  // A wait of zero needs no game time to end, so it acts during a pause, where the 1 s wait in the
  // test above stayed pending.
  EXPECT_TRUE(target->activeSelf());
}

}  // namespace
