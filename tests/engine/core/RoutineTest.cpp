/*
 * Checks when coroutines started on a component resume, and what ends them early. The Stepper's
 * routines push a word into seen around each wait, so the order of words shows how far a routine
 * got. The fixture puts one Stepper on an object, and the tests advance the world by chosen frame
 * times. They then compare seen, the scheduler's count of live routines and the log.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Routine;
using engine::SceneObject;
using engine::World;

namespace {

class Stepper : public engine::Component {
 public:
  std::vector<std::string> seen;
  Routine Frames() {
    seen.push_back("start");
    co_await engine::nextFrame();
    seen.push_back("next");
    co_await engine::endOfFrame();
    seen.push_back("end");
    co_await engine::nextPhysicsStep();
    seen.push_back("physics");
  }
  Routine Inner() {
    co_await engine::waitSeconds(0.1f);
    seen.push_back("inner");
  }
  Routine Outer() {
    seen.push_back("outer-begin");
    co_await Inner();
    seen.push_back("outer-end");
  }
  // Waits one frame first, so the exception leaves the body while the world is running a frame and
  // not inside the startRoutine() call.
  Routine Throws() {
    co_await engine::nextFrame();
    throw engine::MissingContent("list 'drops' is empty");
  }
  Routine SwitchesSelfOff() {
    object().setActive(false);
    seen.push_back("after-switch");  // runs on to its next wait
    co_await engine::nextFrame();
    seen.push_back("never");
  }
  int calls = 0;
  void Tick() { ++calls; }
  // Only Outer and Tick are registered, so these are the two that can be started or invoked by
  // name; the other routines are passed to startRoutine() directly.
  static void describe(engine::TypeInfo<Stepper>& t) {
    t.name("Stepper").op("Outer", &Stepper::Outer).op("Tick", &Stepper::Tick);
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    world.log.echo = false;
    // The journal is shared by the whole program, so entries of an earlier test would otherwise
    // still be there.
    Recorder::journal().clear();
    obj = world.createObject("O");
    s = obj->addComponent<Stepper>();
  }
  World world;
  SceneObject* obj = nullptr;
  Stepper* s = nullptr;
};

TEST_F(Routines, FrameWaitsResumeInFrameOrder) {
  s->startRoutine(s->Frames());
  EXPECT_EQ(s->seen, (std::vector<std::string>{"start"}));  // runs to its first wait at once
  world.runFrame(0.005);                                    // no physics step yet (0.005 < 0.02)
  EXPECT_EQ(s->seen, (std::vector<std::string>{"start", "next", "end"}));
  world.runFrame(0.005);
  EXPECT_EQ(s->seen.size(), 3u);
  // The three frames add up to 0.005 + 0.005 + 0.02 = 0.03 s, which passes the 0.02 s physics
  // step.
  world.runFrame(0.02);
  EXPECT_EQ(s->seen.back(), "physics");
}

TEST_F(Routines, WaitsForSecondsOfGameTimeAndNestedRoutines) {
  s->startRoutine(s->Outer());
  // 0.05 s of the 0.1 s wait. The 50 frames at time scale 0 add nothing, and 6 more bring it to
  // 0.11 s, one frame past the end so that rounding does not decide the result.
  stepFrames(world, 5, 0.01);
  EXPECT_EQ(s->seen, (std::vector<std::string>{"outer-begin"}));
  world.time.timeScale = 0.f;
  stepFrames(world, 50, 0.01);
  EXPECT_EQ(s->seen.size(), 1u);
  world.time.timeScale = 1.f;
  stepFrames(world, 6, 0.01);
  EXPECT_EQ(s->seen, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
  EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(Routines, SwitchingTheObjectOffEndsItsRoutines) {
  s->startRoutine(s->Outer());
  // The outer routine and the nested one it awaits are counted separately, and both must go when
  // the object is switched off.
  EXPECT_EQ(world.scheduler().liveRoutines(), 2u);
  obj->setActive(false);
  EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
  obj->setActive(true);
  // 0.2 s is twice the nested wait, so a routine that had survived or restarted would have added
  // words by now.
  stepFrames(world, 20, 0.01);
  EXPECT_EQ(s->seen, (std::vector<std::string>{"outer-begin"}));
}

TEST_F(Routines, RoutineThatSwitchesItsOwnObjectOffIsEndedSafely) {
  s->startRoutine(s->SwitchesSelfOff());
  // startRoutine() runs the body up to its first wait, so the object is switched off while the
  // routine is still executing. It is gone by the time the call returns.
  EXPECT_EQ(s->seen, (std::vector<std::string>{"after-switch"}));
  EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
  obj->setActive(true);
  stepFrames(world, 3);
  EXPECT_EQ(s->seen.size(), 1u);
}

TEST_F(Routines, FailureInsideRoutineIsLoggedWithItsOwner) {
  s->startRoutine(s->Throws());
  stepFrames(world, 2);
  EXPECT_TRUE(world.log.contains("Stepper.a routine on 'O': list 'drops' is empty"));
  EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(Routines, MessageReturningRoutineStartsIt) {
  Recorder* r = obj->addComponent<Recorder>();
  world.sendMessage(*obj, "Wait", 0.5f);
  EXPECT_EQ(Recorder::journal().back(), "r.wait-begin");
  // Looks through the whole journal, since other lifecycle notes may follow the one wanted.
  auto ended = [] {
    auto& j = Recorder::journal();
    return std::find(j.begin(), j.end(), "r.wait-end") != j.end();
  };
  // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s wait; 2 more make about 0.517 s.
  stepFrames(world, 29, 1.0 / 60);
  EXPECT_FALSE(ended());
  stepFrames(world, 2, 1.0 / 60);
  EXPECT_TRUE(ended());
  (void)r;
  s->startRoutine("Outer");  // by name
  EXPECT_EQ(s->seen.back(), "outer-begin");
}

TEST_F(Routines, ScheduledCallsByNameWithDelayAndRate) {
  s->invokeRepeating("Tick", 0.1f, 0.25f);
  stepFrames(world, 9, 0.01);  // t = 0.09
  EXPECT_EQ(s->calls, 0);
  stepFrames(world, 2, 0.01);  // t = 0.11
  EXPECT_EQ(s->calls, 1);
  stepFrames(world, 50, 0.01);  // t = 0.61: calls at 0.1, 0.35, 0.6
  EXPECT_EQ(s->calls, 3);
  EXPECT_TRUE(s->isInvoking("Tick"));
  s->cancelInvoke("Tick");
  // A further second would have brought four more calls, at 0.85, 1.1, 1.35 and 1.6 s, had the
  // repeat not been cancelled.
  stepFrames(world, 100, 0.01);
  EXPECT_EQ(s->calls, 3);
  s->invoke("Nope", 0.f);
  stepFrames(world, 2);
  EXPECT_TRUE(world.log.contains("no operation 'Nope'"));
}

TEST_F(Routines, ZeroSecondWaitResumesNextFrameNotThisOne) {
  struct Z : engine::Component {
    int n = 0;
    Routine R() {
      // The loop has no end, so the zero wait must still suspend; resuming within the same frame
      // would keep the frame from finishing.
      for (;;) {
        ++n;
        co_await engine::waitSeconds(0.f);
      }
    }
    static void describe(engine::TypeInfo<Z>& t) { t.name("Z"); }
  };
  auto* z = obj->addComponent<Z>();
  z->startRoutine(z->R());
  stepFrames(world, 3);
  EXPECT_EQ(z->n, 4);  // once at start, then once per frame
}

}  // namespace
