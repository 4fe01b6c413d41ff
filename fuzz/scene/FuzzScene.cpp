// A scene file from the fuzzer: staged as the check stages it, its content rules run, and when
// it stages it is loaded and run for a few frames. Bad input must be an error line, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/ContentCheck.h"
#include "fuzz/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameSession& session = fuzzSession();
  engine::World& world = session.world();
  session.content().addSceneText("FuzzScene", std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::unique_ptr<engine::SceneObject>> roots;
  if (session.content().stageScene(world, "FuzzScene", roots)) {
    std::vector<engine::SceneObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    engine::ContentCheck check("FuzzScene", raw);
    check.run();
    roots.clear();
    if (world.loadSceneNow("FuzzScene"))
      for (int frame = 0; frame < 4; ++frame) {
        session.input().beginFrame();
        session.frame(1.0 / 60.0);
      }
  }
  world.log.clear();
  return 0;
}
