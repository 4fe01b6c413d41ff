#pragma once
#include <string>

#include "../GameFixture.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/ui/BoundAction.h"

// The game fixture with the scripted advertising service, initialised unless a test says
// otherwise; frames are 0.1 s of real and game time.
class AdsFixture : public GameFixture {
 protected:
  AdsFixture() { ads.initialize("test-game", false); }

  void step(int n = 1, double seconds = 0.1) {
    for (int i = 0; i < n; ++i) world.runFrame(seconds);
  }
  // An action switching `target` on (a marker that the action list fired).
  static engine::BoundAction switchOn(engine::SceneObject* target) {
    engine::BoundAction a;
    a.target = engine::Ref<engine::SceneObject>(target);
    a.component = "SceneObject";
    a.operation = "SetActive";
    a.argument = true;
    return a;
  }
  bool logged(const std::string& text) const {
    for (const auto& line : world.log.lines())
      if (line.text == text) return true;
    return false;
  }

  engine::ScriptedAdService ads{world.log};
  // Unregistered before the service goes.
  engine::ServiceRegistration adsRegistration = world.provide<engine::AdService>(ads);
};
