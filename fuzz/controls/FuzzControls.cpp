// A player's controls.json from the fuzzer, read over the game's own bindings: it applies or is
// refused whole, leaving the bindings as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputBindings.h"
#include "fuzz/FuzzSession.h"

// Both outcomes of loading are acceptable; only a refusal is checked further, for a reason and for
// unchanged counts. A broken promise aborts, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const nlohmann::json project = fuzzSession().content().projectJson()["input"];
  const std::string path = (std::filesystem::path(fuzzScratchFolder()) / "controls.json").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Both start from the same project bindings, but only `bindings` meets the player's file;
  // `untouched` is the reference.
  engine::InputBindings bindings, untouched;
  std::string error;
  if (!bindings.parse(project, "project.json: input", &error) ||
      !untouched.parse(project, "project.json: input", &error))
    std::abort();
  if (!bindings.loadPlayerFile(path, &error)) {
    if (error.empty()) {
      std::fprintf(stderr, "fuzz controls: a refused file without a reason\n");
      std::abort();
    }
    // Compares the number of buttons and axes, not their contents.
    if (bindings.buttons().size() != untouched.buttons().size() || bindings.axes().size() != untouched.axes().size()) {
      std::fprintf(stderr, "fuzz controls: a refused file changed the bindings\n");
      std::abort();
    }
  }
  return 0;
}
