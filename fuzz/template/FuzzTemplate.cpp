// A template file from the fuzzer: staged, its content rules run, then spawned twice into an
// empty scene (as the game spawns them at run time) and run for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/ContentCheck.h"
#include "engine/core/TemplateRef.h"
#include "fuzz/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameSession& session = fuzzSession();
  engine::World& world = session.world();
  static bool sceneAdded = false;
  if (!sceneAdded) {
    session.content().addSceneText("FuzzEmpty", R"({"objects": []})");
    sceneAdded = true;
  }
  session.content().addTemplateText("FuzzTemplate", std::string(reinterpret_cast<const char*>(data), size));
  if (std::unique_ptr<engine::SceneObject> root = session.content().stageTemplate(world, "FuzzTemplate")) {
    engine::ContentCheck check("FuzzTemplate", {root.get()});
    check.run();
    root.reset();
    if (world.loadSceneNow("FuzzEmpty")) {
      const engine::TemplateRef templ{"FuzzTemplate"};
      world.spawn(templ);
      world.spawn(templ, world.spawn(templ));
      for (int frame = 0; frame < 4; ++frame) {
        session.input().beginFrame();
        session.frame(1.0 / 60.0);
      }
    }
  }
  world.log.clear();
  return 0;
}
