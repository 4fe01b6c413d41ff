/*
 * Gives the tests components that leave a trace of what the engine calls on them, and a helper to
 * advance a world by several frames. Lifecycle calls and operations append "label.what" strings to
 * one journal, while frame and physics calls only raise counters. Tests act on the component
 * through the names registered in describe() and then read the journal or the counters.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// A component that writes every lifecycle call into a shared journal, for order tests.
class Recorder : public engine::Component {
 public:
  // The static local makes one journal for the whole test program, so entries outlive a test and a
  // fixture has to clear it first.
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  std::string label = "r";
  int value = 0;
  float amount = 0.f;
  engine::Ref<engine::SceneObject> target;
  std::vector<engine::Ref<engine::SceneObject>> targets;
  int frames = 0, steps = 0;

  void note(const std::string& what) { journal().push_back(label + "." + what); }
  void onCreate() override { note("create"); }
  void onActivate() override { note("activate"); }
  void onFirstFrame() override { note("first"); }
  void onFrame() override { ++frames; }
  void onPhysicsStep() override { ++steps; }
  void onDeactivate() override { note("deactivate"); }
  void onDestroy() override { note("destroy"); }

  void Ping() { note("ping"); }
  void Add(int v) { value += v; }
  void AddFloat(float v) { amount += v; }
  // Notes "wait-begin" before the first suspension and "wait-end" only once resumed, so a missing
  // "wait-end" means the wait is still running or was ended.
  engine::Routine Wait(float seconds) {
    note("wait-begin");
    co_await engine::waitSeconds(seconds);
    note("wait-end");
  }

  static void describe(engine::TypeInfo<Recorder>& t) {
    t.name("Recorder")
        .field("label", &Recorder::label)
        .field("value", &Recorder::value)
        .field("amount", &Recorder::amount)
        .field("target", &Recorder::target)
        .field("targets", &Recorder::targets)
        .state("frames", &Recorder::frames)
        .op("Ping", &Recorder::Ping)
        .op("Add", &Recorder::Add)
        .op("AddFloat", &Recorder::AddFloat)
        .op("Wait", &Recorder::Wait);
  }
};

// A component with no per-frame work (never joins the frame lists).
class Passive : public engine::Component {
 public:
  static void describe(engine::TypeInfo<Passive>& t) { t.name("Passive"); }
};

// Advances n frames of dt seconds, 5 frames of 0.01 giving 0.05 s; n of zero or less runs none.
inline void stepFrames(engine::World& w, int n, double dt = 1.0 / 60.0) {
  for (int i = 0; i < n; ++i) w.runFrame(dt);
}
