// An input timeline from the fuzzer: parsed against the project's names and, when it parses,
// played into the running menu scene for its first frames.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/InputScript.h"
#include "engine/input/InputBindings.h"
#include "fuzz/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameSession& session = fuzzSession();
  static const InputScript::Names names = [&] {
    engine::InputBindings project;
    std::string error;
    project.parse(session.content().projectJson()["input"], "project.json: input", &error);
    return InputScript::Names::of(project);
  }();
  static const bool started = session.start("Game");
  (void)started;
  try {
    InputScript script =
        InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "timeline.json", names);
    for (uint64_t frame = 0; frame < 8; ++frame) {
      session.input().beginFrame();
      script.apply(frame, session.input(), session.world());
      session.frame(1.0 / 60.0);
    }
  } catch (const std::runtime_error&) {
    // A clear refusal naming the file and event (ContentError is one too).
  }
  session.world().log.clear();
  return 0;
}
