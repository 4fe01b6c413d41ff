/*
 * Gives the menu tests a complete world whose services are registered before any scene is loaded.
 * A test hands scene text to scene(), builds its objects with load(), advances time with frames(),
 * then reads results back by object name, by path or from the error count.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ActiveComponents.h"
#include "game/Registry.h"

// A world for the menu components: scenes from text, memory-only stored preferences, the
// silent sound service, input, the interface registry and a platform that records links.
class MenuFixture : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  MenuFixture() {
    world.log.echo = false;
    world.project.tags = {"Untagged", "GameController", "Sound", "Music", "MainCamera"};
    // Scene text names components by type, so the types must be registered before the first load.
    registerAllTypes(world.types);
    services.push_back(world.provide<engine::ContentProvider>(library));
    services.push_back(world.provide<engine::InputState>(input));
    services.push_back(world.provide<engine::PreferenceStore>(prefs));
    audio = std::make_unique<engine::AudioMixer>(world, VELORRA_SOUNDS_DIR);
    services.push_back(world.provide<engine::AudioMixer>(*audio));
    services.push_back(world.provide<engine::Platform>(platform));
  }

  void scene(const std::string& name, const std::string& json) { library.addSceneText(name, json); }
  // A failed ASSERT_TRUE leaves only this helper; the failure is recorded and the calling test
  // goes on.
  void load(const std::string& name) { ASSERT_TRUE(world.loadSceneNow(name)); }
  void frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) {
      world.runFrame(dt);
      // Follows runFrame, so input set by a test before frames() is still there for the first
      // frame.
      input.beginFrame();
    }
  }
  template <class T>
  T& component(const std::string& objectName) {
    engine::SceneObject* o = world.findByName(objectName);
    if (!o) throw std::runtime_error("no object " + objectName);
    return o->requireComponent<T>();
  }
  bool isOn(const std::string& path) const {
    engine::SceneObject* o = world.findPath(path);
    // False for a missing path as well as for an object that is off itself or under a parent that
    // is off.
    return o && o->activeInHierarchy();
  }
  int count(const std::string& name) const {
    int n = 0;
    world.forEachObject([&](engine::SceneObject& o) { n += o.name == name && !o.isDestroyPending(); });
    return n;
  }
  std::size_t errors() const { return world.log.errorCount(); }

  engine::World world;
  engine::ActiveComponents active{world};
  engine::InputState input;
  engine::PreferenceStore prefs{world.log};
  engine::ContentLibrary library{"/nonexistent"};
  engine::Platform platform{world.log, "org.velorra.test", engine::Platform::Links::Record};
  std::unique_ptr<engine::AudioMixer> audio;
  // Declared last and so destroyed first: the registrations end before the mixer, the other
  // services and the world go.
  std::vector<engine::ServiceRegistration> services;
};
